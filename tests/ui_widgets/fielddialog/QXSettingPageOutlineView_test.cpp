#include "ui/tables/QXSettingPageOutlineView.h"

#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <QTest>

#include <vector>

namespace {

TEST(QXSettingPageOutlineView, HoverMarkFollowsThePointerAndParentsNeverToggle) {
    QXSettingPageOutlineView outline;
    QStandardItemModel model;
    for (const char *group : {"g1", "g2"}) {
        auto *parent = new QStandardItem(QString::fromLatin1(group));
        parent->appendRow(new QStandardItem(QStringLiteral("child")));
        model.appendRow(parent);
    }
    outline.setModel(&model);
    outline.setHeaderHidden(true);
    outline.expandAll();
    outline.resize(200, 200);
    outline.show();

    std::vector<std::pair<int, bool>> marks; // visible row, hovered
    QObject::connect(&outline, &QXSettingPageOutlineView::cellHoverChanged,
                     [&](const QModelIndex &index, bool hovered) {
                         marks.emplace_back(outline.visibleRow(index), hovered);
                     });
    const QModelIndex g1 = model.index(0, 0), child = model.index(0, 0, g1), g2 = model.index(1, 0);
    const QPoint inChild = outline.visualRect(child).center();
    outline.handleMouseAt(inChild, true);
    outline.handleMouseAt(inChild + QPoint(3, 1), true); // the same cell: nothing
    outline.handleMouseAt(outline.visualRect(g2).center(), true);
    EXPECT_EQ(outline.hoveredIndex(), g2);
    outline.handleMouseAt(QPoint(), false);
    EXPECT_FALSE(outline.hoveredIndex().isValid());
    const std::vector<std::pair<int, bool>> expected = {{1, true}, {1, false}, {2, true}, {2, false}};
    EXPECT_EQ(marks, expected);

    // Where a disclosure triangle would be, and a double click: the group stays expanded.
    const QPoint leftEdge(2, outline.visualRect(g1).center().y());
    QTest::mouseClick(outline.viewport(), Qt::LeftButton, Qt::NoModifier, leftEdge);
    QTest::mouseDClick(outline.viewport(), Qt::LeftButton, Qt::NoModifier, leftEdge);
    EXPECT_TRUE(outline.isExpanded(g1));
}

} // namespace
