// Quote updates of the security record and the monitors they tell.
#include "core/models/QXBondStockModel.h"
#include "core/models/QXHKStockModel.h"
#include "core/models/QXStockBriefModel.h"
#include "core/models/QXUSOptionModel.h"
#include "core/models/QXUSStockModel.h"
#include "core/security/QXSecurity.h"
#include "platform/assert.h"
#include "platform/dispatch.h"

#include <algorithm>
#include <cmath>

// --- Updates ---

double QXSecurity::timestamp() const {
    if (m_timestamp == 0) m_timestamp = QXServerTimestampHook()();
    return m_timestamp;
}

void QXSecurity::setDelay(double delay) {
    if (delay == m_delay) return; // NaN always differs
    m_delay = delay;
    changed(QStringLiteral("delay"));
    informMonitorPropertyChanged();
}

void QXSecurity::updateStockBrief(const QXStockBriefModel &b) {
    const std::shared_ptr<QXBaseStock> model = stockModel();
    if (!model) return;
    const bool option = isOption();
    const bool mleg = m_qxSecType == QXSecTypeMLEG;

    // Names: only filled where the record has none.
    if (option) {
        if (const auto optionModel = std::dynamic_pointer_cast<QXUSOptionModel>(model))
            optionModel->setServerTime(QXServerTimestampHook()());
        if (m_nameCN.isEmpty()) updateNameCN(b.nameCN());
    } else if (mleg) {
        if (m_nameCN.isEmpty()) updateNameCN(b.nameCN());
        if (m_name.isEmpty()) updateName(b.name());
    } else if (m_qxSecType == QXSecTypeCC) {
        if (m_nameCN.isEmpty()) updateNameCN(b.nameCN());
    }

    const double shown = model->timestamp();
    if (shown != 0 && shown > b.timestamp()) {
        // An older brief than the quote shown: it may only fill an empty price, and touches
        // nothing else (neither the session snapshots nor the names).
        if (!model->latestPrice()) {
            model->setLatestPrice(b.latestPrice());
            model->setPreClose(b.preClose());
        }
        updateTimeStamp(model->timestamp());
        return;
    }

    model->setMidPrice(b.midPrice());
    model->setPreMidPrice(b.preMidPrice());
    model->setMidTimestamp(b.midTimestamp());
    model->setMarkPrice(b.markPrice());
    model->setPreMarkPrice(b.preMarkPrice());
    model->setMarkTimestamp(b.markTimestamp());
    if (option || mleg) {
        model->setLatestPrice(b.latestPrice());
        model->setPreClose(b.preClose());
        model->setTimestamp(b.timestamp());
    } else {
        if (!b.nameCN().isEmpty()) model->setNameCN(b.nameCN()); // never overwritten with an empty name
        model->setLatestPrice(b.latestPrice());
        model->setPreClose(b.preClose());
        model->setHalted(b.halted());
        model->setDelay(b.delay());
        model->setVolume(m_qxSecType == QXSecTypeCC ? b.cryptoVolume() : b.volume());
        model->setTimestamp(b.timestamp());
        if (b.maxScale() && b.maxScale() != model->QXStockModel::maxScale()) model->setMaxScale(b.maxScale());
        if (m_qxSecType == QXSecTypeBOND)
            if (const auto bond = std::dynamic_pointer_cast<QXBondStockModel>(model))
                bond->setMaturityDate(b.maturityDate());
    }

    // Market specifics.
    if (const auto us = usStockModel()) {
        us->setBoSrc(b.boSrc());
        if (b.hourTrading()) {
            us->setLatestPrice(b.latestPrice());
            us->setHourTrading(b.hourTrading());
            us->updatePreHourTradingWith(b.hourTrading());
            us->updateAftHourTradingWith(b.hourTrading());
        } else {
            us->setHourTrading(QXHourTradingModelPtr());
        }
        us->setOvernightTrading(b.overnightTrading());
    } else if (m_qxMarket == QXMarketTypeUS && m_qxSecType == QXSecTypeOPT) {
        if (const auto optionModel = std::dynamic_pointer_cast<QXUSOptionModel>(model)) {
            if (b.hourTrading()) {
                optionModel->setLatestPrice(b.latestPrice());
                optionModel->setHourTrading(b.hourTrading());
            } else {
                optionModel->setHourTrading(QXHourTradingModelPtr());
            }
        }
    } else if (m_qxMarket == QXMarketTypeHK && m_qxSecType == QXSecTypeSTK && b.greyMarket()) {
        const auto hk = hkStockModel();
        const auto detail = hk ? hk->greyFullDetail() : nullptr;
        const auto &snapshot = b.greyMarket();
        const qx::Decimal stored = detail ? detail->timestamp().value_or(qx::Decimal()) : qx::Decimal();
        const qx::Decimal incoming = snapshot->timestamp().value_or(qx::Decimal());
        if (detail && stored < incoming) {
            detail->setTimestamp(snapshot->timestamp());
            detail->setLatestPrice(snapshot->latestPrice());
            detail->setVolume(snapshot->volume());
        }
    }
    updateTimeStamp(model->timestamp());
}

void QXSecurity::updateOptionBrief(const QXUSOptionModel &brief) {
    const std::shared_ptr<QXBaseStock> model = stockModel();
    if (!model) return;
    model->setLatestPrice(brief.latestPrice());
    model->setPreClose(brief.preClose());
    model->setTimestamp(brief.latestTimestamp().value_or(qx::Decimal()).toDouble());
}

void QXSecurity::updateFundamental(std::shared_ptr<QXStockFundamentalModel> fundamental) {
    if (!fundamental) return;
    m_fundamentalModel = std::move(fundamental);
    changed(QStringLiteral("fundamentalModel"));
}

void QXSecurity::updateTimeStamp(double timestamp) {
    if (timestamp == 0) return;
    m_timestamp = timestamp;
    changed(QStringLiteral("timestamp"));
    informMonitorPropertyChanged();
}

void QXSecurity::updateIndependentTimeStamp(double timestamp) {
    if (timestamp == 0) return;
    m_timestamp = timestamp;
    changed(QStringLiteral("timestamp"));
    informIndependentMonitorPropertyChanged();
}

void QXSecurity::updateETFData(const std::optional<QVariantMap> &data) {
    if (!data) return;
    m_etfData = data;
    changed(QStringLiteral("etfData"));
    informMonitorPropertyChanged();
}

void QXSecurity::updateThumbnailTrend(std::shared_ptr<QXThumbnailTrendModel> trend) {
    if (!trend) return;
    m_thumbnailTrendModel = std::move(trend);
    changed(QStringLiteral("thumbnailTrendModel"));
    informMonitorThumbnailTrendChanged();
}

void QXSecurity::updateLatestPrice(const QXOptionalDecimal &latestPrice, const QXOptionalDecimal &preClose) {
    if (const std::shared_ptr<QXBaseStock> model = stockModel()) {
        if (latestPrice) model->setLatestPrice(latestPrice);
        if (preClose) model->setPreClose(preClose);
    }
    informMonitorPropertyChanged();
}

void QXSecurity::updateName(const QString &name) {
    if (name.isNull()) return;
    m_name = name;
    changed(QStringLiteral("name"));
}

void QXSecurity::updateNameCN(const QString &nameCN) {
    if (nameCN.isNull()) return;
    m_nameCN = nameCN;
    changed(QStringLiteral("nameCN"));
}

bool QXSecurity::assignPropertiesFromProtoQuotes(const QXProtoQuote &quote) {
    if (m_qxSecType == QXSecTypeFUT) {
        const QString previous = priceItem()->tradingSession();
        const bool result = m_priceItem->assignPropertiesFromProtoQuotes(quote);
        checkFutTradingSessionStateWith(previous);
        return result;
    }
    const std::shared_ptr<QXBaseStock> model = stockModel();
    return model && model->assignPropertiesFromProtoQuotes(quote);
}

void QXSecurity::assignGreyPropertiesFromProtoQuotes(const QXProtoQuote &quote) {
    if (const auto hk = hkStockModel()) hk->assignGreyPropertiesFromProtoQuotes(quote);
}

void QXSecurity::setPriceItem(std::shared_ptr<QXMarketFullPriceItemModel> item) {
    const QString previous = m_priceItem ? m_priceItem->tradingSession() : QString();
    m_priceItem = std::move(item);
    m_isDetailReady = true;
    changed(QStringLiteral("priceItem"));
    checkFutTradingSessionStateWith(previous);
}

void QXSecurity::checkFutTradingSessionStateWith(const QString &previous) {
    if (m_qxSecType != QXSecTypeFUT || previous.isNull() || !m_priceItem) return;
    const QString &current = m_priceItem->tradingSession();
    if (!current.isNull() && current != previous) informMonitorFutTradingSessionChanged();
}

// --- Monitors ---

// Views register and drop monitors on the main thread, where they are told; the table has no
// lock, so a call from another thread is refused.
void QXSecurity::addUpdateMonitor(const std::shared_ptr<QXSecurityMonitorProtocol> &monitor) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    if (!monitor) return;
    for (const auto &held : m_monitors)
        if (held.lock() == monitor) return;
    std::erase_if(m_monitors, [](const std::weak_ptr<QXSecurityMonitorProtocol> &m) { return m.expired(); });
    m_monitors.push_back(monitor);
}

void QXSecurity::removeUpdateMonitor(const QXSecurityMonitorProtocol *monitor) {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    std::erase_if(m_monitors, [monitor](const std::weak_ptr<QXSecurityMonitorProtocol> &m) {
        const auto held = m.lock();
        return !held || held.get() == monitor;
    });
}

void QXSecurity::removeAllUpdateMonitor() {
    QX_ASSERT(qx::dispatch::isMainThread(), return);
    m_monitors.clear();
}

std::vector<std::shared_ptr<QXSecurityMonitorProtocol>> QXSecurity::updateMonitors() const {
    std::vector<std::shared_ptr<QXSecurityMonitorProtocol>> alive;
    alive.reserve(m_monitors.size());
    for (const auto &m : m_monitors)
        if (auto held = m.lock()) alive.push_back(std::move(held));
    return alive;
}

void QXSecurity::notifyMonitorsOf(QXSecurity &main, void (QXSecurityMonitorProtocol::*method)(QXSecurity &)) {
    if (main.m_monitors.empty()) return;
    if (!qx::dispatch::isMainThread()) {
        // Views hear about records only on the main thread.
        std::weak_ptr<QXSecurity> weak = main.weak_from_this();
        qx::dispatch::postToMain([weak, method] {
            if (const auto self = weak.lock()) self->notifyMonitorsOf(*self, method);
        });
        return;
    }
    // A snapshot: monitors added or removed meanwhile do not change this round.
    const std::vector<std::shared_ptr<QXSecurityMonitorProtocol>> round = main.updateMonitors();
    for (const auto &monitor : round)
        ((*monitor).*method)(main);
}

void QXSecurity::notifyMonitors(void (QXSecurityMonitorProtocol::*method)(QXSecurity &)) {
    notifyMonitorsOf(*this, method);
}

void QXSecurity::informMonitorPropertyChanged() {
    notifyMonitors(&QXSecurityMonitorProtocol::propertyUpdatedOfSecurity);
}

void QXSecurity::informMonitorThumbnailTrendChanged() {
    notifyMonitors(&QXSecurityMonitorProtocol::thumbnailTrendUpdatedOfSecurity);
}

void QXSecurity::informMonitorFutTradingSessionChanged() {
    if (m_qxSecType == QXSecTypeFUT)
        notifyMonitors(&QXSecurityMonitorProtocol::futTradingSessionChangedOfSecurity);
}

void QXSecurity::informMonitorTradingSessionChanged() {
    notifyMonitors(&QXSecurityMonitorProtocol::tradingSessionChangedOfSecurity);
}

void QXSecurity::informMonitorGreyMarketStateChanged() {
    notifyMonitors(&QXSecurityMonitorProtocol::greyMarketStateChangedOfSecurity);
}

void QXSecurity::callbackTradingTimeChanged() {
    notifyMonitors(&QXSecurityMonitorProtocol::tradingTimesChangedOfSecurity);
}

void QXIndependentSecurity::informIndependentMonitorPropertyChanged() {
    if (const auto main = mainSecurity())
        notifyMonitorsOf(*main, &QXSecurityMonitorProtocol::independentPropertyUpdatedOfSecurity);
}
