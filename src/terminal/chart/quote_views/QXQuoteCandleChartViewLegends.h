// The candle chart's legends and header rows for one bar (the bar under the crosshair or the
// latest one): the previous close, the header rows of the main and the compared securities, the
// floating bar tip and every indicator's legend tip. The chart view controllers call these when
// the crosshair moves, when the last bar changes and when the legends must be refreshed.
#pragma once

#include "core/utilities/QXNumberFormatter.h"
#include "terminal/chart/data/QXStockKLineItemModel.h"

#include <QString>

#include <optional>

class QXQuoteCandleChartView;

// The texts of the legends.
struct QXCandleLegendText {
    // "MA5:1,234.57  ": grouping by preference, two decimals, halves to even; "MA5:--  " for a
    // value that is not finite. PPD bands use the same form with the line's name.
    static QString value(const QString &label, double value);
    // "VWAP:12.35": the average price through the chart's price formatter; "VWAP:--" without one.
    static QString vwap(const QString &displayName, const std::optional<double> &averagePrice,
                        const std::optional<QXNumberFormatter> &priceFormatter);
    // Which value the "IC" legend shows: its outputs may run past the last bar.
    static qint64 icIndex(qint64 barIndex, qint64 crosshairIndex, bool noFutureIndex, qint64 barCount,
                          qint64 longestOutputCount);
    // The close of the bar before; for the first bar the first previous close, else 0.
    static double previousClose(const QXStockKLineItemList &bars, qint64 index,
                                const std::optional<double> &firstPreClose);
};

namespace QXQuoteCandleChartLegends {

inline const QString kMagicPoint = QStringLiteral("MagicPoint");
inline const QString kVWAP = QStringLiteral("VWAP");
inline const QString kPPD = QStringLiteral("PPD");
inline const QString kOR = QStringLiteral("OR");
inline const QString kCYQ = QStringLiteral("CYQ");
inline const QString kIC = QStringLiteral("IC");

void updateCrosshairInfo(QXQuoteCandleChartView &view, qint64 index, qint64 futureIndex, bool noFutureIndex);
void updateStackInfo(QXQuoteCandleChartView &view, const std::shared_ptr<QXStockKLineItemModel> &bar,
                     double preClose);
void updateCompareStackInfo(QXQuoteCandleChartView &view, double time);
void updateFloatingTip(QXQuoteCandleChartView &view, const std::shared_ptr<QXStockKLineItemModel> &bar,
                       bool isLast, double preClose);
void updateIndexLegends(QXQuoteCandleChartView &view, qint64 index, qint64 futureIndex, bool noFutureIndex);
void refreshIndexLegendsAtCrosshair(QXQuoteCandleChartView &view);
void updatePPDLegend(QXQuoteCandleChartView &view, qint64 index);
void updateIndexLegend(QXQuoteCandleChartView &view, qint64 index, const QString &name, qint64 futureIndex,
                       bool noFutureIndex);

} // namespace QXQuoteCandleChartLegends
