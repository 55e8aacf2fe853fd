// The candle chart of a security page, as far as its legends and header rows read it: the bars,
// the indicators' computed outputs and legend tips, the compared securities, the crosshair's
// selection, the price formatter and the PPD bands.
#pragma once

#include "core/security/QXSecurity.h"
#include "core/utilities/QXIndexSet.h"
#include "core/utilities/QXNumberFormatter.h"
#include "terminal/chart/controllers/QXQuoteChartCandleViewController.h"
#include "terminal/chart/data/QXStockKLineItemModel.h"
#include "terminal/chart/formula/QXIndexModel.h"
#include "terminal/chart/indicators/QXIndexTipView.h"

#include <QList>
#include <QMap>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QXQuoteCandleChartView : public QWidget {
public:
    static constexpr qint64 kNotFound = QXIndexSet::NotFound;

    explicit QXQuoteCandleChartView(QWidget *parent = nullptr)
        : QWidget(parent) {}

    std::shared_ptr<QXSecurity> security;
    std::weak_ptr<QXQuoteChartCandleViewController> viewController;
    QMap<QString, QPointer<QXIndexTipView>> indexTipMap; // by indicator name
    std::optional<QXStockKLineItemList> candleItems;
    std::optional<QMap<QString, QList<QXResultEntry>>> indexDataModels; // by indicator name
    QMap<QString, std::shared_ptr<QXSecurity>> compareSecurityMap;      // by symbol
    QMap<QString, QXStockKLineItemList> compareCandleItems;             // by symbol
    // By symbol: main-chart bar time to the compared security's bar time.
    QMap<QString, QMap<double, double>> compareTimestampMap;
    // By symbol: compared bar time to its bar.
    QMap<QString, QMap<double, std::shared_ptr<QXStockKLineItemModel>>> compareSideStocksModelMap;
    std::shared_ptr<QXStockKLineItemModel> crosshairSelectedModel;
    qint64 crosshairSelectedXIndex = kNotFound;
    qint64 crosshairFutureSelectedXIndex = kNotFound;
    // Chart entries (x: bar index, y: axis value) of the two PPD bands.
    std::optional<QList<QPointF>> ppdIndexUpperEntries;
    std::optional<QList<QPointF>> ppdIndexLowerEntries;
    bool isLogarithmicAxis = false;

    // The cached formatter for the security's prices.
    const std::optional<QXNumberFormatter> &priceFormatter() {
        if (!m_priceFormatter)
            m_priceFormatter = QXNumberFormatter::priceFormatterWithSecurity(security, true);
        return m_priceFormatter;
    }
    // A y-axis value as a price (10 to the power of the value on a logarithmic axis).
    double displayValue(double axisValue) const;
    // False without a controller, else the controller's daily compare state.
    bool isDailyCompareMode() const {
        const auto controller = viewController.lock();
        return controller && controller->isDailyCompareMode();
    }

private:
    std::optional<QXNumberFormatter> m_priceFormatter;
};
