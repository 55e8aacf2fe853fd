#include "terminal/app/shell/QXForexBondYieldPanelStatusModel.h"

#include "core/utilities/QXLanguageUtil.h"
#include "data/loop/QXTimeManager.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace {

const QTimeZone &forexBondNewYorkZone() {
    static const QTimeZone zone(QByteArrayLiteral("America/New_York"));
    return zone;
}

std::optional<QDateTime> forexBondNewYorkTime(double serverMs) {
    if (!std::isfinite(serverMs) || !forexBondNewYorkZone().isValid()) return std::nullopt;
    const QDateTime time =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(serverMs), forexBondNewYorkZone());
    if (!time.isValid()) return std::nullopt;
    return time;
}

} // namespace

QXForexBondYieldPanelStatusModel::QXForexBondYieldPanelStatusModel(const QString &market, quint64 secType)
    : QXForexBondYieldPanelStatusModel(market, secType, QXTimeManager::shared().timestamp()) {}

QXForexBondYieldPanelStatusModel::QXForexBondYieldPanelStatusModel(const QString &market, quint64 secType,
                                                                   double serverMs)
    : QXPanelStatusModel(QXPanelStatusModel::withMarket(market, secType)) {
    // Until compiled the market may not loop, so a first compile during trading reports true.
    canLoop = false;
    compilePanelStatus(serverMs);
}

bool QXForexBondYieldPanelStatusModel::compilePanelStatus() {
    return compilePanelStatus(QXTimeManager::shared().timestamp());
}

bool QXForexBondYieldPanelStatusModel::compilePanelStatus(double serverMs) {
    const QString abbreviation = abbreviationAt(serverMs);
    if (!abbreviation.isEmpty() && abbreviation != timeZone) timeZone = abbreviation;
    tradingStatus = tradingStatusAt(serverMs, market);
    const bool wasLooping = canLoop;
    canLoop = tradingStatus == QXMarketTradingStatusTrading;
    return canLoop != wasLooping;
}

QString QXForexBondYieldPanelStatusModel::marketStatusText() const {
    if (tradingStatus == QXMarketTradingStatusTrading)
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.constractTradingNameKey"), "交易中");
    if (tradingStatus == QXMarketTradingStatusClosed)
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.constractClosedNameKey"), "已收盘");
    return QString();
}

QString QXForexBondYieldPanelStatusModel::name() const {
    if (market == QLatin1String("FOREX"))
        return localizedString(QStringLiteral("desktop_comm_common_forex"), "外汇");
    if (market == QLatin1String("BOND"))
        return localizedString(QStringLiteral("desktop_comm_common_bond"), "债券");
    return QString();
}

int QXForexBondYieldPanelStatusModel::tradeChangeHourOfMarket(const QString &market) {
    return market == QLatin1String("FOREX") ? 17 : 18;
}

qint64 QXForexBondYieldPanelStatusModel::tradingStatusAt(double serverMs, const QString &market) {
    const std::optional<QDateTime> time = forexBondNewYorkTime(serverMs);
    if (!time) return QXMarketTradingStatusClosed;
    const int hour = time->time().hour();
    const int changeHour = tradeChangeHourOfMarket(market);
    switch (time->date().dayOfWeek()) { // Monday 1 … Sunday 7
    case Qt::Saturday:
        return QXMarketTradingStatusClosed;
    case Qt::Sunday:
        return hour < changeHour ? QXMarketTradingStatusClosed : QXMarketTradingStatusTrading;
    case Qt::Friday:
        return hour > changeHour ? QXMarketTradingStatusClosed : QXMarketTradingStatusTrading;
    default:
        return QXMarketTradingStatusTrading;
    }
}

QString QXForexBondYieldPanelStatusModel::abbreviationAt(double serverMs) {
    const std::optional<QDateTime> time = forexBondNewYorkTime(serverMs);
    if (!time) return QString();
    return forexBondNewYorkZone().abbreviation(*time);
}

QXForexBondYieldPanelStatusList::QXForexBondYieldPanelStatusList()
    : QXForexBondYieldPanelStatusList(QXTimeManager::shared().timestamp()) {}

QXForexBondYieldPanelStatusList::QXForexBondYieldPanelStatusList(double serverMs)
    : m_forex(QStringLiteral("FOREX"), 9, serverMs)
    , m_bondYield(QStringLiteral("BOND"), 12, serverMs) {}

qint64 QXForexBondYieldPanelStatusList::compileAll() {
    return compileAll(QXTimeManager::shared().timestamp());
}

qint64 QXForexBondYieldPanelStatusList::compileAll(double serverMs) {
    qint64 mask = 0;
    if (m_forex.compilePanelStatus(serverMs)) mask |= m_forex.marketChangeType;
    if (m_bondYield.compilePanelStatus(serverMs)) mask |= m_bondYield.marketChangeType;
    return mask;
}

const QXForexBondYieldPanelStatusModel *
QXForexBondYieldPanelStatusList::statusOfKey(const QString &key) const {
    if (key == QLatin1String("FOREX")) return &m_forex;
    if (key == QLatin1String("BOND_YIELD")) return &m_bondYield;
    return nullptr;
}
