// The guide card: its counter, buttons and layout numbers, what its buttons tell the manager and
// the analytics, and the default presenter putting it in a popover at the anchor.
#include "core/persistence/QXPersistence.h"
#include "diagnostics/analytics/QXTracking.h"
#include "platform/json.h"
#include "platform/user_defaults.h"
#include "support/wait.h"
#include "ui/controls/QXStatefulButton.h"
#include "ui/popups/QXPopoverController.h"
#include "ui/popups/QXUserGuideContent.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using GuideID = QXUserGuides::GuideID;
using Button = QXUserGuideContentRules::Button;

class GuideCardSDK final : public qx::AnalyticsSDK {
public:
    void start(const QString &) override {}
    void registerSuperProperties(const qx::ValueMap &) override {}
    void enableLog(bool) override {}
    void track(const QString &event, const qx::ValueMap &properties) override {
        tracked << event + QLatin1Char(' ') + QString::fromUtf8(qx::toJson(properties));
    }
    void login(const QString &) override {}
    void logout() override {}
    void set(const QString &, const qx::Value &) override {}
    void set(const qx::ValueMap &) override {}
    QStringList tracked;
};

// Counts what the manager shows; every anchor counts as visible.
class CountingGuidePresenter final : public QXUserGuides::Presenter {
public:
    bool isAnchorShowable(const QWidget *anchor) const override { return anchor != nullptr; }
    quint64 present(GuideID, const QXUserGuides::Step &, int index, int,
                    const std::optional<QString> &) override {
        presented.push_back(index);
        return presented.size();
    }
    bool isShown(quint64) const override { return false; }
    void close(quint64) override {}
    void performComplete(quint64, int) override {}
    std::vector<int> presented;
};

bool placedOnCard(QWidget *widget, QXUserGuideContent &card) {
    return widget && widget->isVisibleTo(card.view());
}

TEST(UserGuideContentRules, CounterAndButtonsPerStep) {
    struct Case {
        GuideID id;
        int step;
        int count;
        std::optional<QString> counter;
        std::vector<Button> buttons;
    };
    const Case cases[] = {
        {GuideID::presetButtons, 0, 1, std::nullopt, {Button::complete}},
        {GuideID::assetTips, 0, 1, std::nullopt, {Button::repeat, Button::complete}},
        {GuideID::protofolio, 0, 4, QStringLiteral("(1/4)"), {Button::next}},
        {GuideID::protofolio, 2, 4, QStringLiteral("(3/4)"), {Button::next}},
        {GuideID::protofolio, 3, 4, QStringLiteral("(4/4)"), {Button::complete}},
        {GuideID::optionChain, 3, 4, QStringLiteral("(4/4)"), {Button::repeat, Button::complete}},
        {GuideID::assetTips, 2, 3, QStringLiteral("(3/3)"), {Button::repeat, Button::complete}},
        {GuideID::unknown, 1, 2, QStringLiteral("(2/2)"), {Button::complete}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2/%3")
                         .arg(QXUserGuides::rawValue(c.id))
                         .arg(c.step)
                         .arg(c.count)
                         .toStdString());
        EXPECT_EQ(QXUserGuideContentRules::counterText(c.step, c.count), c.counter);
        EXPECT_EQ(QXUserGuideContentRules::buttons(c.id, c.step, c.count), c.buttons);
    }
    EXPECT_EQ(QXUserGuideContentRules::closeTrackingName(), QStringLiteral("PC步骤指引气泡-关闭"));
    EXPECT_EQ(QXUserGuideContentRules::trackingName(Button::next), QStringLiteral("PC步骤指引气泡-下一步"));
    EXPECT_EQ(QXUserGuideContentRules::trackingName(Button::repeat),
              QStringLiteral("PC步骤指引气泡-再来一次"));
    EXPECT_EQ(QXUserGuideContentRules::trackingName(Button::complete), QStringLiteral("PC步骤指引气泡-完成"));
    // The y-up sides of the steps in the popover's own terms.
    EXPECT_EQ(QXUserGuideCardPresenter::popoverEdge(QXRectEdge::minY), QXPopoverEdgeBottom);
    EXPECT_EQ(QXUserGuideCardPresenter::popoverEdge(QXRectEdge::maxY), QXPopoverEdgeTop);
    EXPECT_EQ(QXUserGuideCardPresenter::popoverEdge(QXRectEdge::minX), QXPopoverEdgeLeft);
    EXPECT_EQ(QXUserGuideCardPresenter::popoverEdge(QXRectEdge::maxX), QXPopoverEdgeRight);
}

class UserGuideCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        qx::UserDefaults::setStandardFilePath(dir.filePath(QStringLiteral("defaults.plist")));
        QXPersistence::clearDefaultPersistencePath();
        QXPersistence::sharedPersistence().registerWithUserIdentifier(QStringLiteral("10001"));
        QXTracking::setSharedInstance(
            std::make_shared<QXTracking>(sdk, dir.filePath(QStringLiteral("firstDay.plist"))));
        QXTracking::sharedInstance().startTrackingWork();
        sdk.tracked.clear();
    }
    void TearDown() override {
        QXUserGuides::replaceShared(std::move(previous));
        QXTracking::setSharedInstance(nullptr);
        QXPersistence::sharedPersistence().unregisterUser();
    }
    // The shared manager over a counting presenter, with the portfolio guide's four anchors.
    QXUserGuides &useCountingManager() {
        auto counting = std::make_unique<CountingGuidePresenter>();
        presenter = counting.get();
        previous = QXUserGuides::replaceShared(std::make_unique<QXUserGuides>(std::move(counting)));
        for (int step = 0; step < 4; ++step)
            QXUserGuides::shared().registerStep(GuideID::protofolio, step, &anchors[step]);
        return QXUserGuides::shared();
    }
    // A card of the portfolio guide inside a shown window.
    QXUserGuideContent *showCard(int step, std::optional<QString> moduleName) {
        const auto steps = QXUserGuides::builtInSteps(GuideID::protofolio);
        auto *card = new QXUserGuideContent(GuideID::protofolio, steps[std::size_t(step)], step, 4,
                                            moduleName, steps[std::size_t(step)].confirmTitle, &window);
        QLayout *layout = window.layout() ? window.layout() : new QVBoxLayout(&window);
        layout->addWidget(card->view());
        window.show();
        return card;
    }

    QTemporaryDir dir;
    GuideCardSDK sdk;
    std::unique_ptr<QXUserGuides> previous;
    CountingGuidePresenter *presenter = nullptr;
    QWidget anchors[4];
    QWidget window;
};

TEST_F(UserGuideCardTest, TheCardFollowsItsLayoutNumbers) {
    QXUserGuides::Step step;
    step.header = QStringLiteral("组合期权模式切换");
    step.content = QStringLiteral("点击这里切换单腿期权交易和组合交易");
    struct Case {
        GuideID id;
        int index;
        int count;
        bool withBody;
        bool counterShown;
        bool next, repeat, complete;
    };
    const Case cases[] = {
        {GuideID::optionChain, 0, 4, true, true, true, false, false},
        {GuideID::optionChain, 3, 4, true, true, false, true, true},
        {GuideID::presetButtons, 0, 1, false, false, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QXUserGuides::rawValue(c.id)).arg(c.index).toStdString());
        QXUserGuides::Step shown = step;
        if (!c.withBody) shown.content.clear();
        QXUserGuideContent card(c.id, shown, c.index, c.count, std::nullopt, QStringLiteral("Done"));
        QWidget *root = card.view();
        root->show();
        EXPECT_EQ(root->width(), 348);
        EXPECT_EQ(card.titleLabel()->width(), 290);
        EXPECT_EQ(card.titleLabel()->geometry().topLeft(), QPoint(12, 12));
        EXPECT_EQ(card.closeButton()->geometry(), QRect(324, 12, 12, 12));
        EXPECT_EQ(card.bodyLabel()->isVisible(), c.withBody);
        EXPECT_EQ(card.counterLabel()->isVisible(), c.counterShown);
        EXPECT_EQ(placedOnCard(card.nextButton(), card), c.next);
        EXPECT_EQ(placedOnCard(card.repeatButton(), card), c.repeat);
        EXPECT_EQ(placedOnCard(card.completeButton(), card), c.complete);
        EXPECT_EQ(card.completeButton()->text(), QStringLiteral("Done"));
        // The button row: 22 high, 324 wide, 12 above the bottom edge and below the text above.
        QWidget *row = card.counterLabel()->parentWidget();
        EXPECT_EQ(row->geometry().height(), 22);
        EXPECT_EQ(row->geometry().width(), 324);
        EXPECT_EQ(root->height() - row->geometry().bottom() - 1, 12);
        QWidget *above = c.withBody ? static_cast<QWidget *>(card.bodyLabel()) : card.titleLabel();
        EXPECT_EQ(row->geometry().top() - above->geometry().bottom() - 1, 12);
        QWidget *trailing = c.next ? static_cast<QWidget *>(card.nextButton()) : card.completeButton();
        EXPECT_EQ(trailing->size(), QSize(72, 20));
        EXPECT_EQ(trailing->geometry().right(), 323);
        // White in every theme.
        EXPECT_EQ(card.titleLabel()->palette().color(QPalette::WindowText), QColor(0x33, 0x33, 0x33));
        EXPECT_EQ(card.counterLabel()->palette().color(QPalette::WindowText), QColor(0xA6, 0xA9, 0xB6));
    }
}

TEST_F(UserGuideCardTest, ButtonsCloseTheCardDriveTheManagerAndRecordTheChoice) {
    QXUserGuides &guides = useCountingManager();
    ASSERT_EQ(presenter->presented, (std::vector<int>{0}));

    QXUserGuideContent *card = showCard(0, QStringLiteral("portfolio"));
    card->nextButton()->click();
    EXPECT_TRUE(card->handled());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(presenter->presented, (std::vector<int>{0, 1}));
    EXPECT_EQ(
        sdk.tracked,
        QStringList{QStringLiteral(
            R"(pcBehavior {"function":"portfolio","model":"公共部分","name":"PC步骤指引气泡-下一步","type":"指引气泡"})")});

    // No module name: nothing recorded. The cross ends the guide.
    sdk.tracked.clear();
    QXUserGuideContent *second = showCard(1, std::nullopt);
    qobject_cast<QAbstractButton *>(second->closeButton())->click();
    EXPECT_FALSE(guides.isRegistered(GuideID::protofolio));
    EXPECT_TRUE(sdk.tracked.isEmpty());
}

TEST_F(UserGuideCardTest, ConfirmingAStepPressesTheCompleteButtonOnlyOnThatStep) {
    QXUserGuides &guides = useCountingManager();
    QXUserGuideContent *card = showCard(3, QStringLiteral("portfolio"));
    card->performComplete(2);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(guides.isRegistered(GuideID::protofolio));
    card->performComplete(3);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(guides.isRegistered(GuideID::protofolio));
    ASSERT_EQ(sdk.tracked.size(), 1);
    EXPECT_TRUE(sdk.tracked[0].contains(QStringLiteral("PC步骤指引气泡-完成")));
}

TEST_F(UserGuideCardTest, ACardThatGoesAwayWithoutAButtonCompletesOnlyAStartedGuide) {
    QXUserGuides &guides = useCountingManager();
    showCard(0, std::nullopt);
    window.hide();
    EXPECT_TRUE(guides.isActive(GuideID::protofolio));

    guides.nextStep(GuideID::protofolio); // now walking
    window.show();
    window.hide();
    EXPECT_FALSE(guides.isRegistered(GuideID::protofolio));
}

TEST_F(UserGuideCardTest, TheDefaultPresenterShowsTheCardInAPopoverAtAVisibleAnchor) {
    previous = QXUserGuides::replaceShared(std::make_unique<QXUserGuides>());
    QXUserGuides &guides = QXUserGuides::shared();
    QWidget page;
    page.resize(600, 400);
    auto *target = new QPushButton(QStringLiteral("target"), &page);
    target->setGeometry(250, 300, 80, 24);
    auto *hidden = new QPushButton(QStringLiteral("hidden"), &page);
    hidden->hide();
    EXPECT_FALSE(guides.presenter().isAnchorShowable(target)); // its window is not shown
    page.show();
    EXPECT_TRUE(guides.presenter().isAnchorShowable(target));
    EXPECT_FALSE(guides.presenter().isAnchorShowable(hidden));
    EXPECT_FALSE(guides.presenter().isAnchorShowable(nullptr));

    guides.registerStep(GuideID::presetButtons, 0, target, std::nullopt, QStringLiteral("bar"));
    auto &cards = static_cast<QXUserGuideCardPresenter &>(guides.presenter());
    QXPopover *popover = cards.popover(1);
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isVisible());
    // Below the anchor (minY), the card as its content.
    const QRect anchorOnScreen(target->mapToGlobal(QPoint(0, 0)), target->size());
    EXPECT_EQ(popover->placement().edge, QXPopoverEdgeBottom);
    EXPECT_EQ(popover->geometry().top(), anchorOnScreen.bottom() + 1);
    auto *card = qobject_cast<QXUserGuideContent *>(popover->contentViewController());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->view()->width(), 348);

    // Hiding closes the popover, which goes; the guide stays and shows again.
    guides.hideGuide(GuideID::presetButtons);
    ASSERT_TRUE(qx::test::waitUntil([&] { return cards.popover(1) == nullptr; }));
    EXPECT_TRUE(guides.isActive(GuideID::presetButtons));
    guides.showGuide(GuideID::presetButtons);
    ASSERT_TRUE(cards.popover(2));
    // Its button completes the guide and closes the popover.
    auto *second = qobject_cast<QXUserGuideContent *>(cards.popover(2)->contentViewController());
    second->completeButton()->click();
    EXPECT_FALSE(guides.isRegistered(GuideID::presetButtons));
    ASSERT_TRUE(qx::test::waitUntil([&] { return cards.popover(2) == nullptr; }));
}

} // namespace
