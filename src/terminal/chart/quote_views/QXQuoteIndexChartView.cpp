#include "terminal/chart/quote_views/QXQuoteIndexChartView.h"

#include <QVBoxLayout>

#include <cmath>

void QXIndexCombinedChartView::setXAxisRange(double start, double end, double scaleFactor, bool manual) {
    isManualRange = manual;
    if (scaleFactor > 0) candleScaleFactor = scaleFactor;
    if (end > 0 && start < end) {
        xAxisStartValue = start;
        xAxisEndValue = end;
    }
    update();
}

void QXIndexCombinedChartView::showVerticalCrosshair(double x, int) {
    if (!crosshair) return;
    crosshair->visible = x >= xAxisStartValue && x <= xAxisEndValue;
    if (crosshair->visible) crosshair->x = x;
    update();
}

void QXIndexCombinedChartView::hideCrosshair() {
    if (crosshair) crosshair->visible = false;
    update();
}

std::optional<double> QXChartMatchingBarTime(qint64 fromPeriod, qint64 toPeriod,
                                             const std::optional<QList<double>> &barTimes, double timestamp) {
    if (!barTimes || barTimes->isEmpty()) return std::nullopt;
    if (fromPeriod == toPeriod) {
        if (barTimes->contains(timestamp)) return timestamp;
        return std::nullopt;
    }
    std::optional<double> match;
    for (const double time : *barTimes) {
        if (time > timestamp) break;
        match = time;
    }
    return match;
}

QXQuoteIndexChartView::QXQuoteIndexChartView(QWidget *parent)
    : QWidget(parent)
    , m_chartView(new QXIndexCombinedChartView(this)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_chartView);
}

void QXQuoteIndexChartView::followXAxisRange(double start, double end, double scaleFactor) {
    m_chartView->setXAxisRange(start, end, scaleFactor, true);
    updateVolumeAxis();
}

void QXQuoteIndexChartView::followCrosshair(const QObject *from, const std::optional<QString> &chartKey,
                                            qint64 period, const QPointF &, double timestamp, double x,
                                            double) {
    auto owner = viewController.lock();
    if (!owner) return;
    if (!std::isfinite(x)) return;
    if (from == m_chartView) return;

    selectedTimestamp = timestamp;
    crosshairSelectedXIndex = static_cast<qint64>(std::trunc(x));

    if (chartKey == owner->chartKey()) {
        m_chartView->showVerticalCrosshair(x, 0);
        return;
    }
    // Another chart: find this chart's bar for the reported time.
    const qint64 ownPeriod = owner ? owner->period() : 1440;
    const auto barTime = QXChartMatchingBarTime(period, ownPeriod, candleTimestamps, timestamp);
    const qint64 position = owner->barIndex(barTime, x);
    if (position < 0) {
        m_chartView->hideCrosshair();
        owner->updateTipForLastBar();
        return;
    }
    m_chartView->showVerticalCrosshair(static_cast<double>(position), 0);
    showIndexValueText(position);
}

void QXQuoteIndexChartView::hideCrosshair() {
    selectedTimestamp = 0;
    crosshairSelectedXIndex.reset();
    if (m_chartView->crosshair) m_chartView->hideCrosshair();
    if (const auto owner = viewController.lock()) owner->updateTipForLastBar();
}
