#include "ui/controls/QXRadioView.h"

#include <gtest/gtest.h>

namespace {

TEST(QXRadioViewLayout, RowAndColumnFrames) {
    // Three titles in a row, 20 apart: the first fills the height, the others are centred on it,
    // the last reaches the trailing edge.
    const QList<QSizeF> sizes{{40, 16}, {50, 20}, {30, 16}};
    EXPECT_EQ(QXRadioViewLayout::frames(0, 20, sizes, {200, 30}),
              (QList<QRectF>{{0, 0, 40, 30}, {60, 5, 50, 20}, {130, 7, 70, 16}}));
    EXPECT_EQ(QXRadioViewLayout::fittingSize(0, 20, sizes), QSizeF(160, 20));
    // A column: full width, one under the other, the last reaching the bottom.
    EXPECT_EQ(QXRadioViewLayout::frames(1, 4, sizes, {60, 80}),
              (QList<QRectF>{{0, 0, 60, 16}, {0, 20, 60, 20}, {0, 44, 60, 36}}));
    EXPECT_EQ(QXRadioViewLayout::fittingSize(1, 4, sizes), QSizeF(50, 60));
    // One title: its edges are the view's, in either layout.
    EXPECT_EQ(QXRadioViewLayout::frames(1, 4, {{40, 16}}, {90, 30}), QList<QRectF>{QRectF(0, 0, 90, 30)});
    EXPECT_EQ(QXRadioViewLayout::frames(0, 4, {{40, 16}}, {90, 30}), QList<QRectF>{QRectF(0, 0, 90, 30)});
    EXPECT_TRUE(QXRadioViewLayout::frames(0, 4, {}, {90, 30}).isEmpty());
}

TEST(QXRadioView, SelectionIsReportedOnlyForAUsersChangeOfButton) {
    QXRadioView view(0, 20);
    view.setFontSize(12);
    QStringList reports;
    view.addItemWithTitles(
        {QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month")},
        [&](const QString &title, quint64 index) { reports << title + QString::number(index); });
    ASSERT_EQ(view.allButtons().size(), 3);
    EXPECT_EQ(view.allButtons()[0]->font().pixelSize(), 12);
    EXPECT_EQ(view.allButtons()[0]->systemState(), QXStatefulSystemState::radio);
    EXPECT_EQ(view.lastSelectedButton(), nullptr);

    view.selectedDefaultItem(3); // past the end: nothing
    EXPECT_EQ(view.lastSelectedButton(), nullptr);
    view.selectedDefaultItem(0);
    EXPECT_TRUE(view.isSelectedState(view.allButtons()[0]));
    EXPECT_EQ(view.allButtons()[0]->state(), 1);
    EXPECT_TRUE(reports.isEmpty()); // never reported

    view.allButtons()[0]->click(); // the selected one: nothing
    view.allButtons()[2]->click();
    EXPECT_EQ(reports, QStringList{QStringLiteral(" Month2")}); // the button's title, with its leading space
    EXPECT_EQ(view.allButtons()[0]->state(), 0);
    EXPECT_EQ(view.allButtons()[2]->state(), 1);
    EXPECT_EQ(view.lastSelectedButton(), view.allButtons()[2]);
}

} // namespace
