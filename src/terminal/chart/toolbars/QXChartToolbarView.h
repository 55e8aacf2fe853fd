// The toolbar in a chart's header, and the tip view over quote charts.
//
// The toolbar's tool lists are fixed when it is made: one drawing function and nine drawing
// helpers, each with its name in the interface language. It makes one button per entry, in
// list order (functions first), with the entry's name as tool tip. The helpers' list order is
// the button order, not the declaration order of the type: hide comes before magnetic
// attraction.
#pragma once

#include "ui/views/QXView.h"

#include <QList>
#include <QPair>
#include <QString>

#include <array>

class QXXButton;

enum class QXDrawingFuncType { intervalAnalysis };

// `delete_`: the case named "delete" in the tool lists (a reserved word here).
enum class QXDrawingHelpType {
    measure,
    continuity,
    locking,
    magneticAttraction,
    hide,
    synchronize,
    undo,
    redo,
    delete_
};

template <class Type> struct QXChartToolEntry {
    const char *nameKey;
    const char *defaultName;
    Type type;
};

inline constexpr std::array<QXChartToolEntry<QXDrawingFuncType>, 1> kQXChartToolbarFuncEntries{{
    {"desktop_mac_common_com.iquarn.chart.sectionCountNameKey", "区间统计",
     QXDrawingFuncType::intervalAnalysis},
}};

inline constexpr std::array<QXChartToolEntry<QXDrawingHelpType>, 9> kQXChartToolbarHelpEntries{{
    {"desktop_mac_common_com.iquarn.localized.chart.drawingMeasureNameKey", "测量",
     QXDrawingHelpType::measure},
    {"desktop_mac_common_com.iquarn.localized.chart.drawingContinuousDrawingNameKey", "连续画线",
     QXDrawingHelpType::continuity},
    {"desktop_mac_common_com.iquarn.localized.chart.drawingLockingNameKey", "锁定",
     QXDrawingHelpType::locking},
    {"desktop_mac_common_com.iquarn.localized.chart.drawingHideNameKey", "隐藏", QXDrawingHelpType::hide},
    {"desktop_mac_common_com.iquarn.localized.chart.magneticAttractionNameKey", "磁吸",
     QXDrawingHelpType::magneticAttraction},
    {"desktop_mac_common_com.iquarn.localized.chart.drawingSyncDrawingNameKey", "多图同步",
     QXDrawingHelpType::synchronize},
    {"desktop_comm_common_backward", "后退", QXDrawingHelpType::undo},
    {"desktop_comm_common_forward", "前进", QXDrawingHelpType::redo},
    {"desktop_mac_common_com.iquarn.localized.chart.drawingDeleteNameKey", "删除",
     QXDrawingHelpType::delete_},
}};

class QXChartToolbarView : public QXView {
    Q_OBJECT
public:
    using FuncEntry = QPair<QString, QXDrawingFuncType>;
    using HelpEntry = QPair<QString, QXDrawingHelpType>;

    explicit QXChartToolbarView(QWidget *parent = nullptr);

    // (name, type) pairs, the names looked up once when the toolbar was made.
    const QList<FuncEntry> &drawingFuncTypes() const { return m_drawingFuncTypes; }
    const QList<HelpEntry> &drawingHelpTypes() const { return m_drawingHelpTypes; }
    // The buttons, functions first, in list order.
    const QList<QXXButton *> &toolButtons() const { return m_toolButtons; }

private:
    QList<FuncEntry> m_drawingFuncTypes;
    QList<HelpEntry> m_drawingHelpTypes;
    QList<QXXButton *> m_toolButtons;
};

// A one-line tip over quote charts. Its texts are built in the widget's font, which starts as
// the 12-point medium digit font.
class QXQuoteChartTipView : public QXView {
    Q_OBJECT
public:
    explicit QXQuoteChartTipView(QWidget *parent = nullptr);
};
