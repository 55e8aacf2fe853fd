// The grid of label tiles: where tiles and placeholders go, reuse across reloads, the empty grid,
// and the selection rules an owner builds from the tiles' click (action, then flip).
#include "ui/views/QXGridLabelView.h"

#include "ui/controls/QXXLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

#include <vector>

namespace qx_grid_label_view_test {

using Items = QList<QXGridLabelViewItemPtr>;

Items makeItems(int count) {
    Items items;
    for (int i = 0; i < count; ++i)
        items.append(std::make_shared<QXGridLabelViewPlainItem>(i, QStringLiteral("Reason %1").arg(i)));
    return items;
}

void press(QWidget *tile) {
    const QPointF at(5, 5);
    QMouseEvent event(QEvent::MouseButtonPress, at, tile->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(tile, &event);
}

std::vector<bool> tileStates(const QXGridLabelView &grid) {
    std::vector<bool> states;
    for (qsizetype i = 0; i < grid.items().size(); ++i)
        states.push_back(grid.views()[i]->isSelected());
    return states;
}

std::vector<bool> itemStates(const QXGridLabelView &grid) {
    std::vector<bool> states;
    for (const QXGridLabelViewItemPtr &item : grid.items())
        states.push_back(item->selected());
    return states;
}

TEST(QXGridLabelCells, FillsRowsAndPadsTheLastOne) {
    struct Case {
        qsizetype tiles;
        qint64 columns;
        int rows;
        int placeholders;
    };
    const std::vector<Case> cases = {
        {7, 3, 3, 2},
        {6, 3, 2, 0},
        {1, 3, 1, 2},
        {0, 3, 0, 0},
        // Fewer than two columns configured: one column.
        {3, 1, 3, 0},
        {3, 0, 3, 0},
        {3, -4, 3, 0},
    };
    for (const Case &c : cases) {
        const QList<QXGridLabelCell> cells = QXGridLabelView::cells(c.tiles, c.columns);
        int rows = 0, placeholders = 0;
        for (const QXGridLabelCell &cell : cells) {
            rows = std::max(rows, cell.row + 1);
            if (cell.tile < 0) ++placeholders;
        }
        EXPECT_EQ(rows, c.rows) << c.tiles << " in " << c.columns;
        EXPECT_EQ(placeholders, c.placeholders) << c.tiles << " in " << c.columns;
    }
    EXPECT_EQ(QXGridLabelView::cells(7, 3)[7], (QXGridLabelCell{2, 1, -1}));
    EXPECT_EQ(QXGridLabelView::cells(7, 3)[6], (QXGridLabelCell{2, 0, 6}));
    QXGridLabelView single(QXGridLabelConfig{0, 12, {}}, {});
    EXPECT_EQ(single.columnCount(), 1);
}

TEST(QXGridLabelView, LaysOutEqualTilesReusesThemAndShowsNothingForNoItems) {
    QXGridLabelView grid(QXGridLabelConfig{3, 12, {4, 6, 4, 6}},
                         [] { return new QXGridLabelViewRadioItemView; });
    grid.resize(420, 300);
    grid.show();
    const Items seven = makeItems(7);
    grid.reloadItems(seven);
    grid.layout()->activate();
    ASSERT_EQ(grid.views().size(), 7);
    EXPECT_EQ(grid.placeholderCount(), 2);
    // Columns of equal width, 12 apart, 6 in from either side: (420 − 12 − 24) / 3 = 128.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(grid.views()[i]->width(), 128) << i;
    EXPECT_EQ(grid.views()[1]->x() - grid.views()[0]->geometry().right() - 1, 12);
    EXPECT_EQ(grid.views()[0]->pos(), QPoint(6, 4));
    EXPECT_EQ(grid.views()[3]->y() - grid.views()[0]->geometry().bottom() - 1, 12);
    EXPECT_EQ(grid.views()[4]->label()->text(), u"Reason 4");

    // Fewer items: the first tiles come back; nothing of the old layout stays in the grid.
    const QList<QXGridLabelViewBaseItemView *> before = grid.views();
    grid.reloadItems(makeItems(2));
    EXPECT_EQ(grid.views(), before);
    EXPECT_EQ(grid.placeholderCount(), 1);
    auto *layout = qobject_cast<QGridLayout *>(grid.layout());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->count(), 3);
    for (int i = 2; i < 7; ++i) {
        EXPECT_TRUE(before[i]->isHidden()) << i;
        EXPECT_EQ(layout->indexOf(before[i]), -1) << i;
        EXPECT_TRUE(before[i]->label()->text().isEmpty()) << i; // a hidden tile has no text
    }

    grid.reloadItems({});
    EXPECT_EQ(grid.layout(), nullptr);
    EXPECT_EQ(grid.placeholderCount(), 0);
    for (QXGridLabelViewBaseItemView *tile : grid.views())
        EXPECT_TRUE(tile->isHidden());
}

TEST(QXGridLabelView, RadioActionsKeepOneChoiceAndCheckboxesMany) {
    // Radio: the action clears the others and marks its item; the click's flip then shows it.
    QXGridLabelView radios(QXGridLabelConfig{}, [] { return new QXGridLabelViewRadioItemView; });
    Items reasons = makeItems(3);
    for (const QXGridLabelViewItemPtr &reason : reasons) {
        static_cast<QXGridLabelViewPlainItem &>(*reason).setHandler(
            [&radios, &reasons](QXGridLabelViewPlainItem &chosen) {
                for (const QXGridLabelViewItemPtr &other : reasons)
                    if (other->identifier() != chosen.identifier()) radios.setSelected(false, other);
                chosen.setSelected(!chosen.selected());
            });
    }
    radios.reloadItems(reasons);
    press(radios.views()[0]);
    press(radios.views()[2]);
    EXPECT_EQ(tileStates(radios), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(itemStates(radios), (std::vector<bool>{false, false, true}));

    // Checkbox: the action toggles its own item only.
    QXGridLabelView boxes(QXGridLabelConfig{}, [] { return new QXGridLabelViewCheckboxItemView; });
    Items options = makeItems(3);
    for (const QXGridLabelViewItemPtr &option : options)
        static_cast<QXGridLabelViewPlainItem &>(*option).setHandler(
            [](QXGridLabelViewPlainItem &item) { item.setSelected(!item.selected()); });
    boxes.reloadItems(options);
    press(boxes.views()[0]);
    press(boxes.views()[2]);
    EXPECT_EQ(tileStates(boxes), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(itemStates(boxes), (std::vector<bool>{true, false, true}));
    auto *check = static_cast<QXGridLabelViewCheckboxItemView *>(boxes.views()[2]);
    EXPECT_FALSE(check->checkboxImageView()->isHidden());
    EXPECT_EQ(check->qxLayer().borderWidth, 1);
    press(check);
    EXPECT_TRUE(check->checkboxImageView()->isHidden());
    EXPECT_EQ(check->qxLayer().borderWidth, 0);

    // Without an action the click flips the tile alone.
    boxes.reloadItems(makeItems(1));
    press(boxes.views()[0]);
    EXPECT_TRUE(boxes.views()[0]->isSelected());
    EXPECT_FALSE(boxes.items()[0]->selected());
}

TEST(QXGridLabelView, SelectsByIdentifierThroughTheTile) {
    QXGridLabelView grid(QXGridLabelConfig{}, [] { return new QXGridLabelViewCheckboxItemView; });
    const Items items = makeItems(3);
    items[1]->setSelected(true);
    grid.reloadItems(items);
    EXPECT_TRUE(grid.views()[1]->isSelected()); // taken from the item

    // Another record with the same identifier selects the shown one, its flag included.
    grid.setSelected(true, std::make_shared<QXGridLabelViewPlainItem>(2, QStringLiteral("other")));
    EXPECT_TRUE(grid.views()[2]->isSelected());
    EXPECT_TRUE(items[2]->selected());
    grid.setSelected(true, std::make_shared<QXGridLabelViewPlainItem>(9, QStringLiteral("absent")));
    grid.setSelected(true, nullptr);
    EXPECT_FALSE(grid.views()[0]->isSelected());

    // Items stored without a reload change nothing shown.
    grid.setItems(makeItems(5));
    EXPECT_EQ(grid.views().size(), 3);
}

} // namespace qx_grid_label_view_test
