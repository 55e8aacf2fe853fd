#include "ui/controls/QXCustomRefreshButton.h"

#include "core/utilities/QXLanguageUtil.h"
#include "platform/clock.h"
#include "ui/controls/QXXLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QVariantAnimation>

namespace {

QIcon busyTestIcon(Qt::GlobalColor colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// A shown window with a form and the button, both related views of the button.
class BusyButtonTest : public testing::Test {
protected:
    qx::ManualClock clock;
    qx::ScopedClock scope{clock};
    QWidget window;
    QWidget *form = new QWidget(&window);
    QXCustomRefreshButton *button = nullptr;
    QIcon normalIcon = busyTestIcon(Qt::red);
    QIcon completeIcon = busyTestIcon(Qt::blue);
    int actions = 0;
    int began = 0;
    int ended = 0;
    std::function<void()> duringAction;

    void SetUp() override {
        window.resize(400, 300);
        form->setGeometry(10, 10, 200, 120);
        button = QXCustomRefreshButton::initWithPositiveButtonWithTitle(
            QStringLiteral("Import"), nullptr,
            [this](QXStatefulButton *) {
                ++actions;
                if (duringAction) duringAction();
            },
            &window);
        button->move(10, 200);
        button->setImages(normalIcon, APPImage(), completeIcon);
        button->setRelativeViews({form, button});
        button->setBeginAnimaBlock([this] { ++began; });
        button->setEndAnimaBlock([this] { ++ended; });
        window.show();
    }
    void deliverReports() { QCoreApplication::sendPostedEvents(); }
    void advance(qint64 ms) {
        clock.advanceMs(ms);
        QCoreApplication::sendPostedEvents();
    }
    bool covered() const {
        const QList<QXCustomRefreshButton::TransparentView *> covers = button->maskViews();
        return covers.size() == 2 && covers[0] && covers[0]->parentWidget() == form &&
               covers[0]->isVisible() && covers[1] && covers[1]->parentWidget() == button &&
               covers[1]->isVisible();
    }
    bool atRest() const {
        return !button->isAnimating() && !covered() && button->title() == QStringLiteral("Import");
    }
};

TEST_F(BusyButtonTest, PressCoversTheRelatedViewsUntilTheOwnerEndsTheWork) {
    button->click();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(button->title(), localizedString(QStringLiteral("desktop_comm_common_loading")));
    EXPECT_TRUE(button->iconHolder()->isVisible());
    EXPECT_TRUE(button->isTurning());
    EXPECT_FALSE(covered()); // the covers go on when the rotation reports its start
    deliverReports();
    EXPECT_EQ(began, 1);
    ASSERT_TRUE(covered());

    // A cover lies over the whole form, takes its presses and follows its size.
    QXCustomRefreshButton::TransparentView *cover = button->maskViews().at(0);
    EXPECT_EQ(cover->geometry(), form->rect());
    EXPECT_EQ(form->childAt(100, 60), cover);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), cover->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    press.ignore();
    QApplication::sendEvent(cover, &press);
    EXPECT_TRUE(press.isAccepted());
    form->resize(260, 90);
    EXPECT_EQ(cover->geometry(), QRect(0, 0, 260, 90));

    button->stopAnimation();
    EXPECT_TRUE(covered()); // until the end is reported
    deliverReports();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(atRest());
    EXPECT_FALSE(button->hasStopAnima());
    EXPECT_EQ(button->shownIcon().cacheKey(), completeIcon.cacheKey());
    EXPECT_TRUE(button->iconHolder()->isVisible());
    advance(499);
    EXPECT_TRUE(button->iconHolder()->isVisible());
    advance(1);
    EXPECT_FALSE(button->iconHolder()->isVisible());
    EXPECT_EQ(button->shownIcon().cacheKey(), normalIcon.cacheKey());
}

TEST_F(BusyButtonTest, SecondBusyPhaseKeepsItsCoversWhileTheWorkRuns) {
    button->click();
    deliverReports();
    button->stopAnimation();
    deliverReports();
    ASSERT_TRUE(atRest());

    // The stop of the first phase does not end the second.
    button->click();
    deliverReports();
    deliverReports();
    EXPECT_TRUE(button->isAnimating());
    EXPECT_TRUE(covered());
    EXPECT_EQ(ended, 1);
    button->stopAnimation();
    deliverReports();
    EXPECT_TRUE(atRest());
    EXPECT_EQ(ended, 2);
}

TEST_F(BusyButtonTest, StopRequestedBeforeTheStartStillEndsThatRotation) {
    duringAction = [this] { button->stopAnimation(); }; // the work finished at once
    button->click();
    EXPECT_TRUE(button->hasStopAnima());
    deliverReports(); // start: covers, then the stop; end reported on the next turn
    deliverReports();
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(atRest());
    EXPECT_FALSE(button->hasStopAnima());
}

TEST_F(BusyButtonTest, StopAtRestIsOnlyRecordedAndDoesNotEndTheNextWork) {
    button->stopAnimation();
    EXPECT_TRUE(button->hasStopAnima());
    EXPECT_FALSE(button->isTurning());
    button->click();
    deliverReports();
    deliverReports();
    EXPECT_TRUE(covered());
    EXPECT_EQ(ended, 0);
}

TEST_F(BusyButtonTest, TheTurnsRunningOutEndTheBusyPhase) {
    button->click();
    deliverReports();
    EXPECT_EQ(button->rotation()->loopCount(), 300);
    EXPECT_EQ(button->rotation()->duration(), 1000);
    button->rotation()->setCurrentTime(button->rotation()->totalDuration());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(atRest());
}

TEST_F(BusyButtonTest, PressesThatShowNoBusyPhase) {
    // Animation off: only the action.
    button->setNeedAnimation(false);
    button->click();
    deliverReports();
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(button->iconHolder()->isVisible());
    EXPECT_TRUE(atRest());
    button->setNeedAnimation(true);

    // Disabled: nothing at all.
    button->setEnabled(false);
    EXPECT_FALSE(button->sendAction());
    EXPECT_FALSE(button->iconHolder()->isVisible());
    EXPECT_TRUE(atRest());
    button->setEnabled(true);

    // One related view gone before the start: no cover anywhere; the work still shows busy.
    delete form;
    form = nullptr;
    button->click();
    deliverReports();
    EXPECT_TRUE(button->isAnimating());
    for (QXCustomRefreshButton::TransparentView *cover : button->maskViews()) {
        if (cover) {
            EXPECT_FALSE(cover->isVisible());
        }
    }
    button->stopAnimation();
    deliverReports();

    // An empty list drops the old covers.
    button->setRelativeViews({});
    EXPECT_TRUE(button->maskViews().isEmpty());
}

TEST(QXCustomRefreshButton, HiddenButtonShowsTheLoadingTitleWithoutTurning) {
    std::unique_ptr<QXCustomRefreshButton> button(
        QXCustomRefreshButton::initWithNegativeButtonWithTitle(QStringLiteral("Go"), nullptr, nullptr));
    EXPECT_EQ(button->title(), QStringLiteral("Go"));
    EXPECT_TRUE(button->text().isEmpty()); // the label holds the title
    button->sendAction();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(button->isTurning());
    EXPECT_FALSE(button->isAnimating());
    EXPECT_EQ(button->title(), localizedString(QStringLiteral("desktop_comm_common_loading")));
    EXPECT_FALSE(button->iconHolder()->isHidden());
}

} // namespace
