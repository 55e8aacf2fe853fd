#include "core/trading/QXPortfolioPositionModel.h"

#include "core/models/QXBaseModel.h"
#include "core/security/QXSecurity.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/trading/QXTradingHooks.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXNumberFormatter.h"

#include "asset_and_position_snapshot.pb.h"
#include "complex_position_snapshot.pb.h"
#include "position_snapshot.pb.h"

using JSONObject::mapField;
using JSONObject::Mapper;
namespace pb = com::quarnhold::alpha::asset;

namespace {

const QString kPositionDash = QStringLiteral("--");

std::optional<qx::Decimal> fromDouble(double value) {
    const qx::Decimal d = qx::Decimal::fromDouble(value);
    if (d.isNaN()) return std::nullopt;
    return d;
}

template <class W> std::optional<qx::Decimal> fromWrapper(bool has, const W &wrapper) {
    return has ? fromDouble(wrapper.value()) : std::nullopt;
}

qx::Value valueOf(const std::optional<qx::Decimal> &value) {
    return value ? qx::Number(*value).toValue() : qx::Value();
}

QString money(const std::optional<qx::Decimal> &value, bool prefix = false) {
    if (!value || value->isNaN()) return kPositionDash;
    QXNumberFormatter formatter = QXNumberFormatter::formateWithDecimals(2);
    formatter.isOriginZero(true);
    if (prefix) formatter.needPrefix();
    return formatter.formate(qx::Number(*value));
}

// Fills the identity and values a plain and a complex snapshot share.
template <class Snapshot> QVariantMap commonSnapshotValues(const Snapshot &s) {
    QVariantMap d;
    d.insert("symbol", QString::fromStdString(s.symbol()));
    d.insert("market", QString::fromStdString(s.market()));
    d.insert("secType", QString::fromStdString(s.sectype()));
    d.insert("currency", QString::fromStdString(s.currency()));
    if (s.has_expiry()) d.insert("expiry", QString::fromStdString(s.expiry().value()));
    if (s.has_strike()) d.insert("strike", QString::fromStdString(s.strike().value()));
    if (s.has_right()) d.insert("right", QString::fromStdString(s.right().value()));
    if (s.has_exchange()) d.insert("exchange", QString::fromStdString(s.exchange().value()));
    if (s.has_underlyingsymbol())
        d.insert("underlyingSymbol", QString::fromStdString(s.underlyingsymbol().value()));
    if (s.multiplier() != 0) d.insert("multiplier", valueOf(fromDouble(s.multiplier())));
    d.insert("position", qint64(s.position()));
    d.insert("positionScale", qint64(s.positionscale()));
    if (s.has_isodd()) d.insert("isOdd", s.isodd().value());
    d.insert("latestPrice", valueOf(fromWrapper(s.has_latestprice(), s.latestprice())));
    d.insert("averageCost", valueOf(fromDouble(s.averagecost())));
    d.insert("averageCostByAverage", valueOf(fromDouble(s.averagecostbyaverage())));
    d.insert("averageCostOfCarry", valueOf(fromWrapper(s.has_averagecostofcarry(), s.averagecostofcarry())));
    d.insert("marketValue", valueOf(fromWrapper(s.has_marketvalue(), s.marketvalue())));
    d.insert("unrealPnl", valueOf(fromWrapper(s.has_unrealpnl(), s.unrealpnl())));
    d.insert("realizedPnl", valueOf(fromWrapper(s.has_realizedpnl(), s.realizedpnl())));
    d.insert("positionPnl", valueOf(fromWrapper(s.has_positionpnl(), s.positionpnl())));
    d.insert("todayPnl", valueOf(fromWrapper(s.has_todaypnl(), s.todaypnl())));
    d.insert("yesterdayPnl", valueOf(fromWrapper(s.has_yesterdaypnl(), s.yesterdaypnl())));
    if (s.contractid() != 0) d.insert("contractId", qint64(s.contractid()));
    for (auto it = d.begin(); it != d.end();)
        it = it->isValid() ? std::next(it) : d.erase(it);
    return d;
}

} // namespace

QXPortfolioPositionModel::QXPortfolioPositionModel() = default;
QXPortfolioPositionModel::QXPortfolioPositionModel(const QXPortfolioPositionModel &) = default;
QXPortfolioPositionModel::~QXPortfolioPositionModel() = default;

std::shared_ptr<QXPortfolioPositionModel>
QXPortfolioPositionModel::positionWithStock(const QXStockModel &stock) {
    auto position = std::make_shared<QXPortfolioPositionModel>();
    position->assignStockIdentity(stock);
    return position;
}

std::shared_ptr<QXPortfolioPositionModel>
QXPortfolioPositionModel::positionWithKeyValues(const QVariantMap &keyValues) {
    return JSONObject::modelFromJSON<QXPortfolioPositionModel>(keyValues);
}

std::shared_ptr<QXPortfolioPositionModel>
QXPortfolioPositionModel::instanceWithPositionSnapshot(const pb::PositionSnapshot &s) {
    QVariantMap d = commonSnapshotValues(s);
    d.insert("nameCN", QString::fromStdString(s.namecn()));
    if (s.has_salableqty()) d.insert("salableQty", valueOf(fromDouble(s.salableqty().value())));
    if (s.has_positionspercent())
        d.insert("positionsPercent", valueOf(fromDouble(s.positionspercent().value())));
    if (s.has_unrealpnlpercent())
        d.insert("unrealPnlPercent", valueOf(fromDouble(s.unrealpnlpercent().value())));
    if (s.has_mmpercent()) d.insert("mmPercent", valueOf(fromDouble(s.mmpercent().value())));
    if (s.has_mmvalue()) d.insert("mmValue", valueOf(fromDouble(s.mmvalue().value())));
    if (s.has_todaypnlpercent())
        d.insert("todayPnlPercent", valueOf(fromDouble(s.todaypnlpercent().value())));
    if (s.has_accruedinterest())
        d.insert("accruedInterest", valueOf(fromDouble(s.accruedinterest().value())));
    if (s.has_dividend()) d.insert("dividend", valueOf(fromDouble(s.dividend().value())));
    if (s.has_paiddividend()) d.insert("paidDividend", valueOf(fromDouble(s.paiddividend().value())));
    d.insert("secGroupType", QString::fromStdString(s.secgrouptype()));
    d.insert("secSubType", QString::fromStdString(s.secsubtype()));
    d.insert("underlyingContractName", QString::fromStdString(s.underlyingcontractname()));
    QVariantList combos;
    for (const std::string &combo : s.combotypes())
        combos.append(QString::fromStdString(combo));
    d.insert("comboTypes", combos);
    return positionWithKeyValues(d);
}

std::shared_ptr<QXPortfolioPositionModel>
QXPortfolioPositionModel::instanceWithComplexPositionSnapshot(const pb::ComplexPositionSnapshot &s) {
    return positionWithKeyValues(commonSnapshotValues(s));
}

const QStringList &QXPortfolioPositionModel::observableKeyPaths() {
    static const QStringList paths{"timestamp",
                                   "mmPercent",
                                   "mmValue",
                                   "position",
                                   "salableQty",
                                   "positionsPercent",
                                   "marketValue",
                                   "todayPnl",
                                   "todayPnlPercent",
                                   "yesterdayPnl",
                                   "positionPnl",
                                   "pnlRate",
                                   "averageCost",
                                   "averageCostByAverage",
                                   "averageCostOfCarry",
                                   "multiplier",
                                   "accruedInterest",
                                   "paidDividend",
                                   "dividend"};
    return paths;
}

QVariantMap QXPortfolioPositionModel::observedValues() const {
    return {{"timestamp", m_timestamp},
            {"mmPercent", valueOf(m_mmPercent)},
            {"mmValue", valueOf(m_mmValue)},
            {"position", m_position ? qx::Value(*m_position) : qx::Value()},
            {"salableQty", valueOf(m_salableQty)},
            {"positionsPercent", valueOf(m_positionsPercent)},
            {"marketValue", valueOf(m_marketValue)},
            {"todayPnl", valueOf(m_todayPnl)},
            {"todayPnlPercent", valueOf(m_todayPnlPercent)},
            {"yesterdayPnl", valueOf(m_yesterdayPnl)},
            {"positionPnl", valueOf(m_positionPnl)},
            {"pnlRate", valueOf(m_pnlRate)},
            {"averageCost", valueOf(m_averageCost)},
            {"averageCostByAverage", valueOf(m_averageCostByAverage)},
            {"averageCostOfCarry", valueOf(m_averageCostOfCarry)},
            {"multiplier", valueOf(multiplier())},
            {"accruedInterest", valueOf(m_accruedInterest)},
            {"paidDividend", valueOf(m_paidDividend)},
            {"dividend", valueOf(m_dividend)}};
}

void QXPortfolioPositionModel::notifyChanges(const QVariantMap &before) {
    const QVariantMap after = observedValues();
    QStringList changed;
    for (const QString &path : observableKeyPaths())
        if (before.value(path) != after.value(path)) changed.append(path);
    for (const QString &path : changed)
        m_notifier.notifier->notify(path);
}

QString QXPortfolioPositionModel::uniqueKey() const {
    return (m_contractId ? QString::number(*m_contractId) : QString()) + QLatin1Char('_') +
           absoluteUniqueSymbol();
}

QString QXPortfolioPositionModel::absoluteUniqueSymbol() const {
    return uniqueSymbol().isEmpty() ? symbol() : uniqueSymbol();
}

QXCustomOptionComboType QXPortfolioPositionModel::customOptionComboType() const {
    std::lock_guard lock(m_lazy.mutex);
    if (!m_lazy.comboType) {
        QXCustomOptionComboType type = QXCustomOptionComboTypeNone;
        if (qx_secType() == QXSecTypeMLEG && !m_legPositions.isEmpty()) {
            type = QXCustomOptionComboTypeOptions;
            for (const auto &leg : m_legPositions)
                if (leg && leg->qx_secType() == QXSecTypeSTK) type = QXCustomOptionComboTypeWithStock;
        }
        m_lazy.comboType = type;
    }
    return *m_lazy.comboType;
}

void QXPortfolioPositionModel::updatePosition(std::optional<qint64> position, qint64 scale) {
    const QVariantMap before = observedValues();
    m_position = position;
    m_positionScale = scale;
    notifyChanges(before);
}

std::optional<qx::Decimal> QXPortfolioPositionModel::positionDecimal() const {
    if (!m_position) return std::nullopt;
    return QXScaledDecimal(*m_position, m_positionScale);
}

QString QXPortfolioPositionModel::quantityText(bool salable) const {
    if (salable) return m_salableQty ? m_salableQty->abs().toString() : QStringLiteral("0");
    const std::optional<qx::Decimal> quantity = positionDecimal();
    return quantity ? quantity->abs().toString() : QStringLiteral("0");
}

void QXPortfolioPositionModel::setYesterdayPnl(std::optional<qx::Decimal> v) {
    const QVariantMap before = observedValues();
    m_yesterdayPnl = v;
    notifyChanges(before);
}

qx::Decimal QXPortfolioPositionModel::effectiveMultiplier() const {
    const QXOptionalDecimal &m = multiplier();
    return m && !m->isNaN() && !m->isZero() ? *m : qx::Decimal(1);
}

std::optional<qx::Decimal> QXPortfolioPositionModel::unitCost(const std::optional<qx::Decimal> &cost) const {
    if (!cost || cost->isNaN()) return std::nullopt;
    const bool perContract = QXCodePredicates::isIBAccountType(QXTradingHooks::currentTradeAccountType()()) &&
                             qx_secType() == QXSecTypeOPT && multiplier().has_value();
    if (!perContract) return cost;
    if (multiplier()->isZero() || multiplier()->isNaN()) return std::nullopt;
    const qx::Decimal unit = *cost / *multiplier();
    if (unit.isNaN()) return std::nullopt;
    return unit;
}

std::optional<qx::Decimal> QXPortfolioPositionModel::totalCost() const {
    const std::optional<qx::Decimal> unit = unitCost(m_averageCost);
    const std::optional<qx::Decimal> quantity = positionDecimal();
    if (!unit || !quantity) return std::nullopt;
    return *unit * *quantity * effectiveMultiplier();
}

std::optional<qx::Decimal>
QXPortfolioPositionModel::profitLossDiff(const std::optional<qx::Decimal> &cost) const {
    if (!m_position || *m_position == 0) return std::nullopt;
    if (!m_latestPrice) return std::nullopt;
    const std::optional<qx::Decimal> unit = unitCost(cost);
    if (!unit) return std::nullopt;
    const qx::Decimal side(*m_position > 0 ? 1 : -1);
    return (*m_latestPrice - *unit) * side;
}

void QXPortfolioPositionModel::updateProfitLossDiff() {
    m_profitLossDiffByCost = profitLossDiff(m_averageCost);
    m_profitLossDiffByAverageCost = profitLossDiff(m_averageCostByAverage);
    m_profitLossDiffByCarryCost = profitLossDiff(m_averageCostOfCarry);
}

void QXPortfolioPositionModel::updateTimestamp() {
    const QVariantMap before = observedValues();
    const double now = QXServerTimestampHook()();
    m_timestamp = now > m_timestamp ? now : m_timestamp + 1; // always changes
    notifyChanges(before);
}

void QXPortfolioPositionModel::updateProperties() {
    const QVariantMap before = observedValues();
    const std::optional<qx::Decimal> quantity = positionDecimal();
    if (m_latestPrice && quantity) {
        m_marketValue = *m_latestPrice * *quantity * effectiveMultiplier();
        if (const std::optional<qx::Decimal> cost = totalCost()) {
            m_unrealPnl = *m_marketValue - *cost;
            m_pnlRate =
                cost->isZero() ? std::nullopt : std::optional<qx::Decimal>(*m_unrealPnl / cost->abs());
            m_unrealPnlPercent = m_pnlRate;
        }
    }
    updateProfitLossDiff();
    const double now = QXServerTimestampHook()();
    m_timestamp = now > m_timestamp ? now : m_timestamp + 1;
    notifyChanges(before);
}

bool QXPortfolioPositionModel::updateLatestPrice(const std::optional<qx::Decimal> &price) {
    if (!price || price->isNaN() || price == m_latestPrice) return false;
    m_latestPrice = price;
    updateProperties();
    return true;
}

bool QXPortfolioPositionModel::updateBriefPrice(const std::optional<qx::Decimal> &price) {
    if (qx_market() != QXMarketTypeUS || qx_secType() != QXSecTypeSTK) return false;
    if (!price || price->isZero()) return false;
    return updateLatestPrice(price);
}

void QXPortfolioPositionModel::setContractModel(std::shared_ptr<QXFuturesContractModel> contract) {
    m_contractModel = std::move(contract);
    if (m_contractModel && !m_contractModel->name().isEmpty()) setNameCN(m_contractModel->name());
}

std::shared_ptr<QXPortfolioPositionModel> QXPortfolioPositionModel::reversedMLEGStock() const {
    if (qx_secType() != QXSecTypeMLEG) return nullptr;
    auto reversed = std::make_shared<QXPortfolioPositionModel>(*this);
    QList<std::shared_ptr<QXPortfolioPositionModel>> legs;
    for (const auto &leg : m_legPositions) {
        if (!leg) continue;
        auto copy = std::make_shared<QXPortfolioPositionModel>(*leg);
        copy->m_position = leg->m_position ? std::optional<qint64>(-*leg->m_position) : std::nullopt;
        legs.append(copy);
    }
    reversed->m_legPositions = legs;
    reversed->m_position = m_position ? std::optional<qint64>(-*m_position) : std::nullopt;
    return reversed;
}

std::shared_ptr<QXPortfolioPositionModel> QXPortfolioPositionModel::absolutePositiveMLEGStock() const {
    if (qx_secType() != QXSecTypeMLEG) return nullptr;
    if (m_position && *m_position < 0) return reversedMLEGStock();
    return std::make_shared<QXPortfolioPositionModel>(*this);
}

std::shared_ptr<QXSecurity> QXPortfolioPositionModel::stkSecurity() const {
    std::lock_guard lock(m_lazy.mutex);
    if (!m_lazy.stkSecurityMade) {
        m_lazy.stkSecurityMade = true;
        const QXSecType type = qx_secType();
        if (type != QXSecTypeSTK && type != QXSecTypeMLEG) {
            const QString symbol = underlyingSymbol().isEmpty() ? this->symbol() : underlyingSymbol();
            if (!symbol.isEmpty())
                m_lazy.stkSecurity = QXTradingHooks::securityWithStock()(
                    std::make_shared<QXStockModel>(market(), symbol, QStringLiteral("STK")));
        }
    }
    return m_lazy.stkSecurity;
}

bool QXPortfolioPositionModel::needSTKFinancial() const {
    const QXSecType type = qx_secType();
    return (type == QXSecTypeFOPT || type == QXSecTypeWAR || type == QXSecTypeIOPT) &&
           stkSecurity() != nullptr;
}

std::shared_ptr<QXSecurity> QXPortfolioPositionModel::realTradeSecurityWith(qint64 openType,
                                                                            QXTradeAction tradeAction) const {
    if (qx_secType() != QXSecTypeMLEG)
        return QXTradingHooks::securityWithStock()(std::make_shared<QXPortfolioPositionModel>(*this));
    std::shared_ptr<QXPortfolioPositionModel> stock;
    if (openType == QXPositionOpenTypeClose)
        stock = tradeAction != QXTradeActionBuy ? reversedMLEGStock()
                                                : std::make_shared<QXPortfolioPositionModel>(*this);
    else
        stock = absolutePositiveMLEGStock();
    std::shared_ptr<QXSecurity> security = QXTradingHooks::securityWithStock()(stock);
    if (!security) return security;
    // The side a combination security stands on cannot be told from its identity alone.
    const bool reversed = stock->m_position && m_position && (*stock->m_position < 0) != (*m_position < 0);
    std::lock_guard lock(m_lazy.mutex);
    m_lazy.tradeSides.removeIf([&](const auto &entry) {
        const std::shared_ptr<QXSecurity> known = entry.first.lock();
        return !known || known == security;
    });
    m_lazy.tradeSides.append({security, reversed ? -1 : 1});
    return security;
}

bool QXPortfolioPositionModel::isSameSecurity(const QXSecurity &security) const {
    return security.market().compare(market(), Qt::CaseInsensitive) == 0 &&
           security.secType().compare(secType(), Qt::CaseInsensitive) == 0 &&
           (security.symbol() == symbol() ||
            (!uniqueSymbol().isEmpty() && security.symbol() == uniqueSymbol()));
}

std::optional<qx::Decimal>
QXPortfolioPositionModel::sidablePositionToSecurity(const QXSecurity *security) const {
    const std::optional<qx::Decimal> quantity = positionDecimal();
    if (!security || !quantity) return std::nullopt;
    if (qx_secType() == QXSecTypeMLEG) {
        std::lock_guard lock(m_lazy.mutex);
        for (const auto &[weak, side] : m_lazy.tradeSides)
            if (weak.lock().get() == security) return side < 0 ? -*quantity : *quantity;
    }
    return isSameSecurity(*security) ? quantity : std::nullopt;
}

std::optional<qx::Decimal>
QXPortfolioPositionModel::sidableSalableQtyToSecurity(const QXSecurity *security) const {
    const std::optional<qx::Decimal> sided = sidablePositionToSecurity(security);
    const std::optional<qx::Decimal> quantity = positionDecimal();
    if (!sided || !m_salableQty) return std::nullopt;
    return quantity && sided->signum() != quantity->signum() ? -*m_salableQty : *m_salableQty;
}

std::optional<qx::Decimal>
QXPortfolioPositionModel::sidableAverageCostToSecurity(const QXSecurity *security) const {
    const std::optional<qx::Decimal> cost = comparableAverageCost();
    if (!security || !cost) return cost;
    const std::optional<qx::Decimal> sided = sidablePositionToSecurity(security);
    const std::optional<qx::Decimal> quantity = positionDecimal();
    if (qx_secType() == QXSecTypeMLEG && sided && quantity && sided->signum() != quantity->signum())
        return -*cost;
    return cost;
}

QString QXPortfolioPositionModel::displayPosition() const {
    const std::optional<qx::Decimal> quantity = positionDecimal();
    return quantity ? QXNumberFormatter::groupFormateNumber(qx::Number(*quantity)) : kPositionDash;
}

QString QXPortfolioPositionModel::displaySalableQuantity() const {
    return m_salableQty ? QXNumberFormatter::groupFormateNumber(qx::Number(*m_salableQty)) : kPositionDash;
}

QString QXPortfolioPositionModel::displayAverageCost() const {
    const std::optional<qx::Decimal> cost = comparableAverageCost();
    if (!cost) return kPositionDash;
    QXNumberFormatter formatter = QXNumberFormatter::formatterWithMarket(market(), symbol(), secType());
    formatter.isPrice(true).isOriginZero(true);
    return formatter.formate(qx::Number(*cost));
}

QString QXPortfolioPositionModel::displayLatestPrice() const {
    if (!m_latestPrice) return kPositionDash;
    QXNumberFormatter formatter = QXNumberFormatter::formatterWithMarket(market(), symbol(), secType());
    formatter.isPrice(true).isOriginZero(true);
    return formatter.formate(qx::Number(*m_latestPrice));
}

QString QXPortfolioPositionModel::displayMarketValue() const {
    return money(m_marketValue);
}
QString QXPortfolioPositionModel::displayUnrealPNL() const {
    return money(m_unrealPnl, true);
}
QString QXPortfolioPositionModel::displayTodayPnl() const {
    return money(m_todayPnl, true);
}
QString QXPortfolioPositionModel::displayRealizedPnl() const {
    return money(m_realizedPnl, true);
}

QString QXPortfolioPositionModel::displayPNLRate() const {
    return m_pnlRate ? QXNumberFormatter::formatePercentNumber(qx::Number(*m_pnlRate), true) : kPositionDash;
}

QString QXPortfolioPositionModel::displayPositionsPercent() const {
    return m_positionsPercent
               ? QXNumberFormatter::formatePercentNumber(qx::Number(*m_positionsPercent), false)
               : kPositionDash;
}

QVariantMap QXPortfolioPositionModel::displayedInfo() const {
    return {{"symbol", symbol()},
            {"market", market()},
            {"secType", secType()},
            {"position", displayPosition()},
            {"averageCost", displayAverageCost()},
            {"latestPrice", displayLatestPrice()},
            {"marketValue", displayMarketValue()},
            {"unrealPnl", displayUnrealPNL()},
            {"unrealPnlPercent", displayPNLRate()},
            {"realizedPnl", displayRealizedPnl()},
            {"salableQty", displaySalableQuantity()},
            {"currency", currency().value_or(QString())},
            {"multiplier", effectiveMultiplier().toString()},
            {"expiry", expiry()},
            {"strike", strike()},
            {"right", right()}};
}

bool QXPortfolioPositionModel::isMatch(const QString &keyword) const {
    if (keyword.isEmpty()) return true;
    const QString upper = keyword.toUpper();
    {
        std::lock_guard lock(m_lazy.mutex);
        if (m_lazy.matchedKeywords.contains(upper)) return true;
        if (!m_lazy.searchSource) {
            QStringList parts;
            for (const QString &text :
                 {symbol(), uniqueSymbol(), localSymbol(), nameCN(), underlyingContractName(),
                  underlyingSymbol(), m_contractModel ? m_contractModel->name() : QString()})
                if (!text.isEmpty()) parts.append(text);
            m_lazy.searchSource = parts.join(QLatin1Char('\n')).toUpper();
        }
        if (m_lazy.searchSource->contains(upper)) {
            m_lazy.matchedKeywords.insert(upper);
            return true;
        }
    }
    for (const auto &leg : m_legPositions)
        if (leg && leg->isMatch(keyword)) {
            std::lock_guard lock(m_lazy.mutex);
            m_lazy.matchedKeywords.insert(upper);
            return true;
        }
    return false;
}

void QXPortfolioPositionModel::mapFields(Mapper &mapper) {
    QXTradingStockModel::mapFields(mapper);
    const auto key = [&](const char *name) -> Mapper & { return mapper[QString::fromLatin1(name)]; };
    mapField(m_contractId, key("contractId"));
    mapField(m_accountId, key("accountId"));
    mapField(m_accountType, key("accountType"));
    mapField(m_underlyingContractName, key("underlyingContractName"));
    mapField(m_comboTypes, key("comboTypes"));
    mapField(m_position, key("position"));
    mapField(m_positionScale, key("positionScale"));
    mapField(m_salableQty, key("salableQty"));
    mapField(m_isOdd, key("isOdd"));
    mapField(m_latestPrice, key("latestPrice"));
    mapField(m_averageCost, key("averageCost"));
    mapField(m_averageCostByAverage, key("averageCostByAverage"));
    mapField(m_averageCostOfCarry, key("averageCostOfCarry"));
    mapField(m_marketValue, key("marketValue"));
    mapField(m_unrealPnl, key("unrealPnl"));
    mapField(m_unrealPnlPercent, key("unrealPnlPercent"));
    mapField(m_realizedPnl, key("realizedPnl"));
    mapField(m_positionPnl, key("positionPnl"));
    mapField(m_pnlRate, key("pnlRate"));
    mapField(m_todayPnl, key("todayPnl"));
    mapField(m_todayPnlPercent, key("todayPnlPercent"));
    mapField(m_yesterdayPnl, key("yesterdayPnl"));
    mapField(m_mmValue, key("mmValue"));
    mapField(m_mmPercent, key("mmPercent"));
    mapField(m_positionsPercent, key("positionsPercent"));
    mapField(m_accruedInterest, key("accruedInterest"));
    mapField(m_paidDividend, key("paidDividend"));
    mapField(m_dividend, key("dividend"));
    mapField(m_timestamp, key("timestamp"));
    mapField(m_legPositions, key("legPositions"));
}

void QXPortfolioPositionModel::didMapFields(Mapper &mapper) {
    if (mapper.direction() == Mapper::Direction::fromJSON) {
        // The service's rate when it sends one; the unrealised percentage otherwise.
        if (!m_pnlRate) m_pnlRate = m_unrealPnlPercent;
        updateProfitLossDiff();
        std::lock_guard lock(m_lazy.mutex);
        m_lazy.matchedKeywords.clear();
        m_lazy.searchSource.reset();
        m_lazy.stkSecurity.reset();
        m_lazy.stkSecurityMade = false;
        m_lazy.comboType.reset();
        m_lazy.tradeSides.clear();
    }
    QXTradingStockModel::didMapFields(mapper);
}

void QXPositionSegmentSummary::mapFields(Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(baseCurrency, mapper[QStringLiteral("baseCurrency")]);
    mapField(grossPositionValue, mapper[QStringLiteral("grossPositionValue")]);
    mapField(totalPositionPnl, mapper[QStringLiteral("totalPositionPnl")]);
    mapField(totalTodayPnl, mapper[QStringLiteral("totalTodayPnl")]);
}

QXPortfolioPositionGroupModel::QXPortfolioPositionGroupModel(const pb::AssetAndPositionSnapshot &snapshot) {
    for (const pb::PositionSnapshot &position : snapshot.positionsnapshot())
        if (auto model = QXPortfolioPositionModel::instanceWithPositionSnapshot(position))
            positions.append(model);
    for (const pb::ComplexPositionSnapshot &position : snapshot.complexpositionsnapshot())
        if (auto model = QXPortfolioPositionModel::instanceWithComplexPositionSnapshot(position))
            complexPositions.append(model);
    if (snapshot.has_positionsummary())
        segmentSummary = segmentSummaryFromSnapshot(snapshot.positionsummary());
}

std::shared_ptr<QXPositionSegmentSummary>
QXPortfolioPositionGroupModel::segmentSummaryFromSnapshot(const pb::PositionSummarySnapshot &summary) {
    auto result = std::make_shared<QXPositionSegmentSummary>();
    result->baseCurrency = QString::fromStdString(summary.basecurrency());
    const auto number = [](const std::string &text) -> std::optional<qx::Decimal> {
        return qx::Decimal::parse(std::string_view(text));
    };
    result->grossPositionValue = number(summary.grosspositionvalue());
    result->totalPositionPnl = number(summary.totalpositionpnl());
    result->totalTodayPnl = number(summary.totaltodaypnl());
    return result;
}

void QXPortfolioPositionGroupModel::mapFields(Mapper &mapper) {
    QXBaseModel::mapFields(mapper);
    mapField(positions, mapper[QStringLiteral("positions")]);
    mapField(complexPositions, mapper[QStringLiteral("complexPositions")]);
    mapField(segmentSummary, mapper[QStringLiteral("segmentSummary")]);
}
