#include "ui/popups/QXAlertControlView.h"

#include "ui/controls/QXKeyView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

namespace QXAlertControlViewTest {

// A left click (or double click) at the point, delivered as Qt delivers it (unaccepted presses go
// to the parents).
void popups2Click(QWidget *widget, QPoint at = QPoint(-1, -1), bool twice = false) {
    if (at == QPoint(-1, -1)) at = widget->rect().center();
    const QPointF global = widget->mapToGlobal(QPointF(at));
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (!twice) return;
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

TEST(QXAlertControlView, ButtonsSitRightAlignedCancelThenConfirmOrFillTheRowAlone) {
    const struct {
        QSize row;
        bool confirm, cancel;
        QRect confirmFrame, cancelFrame;
    } cases[] = {
        // The confirm button's right edge 3 inside the row's, the cancel button 10 to its left.
        {{153, 20}, true, true, {80, 0, 70, 20}, {0, 0, 70, 20}},
        {{300, 30}, true, true, {227, 5, 70, 20}, {147, 5, 70, 20}},
        {{70, 20}, true, false, {0, 0, 70, 20}, {}},
        {{70, 20}, false, true, {}, {0, 0, 70, 20}},
        {{100, 20}, false, false, {}, {}},
    };
    for (const auto &c : cases) {
        const QXAlertControlLayout layout = QXAlertControlLayout::layout(c.row, c.confirm, c.cancel);
        EXPECT_EQ(layout.confirm, c.confirmFrame) << c.row.width() << c.confirm << c.cancel;
        EXPECT_EQ(layout.cancel, c.cancelFrame) << c.row.width() << c.confirm << c.cancel;
    }
    // The stack's wish of 150 gives way to two 70-point buttons, 10 apart, 3 from the edge.
    EXPECT_EQ(QXAlertControlLayout::intrinsicSize(true, true), QSize(153, 20));
    EXPECT_EQ(QXAlertControlLayout::intrinsicSize(true, false), QSize(70, 20));
    EXPECT_EQ(QXAlertControlLayout::intrinsicSize(false, false), QSize(0, 0));
}

TEST(QXAlertControlView, BlankTitlesMakeNoButtonAndTheOtherFillsTheRow) {
    int confirms = 0, cancels = 0;
    QWidget host;
    auto *row = QXAlertControlView::viewWithConfirmButton(
        QStringLiteral("OK"), [&](QXStatefulButton *) { ++confirms; }, QStringLiteral("   "),
        [&](QXStatefulButton *) { ++cancels; }, nullptr, &host);
    EXPECT_EQ(row->cancelButton(), nullptr);
    ASSERT_NE(row->confirmButton(), nullptr);
    host.show();
    row->resize(row->sizeHint());
    EXPECT_EQ(row->confirmButton()->geometry(), QRect(0, 0, 70, 20));
    popups2Click(row->confirmButton());
    EXPECT_EQ(confirms, 1);

    auto *both = QXAlertControlView::viewWithConfirmButton(
        QStringLiteral("OK"), {}, QStringLiteral("Cancel"), [&](QXStatefulButton *) { ++cancels; }, nullptr,
        &host);
    both->show();
    both->resize(200, 20);
    EXPECT_EQ(both->confirmButton()->geometry().right() + 1, 200 - 3);
    popups2Click(both->cancelButton());
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(both->isConfirmEnabled()); // until told
}

TEST(QXAlertControlView, TheFocusRingAndTheKeyboardFocusFollowTheConfirmButtonsEnabledState) {
    QWidget window;
    auto *row = QXAlertControlView::viewWithConfirmButton(QStringLiteral("OK"), {}, QStringLiteral("Cancel"),
                                                          {}, nullptr, &window);
    row->resize(200, 30);
    auto *field = new QWidget(&window);
    field->setFocusPolicy(Qt::StrongFocus);
    field->setGeometry(0, 40, 100, 20);
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    const auto ringShown = [](QWidget *button) { return !focusView(button)->isHidden(); };

    row->setIsConfirmEnabled(true);
    EXPECT_TRUE(row->confirmButton()->isEnabled());
    EXPECT_TRUE(ringShown(row->confirmButton()));
    EXPECT_FALSE(ringShown(row->cancelButton()));
    // The ring frames its button 2 points out on every side, also after the row is laid out anew.
    row->resize(260, 30);
    EXPECT_EQ(focusView(row->confirmButton())->geometry(),
              row->confirmButton()->geometry().adjusted(-2, -2, 2, 2));

    row->setIsConfirmEnabled(false);
    EXPECT_FALSE(row->confirmButton()->isEnabled());
    EXPECT_FALSE(ringShown(row->confirmButton()));
    EXPECT_TRUE(ringShown(row->cancelButton()));
    EXPECT_EQ(row->confirmButton()->systemState(), QXStatefulSystemState::negative); // its disabled look

    // Without the second flag the keyboard focus stays; with it, it follows the ring.
    row->setIsConfirmEnabled(false, false);
    EXPECT_FALSE(row->cancelButton()->hasFocus());
    row->setIsConfirmEnabled(false, true);
    EXPECT_TRUE(row->cancelButton()->hasFocus());
    row->setIsConfirmEnabled(true, true);
    EXPECT_TRUE(row->confirmButton()->hasFocus());
    EXPECT_EQ(row->confirmButton()->systemState(), QXStatefulSystemState::positive);
}

} // namespace QXAlertControlViewTest
