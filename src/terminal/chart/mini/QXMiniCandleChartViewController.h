// The mini candle chart's controller and view, as far as the floating bar tip goes: which bar's
// values the tip shows, against which reference close, and where it sits.
#pragma once

#include "core/security/QXSecurity.h"
#include "terminal/chart/data/QXStockKLineItemModel.h"
#include "terminal/chart/loading/QXQuoteChartDataManager.h"
#include "terminal/chart/toolbars/QXChartFloatingTipView.h"

#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QXMiniCandleChartViewController;

class QXMiniCandleChartView : public QWidget {
public:
    explicit QXMiniCandleChartView(QWidget *parent = nullptr)
        : QWidget(parent) {}

    std::shared_ptr<QXSecurity> security;
    std::weak_ptr<QXMiniCandleChartViewController> viewController;
    std::shared_ptr<QXStockKLineItemModel> crosshairSelectedModel;
    bool isCurrentHaveCrosshair = false;

    // Hands the bar to the controller when the view has a security, a bar and a controller.
    void updateFloatingTip(const std::shared_ptr<QXStockKLineItemModel> &bar, bool isLastBar,
                           double referenceClose);
};

class QXMiniCandleChartViewController : public std::enable_shared_from_this<QXMiniCandleChartViewController> {
public:
    static std::shared_ptr<QXMiniCandleChartViewController> create() {
        return std::shared_ptr<QXMiniCandleChartViewController>(new QXMiniCandleChartViewController());
    }
    ~QXMiniCandleChartViewController();

    bool isCrosshairEnabled = true;
    std::optional<QXStockKLineItemList> candleItems;
    qint64 period = 1440;
    std::weak_ptr<QXQuoteChartDataManager> dataManager;
    double floatingTipViewXLocation = 0;

    QXMiniCandleChartView &candleChartView();
    QXChartFloatingTipView &floatingTipView();

    // The tip for bar `index`: its reference close is the close before it, or for the first bar
    // the data's first previous close (when set and not 0), else the first bar's open.
    void updateFloatingTip(qint64 index);
    // Refreshes the tip's values unless the bar is the last one and the chart shows another
    // bar under its crosshair (or none at all); always places the tip.
    void updateFloatingTip(const std::shared_ptr<QXStockKLineItemModel> &bar,
                           const std::shared_ptr<QXSecurity> &security, bool isLastBar,
                           double referenceClose);

    // Moves the crosshairs of the candle chart and of its indicator charts together, to the
    // position a chart reported (x in bar positions). Until the charts draw crosshairs the move
    // goes to `crosshairSyncHandler`.
    using CrosshairSyncHandler = std::function<void(const QObject *from, qint64 period, const QPointF &touchLocation,
                                                    double timestamp, double x, double y)>;
    CrosshairSyncHandler crosshairSyncHandler;
    void syncCrosshair(const QObject *from, qint64 period, const QPointF &touchLocation, double timestamp,
                       double x, double y) {
        if (crosshairSyncHandler) crosshairSyncHandler(from, period, touchLocation, timestamp, x, y);
    }

private:
    QXMiniCandleChartViewController() = default;
    std::unique_ptr<QXMiniCandleChartView> m_candleChartView;
    std::unique_ptr<QXChartFloatingTipView> m_floatingTipView;
};
