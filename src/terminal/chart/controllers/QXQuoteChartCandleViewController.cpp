#include "terminal/chart/controllers/QXQuoteChartCandleViewController.h"

#include "terminal/chart/mini/QXChartStockStackView.h"

QXQuoteChartViewController::~QXQuoteChartViewController() = default;

QXChartStockStackView &QXQuoteChartViewController::stockStackView() {
    if (!m_stockStackView) m_stockStackView = std::make_unique<QXChartStockStackView>();
    return *m_stockStackView;
}
