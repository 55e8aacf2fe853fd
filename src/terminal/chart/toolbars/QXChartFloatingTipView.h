// The floating panel with one bar's values (date, open, high, low, close, change and change
// ratio against a reference close, volume, turnover) beside a chart.
#pragma once

#include "terminal/chart/data/QXStockKLineItemModel.h"

#include <QWidget>

#include <memory>

class QXChartFloatingTipView : public QWidget {
    Q_OBJECT
public:
    explicit QXChartFloatingTipView(QWidget *parent = nullptr)
        : QWidget(parent) {}

    // Shows the bar against the reference close; a reference of 0 shows the ratio as "--".
    void update(const std::shared_ptr<QXStockKLineItemModel> &bar, double preClose) {
        m_bar = bar;
        m_preClose = preClose;
        ++m_updateCount;
    }
    const std::shared_ptr<QXStockKLineItemModel> &bar() const { return m_bar; }
    double preClose() const { return m_preClose; }
    int updateCount() const { return m_updateCount; }

    double viewWidth() const { return m_viewWidth; }
    double viewHeight() const { return m_viewHeight; }
    void setViewSize(double width, double height) {
        m_viewWidth = width;
        m_viewHeight = height;
    }

private:
    std::shared_ptr<QXStockKLineItemModel> m_bar;
    double m_preClose = 0;
    int m_updateCount = 0;
    double m_viewWidth = 130;
    double m_viewHeight = 180;
};
