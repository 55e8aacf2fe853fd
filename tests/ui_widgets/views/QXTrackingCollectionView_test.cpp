// The tracking list: a row's colour after each sequence of hover, selection and colour events, and
// the view moving the one highlight with the pointer.
#include "ui/views/QXTrackingCollectionView.h"

#include "ui/appearance/QXPalette.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QStandardItemModel>

#include <functional>
#include <vector>

namespace qx_tracking_collection_view_test {

using Item = QXTrackingCollectionViewItem;

QString shown(const Item &item) {
    const APPColor &color = item.shownBackgroundColor();
    return color.isThemed() ? color.appearanceIdentifier.section(u'/', -1)
                            : color.color.name(QColor::HexArgb);
}

TEST(QXTrackingCollectionViewItem, ColourFollowsTheEventsInOrder) {
    const QString clear = QColor(Qt::transparent).name(QColor::HexArgb);
    const QString red = QColor(Qt::red).name(QColor::HexArgb);
    const QString blue = QColor(Qt::blue).name(QColor::HexArgb);
    struct Case {
        const char *name;
        std::function<void(Item &)> events;
        QString colour;
    };
    const std::vector<Case> cases = {
        {"hovered", [](Item &i) { i.setHighlighted(true); }, QStringLiteral("C040")},
        {"hover left, no resting colour", [](Item &i) { i.setHighlighted(true), i.setHighlighted(false); },
         clear},
        {"selected and hovered", [](Item &i) { i.setSelected(true), i.setHighlighted(true); },
         QStringLiteral("C041")},
        {"deselected under the pointer: resting, not hover",
         [](Item &i) {
             i.setBackgroundColor(QColor(Qt::red));
             i.setSelected(true), i.setHighlighted(true), i.setSelected(false);
         },
         red},
        {"...until the pointer leaves and comes back",
         [](Item &i) {
             i.setSelected(true), i.setHighlighted(true), i.setSelected(false), i.setHighlighted(false),
                 i.setHighlighted(true);
         },
         QStringLiteral("C040")},
        {"ignoring selection",
         [](Item &i) {
             i.setIgnoreSelected(true);
             i.setBackgroundColor(QColor(Qt::red));
             i.setSelected(true);
         },
         red},
        {"a later colour shows",
         [](Item &i) { i.setBackgroundColor(QColor(Qt::red)), i.setBackgroundColor(QColor(Qt::blue)); },
         blue},
        {"...but the first one is restored after hover",
         [](Item &i) {
             i.setBackgroundColor(QColor(Qt::red)), i.setBackgroundColor(QColor(Qt::blue));
             i.setHighlighted(true), i.setHighlighted(false);
         },
         red},
    };
    for (const Case &c : cases) {
        Item item;
        c.events(item);
        EXPECT_EQ(shown(item), c.colour) << c.name;
    }
}

class TrackingFixture : public testing::Test {
protected:
    QStandardItemModel model{3, 1};
    QXTrackingCollectionView view;

    void SetUp() override {
        for (int row = 0; row < 3; ++row)
            model.setItem(row, new QStandardItem(QStringLiteral("row %1").arg(row)));
        view.setModel(&model);
        view.resize(200, 300);
        view.show();
    }
    QPoint centre(int row) { return view.visualRect(model.index(row, 0)).center(); }
    QString colour(int row) {
        Item *item = view.trackingItemForIndex(model.index(row, 0), false);
        return item ? shown(*item) : QStringLiteral("none");
    }
};

TEST_F(TrackingFixture, OneRowIsHighlightedUnderThePointer) {
    view.trackingItemForIndex(model.index(0, 0))->setBackgroundColor(QColor(Qt::red));
    view.mouseMovedTo(centre(0));
    EXPECT_EQ(colour(0), QStringLiteral("C040"));
    view.mouseMovedTo(centre(1));
    EXPECT_EQ(colour(0), QColor(Qt::red).name(QColor::HexArgb)); // back to its resting colour
    EXPECT_EQ(colour(1), QStringLiteral("C040"));
    EXPECT_EQ(view.previewItem(), QPersistentModelIndex(model.index(1, 0)));

    // Empty space below the rows clears the highlight but keeps the row as the preview.
    view.mouseMovedTo(QPoint(100, 280));
    EXPECT_EQ(colour(1), QColor(Qt::transparent).name(QColor::HexArgb));
    EXPECT_EQ(view.previewItem(), QPersistentModelIndex(model.index(1, 0)));
    view.mouseMovedTo(centre(1));
    EXPECT_EQ(colour(1), QStringLiteral("C040"));

    // An exit that still lies inside the list is a move onto a row's child: ignored.
    view.mouseExitedAt(centre(1));
    EXPECT_EQ(colour(1), QStringLiteral("C040"));
    view.mouseExitedAt(QPoint(-5, 10));
    EXPECT_NE(colour(1), QStringLiteral("C040"));
}

TEST_F(TrackingFixture, RowsWithoutATrackingItemLeaveTheHighlightAlone) {
    view.setItemFactory(
        [](const QModelIndex &index) -> std::shared_ptr<QXTrackingCollectionViewItemProtocol> {
            if (index.row() == 2) return nullptr;
            return std::make_shared<Item>();
        });
    view.mouseMovedTo(centre(1));
    view.mouseMovedTo(centre(2));
    EXPECT_EQ(colour(1), QStringLiteral("C040"));
    EXPECT_EQ(view.previewItem().row(), 1);

    // A row removed from the model takes its item with it.
    model.removeRow(1);
    EXPECT_FALSE(view.previewItem().isValid());
    EXPECT_EQ(colour(1), QStringLiteral("none")); // the old row 2 moved up and has no item
}

TEST_F(TrackingFixture, SelectionColoursAndTheKeyHook) {
    view.setCurrentIndex(model.index(0, 0));
    EXPECT_EQ(colour(0), QStringLiteral("C041"));

    bool takesKeys = true;
    view.setKeyDownBlock([&](QKeyEvent *) { return takesKeys; });
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&view, &down);
    EXPECT_EQ(view.currentIndex().row(), 0); // consumed by the hook
    takesKeys = false;
    QApplication::sendEvent(&view, &down);
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(colour(0), QColor(Qt::transparent).name(QColor::HexArgb));
    EXPECT_EQ(colour(1), QStringLiteral("C041"));
}

} // namespace qx_tracking_collection_view_test
