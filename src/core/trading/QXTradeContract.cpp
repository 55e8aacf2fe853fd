#include "core/trading/QXTradeContract.h"

#include "core/security/QXSecurity.h"

#include <mutex>

using JSONObject::mapField;
using JSONObject::Mapper;

namespace {

bool expiredSince(std::uint64_t madeAt, std::uint64_t ageMs) {
    const double now = QXServerTimestampHook()();
    return now - double(madeAt) > double(ageMs);
}

void appendOnce(QStringList &list, const QString &text) {
    if (!text.isEmpty() && !list.contains(text)) list.append(text);
}

} // namespace

std::optional<qx::Decimal> QXTickSizeRange::begin() const {
    return qx::Decimal::parse(QStringView(m_begin).trimmed());
}

std::optional<qx::Decimal> QXTickSizeRange::end() const {
    const QString end = m_end.trimmed();
    if (end.isEmpty() || end.compare(QLatin1String("Infinity"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return qx::Decimal::parse(QStringView(end));
}

bool QXTickSizeRange::matchPrice(const qx::Decimal &price) const {
    const std::optional<qx::Decimal> low = begin();
    if (!low || price.isNaN()) return false;
    const bool lowClosed = m_type == QLatin1String("CLOSED") || m_type == QLatin1String("CLOSED_OPEN");
    const bool highClosed = m_type == QLatin1String("CLOSED") || m_type == QLatin1String("OPEN_CLOSED");
    if (lowClosed ? price < *low : price <= *low) return false;
    const std::optional<qx::Decimal> high = end();
    if (!high) return true;
    return highClosed ? price <= *high : price < *high;
}

std::optional<qx::Decimal> QXTickSizeRange::tickOfPrice(const QList<std::shared_ptr<QXTickSizeRange>> &ranges,
                                                        const qx::Decimal &price) {
    for (const auto &range : ranges)
        if (range && range->matchPrice(price)) return range->tickSize();
    return std::nullopt;
}

void QXTickSizeRange::mapFields(Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(m_begin, mapper[QStringLiteral("begin")]);
    mapField(m_end, mapper[QStringLiteral("end")]);
    mapField(m_type, mapper[QStringLiteral("type")]);
    mapField(m_tickSize, mapper[QStringLiteral("tickSize")]);
}

void QXContractCapability::mapFields(Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(orderType, mapper[QStringLiteral("orderType")]);
    mapField(timeInForces, mapper[QStringLiteral("timeInForces")]);
    mapField(tradingSessionTypes, mapper[QStringLiteral("tradingSessionTypes")]);
    mapField(oddLot, mapper[QStringLiteral("oddLot")]);
}

void QXAdvancedOrderTypeSupport::mapFields(Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(supported, mapper[QStringLiteral("supported")]);
    mapField(availableOrderTypes, mapper[QStringLiteral("availableOrderTypes")]);
}

std::shared_ptr<QXOminibusContractModel>
QXOminibusContractModel::contractWithKeyValues(const QVariantMap &keyValues) {
    return JSONObject::modelFromJSON<QXOminibusContractModel>(keyValues);
}

QStringList QXOminibusContractModel::availableOrderTypeStrings() const {
    QStringList types;
    for (const auto &capability : m_capabilities)
        if (capability) appendOnce(types, capability->orderType);
    return types;
}

QStringList QXOminibusContractModel::availableFractionalOrderTypeStrings() const {
    QStringList types;
    for (const auto &capability : m_capabilities)
        if (capability && capability->oddLot) appendOnce(types, capability->orderType);
    return types;
}

QStringList QXOminibusContractModel::availableTimeInforceStrings() const {
    QStringList codes;
    for (const auto &capability : m_capabilities)
        if (capability)
            for (const QString &code : capability->timeInForces)
                appendOnce(codes, code);
    return codes;
}

std::optional<QStringList>
QXOminibusContractModel::timeInForceStringsForOrderType(const QString &orderType) const {
    QStringList codes;
    for (const auto &capability : m_capabilities)
        if (capability && capability->orderType == orderType)
            for (const QString &code : capability->timeInForces)
                appendOnce(codes, code);
    if (codes.isEmpty()) return std::nullopt;
    return codes;
}

std::optional<QStringList>
QXOminibusContractModel::tradingSessionStringsForOrderType(const QString &orderType) const {
    QStringList codes;
    for (const auto &capability : m_capabilities)
        if (capability && capability->orderType == orderType)
            for (const QString &code : capability->tradingSessionTypes)
                appendOnce(codes, code);
    if (codes.isEmpty()) return std::nullopt;
    return codes;
}

std::optional<qx::Decimal> QXOminibusContractModel::minTickOfPrice(const qx::Decimal &price) const {
    return QXTickSizeRange::tickOfPrice(m_tickSizes, price);
}

bool QXOminibusContractModel::isExpired() const {
    return expiredSince(latestRequestTime(), kExpiryMs);
}

void QXOminibusContractModel::mapFields(Mapper &mapper) {
    QXTradingStockModel::mapFields(mapper);
    const auto key = [&](const char *name) -> Mapper & { return mapper[QString::fromLatin1(name)]; };
    mapField(m_name, key("name"));
    mapField(m_tradeable, key("tradeable"));
    mapField(m_closeOnly, key("closeOnly"));
    mapField(m_longAble, key("longable"));
    mapField(m_shortAble, key("shortable"));
    mapField(m_cdpTradeable, key("cdpTradeable"));
    mapField(m_overnightTrading, key("overnightTrading"));
    mapField(m_fractionalShare, key("tradeFractionalShareEnable"));
    mapField(m_greyMarketSupported, key("greyMarketSupported"));
    mapField(m_contractId, key("contractId"));
    mapField(m_realLotSize, key("realLotSize"));
    mapField(m_lotSizeScale, key("lotSizeScale"));
    mapField(m_oddTradeModel, key("oddTradeModel"));
    mapField(m_capabilities, key("capabilities"));
    mapField(m_legs, key("legs"));
    mapField(m_advancedOrderTypeSupports, key("advancedOrderTypeSupports"));
    mapField(m_discountedStartAt, key("discountedStartAt"));
    mapField(m_discountedEndAt, key("discountedEndAt"));
    mapField(m_tickSizes, key("tickSizes"));
}

void QXOminibusContractGroup::mapFields(Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(responses, mapper[QStringLiteral("responses")]);
}

std::shared_ptr<QXIBContractModel> QXIBContractModel::contractWithKeyValues(const QVariantMap &keyValues) {
    return JSONObject::modelFromJSON<QXIBContractModel>(keyValues);
}

bool QXIBContractModel::isExpired() const {
    return expiredSince(latestRequestTime(), kExpiryMs);
}

void QXIBContractModel::mapFields(Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    const auto key = [&](const char *name) -> Mapper & { return mapper[QString::fromLatin1(name)]; };
    mapField(m_shortable, key("shortable"));
    mapField(m_lotSize, key("lotSize"));
    mapField(m_currency, key("currency"));
    mapField(m_tradeable, key("tradeable"));
    mapField(m_overnightTrading, key("overnightTrading"));
    mapField(m_fractionalShare, key("tradeFractionalShareEnable"));
    mapField(m_orderTypes, key("orderTypes"));
    mapField(m_timeInForces, key("timeInForces"));
    mapField(m_minTicks, key("minTicks"));
}

void QXContractRequest::respond(const std::shared_ptr<QXTradeContractDelegate> &contract,
                                const std::optional<qx::Error> &error, bool changed) const {
    if (const std::shared_ptr<QXContractResponseDelegate> target = m_target.lock())
        target->contractOfContext(m_contextID, contract, error, *this, changed);
}

QXHook<void(const std::shared_ptr<QXSecurity> &, QXBatchFetchContracts::FetchCompletion)> &
QXBatchFetchContracts::fetchContract() {
    static QXHook<void(const std::shared_ptr<QXSecurity> &, FetchCompletion)> hook(
        [](const std::shared_ptr<QXSecurity> &, FetchCompletion completion) {
            if (completion)
                completion(nullptr, qx::Error{QStringLiteral("com.iquarn.trading"),
                                              1,
                                              QStringLiteral("the trade service is not available"),
                                              {}});
        });
    return hook;
}

std::shared_ptr<QXBatchFetchContracts>
QXBatchFetchContracts::fetch(QList<std::shared_ptr<QXSecurity>> securities,
                             std::function<void()> completion) {
    std::shared_ptr<QXBatchFetchContracts> batch(new QXBatchFetchContracts());
    batch->m_securities = std::move(securities);
    batch->m_completion = std::move(completion);
    batch->m_contracts.resize(batch->m_securities.size());
    batch->m_answered.resize(batch->m_securities.size());
    batch->m_pending = batch->m_securities.size();
    batch->start();
    return batch;
}

void QXBatchFetchContracts::start() {
    if (m_securities.isEmpty()) {
        if (m_completion) m_completion();
        return;
    }
    const std::shared_ptr<QXBatchFetchContracts> self = shared_from_this(); // alive until every answer came
    for (qsizetype i = 0; i < m_securities.size(); ++i)
        fetchContract()(m_securities.at(i),
                        [self, i](const std::shared_ptr<QXTradeContractDelegate> &contract,
                                  const std::optional<qx::Error> &) { self->finishOne(i, contract); });
}

void QXBatchFetchContracts::finishOne(qsizetype index,
                                      const std::shared_ptr<QXTradeContractDelegate> &contract) {
    bool done = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_pending == 0 || m_answered[index]) return; // each security answers once
        m_answered[index] = true;
        m_contracts[index] = contract;
        done = --m_pending == 0;
    }
    if (done && m_completion) m_completion();
}

QList<std::shared_ptr<QXTradeContractDelegate>> QXBatchFetchContracts::contracts() const {
    std::lock_guard lock(m_mutex);
    return m_contracts;
}
