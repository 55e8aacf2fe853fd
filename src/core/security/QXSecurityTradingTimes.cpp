// Whether a record's market is open now, option opening windows and daylight-saving periods.
#include "core/models/QXMLegOptionModel.h"
#include "core/models/QXUSOptionModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/trading/QXTradingSessionMonitor.h"

#include <cmath>

QXHook<QVariantList(const QString &)> &QXDaylightSavingPeriodsHook() {
    static QXHook<QVariantList(const QString &)> hook([](const QString &) { return QVariantList(); });
    return hook;
}

namespace qx_trading_times_detail {

// The pairs of at least two instants, as doubles.
QList<QPair<double, double>> pairs(const QVariantList &times) {
    QList<QPair<double, double>> out;
    for (const QVariant &entry : times) {
        const QVariantList pair = entry.toList();
        if (pair.size() < 2) continue;
        out.append({pair[0].toDouble(), pair[1].toDouble()});
    }
    return out;
}

} // namespace qx_trading_times_detail

QXHook<void(const QString &, std::function<void(std::shared_ptr<QXFuturesContractTradingTimeModel>)>)> &
QXContractTradingTimeFetchHook() {
    static QXHook<void(const QString &,
                       std::function<void(std::shared_ptr<QXFuturesContractTradingTimeModel>)>)>
        hook([](const QString &, std::function<void(std::shared_ptr<QXFuturesContractTradingTimeModel>)>) {});
    return hook;
}

void QXSecurity::checkingAndUpdateTradingTimes() {
    if (!m_future || !m_future->contractModel()) return;
    const qint64 state = m_future->contractTradingState();
    if (state == 0 || state == 1) return;
    if (m_future->contractTradingTime() && !m_future->contractTradingTime()->needUpdate()) return;
    std::weak_ptr<QXSecurity> weak = weak_from_this();
    QXContractTradingTimeFetchHook()(m_symbol,
                                     [weak](std::shared_ptr<QXFuturesContractTradingTimeModel> times) {
                                         const std::shared_ptr<QXSecurity> self = weak.lock();
                                         if (!self || !times)
                                             return; // a record gone meanwhile, or a failure: nothing changes
                                         self->future().setContractTradingTime(std::move(times));
                                         self->updateTimeStamp(QXServerTimestampHook()());
                                         self->callbackTradingTimeChanged();
                                     });
}

bool QXSecurity::isDuringOpenCloseTimeList() const {
    const auto &model = stockModel();
    if (!model) return false;
    const double now = QXServerTimestampHook()();
    for (const auto &[open, close] : qx_trading_times_detail::pairs(model->getAllTradingTimes()))
        if (open <= now && now <= close) return true;
    return false;
}

bool QXSecurity::isDuringOpenCloseTimeListWithDelayMinutes(qint64 delayMinutes, qint64 tailMinutes) const {
    const auto &model = stockModel();
    if (!model) return false;
    const double now = QXServerTimestampHook()();
    const double delay = double(delayMinutes) * 60000.0, tail = double(tailMinutes) * 60000.0;
    for (const auto &[open, close] : qx_trading_times_detail::pairs(model->getAllTradingTimes()))
        if (open + delay <= now && now <= close + delay + tail) return true;
    return false;
}

bool QXSecurity::isDuringOptionHoursLoopWindow() const {
    return isDuringOpenCloseTimeListWithDelayMinutes(isOptionDelayQuote() ? 15 : 0, 1);
}

bool QXSecurity::isOptionOpenCloseTimeNeedRefresh() const {
    if (!isOptDerivate()) return false;
    const auto &model = stockModel();
    if (!model) return false;
    const QVariantList times = model->getAllTradingTimes();
    std::optional<double> first;
    for (const QVariant &entry : times) {
        const QVariantList pair = entry.toList();
        if (!pair.isEmpty()) {
            first = pair.first().toDouble();
            break;
        }
    }
    if (!first) return false;
    constexpr qint64 day = 86400000;
    const qint64 now = qint64(QXServerTimestampHook()()) % day;
    const qint64 open = qint64(*first) % day;
    return open - 20000 <= now && now < open + 20000;
}

bool QXSecurity::isIndexOptionNeedAddToRequest() const {
    bool index = false;
    if (isOption()) {
        const auto option = optionModel();
        index = isIndexOption() || (option && option->isIndexOption());
    } else if (m_qxSecType == QXSecTypeMLEG) {
        const auto mleg = mlegOptionModel();
        index = isMLEGIndexOption() || (mleg && mleg->isIndexOption());
    }
    return index && (isDuringOpenCloseTimeList() || isOptionOpenCloseTimeNeedRefresh());
}

bool QXSecurity::checkInDayLightSavingTime(double t) const {
    QString key;
    if (m_qxMarket == QXMarketTypeUS)
        key = QStringLiteral("US");
    else if (m_qxMarket == QXMarketTypeAU)
        key = QStringLiteral("AU");
    else if (m_qxMarket == QXMarketTypeUK)
        key = QStringLiteral("UK");
    else
        return false;
    for (const QVariant &entry : QXDaylightSavingPeriodsHook()(key)) {
        if (entry.metaType() != QMetaType::fromType<QVariantMap>()) continue;
        const QVariantMap period = entry.toMap();
        const double start = period.value(QStringLiteral("start")).toDouble();
        const double end = period.value(QStringLiteral("end")).toDouble();
        if (start == 0 || end == 0) continue;
        if (start > t) return false; // the periods are ascending
        if (t <= end) return true;
    }
    return false;
}

qint64 QXSecurity::qx_currentTradingStatus() const {
    // Options follow the trading-session monitor when it has a schedule for them.
    if (m_qxSecType == QXSecTypeOPT) {
        if (const std::optional<qint64> status =
                QXTradingSessionMonitor::shared().scheduledStatusWithIdentifier(identifier()))
            return *status;
    }
    const std::optional<QXMarketPanelState> status = QXMarketPanelStateHook()(QXMarketTypeUS);
    return status ? status->tradingStatus : 0;
}
