// One indicator chart under a security's candle chart, kept in step by the candle chart's
// controller: it follows the main chart's horizontal range and scale, and shows its vertical
// crosshair line where another chart of the page reports one.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

// The vertical crosshair line of a chart.
struct QXCrosshairer {
    bool visible = false;
    double x = 0;
};

// The indicator chart itself, as far as range and crosshair go.
class QXIndexCombinedChartView : public QWidget {
public:
    explicit QXIndexCombinedChartView(QWidget *parent = nullptr)
        : QWidget(parent) {}

    double xAxisStartValue = 0;
    double xAxisEndValue = 0;
    double candleScaleFactor = 1;
    bool isManualRange = false;
    std::optional<QXCrosshairer> crosshair = QXCrosshairer{};

    // A scale factor above 0 is taken; the range only when end > 0 and start < end.
    void setXAxisRange(double start, double end, double scaleFactor, bool manual);
    // Drawn when x lies in the visible range, hidden otherwise.
    void showVerticalCrosshair(double x, int axis);
    void hideCrosshair();
};

// What the sub-chart needs of the candle chart controller that owns it.
class QXQuoteIndexChartViewOwner {
public:
    virtual ~QXQuoteIndexChartViewOwner() = default;
    virtual std::optional<QString> chartKey() const = 0;
    virtual qint64 period() const = 0;
    // The bar position of a bar time, near `hint`; −1 when there is none.
    virtual qint64 barIndex(std::optional<double> time, double hint) const = 0;
    virtual void updateTipForLastBar() = 0;
};

// The bar of a chart of period `toPeriod` that holds a time reported by a chart of period
// `fromPeriod`: the same time for equal periods, else the last bar starting at or before it.
std::optional<double> QXChartMatchingBarTime(qint64 fromPeriod, qint64 toPeriod,
                                             const std::optional<QList<double>> &barTimes, double timestamp);

class QXQuoteIndexChartView : public QWidget {
public:
    explicit QXQuoteIndexChartView(QWidget *parent = nullptr);

    std::weak_ptr<QXQuoteIndexChartViewOwner> viewController;
    QXIndexCombinedChartView *chartView() const { return m_chartView; }
    std::optional<QList<double>> candleTimestamps;
    double selectedTimestamp = 0;
    std::optional<qint64> crosshairSelectedXIndex; // none: no bar

    // The bar position whose indicator values the legend shows last; none when hidden.
    std::optional<qint64> legendIndex;
    qint64 volumeAxisUpdates = 0;

    void followXAxisRange(double start, double end, double scaleFactor);
    void followCrosshair(const QObject *from, const std::optional<QString> &chartKey, qint64 period,
                         const QPointF &touchLocation, double timestamp, double x, double y);
    void hideCrosshair();

    // The value axis for the visible range.
    void updateVolumeAxis() { ++volumeAxisUpdates; }
    // The legend with the indicator values of the bar at `index`.
    void showIndexValueText(qint64 index) { legendIndex = index; }

private:
    QXIndexCombinedChartView *m_chartView;
};
