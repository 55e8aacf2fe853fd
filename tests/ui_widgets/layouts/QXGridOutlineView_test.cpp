// The grid outline: a press on a row selects it and sends the action before the outline's own
// handling; the context menu comes from the target; a scroll puts back the arrow over the shell's
// marked cursor.
#include "ui/tables/QXGridOutlineView.h"

#include "ui/views/QXCursorMarks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QWheelEvent>

#include <memory>

namespace qx_grid_outline_view_test {

class MenuTarget : public QObject, public QXGridOutlineViewMenuProtocol {
public:
    QMenu *menu(QContextMenuEvent *event) override {
        asked.push_back(event->pos());
        return &contextMenu;
    }
    std::vector<QPoint> asked;
    QMenu contextMenu;
};

struct Fixture {
    Fixture() {
        model.setRowCount(6);
        model.setColumnCount(2);
        for (int row = 0; row < 6; ++row)
            model.setItem(row, 0, new QStandardItem(QStringLiteral("row %1").arg(row)));
        outline.setModel(&model);
        outline.resize(300, 400);
        outline.show();
    }
    QPoint rowPoint(int row) { return outline.visualRect(model.index(row, 0)).center(); }
    void press(Qt::MouseButton button, QPoint at) {
        QMouseEvent event(QEvent::MouseButtonPress, at, outline.viewport()->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(outline.viewport(), &event);
        QMouseEvent release(QEvent::MouseButtonRelease, at, outline.viewport()->mapToGlobal(at), button,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(outline.viewport(), &release);
    }
    int selectedRow() {
        const QModelIndexList rows = outline.selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -rows.size() - 1;
    }
    QStandardItemModel model;
    QXGridOutlineView outline;
};

TEST(QXGridOutlineView, APressSelectsTheRowAndSendsTheActionFirst) {
    Fixture f;
    MenuTarget target;
    std::vector<int> selectedWhenSent;
    QObject *sender = nullptr;
    f.outline.setTarget(&target);
    f.outline.setAction([&](QObject *from) {
        sender = from;
        selectedWhenSent.push_back(f.selectedRow());
    });
    f.outline.selectionModel()->select(f.model.index(5, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    // A right press on row 2 selects it before the action, and the menu is asked with the event.
    f.press(Qt::RightButton, f.rowPoint(2));
    EXPECT_EQ(selectedWhenSent, std::vector<int>{2});
    EXPECT_EQ(sender, &f.outline);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, f.rowPoint(2),
                                f.outline.viewport()->mapToGlobal(f.rowPoint(2)));
    EXPECT_EQ(f.outline.menuForEvent(&menuEvent), &target.contextMenu);
    ASSERT_EQ(target.asked.size(), 1u);
    EXPECT_EQ(target.asked[0], f.rowPoint(2));

    // The selected row again: the action is sent again, and for the second press of a double click.
    f.press(Qt::LeftButton, f.rowPoint(2));
    EXPECT_EQ(selectedWhenSent, (std::vector<int>{2, 2}));
    QMouseEvent second(QEvent::MouseButtonDblClick, f.rowPoint(1),
                       f.outline.viewport()->mapToGlobal(f.rowPoint(1)), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(f.outline.viewport(), &second);
    EXPECT_EQ(selectedWhenSent, (std::vector<int>{2, 2, 1}));

    // Below the last row, outside the view, or another button: nothing is sent.
    EXPECT_FALSE(f.outline.handleMouseDown(QPoint(10, f.outline.viewport()->height() - 2)));
    EXPECT_EQ(f.selectedRow(), 1);
    f.press(Qt::LeftButton, QPoint(10, f.outline.viewport()->height() - 2));
    EXPECT_FALSE(f.outline.handleMouseDown(QPoint(-5, 10)));
    EXPECT_FALSE(f.outline.handleMouseDown(QPoint(10, f.outline.viewport()->height() + 5)));
    f.press(Qt::MiddleButton, f.rowPoint(4));
    EXPECT_EQ(selectedWhenSent.size(), 3u);

    // Without an action (or a target) the row is still selected and nothing is sent.
    f.outline.setAction({});
    f.press(Qt::LeftButton, f.rowPoint(3));
    EXPECT_EQ(f.selectedRow(), 3);
    EXPECT_EQ(selectedWhenSent.size(), 3u);
}

TEST(QXGridOutlineView, MenusComeOnlyFromATargetThatHasThem) {
    Fixture f;
    QContextMenuEvent event(QContextMenuEvent::Mouse, f.rowPoint(1),
                            f.outline.viewport()->mapToGlobal(f.rowPoint(1)));
    EXPECT_EQ(f.outline.menuForEvent(&event), nullptr); // no target
    QObject plain;
    f.outline.setTarget(&plain);
    EXPECT_EQ(f.outline.menuForEvent(&event), nullptr);
    {
        auto target = std::make_unique<MenuTarget>();
        f.outline.setTarget(target.get());
        EXPECT_NE(f.outline.menuForEvent(&event), nullptr);
    }
    EXPECT_EQ(f.outline.menuForEvent(&event), nullptr); // the target went: held weakly
}

TEST(QXGridOutlineView, AScrollPutsBackTheArrowOnlyOverTheMarkedCursor) {
    Fixture f;
    auto scroll = [&] {
        const QPointF at(20, 20);
        QWheelEvent wheel(at, f.outline.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.outline.viewport(), &wheel);
    };
    QXCursorMarks::setOverrideCursor(Qt::SizeHorCursor, QXCursorMarks::ignoreCursorIdentifier());
    EXPECT_EQ(QXCursorMarks::currentCursorIdentifier(), QXCursorMarks::ignoreCursorIdentifier());
    scroll();
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    EXPECT_TRUE(QXCursorMarks::currentCursorIdentifier().isEmpty());
    QGuiApplication::restoreOverrideCursor();

    QXCursorMarks::setOverrideCursor(Qt::SizeVerCursor, QStringLiteral("someone.else"));
    scroll();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::SizeVerCursor);
    QGuiApplication::restoreOverrideCursor();

    // An unmarked cursor put on top hides the mark below it.
    QXCursorMarks::setOverrideCursor(Qt::SizeHorCursor, QXCursorMarks::ignoreCursorIdentifier());
    QGuiApplication::setOverrideCursor(Qt::IBeamCursor);
    EXPECT_TRUE(QXCursorMarks::currentCursorIdentifier().isEmpty());
    scroll();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    QGuiApplication::restoreOverrideCursor();
    QGuiApplication::restoreOverrideCursor();
}

} // namespace qx_grid_outline_view_test
