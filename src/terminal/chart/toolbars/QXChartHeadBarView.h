// The chart header's stored state that the main window reads before the chart itself exists.
#pragma once

#include <QString>

class QXChartHeadBarView {
public:
    // The persistence key of the boolean that records whether the chart is zoomed to the whole
    // quote page.
    static QString fullScreenStorageIdentifier() {
        return QStringLiteral("com.iquarn.chart.header.fullScreenStorageIdentifier");
    }
};
