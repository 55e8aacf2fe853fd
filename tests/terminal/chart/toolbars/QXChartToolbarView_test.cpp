// The chart toolbar's tool lists in button order (hide before magnet), their names, one button
// per entry with the name as tool tip, and the tip view's font.
#include "terminal/chart/toolbars/QXChartToolbarView.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/controls/QXXButton.h"

#include <gtest/gtest.h>

namespace chart_toolbar_test {

TEST(QXChartToolbarViewTest, toolListsAndButtonsInListOrder) {
    const QXLanguageType saved = QXLanguageUtil::currentAPPLanguageType();
    QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeSimplifiedChinese);
    QXChartToolbarView toolbar;
    QXLanguageUtil::resetAPPLanguageTypeForTesting(saved);

    ASSERT_EQ(toolbar.drawingFuncTypes().size(), 1);
    EXPECT_EQ(toolbar.drawingFuncTypes()[0],
              QXChartToolbarView::FuncEntry(QStringLiteral("区间统计"), QXDrawingFuncType::intervalAnalysis));
    const QList<QXChartToolbarView::HelpEntry> help{
        {QStringLiteral("测量"), QXDrawingHelpType::measure},
        {QStringLiteral("连续画线"), QXDrawingHelpType::continuity},
        {QStringLiteral("锁定"), QXDrawingHelpType::locking},
        {QStringLiteral("隐藏"), QXDrawingHelpType::hide},
        {QStringLiteral("磁吸"), QXDrawingHelpType::magneticAttraction},
        {QStringLiteral("多图同步"), QXDrawingHelpType::synchronize},
        {QStringLiteral("后退"), QXDrawingHelpType::undo},
        {QStringLiteral("前进"), QXDrawingHelpType::redo},
        {QStringLiteral("删除"), QXDrawingHelpType::delete_},
    };
    EXPECT_EQ(toolbar.drawingHelpTypes(), help);

    QStringList tips;
    for (const QXXButton *button : toolbar.toolButtons())
        tips << button->toolTip();
    QStringList names{toolbar.drawingFuncTypes()[0].first};
    for (const auto &entry : help)
        names << entry.first;
    EXPECT_EQ(tips, names);
}

TEST(QXChartToolbarViewTest, everyTipViewStartsWithTheMediumDigitFont) {
    QXQuoteChartTipView first;
    QXQuoteChartTipView second;
    for (const QXQuoteChartTipView *tip : {&first, &second}) {
        EXPECT_EQ(tip->font().pixelSize(), 12);
        EXPECT_EQ(tip->font().weight(), QFont::Medium);
    }
}

} // namespace chart_toolbar_test
