// An indicator chart of a mini candle chart. It moves no crosshair itself: it hands every
// crosshair position its chart reports to its owner, which moves all the crosshairs together.
#pragma once

#include "terminal/chart/mini/QXMiniCandleChartViewController.h"

#include <QPointF>
#include <QWidget>

#include <memory>

class QXMiniIndexChartView : public QWidget {
public:
    explicit QXMiniIndexChartView(QWidget *parent = nullptr)
        : QWidget(parent) {}

    std::weak_ptr<QXMiniCandleChartViewController> viewController;

    // The chart's crosshair report; the owner's period goes with it, the values unchanged.
    void chartCrosshairSync(const QObject *chartView, double x, double y, double timestamp,
                            const QPointF &touchLocation) {
        const auto owner = viewController.lock();
        if (!owner) return;
        owner->syncCrosshair(chartView, owner->period, touchLocation, timestamp, x, y);
    }
};
