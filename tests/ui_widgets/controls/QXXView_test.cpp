#include "ui/views/QXXView.h"

#include "ui/controls/QXXScroller.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>

namespace {

void xViewClick(QWidget *viewport, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      modifiers);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, modifiers);
    QApplication::sendEvent(viewport, &press);
    QApplication::sendEvent(viewport, &release);
}

TEST(QXXCollectionView, OneRowAtATimeAndNeverBackToNone) {
    QStringListModel model({QStringLiteral("A"), QStringLiteral("B")});
    QXXCollectionView view;
    view.setModel(&model);
    view.resize(200, 200);
    view.show();
    EXPECT_NE(dynamic_cast<QXXScroller *>(view.verticalScrollBar()), nullptr);

    const QRect second = view.visualRect(model.index(1, 0));
    xViewClick(view.viewport(), second.center());
    ASSERT_EQ(view.selectionModel()->selectedIndexes(), QModelIndexList{model.index(1, 0)});
    xViewClick(view.viewport(), QPoint(100, 190)); // empty space below the rows
    EXPECT_EQ(view.selectionModel()->selectedIndexes(), QModelIndexList{model.index(1, 0)});
    xViewClick(view.viewport(), second.center(), Qt::ControlModifier);
    EXPECT_EQ(view.selectionModel()->selectedIndexes(), QModelIndexList{model.index(1, 0)});
    xViewClick(view.viewport(), view.visualRect(model.index(0, 0)).center());
    EXPECT_EQ(view.selectionModel()->selectedIndexes(), QModelIndexList{model.index(0, 0)});
}

TEST(QXXView, ResetToolTipsNudgesTenDownAndBackAfterATenthOfASecond) {
    qx::ManualClock clock;
    qx::ScopedClock scope{clock};
    QScrollArea area;
    auto *content = new QWidget;
    content->resize(100, 1000);
    area.setWidget(content);
    area.resize(120, 200);
    area.verticalScrollBar()->setValue(120);
    QList<int> values;
    QObject::connect(area.verticalScrollBar(), &QScrollBar::valueChanged,
                     [&values](int v) { values.append(v); });

    qx_resetToolTips(&area);
    clock.advanceMs(kQXResetToolTipsDelayMs - 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(values.isEmpty());
    clock.advanceMs(1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(values, (QList<int>{130, 120}));

    // An area gone before the nudge is left alone.
    auto *gone = new QScrollArea;
    qx_resetToolTips(gone);
    delete gone;
    clock.advanceMs(kQXResetToolTipsDelayMs);
    QCoreApplication::sendPostedEvents();
}

TEST(QXXView, BoxStartsClearAndBannedViewTakesItsChildrensClicks) {
    QXXBox box;
    EXPECT_EQ(box.qxLayer(), QXLayer{});

    QXXView view;
    view.resize(100, 100);
    auto *child = new QWidget(&view);
    child->setGeometry(0, 0, 100, 100);
    view.setBannedMouseClick(true);
    EXPECT_NE(view.childAt(50, 50), child);
    view.setBannedMouseClick(false);
    EXPECT_EQ(view.childAt(50, 50), child);
}

} // namespace
