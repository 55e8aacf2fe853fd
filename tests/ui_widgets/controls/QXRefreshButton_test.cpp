#include "ui/controls/QXRefreshButton.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPixmap>
#include <QVariantAnimation>

namespace {

using RImage = QXRefreshButtonMachine::Image;

QIcon refreshTestIcon(Qt::GlobalColor colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

class RefreshButtonTest : public testing::Test {
protected:
    qx::ManualClock clock;
    qx::ScopedClock scope{clock};
    QXRefreshButton button;
    int actions = 0;

    void SetUp() override {
        button.setAnimatedNormalImage(refreshTestIcon(Qt::red), refreshTestIcon(Qt::green),
                                      refreshTestIcon(Qt::blue));
        button.setTarget(nullptr, [this](QXRefreshButton *) { ++actions; });
    }
    void advance(qint64 ms) {
        clock.advanceMs(ms);
        QCoreApplication::sendPostedEvents();
    }
    // The pending start report of a single turn arrives.
    void deliverReports() { QCoreApplication::sendPostedEvents(); }
    void endTurn() { button.rotation()->setCurrentTime(button.rotation()->totalDuration()); }
};

TEST_F(RefreshButtonTest, ModeZeroTurnsOnceThenShowsTheDoneImageAndSwallowsClicksUntilRest) {
    button.click();
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(button.isTurning());
    EXPECT_EQ(button.shownImageKind(), RImage::animation);
    EXPECT_FALSE(button.isAnimating()); // busy once the turn reports its start
    deliverReports();
    EXPECT_TRUE(button.isAnimating());

    button.click(); // during the turn
    EXPECT_EQ(actions, 1);

    endTurn();
    EXPECT_FALSE(button.isTurning());
    EXPECT_EQ(button.shownImageKind(), RImage::animation);
    advance(99);
    EXPECT_EQ(button.shownImageKind(), RImage::animation);
    advance(1);
    EXPECT_EQ(button.shownImageKind(), RImage::completed);
    button.click(); // during the closing phase
    EXPECT_EQ(actions, 1);
    advance(599);
    EXPECT_TRUE(button.isAnimating());
    advance(1);
    EXPECT_FALSE(button.isAnimating());
    EXPECT_EQ(button.shownImageKind(), RImage::normal);

    button.click();
    EXPECT_EQ(actions, 2);
}

TEST_F(RefreshButtonTest, ModeZeroWithoutDoneImageGoesBackToRestAtTheEndOfTheTurn) {
    button.setAnimatedNormalImage(refreshTestIcon(Qt::red), refreshTestIcon(Qt::green), APPImage());
    button.click();
    deliverReports();
    button.setExternallyHovered(true); // no change while busy
    EXPECT_EQ(button.shownImageKind(), RImage::animation);
    endTurn();
    // No empty button: the hover image at once, clicks count again.
    EXPECT_FALSE(button.isAnimating());
    EXPECT_EQ(button.shownImageKind(), RImage::animation);
    EXPECT_FALSE(button.shownImage().isNull());
    button.setExternallyHovered(false);
    EXPECT_EQ(button.shownImageKind(), RImage::normal);
    advance(1000);
    EXPECT_EQ(button.shownImageKind(), RImage::normal);
    button.click();
    EXPECT_EQ(actions, 2);
}

TEST_F(RefreshButtonTest, ModeOneTurnsUntilTheOwnerStopsIt) {
    button.setAnimationMode(1);
    button.click();
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(button.isAnimating());
    EXPECT_EQ(button.rotation()->loopCount(), -1);
    button.click();
    EXPECT_EQ(actions, 1);

    // Hovered by the owner while turning: seen only once stopped.
    button.setExternallyHovered(true);
    EXPECT_EQ(button.shownImageKind(), RImage::animation);
    button.stopAnimation();
    EXPECT_FALSE(button.isTurning());
    EXPECT_EQ(button.shownImageKind(), RImage::animation);
    button.setExternallyHovered(false);
    EXPECT_EQ(button.shownImageKind(), RImage::normal);

    // completeAnimation: done image for 0.6 s, clicks swallowed, then rest.
    button.click();
    EXPECT_EQ(actions, 2);
    button.completeAnimation();
    EXPECT_FALSE(button.isTurning());
    EXPECT_EQ(button.shownImageKind(), RImage::completed);
    button.click();
    EXPECT_EQ(actions, 2);
    advance(599);
    EXPECT_EQ(button.shownImageKind(), RImage::completed);
    advance(1);
    EXPECT_EQ(button.shownImageKind(), RImage::normal);
    EXPECT_FALSE(button.isAnimating());

    // Without a done image completeAnimation is stopAnimation.
    button.setAnimatedNormalImage(refreshTestIcon(Qt::red), refreshTestIcon(Qt::green), APPImage());
    button.click();
    button.completeAnimation();
    EXPECT_FALSE(button.isAnimating());
    EXPECT_EQ(button.shownImageKind(), RImage::normal);
}

TEST_F(RefreshButtonTest, OtherModesOnlySendTheAction) {
    button.setAnimationMode(2);
    button.click();
    button.click();
    EXPECT_EQ(actions, 2);
    EXPECT_FALSE(button.isTurning());
    EXPECT_FALSE(button.isAnimating());
    EXPECT_EQ(button.shownImageKind(), RImage::normal);
}

TEST_F(RefreshButtonTest, StoppingASingleTurnBeforeItsStartLeavesNoBusyButton) {
    button.click();
    button.stopAnimation(); // before the start report
    deliverReports();
    EXPECT_FALSE(button.isAnimating());
    button.click();
    EXPECT_EQ(actions, 2);
}

TEST(QXRefreshButton, StandardButtonUsesTheThemedRefreshImages) {
    std::unique_ptr<QXRefreshButton> button(QXRefreshButton::standardRefreshButton());
    EXPECT_EQ(button->normalImage().appearanceIdentifier, QStringLiteral("images/general/refresh_n"));
    EXPECT_EQ(button->animationImage().appearanceIdentifier, QStringLiteral("images/general/refresh_h"));
    EXPECT_EQ(button->completedImage().appearanceIdentifier,
              QStringLiteral("images/general/refreshSuccess_n"));
    EXPECT_EQ(button->duration(), 1.0);
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
}

} // namespace
