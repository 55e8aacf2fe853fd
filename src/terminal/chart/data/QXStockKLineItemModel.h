// One bar of a chart, as far as the legends, the header rows and the floating tips read it.
// Prices are display values (doubles), as the chart draws them.
#pragma once

#include <QList>

#include <memory>
#include <optional>

class QXStockKLineItemModel {
public:
    double time = 0; // bar time, seconds
    double open = 0;
    double high = 0;
    double low = 0;
    double quotesClose = 0;
    std::optional<double> quotesAvgPrice; // absent where the feed gives none
};

using QXStockKLineItemList = QList<std::shared_ptr<QXStockKLineItemModel>>;
