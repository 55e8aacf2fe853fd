#include "core/trading/QXFuturesContractModel.h"

#include "core/trading/QXTradingStockModel.h"
#include "core/utilities/QXNumberFormatter.h"

#include <QDate>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

using JSONObject::mapField;
using JSONObject::Mapper;

namespace {

const QString kFuturesDash = QStringLiteral("--");

// Midnight UTC of a "yyyyMMdd" date, in ms; none for anything else.
std::optional<double> dateMs(const QString &text) {
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("yyyyMMdd"));
    if (!date.isValid()) return std::nullopt;
    return double(date.startOfDay(Qt::UTC).toMSecsSinceEpoch());
}

bool isWhole(const qx::Decimal &value) {
    return value.rounded(0, qx::RoundingMode::Down) == value;
}

} // namespace

bool QXFuturesContractModel::isInterestQuoted() const {
    return m_quotesDisplayType.compare(QLatin1String("Interest"), Qt::CaseInsensitive) == 0 ||
           m_marketQuotesDisplayType == 1;
}

std::optional<qx::Decimal>
QXFuturesContractModel::displayPriceFromQuotesPrice(const std::optional<qx::Decimal> &quotesPrice) const {
    if (!quotesPrice || quotesPrice->isNaN() || !m_displayMultiplier || m_displayMultiplier->isNaN())
        return std::nullopt;
    return *quotesPrice * *m_displayMultiplier;
}

std::optional<qx::Decimal>
QXFuturesContractModel::tradePriceFromQuotesPrice(const std::optional<qx::Decimal> &quotesPrice) const {
    return displayPriceFromQuotesPrice(quotesPrice);
}

std::optional<qx::Decimal>
QXFuturesContractModel::tradePriceFromDisplayPrice(const std::optional<qx::Decimal> &displayPrice) const {
    if (!displayPrice || displayPrice->isNaN()) return std::nullopt;
    return displayPrice;
}

QString QXFuturesContractModel::displayForPrice(const std::optional<qx::Decimal> &price, qint64 scale,
                                                bool needPositivePrefix, bool noGrouping) const {
    if (!price || price->isNaN()) return kFuturesDash;
    if (isInterestQuoted()) return QXFuturesPriceUtil::displayForInterestPrice(price, needPositivePrefix);
    QXNumberFormatter formatter =
        QXNumberFormatter::formateWithDecimals(unsigned(std::clamp<qint64>(scale, 0, 20)));
    formatter.isOriginZero(true);
    if (needPositivePrefix) formatter.needPrefix();
    formatter.setNoGrouping(noGrouping);
    const QString text = formatter.formate(qx::Number(*price));
    return text.isEmpty() ? kFuturesDash : text;
}

QString QXFuturesContractModel::displayForPrice(const std::optional<qx::Decimal> &price,
                                                bool needPositivePrefix) const {
    return displayForPrice(price, m_maxScale, needPositivePrefix);
}

QString QXFuturesContractModel::displayForPriceNoGrouping(const std::optional<qx::Decimal> &price,
                                                          bool noGrouping) const {
    return displayForPrice(price, m_maxScale, false, noGrouping);
}

QString QXFuturesContractModel::displayForQuotesPrice(const std::optional<qx::Decimal> &quotesPrice,
                                                      bool needPositivePrefix) const {
    return displayForPrice(displayPriceFromQuotesPrice(quotesPrice), m_maxScale, needPositivePrefix);
}

QString QXFuturesContractModel::displayForQuotesPriceNoGrouping(const std::optional<qx::Decimal> &quotesPrice,
                                                                bool noGrouping) const {
    return displayForPrice(displayPriceFromQuotesPrice(quotesPrice), m_maxScale, false, noGrouping);
}

QString QXFuturesContractModel::displayForTradePrice(const std::optional<qx::Decimal> &price,
                                                     bool noGrouping) const {
    return displayForPrice(price, m_maxScale, false, noGrouping);
}

std::optional<qx::Decimal>
QXFuturesContractModel::increasementForPrice(const std::optional<qx::Decimal> &displayPrice) const {
    if (!displayPrice || displayPrice->isNaN()) return std::nullopt;
    return QXTickSizeRange::tickOfPrice(m_tickSizes, *displayPrice);
}

QString
QXFuturesContractModel::displayIncreasementForPrice(const std::optional<qx::Decimal> &displayPrice) const {
    const std::optional<qx::Decimal> tick = increasementForPrice(displayPrice);
    if (!tick) return kFuturesDash;
    if (isInterestQuoted()) return QXFuturesPriceUtil::displayForInterestPrice(tick, false);
    return tick->toString();
}

bool QXFuturesContractModel::isValidatePrice(const std::optional<qx::Decimal> &price) const {
    const std::optional<qx::Decimal> tick = increasementForPrice(price);
    if (!tick || tick->signum() <= 0) return false;
    return isWhole(*price / *tick);
}

std::optional<qx::Decimal> QXFuturesContractModel::operateForPrice(const std::optional<qx::Decimal> &price,
                                                                   qint64 factor,
                                                                   std::optional<qx::Decimal> *increment,
                                                                   bool negativeEnable) const {
    std::optional<qx::Decimal> tick = increasementForPrice(price);
    if (!tick || tick->signum() <= 0) return std::nullopt;
    qx::Decimal current = *price;
    if (factor == 0) {
        current = (current / *tick).rounded(0, qx::RoundingMode::Plain) * *tick;
    } else {
        const bool up = factor > 0;
        for (qint64 step = 0; step < std::abs(factor); ++step) {
            std::optional<qx::Decimal> stepTick = increasementForPrice(current);
            if (!up && stepTick) {
                // Going down from a band's lower edge takes the tick of the band below.
                const std::optional<qx::Decimal> below = increasementForPrice(current - *stepTick);
                if (below && *below < *stepTick) stepTick = below;
            }
            if (!stepTick || stepTick->signum() <= 0) break;
            const qx::Decimal next = up ? current + *stepTick : current - *stepTick;
            if (!negativeEnable && next.signum() < 0) break;
            current = next;
            tick = stepTick;
        }
    }
    if (increment) *increment = tick;
    if (current.abs() >= qx::Decimal(1000000000)) return price;
    return current;
}

QXFuturesContractModel::ContractState QXFuturesContractModel::contractStateAt(double now) const {
    const std::optional<double> firstNotice = dateMs(m_firstNoticeDate);
    const std::optional<double> lastTrading = dateMs(m_lastTradingDate);
    if (lastTrading && now > *lastTrading) return ContractStateExpired;
    if (lastTrading && *lastTrading - now < kStateWindowMs) return ContractStateBeforeLastTrading;
    if (firstNotice && now > *firstNotice) return ContractStateAfterFirstNotice;
    if (firstNotice && *firstNotice - now < kStateWindowMs) return ContractStateBeforeFirstNotice;
    return ContractStateNormal;
}

QXFuturesContractModel::ContractState QXFuturesContractModel::contractState() const {
    return contractStateAt(QXServerTimestampHook()());
}

QString QXFuturesContractModel::expiryStatus() const {
    switch (contractState()) {
    case ContractStateBeforeFirstNotice:
        return QStringLiteral("FND");
    case ContractStateAfterFirstNotice:
        return QStringLiteral("LTD-2");
    case ContractStateBeforeLastTrading:
        return QStringLiteral("LTD-1");
    case ContractStateExpired:
        return QStringLiteral("expiry");
    default:
        return QStringLiteral("online");
    }
}

void QXFuturesContractModel::mapFields(Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    const auto key = [&](const char *name) -> Mapper & { return mapper[QString::fromLatin1(name)]; };
    mapField(m_contractCode, key("contractCode"));
    mapField(m_contractId, key("contractId"));
    mapField(m_exchangeCode, key("exchangeCode"));
    mapField(m_exchangeId, key("exchangeId"));
    mapField(m_securityType, key("securityType"));
    mapField(m_symbolId, key("symbolId"));
    mapField(m_symbol, key("symbol"));
    mapField(m_symbolName, key("symbolName"));
    mapField(m_name, key("name"));
    mapField(m_isMain, key("isMain"));
    mapField(m_maxScale, key("maxScale"));
    mapField(m_currency, key("currency"));
    mapField(m_displayMultiplier, key("displayMultiplier"));
    mapField(m_marketQuotesDisplayType, key("marketQuotesDisplayType"));
    mapField(m_quotesDisplayType, key("quotesDisplayType"));
    mapField(m_firstNoticeDate, key("firstNoticeDate"));
    mapField(m_lastTradingDate, key("lastTradingDate"));
    mapField(m_hasVWAP, key("hasVWAP"));
    mapField(m_overnightSupported, key("overnightSupported"));
    mapField(m_categoryId, key("categoryId"));
    mapField(m_multiplier, key("multiplier"));
    mapField(m_tickSizes, key("tickSizes"));
}

// ---- price util ----

std::optional<qx::Decimal> QXFuturesPriceUtil::realPriceFromDisplayPrice(const qx::Value &displayPrice) {
    if (!displayPrice.isValid() || qx::isNullValue(displayPrice)) return std::nullopt;
    if (displayPrice.metaType() != QMetaType::fromType<QString>()) {
        const std::optional<qx::Number> number = qx::Number::fromValue(displayPrice);
        if (!number) return std::nullopt;
        const qx::Decimal value = number->toDecimal();
        return value.isNaN() ? std::nullopt : std::optional<qx::Decimal>(value);
    }
    QString text = displayPrice.toString().trimmed();
    text.remove(QLatin1Char(','));
    if (text.isEmpty()) return std::nullopt;
    const qsizetype mark = text.indexOf(QLatin1Char('\''));
    if (mark < 0) return qx::Decimal::parse(QStringView(text));
    // Whole part, then one or two digits of 32nds and an optional digit of tenths.
    const QString whole = text.left(mark);
    const QString fraction = text.mid(mark + 1);
    if (fraction.isEmpty() || fraction.size() > 3 || whole.isEmpty()) return std::nullopt;
    for (const QChar c : fraction)
        if (!c.isDigit()) return std::nullopt;
    const bool negative = whole.startsWith(QLatin1Char('-'));
    const std::optional<qx::Decimal> wholeValue =
        qx::Decimal::parse(QStringView(whole).mid(negative || whole.startsWith('+') ? 1 : 0));
    if (!wholeValue || !isWhole(*wholeValue)) return std::nullopt;
    qx::Decimal thirtySeconds = fraction.size() == 3
                                    ? qx::Decimal(fraction.left(2).toLongLong()) +
                                          qx::Decimal(fraction.right(1).toLongLong()) / qx::Decimal(10)
                                    : qx::Decimal(fraction.toLongLong());
    if (thirtySeconds >= qx::Decimal(32)) return std::nullopt;
    const qx::Decimal value = *wholeValue + thirtySeconds / qx::Decimal(32);
    return negative ? -value : value;
}

QString QXFuturesPriceUtil::displayForInterestPrice(const std::optional<qx::Decimal> &price,
                                                    bool needPositivePrefix) {
    if (!price || price->isNaN()) return kFuturesDash;
    const qx::Decimal magnitude = price->abs();
    qx::Decimal whole = magnitude.rounded(0, qx::RoundingMode::Down);
    // Tenths of a 32nd, to the nearest.
    qint64 tenths = ((magnitude - whole) * qx::Decimal(320)).rounded(0, qx::RoundingMode::Plain).toInt64();
    if (tenths >= 320) {
        whole += qx::Decimal(1);
        tenths -= 320;
    }
    QString sign;
    if (price->signum() < 0 && (whole.signum() > 0 || tenths > 0))
        sign = QStringLiteral("-");
    else if (needPositivePrefix && price->signum() > 0)
        sign = QStringLiteral("+");
    return sign + whole.toString() + QLatin1Char('\'') +
           QStringLiteral("%1").arg(tenths, 3, 10, QLatin1Char('0'));
}

// ---- records ----

void QXFuturesReferContract::mapFields(Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(contractCode, mapper[QStringLiteral("contractCode")]);
    mapField(contract, mapper[QStringLiteral("contract")]);
    mapField(start, mapper[QStringLiteral("start")]);
    mapField(end, mapper[QStringLiteral("end")]);
}

qint64 QXFuturesContractTradingTimeModel::contractTradingStateForTime(double time, double delay) const {
    if (time == 0) time = QXServerTimestampHook()();
    if (time > holidayBeginTime && time < holidayEndTime) return 3;
    const auto within = [&](const QList<QList<double>> &spans) {
        for (const QList<double> &span : spans)
            if (span.size() == 2 && span[0] <= time && time <= span[1] + delay) return true;
        return false;
    };
    if (within(currentTradingTime)) return 0;
    if (within(currentBiddingTime)) return 1;
    return 2;
}

bool QXFuturesContractTradingTimeModel::needUpdate() const {
    double origin = 0;
    bool any = false;
    const auto consider = [&](double begin) {
        if (!any || begin < origin) origin = begin;
        any = true;
    };
    if (holidayBeginTime != 0) consider(holidayBeginTime);
    for (const auto *spans : {&currentTradingTime, &currentBiddingTime})
        for (const QList<double> &span : *spans)
            if (!span.isEmpty()) consider(span[0]);
    const double now = QXServerTimestampHook()();
    const auto dayIndex = [&](double t) { return std::floor((t - origin - 30000.0) / 86400000.0); };
    return dayIndex(now) != dayIndex(double(latestRequestTime()));
}

void QXFuturesContractTradingTimeModel::mapFields(Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(contractCode, mapper[QStringLiteral("contractCode")]);
    mapField(currentTradingTime, mapper[QStringLiteral("currentTradingTime")]);
    mapField(currentBiddingTime, mapper[QStringLiteral("currentBiddingTime")]);
    mapField(holidayBeginTime, mapper[QStringLiteral("holidayBeginTime")]);
    mapField(holidayEndTime, mapper[QStringLiteral("holidayEndTime")]);
}

void QXFuturesContractMarginModel::mapFields(Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(contractCode, mapper[QStringLiteral("contractCode")]);
    mapField(initialMargin, mapper[QStringLiteral("initialMargin")]);
    mapField(maintenanceMargin, mapper[QStringLiteral("maintenanceMargin")]);
    mapField(currency, mapper[QStringLiteral("currency")]);
}

void QXFuturesContractMarketStatusModel::mapFields(Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(contractCode, mapper[QStringLiteral("contractCode")]);
    mapField(marketStatus, mapper[QStringLiteral("marketStatus")]);
    mapField(beginTime, mapper[QStringLiteral("beginTime")]);
}

qx::Decimal QXFuturesPricePointsItemModel::quotesPrice() const {
    return QXScaledDecimal(price, priceOffset);
}

void QXFuturesPricePointsItemModel::mapFields(Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(price, mapper[QStringLiteral("price")]);
    mapField(totalDealVol, mapper[QStringLiteral("totalDealVol")]);
    mapField(bidDealVol, mapper[QStringLiteral("bidDealVol")]);
    mapField(askDealVol, mapper[QStringLiteral("askDealVol")]);
    mapField(neutralDealVol, mapper[QStringLiteral("neutralDealVol")]);
    mapField(maxVol, mapper[QStringLiteral("maxVol")]);
    mapField(priceOffset, mapper[QStringLiteral("priceOffset")]);
}

void QXFuturesPricePointsModel::mapFields(Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(contractCode, mapper[QStringLiteral("contractCode")]);
    mapField(contractId, mapper[QStringLiteral("contractId")]);
    mapField(maxVol, mapper[QStringLiteral("maxVol")]);
    mapField(priceOffset, mapper[QStringLiteral("priceOffset")]);
    mapField(serverTime, mapper[QStringLiteral("serverTime")]);
    mapField(items, mapper[QStringLiteral("items")]);
}

void QXFuturesPricePointsModel::didMapFields(Mapper &mapper) {
    if (mapper.direction() == Mapper::Direction::fromJSON)
        for (const auto &item : items)
            if (item) {
                item->priceOffset = priceOffset;
                item->maxVol = maxVol;
            }
    QXBaseModel::didMapFields(mapper);
}

void QXFuturesTickItemModel::mapFields(Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(tid, mapper[QStringLiteral("id")]);
    mapField(price, mapper[QStringLiteral("price")]);
    mapField(volume, mapper[QStringLiteral("volume")]);
    mapField(time, mapper[QStringLiteral("time")]);
    mapField(type, mapper[QStringLiteral("type")]);
}

void QXFuturesTickModel::mapFields(Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(items, mapper[QStringLiteral("items")]);
    mapField(priceOffset, mapper[QStringLiteral("priceOffset")]);
    mapField(serverTime, mapper[QStringLiteral("serverTime")]);
    mapField(contractCode, mapper[QStringLiteral("contractCode")]);
    mapField(contractId, mapper[QStringLiteral("contractId")]);
}

// ---- cache ----

QXHook<void(const QStringList &, QXFUTContracts::FetchCompletion)> &QXFUTContracts::fetchContracts() {
    static QXHook<void(const QStringList &, FetchCompletion)> hook(
        [](const QStringList &, FetchCompletion completion) {
            if (completion)
                completion({}, qx::Error{QStringLiteral("com.iquarn.trading"),
                                         1,
                                         QStringLiteral("the futures service is not available"),
                                         {}});
        });
    return hook;
}

QXFUTContracts &QXFUTContracts::shared() {
    static QXFUTContracts contracts;
    return contracts;
}

std::shared_ptr<QXFuturesContractModel> QXFUTContracts::cachedContract(const QString &contractCode) const {
    std::lock_guard lock(m_mutex);
    return m_contracts.value(contractCode);
}

void QXFUTContracts::store(const QList<std::shared_ptr<QXFuturesContractModel>> &contracts) {
    std::lock_guard lock(m_mutex);
    for (const auto &contract : contracts)
        if (contract && !contract->contractCode().isEmpty())
            m_contracts.insert(contract->contractCode(), contract);
}

void QXFUTContracts::clear() {
    std::lock_guard lock(m_mutex);
    m_contracts.clear();
}

void QXFUTContracts::contractWithSymbols(
    const QStringList &symbols,
    std::function<void(const QList<std::shared_ptr<QXFuturesContractModel>> &)> complete) {
    QList<std::shared_ptr<QXFuturesContractModel>> found;
    QStringList missing;
    for (const QString &symbol : symbols) {
        if (auto contract = cachedContract(symbol))
            found.append(contract);
        else if (!symbol.isEmpty() && !missing.contains(symbol))
            missing.append(symbol);
    }
    if (missing.isEmpty()) {
        if (complete) complete(found);
        return;
    }
    fetchContracts()(missing, [this, found, missing,
                               complete](const QList<std::shared_ptr<QXFuturesContractModel>> &fetched,
                                         const std::optional<qx::Error> &) mutable {
        store(fetched);
        for (const QString &symbol : missing)
            if (auto contract = cachedContract(symbol)) found.append(contract);
        if (complete) complete(found);
    });
}

void QXFUTContracts::contractWithSymbol(
    const QString &symbol,
    std::function<void(const std::shared_ptr<QXFuturesContractModel> &, const std::optional<qx::Error> &)>
        complete) {
    if (auto contract = cachedContract(symbol)) {
        if (complete) complete(contract, std::nullopt);
        return;
    }
    fetchContracts()({symbol},
                     [this, symbol, complete](const QList<std::shared_ptr<QXFuturesContractModel>> &fetched,
                                              const std::optional<qx::Error> &error) {
                         store(fetched);
                         if (complete)
                             complete(cachedContract(symbol), cachedContract(symbol) ? std::nullopt : error);
                     });
}
