#include "ui/views/QXViewAnimations.h"
#include "ui/views/QXViewExtensions.h"

#include "ui/views/QXScrollView.h"
#include "ui/views/QXView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <vector>

namespace {

TEST(QXViewExtensionsTest, PinnedAndCentredSubviewsFollowTheirReceiver) {
    QWidget receiver;
    receiver.resize(200, 100);
    receiver.show();
    auto *pinned = new QWidget;
    qx_addSubviewPinned(&receiver, pinned, 10, 10, 10, 10);
    EXPECT_EQ(pinned->parentWidget(), &receiver);
    EXPECT_EQ(pinned->geometry(), QRect(10, 10, 180, 80));
    receiver.resize(300, 120);
    EXPECT_EQ(pinned->geometry(), QRect(10, 10, 280, 100)); // the right inset from the right side

    struct Case {
        QSize receiver, subview;
        bool limit;
        QMarginsF insets; // left, top, right, bottom
        QRect rect;
    };
    const std::vector<Case> cases = {
        {{200, 100}, {40, 20}, false, {}, {80, 40, 40, 20}},
        {{200, 100}, {300, 20}, false, {}, {-50, 40, 300, 20}},           // unlimited: may overflow
        {{200, 100}, {300, 20}, true, {10, 0, 30, 0}, {30, 40, 140, 20}}, // limited by the nearer inset
    };
    for (const Case &c : cases)
        EXPECT_EQ(qx_centeredRect(c.receiver, c.subview, c.limit, c.insets), c.rect) << c.subview.width();
}

TEST(QXViewExtensionsTest, GridMakesEqualNamedCells) {
    QWidget receiver;
    receiver.resize(2 + 100 * 3 + 5 * 2 + 4, 50);
    std::vector<std::pair<int, int>> made;
    QGridLayout *grid = qx_addConstraintsWithVisualFormats(
        &receiver, 1, 3, std::nullopt,
        [&](int row, int column) {
            made.emplace_back(row, column);
            return new QWidget;
        },
        5, QMarginsF(2, 8, 4, 6));
    ASSERT_TRUE(grid);
    receiver.show();
    grid->activate();
    EXPECT_EQ(made, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}}));
    const QRect expected[] = {{2, 8, 100, 36}, {107, 8, 100, 36}, {212, 8, 100, 36}};
    for (int k = 0; k < 3; ++k) {
        auto *cell = receiver.findChild<QWidget *>(QStringLiteral("VFLObj%1").arg(k));
        ASSERT_TRUE(cell) << k;
        EXPECT_EQ(cell->geometry(), expected[k]);
    }
    EXPECT_EQ(qx_gridCellName(1, 1, 2), QStringLiteral("VFLObj3"));
    EXPECT_FALSE(
        qx_addConstraintsWithVisualFormats(&receiver, 0, 3, 4, [](int, int) { return new QWidget; }));
}

TEST(QXViewExtensionsTest, ChangesOnlyWhenNeeded) {
    QLineEdit field;
    int changes = 0;
    QObject::connect(&field, &QLineEdit::textChanged, [&] { ++changes; });
    qx_setStringValueIfNeeded(&field, std::nullopt); // empty stays empty
    EXPECT_EQ(changes, 0);
    qx_setStringValueIfNeeded(&field, QStringLiteral("AAPL"));
    qx_setStringValueIfNeeded(&field, QStringLiteral("AAPL"));
    EXPECT_EQ(changes, 1);
    qx_setStringValueIfNeeded(&field, std::nullopt); // a shown text is cleared
    EXPECT_EQ(field.text(), QString());

    QWidget receiver;
    auto *child = new QWidget;
    qx_addSubviewIfNeeded(&receiver, child);
    qx_addSubviewIfNeeded(&receiver, child);
    EXPECT_EQ(receiver.findChildren<QWidget *>().size(), 1);
    qx_removeFromSuperviewIfNeeded(child);
    EXPECT_EQ(child->parentWidget(), nullptr);
    qx_removeFromSuperviewIfNeeded(child); // no parent: nothing
    delete child;

    QWidget holder;
    auto *stack = new QVBoxLayout(&holder);
    auto *first = new QWidget, *second = new QWidget;
    stack->addWidget(first);
    qx_stackViewAddViewAndHideView(stack, second, first);
    EXPECT_TRUE(first->isHidden());
    EXPECT_FALSE(second->isHidden());
    EXPECT_TRUE(qx_containView(stack, second));
    EXPECT_FALSE(qx_containView(stack, nullptr));
    qx_stackViewAddViewAndHideView(stack, second, nullptr);
    EXPECT_EQ(stack->count(), 2);

    std::unique_ptr<QToolBar> toolbar(qx_generalToolBar());
    EXPECT_EQ(toolbar->objectName(), QStringLiteral("AppToolbarIdentifier"));
    EXPECT_FALSE(toolbar->isMovable());
    EXPECT_FALSE(toolbar->toggleViewAction()->isVisible());
}

TEST(QXViewExtensionsTest, ShakeAndZoomKeyFramesAndAnUnanimatedFrameEndsThem) {
    EXPECT_EQ(QXViewAnimations::shakeKeyFrames(), (QList<qreal>{1, 0, -1, 0, 1, 0, -1, 0, 1}));
    EXPECT_EQ(QXViewAnimations::scaledAboutCentre(QRect(0, 0, 100, 40), 1.05), QRect(-2, -1, 105, 42));
    EXPECT_EQ(QXViewAnimations::scaledAboutCentre(QRect(10, 10, 100, 40), 0.95), QRect(12, 11, 95, 38));

    QWidget parent;
    auto *view = new QWidget(&parent);
    view->setGeometry(20, 20, 60, 30);
    parent.show();
    qx_shakeWithRepeatCount(view);
    EXPECT_TRUE(view->findChild<QVariantAnimation *>());
    qx_setNoAnimatedFrame(view, QRect(5, 5, 50, 20));
    EXPECT_EQ(view->geometry(), QRect(5, 5, 50, 20));
    EXPECT_FALSE(view->findChild<QVariantAnimation *>());
}

// ---- the mouse-exit monitor --------------------------------------------------------------------

class MouseExitTest : public testing::Test {
protected:
    QXScrollView list;
    QXView *row = nullptr;
    int exits = 0;

    void SetUp() override {
        list.resize(200, 100);
        auto *document = new QWidget;
        document->resize(200, 1000);
        row = QXView::make<QXView>(QRect(0, 0, 200, 30), document);
        row->setMouseExitedAction([this](QEvent *) { ++exits; });
        list.setDocumentView(document);
        list.move(100, 100);
        list.show();
        // The pointer rests over the row.
        QCursor::setPos(row->mapToGlobal(QPoint(20, 15)));
        QEnterEvent enter(QPointF(20, 15), QPointF(20, 15), QPointF(QCursor::pos()));
        QApplication::sendEvent(row, &enter);
    }
};

TEST_F(MouseExitTest, ScrollingTheRowAwayEndsItsHoverOnce) {
    ASSERT_TRUE(row->rect().contains(row->mapFromGlobal(QCursor::pos()))); // the pointer rests there
    qx_startMonitoringScrollViewForMouseExit(row);
    qx_startMonitoringScrollViewForMouseExit(row); // a second start changes nothing
    EXPECT_TRUE(qx_isMonitoringScrollViewForMouseExit(row));

    list.verticalScrollBar()->setValue(10); // still under the pointer
    EXPECT_EQ(exits, 0);
    list.verticalScrollBar()->setValue(40);
    EXPECT_EQ(exits, 1);
    list.verticalScrollBar()->setValue(80);
    EXPECT_EQ(exits, 1);
    // Qt's own late leave for the same hover is swallowed.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    EXPECT_EQ(exits, 1);

    qx_stopMonitoringScrollViewForMouseExit(row);
    EXPECT_FALSE(qx_isMonitoringScrollViewForMouseExit(row));
    list.verticalScrollBar()->setValue(0);
    QEnterEvent enter(QPointF(20, 15), QPointF(20, 15), QPointF(QCursor::pos()));
    QApplication::sendEvent(row, &enter);
    list.verticalScrollBar()->setValue(40);
    EXPECT_EQ(exits, 1); // not monitored any more
}

TEST_F(MouseExitTest, ViewOutsideAScrollViewIsNotMonitored) {
    QWidget plain;
    auto *view = new QWidget(&plain);
    qx_startMonitoringScrollViewForMouseExit(view);
    EXPECT_FALSE(qx_isMonitoringScrollViewForMouseExit(view));
    qx_stopMonitoringScrollViewForMouseExit(view); // nothing to remove
    EXPECT_FALSE(qx_mouseLocationInView(view));    // in no shown window
    EXPECT_FALSE(qx_isMouseInside(view));
}

} // namespace
