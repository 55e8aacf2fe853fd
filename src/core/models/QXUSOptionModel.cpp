#include "core/models/QXUSOptionModel.h"

#include "core/models/QXProtoDecimal.h"
#include "core/models/QXQuotesUtil.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/utilities/QXSecType.h"
#include "platform/log.h"

#include <cmath>

QXHook<void(const QString &, const QString &, const QString &, const QString &, const QString &,
            std::function<void(const QString &)>)> &
QXOptionStockSymbolFetchHook() {
    static QXHook<void(const QString &, const QString &, const QString &, const QString &, const QString &,
                       std::function<void(const QString &)>)>
        hook([](const QString &, const QString &, const QString &, const QString &, const QString &,
                std::function<void(const QString &)>) {});
    return hook;
}

QXHook<void(const QString &)> &QXOptionHourStockSymbolHook() {
    static QXHook<void(const QString &)> hook([](const QString &) {});
    return hook;
}

QXHook<QXOptionalDecimal(const QString &, const QString &)> &QXOptionStockPriceHook() {
    // The registry's stock record, priced the way option pricing reads its underlying.
    static QXHook<QXOptionalDecimal(const QString &, const QString &)> hook(
        [](const QString &market, const QString &symbol) -> QXOptionalDecimal {
            if (symbol.isEmpty()) return std::nullopt;
            auto stock = std::make_shared<QXStockModel>();
            stock->setSymbol(symbol);
            stock->setSecType(QStringLiteral("STK"));
            stock->setMarket(market);
            const std::shared_ptr<QXSecurity> security = QXSecurityRegistryHook()(stock);
            return security ? security->adaptor().calcGreekStockPrice() : std::nullopt;
        });
    return hook;
}

QXUSOptionModel::QXUSOptionModel() {
    setMarket(QStringLiteral("US"));
    setSecType(QStringLiteral("OPT"));
}

QXUSOptionModel::QXUSOptionModel(FromMessage tag)
    : QXBaseStock(tag) {
    setMarket(QStringLiteral("US"));
    setSecType(QStringLiteral("OPT"));
}

void QXUSOptionModel::mapFields(JSONObject::Mapper &mapper) {
    using JSONObject::mapField;
    using JSONObject::Mapper;
    QXBaseStock::mapFields(mapper);
    QX_US_OPTION_FIELDS(QX_MODEL_MAP_PROPERTY)
    mapField(m_ratesBonds, mapper[QStringLiteral("ratesBonds")]);
    mapField(m_hourTrading, mapper[QStringLiteral("hourTrading")]);
    mapField(m_relatedOption, mapper[QStringLiteral("relatedOption")]);
    mapField(m_daysToExpiry, mapper[QStringLiteral("daysToExpiry")]);
    if (mapper.direction() == Mapper::Direction::fromJSON && !mapper.fieldRecorder()) {
        std::optional<QString> contractSize, session, stkSymbol;
        std::optional<QVariantMap> sessionList;
        mapField(contractSize, mapper[QStringLiteral("contractSize")]);
        mapField(session, mapper[QStringLiteral("session")]);
        mapField(sessionList, mapper[QStringLiteral("sessionList")]);
        mapField(stkSymbol, mapper[QStringLiteral("stkSymbol")]);
        if (contractSize) setContractSize(*contractSize);
        if (session) setSession(*session);
        if (sessionList) setSessionList(*sessionList);
        if (stkSymbol) setStkSymbol(*stkSymbol);
    } else {
        mapField(m_contractSize, mapper[QStringLiteral("contractSize")]);
        mapField(m_session, mapper[QStringLiteral("session")]);
        mapField(m_sessionList, mapper[QStringLiteral("sessionList")]);
        mapField(m_stkSymbol, mapper[QStringLiteral("stkSymbol")]);
    }
}

void QXUSOptionModel::didMapFields(JSONObject::Mapper &mapper) {
    QXBaseStock::didMapFields(mapper);
    // A volatility sent as text is a percentage.
    const qx::Value volatility = mapper.dictionary().value(QStringLiteral("volatility"));
    if (volatility.metaType() == QMetaType::fromType<QString>()) {
        const std::optional<qx::Decimal> value =
            qx::Decimal::parse(QStringView(volatility.toString()).trimmed());
        m_volatility = value && !value->isNaN() ? std::optional(*value / qx::Decimal(100)) : std::nullopt;
    }
}

void QXUSOptionModel::setContractSize(const QString &contractSize) {
    m_contractSize = contractSize;
    m_contractSizeValue.reset();
    if (contractSize.isEmpty()) return;
    const std::optional<qx::Decimal> value = qx::Decimal::parse(QStringView(contractSize).trimmed());
    if (value && !value->isNaN() && !value->isZero()) m_contractSizeValue = value;
}

qx::Decimal QXUSOptionModel::ratesBonds() const {
    if (!m_ratesBonds || m_ratesBonds->isNaN()) return qx::Decimal();
    return m_ratesBonds->rounded(6, qx::RoundingMode::Plain);
}

void QXUSOptionModel::setSession(const QString &session) {
    m_session = session;
    if (session == u"GTH")
        m_sessionStatus = QXOptionSessionStatusGTH;
    else if (session == u"RTH")
        m_sessionStatus = QXOptionSessionStatusRTH;
    else if (session == u"CURB")
        m_sessionStatus = QXOptionSessionStatusCURB;
    else if (session == u"CLOSE")
        m_sessionStatus = QXOptionSessionStatusClose;
    else {
        qx::log::error("ERROR: symbol: %1, expiry: %2, strike: %3, right: %4, unknown session: %5", symbol(),
                       expiry(), strike(), right(), session);
        m_sessionStatus = QXOptionSessionStatusRTH;
    }
}

void QXUSOptionModel::setSessionList(const QVariantMap &sessionList) {
    m_sessionList = sessionList;
    m_sessionListTimes.reset();
    if (sessionList.isEmpty()) return;
    QVariantList times;
    for (const char *name : {"GTH", "RTH", "CURB"})
        times += sessionList.value(QString::fromLatin1(name)).toList();
    if (!times.isEmpty()) m_sessionListTimes = times;
}

bool QXUSOptionModel::hasValidTradingTimeForSession(const QString &session) const {
    const qx::Value entries = m_sessionList.value(session);
    return entries.metaType() == QMetaType::fromType<QVariantList>() && !entries.toList().isEmpty();
}

QVariantList QXUSOptionModel::getAllTradingTimes() const {
    if (m_sessionListTimes && !m_sessionListTimes->isEmpty()) return *m_sessionListTimes;
    return QXBaseStock::getAllTradingTimes();
}

void QXUSOptionModel::setHourTrading(const QVariantMap &keyValues) {
    m_hourTrading = JSONObject::modelFromJSON<QXHourTradingModel>(keyValues);
}

void QXUSOptionModel::setStkSymbol(const QString &symbol) {
    m_stkSymbol = symbol;
    if (supportHourTrading()) QXOptionHourStockSymbolHook()(symbol);
}

std::shared_ptr<QXRelatedOptionModel> QXUSOptionModel::relatedOption() const {
    if (!m_relatedOption && secType() == u"FOPT") {
        auto option = std::make_shared<QXRelatedOptionModel>();
        option->setMarket(market());
        option->setOptionSymbol(symbol());
        option->setUnderlyingSymbol(m_underlyingSymbol);
        m_relatedOption = option;
    }
    return m_relatedOption;
}

double QXUSOptionModel::expiryInterval() const {
    const double stored = QXBaseStock::expiryInterval();
    if (stored != 0) return stored;
    const double computed = QXQuotesUtil::getExpiryIntervalWith(qx::Value(expiry()), market());
    const_cast<QXUSOptionModel *>(this)->setExpiryInterval(computed);
    return computed;
}

QXOptionalDecimal QXUSOptionModel::daysToExpiry() const {
    // From the expiry instant; the expiry text is a date, not a count of milliseconds.
    if (!m_daysToExpiry) {
        const double interval = expiryInterval();
        if (interval > 0)
            m_daysToExpiry = qx::Decimal(QXQuotesUtil::distanceToExpiryFromInterval(interval, market()));
    }
    return m_daysToExpiry;
}

QXOptionalDecimal QXUSOptionModel::midPriceWithoutLatest() const {
    const QXOptionalDecimal ask = askPrice(), bid = bidPrice();
    if (ask && bid) return (*ask + *bid) / qx::Decimal(2);
    if (ask) return ask;
    return bid;
}

QXOptionalDecimal QXUSOptionModel::midPointPrice() const {
    const QXOptionalDecimal mid = midPriceWithoutLatest();
    return mid ? mid : latestPrice();
}

bool QXUSOptionModel::isFuturesPriced() const {
    return QXIsVIXOption(secType(), symbol(), market());
}

QXOptionalDecimal QXUSOptionModel::underlyingPrice() const {
    if (m_isIndexOption && m_relatedForwardQuote && m_relatedForwardQuote->forwardPrice())
        return m_relatedForwardQuote->forwardPrice();
    if (isFuturesPriced()) return m_relatedFutQuote ? m_relatedFutQuote->interpolatedPrice() : std::nullopt;
    return stkLatestPrice();
}

QXOptionalDecimal QXUSOptionModel::stkLatestPrice() const {
    if (m_underlyingQuote && m_underlyingQuote->greekLatestPrice())
        return m_underlyingQuote->greekLatestPrice();
    return QXOptionStockPriceHook()(market(), m_stkSymbol);
}

QXOptionGreekModel QXUSOptionModel::greekModel() const {
    QXOptionGreekModel greeks;
    greeks.NPV = m_NPV;
    greeks.delta = m_delta;
    greeks.gamma = m_gamma;
    greeks.vega = m_vega;
    greeks.theta = m_theta;
    greeks.rho = m_rho;
    greeks.iv = m_iv;
    return greeks;
}

QXOptionCalculateModel QXUSOptionModel::calcGreekModel() const {
    QXOptionCalculateModel input;
    input.market = market();
    input.expiry = expiry();
    input.evaluationTime = QXServerTimestampHook()();
    input.ratesBonds = ratesBonds();
    input.strike = strike();
    input.right = right();
    input.calcMode = QXGreekCalcModeWithFutOpt(isFuturesPriced(), m_isIndexOption);
    input.midPrice = midPointPrice();
    input.stockLatestPrice = stkLatestPrice();
    input.underlyingPrice = underlyingPrice();
    input.dividendYield = QXOptionDividendYieldHook()(
        input.underlyingPrice, m_dividePrice, input.ratesBonds, input.calcMode,
        m_relatedForwardQuote ? m_relatedForwardQuote->forwardPrice() : std::nullopt);
    input.associatedOrigin = weak_from_this();
    return input;
}

void QXUSOptionModel::compileWithHandler() {
    m_isIndexOption = QXQuotesUtil::isIndexOption(symbol());
    if (market().compare(u"US", Qt::CaseInsensitive) == 0) {
        if (m_isIndexOption) {
            std::weak_ptr<QXUSOptionModel> weak = weak_from_this();
            QXOptionStockSymbolFetchHook()(market(), symbol(), expiry(), strike(), right(),
                                           [weak](const QString &stockSymbol) {
                                               const std::shared_ptr<QXUSOptionModel> self = weak.lock();
                                               if (!self) return;
                                               self->setStkSymbol(stockSymbol);
                                               self->compileWithRealSymbol();
                                           });
            return;
        }
        QString stock = symbol();
        if (!m_stockQuotes.isEmpty() && m_stockQuotes.first() && !m_stockQuotes.first()->symbol().isNull())
            stock = m_stockQuotes.first()->symbol();
        setStkSymbol(stock);
        compileWithRealSymbol();
    } else if (market().compare(u"HK", Qt::CaseInsensitive) == 0) {
        setStkSymbol(m_underlyingSymbol);
        compileWithRealSymbol();
    }
}

void QXUSOptionModel::compileWithRealSymbol() {
    if (const std::optional<QXOptionGreekModel> result = calcGreekModel().calculate())
        updateGreekFrom(*result);
}

void QXUSOptionModel::updateGreekFrom(const QXOptionGreekModel &g) {
    m_iv = g.iv;
    m_NPV = g.NPV;
    m_delta = g.delta;
    m_gamma = g.gamma;
    m_vega = g.vega;
    m_theta = g.theta;
    m_rho = g.rho;
    m_timeValue = g.timeValue;
    m_instrinsicValue = g.instrinsicValue;
    m_inMoneyProbability = g.inMoneyProbability;
    m_outOfMoneyProbability = g.outOfMoneyProbability;
    m_buyProfitProbability = g.buyProfitProbability;
}

QXOptionalDecimal QXUSOptionModel::timeValueFrom(const QXOptionalDecimal &u) const {
    const QXOptionalDecimal m = midPriceWithoutLatest();
    const std::optional<qx::Decimal> k = qx::Decimal::parse(QStringView(strike()).trimmed());
    if (!m || !u || !k) return std::nullopt;
    if (right() == u"CALL") return *k > *u ? *m : *m + (*k - *u);
    if (right() == u"PUT") return *k < *u ? *m : *m - (*k - *u);
    return std::nullopt;
}

QXOptionalDecimal QXUSOptionModel::intrinsicValueFrom(const QXOptionalDecimal &u) const {
    const QXOptionalDecimal m = midPriceWithoutLatest();
    const QXOptionalDecimal time = timeValueFrom(u);
    if (!m || !time) return std::nullopt;
    return *m - *time;
}

QXOptionalDecimal QXUSOptionModel::levarageRatioFrom(const QXOptionalDecimal &u) const {
    const QXOptionalDecimal m = midPriceWithoutLatest();
    if (!m || !u || !m_delta || m->isZero()) return std::nullopt;
    return qx::Decimal::fromDouble(m_delta->toDouble()) * *u / *m;
}

QXOptionalDecimal QXUSOptionModel::sellYearReturnFrom(const QXOptionalDecimal &u) const {
    const QXOptionalDecimal time = timeValueFrom(u);
    const QXOptionalDecimal days = daysToExpiry();
    if (!time || !u || u->isZero() || !days || days->isZero()) return std::nullopt;
    return (*time / *u) / (*days / qx::Decimal(365));
}

bool QXUSOptionModel::assignPropertiesFromProtoQuotes(const QXProtoQuote &quote) {
    QXBaseStock::assignPropertiesFromProtoQuotes(quote);
    assignHourTradingProperties(quote);
    return true;
}

void QXUSOptionModel::assignHourTradingProperties(const QXProtoQuote &q) {
    if (QXHourTradingModelPtr record = QXHourTradingFromProtoQuote(m_hourTrading, q, true))
        m_hourTrading = record;
}
