#include "terminal/chart/mini/QXMiniCandleChartViewController.h"

#include <cmath>

void QXMiniCandleChartView::updateFloatingTip(const std::shared_ptr<QXStockKLineItemModel> &bar,
                                              bool isLastBar, double referenceClose) {
    const auto controller = viewController.lock();
    if (!security || !bar || !controller) return;
    controller->updateFloatingTip(bar, security, isLastBar, referenceClose);
}

QXMiniCandleChartViewController::~QXMiniCandleChartViewController() = default;

QXMiniCandleChartView &QXMiniCandleChartViewController::candleChartView() {
    if (!m_candleChartView) {
        m_candleChartView = std::make_unique<QXMiniCandleChartView>();
        m_candleChartView->viewController = weak_from_this();
    }
    return *m_candleChartView;
}

QXChartFloatingTipView &QXMiniCandleChartViewController::floatingTipView() {
    if (!m_floatingTipView) m_floatingTipView = std::make_unique<QXChartFloatingTipView>();
    return *m_floatingTipView;
}

void QXMiniCandleChartViewController::updateFloatingTip(qint64 index) {
    if (!isCrosshairEnabled || !candleItems || index < 0 || index >= candleItems->size()) return;
    const auto &bars = *candleItems;
    const auto bar = bars.at(index);
    if (!bar) return;
    double referenceClose = 0;
    if (index > 0) {
        referenceClose = bars.at(index - 1) ? bars.at(index - 1)->quotesClose : 0;
    } else {
        const auto manager = dataManager.lock();
        const std::optional<double> first = manager ? manager->firstPreClose() : std::nullopt;
        referenceClose = first && *first != 0 ? *first : bar->open;
    }
    candleChartView().updateFloatingTip(bar, index == bars.size() - 1, referenceClose);
}

void QXMiniCandleChartViewController::updateFloatingTip(const std::shared_ptr<QXStockKLineItemModel> &bar,
                                                        const std::shared_ptr<QXSecurity> &, bool isLastBar,
                                                        double referenceClose) {
    if (!isCrosshairEnabled || !bar) return;
    const QXMiniCandleChartView &view = candleChartView();
    const bool refresh =
        !isLastBar || (view.isCurrentHaveCrosshair &&
                       (!view.crosshairSelectedModel || view.crosshairSelectedModel->time == bar->time));
    QXChartFloatingTipView &tip = floatingTipView();
    if (refresh) tip.update(bar, referenceClose);
    tip.setGeometry(static_cast<int>(std::lround(floatingTipViewXLocation)), 0,
                    static_cast<int>(std::lround(tip.viewWidth())),
                    static_cast<int>(std::lround(tip.viewHeight())));
}
