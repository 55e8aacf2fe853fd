// The loaded data of one chart, as far as the legends and tips read it: the bars, the previous
// close received before the first bar, and the compared securities.
#pragma once

#include "terminal/chart/data/QXStockKLineItemModel.h"

#include <QMap>
#include <QString>

#include <optional>

class QXQuoteChartCompareStock {
public:
    std::optional<double> firstPreClose; // the close before its first loaded bar
};

class QXQuoteChartDataManager {
public:
    QXStockKLineItemList candleItems;
    // The previous close that came with the first page of bars, when one came.
    std::optional<double> receivedFirstPreClose;
    QMap<QString, QXQuoteChartCompareStock> compareStocks; // by symbol

    // The received previous close, else the first bar's open; none without bars.
    std::optional<double> firstPreClose() const {
        if (receivedFirstPreClose) return receivedFirstPreClose;
        if (candleItems.isEmpty() || !candleItems.first()) return std::nullopt;
        return candleItems.first()->open;
    }
};
