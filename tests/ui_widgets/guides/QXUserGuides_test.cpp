// The user guides' manager: identifiers and where their seen marks live, which built-in guides a
// run registers, and the walk through a guide's steps with a fake presenter and a fake router.
#include "core/persistence/QXPersistence.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/user_defaults.h"
#include "support/wait.h"
#include "ui/controls/QXSegmentedControl.h"
#include "ui/popups/QXUserGuides.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using GuideID = QXUserGuides::GuideID;

qint64 localMs(int year, int month, int day, int hour = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::LocalTime).toMSecsSinceEpoch();
}

// Records what the manager shows; an anchor is visible unless listed as hidden.
class FakeGuidePresenter final : public QXUserGuides::Presenter {
public:
    struct Shown {
        GuideID id;
        int index;
        int count;
        std::optional<QString> moduleName;
        bool open = true;
    };

    bool isAnchorShowable(const QWidget *anchor) const override { return anchor && !hidden.contains(anchor); }
    quint64 present(GuideID id, const QXUserGuides::Step &, int index, int count,
                    const std::optional<QString> &moduleName) override {
        shown.push_back({id, index, count, moduleName});
        return shown.size();
    }
    bool isShown(quint64 id) const override { return id > 0 && id <= shown.size() && shown[id - 1].open; }
    void close(quint64 id) override { shown.at(id - 1).open = false; }
    void performComplete(quint64 id, int index) override { completes.push_back({id, index}); }

    std::vector<int> indices() const {
        std::vector<int> result;
        for (const Shown &s : shown)
            result.push_back(s.index);
        return result;
    }

    std::vector<Shown> shown;
    QSet<const QWidget *> hidden;
    std::vector<std::pair<quint64, int>> completes;
};

class UserGuidesTest : public ::testing::Test {
protected:
    void SetUp() override {
        qx::Clock::setCurrent(&clock);
        qx::UserDefaults::setStandardFilePath(dir.filePath(QStringLiteral("defaults.plist")));
        QXPersistence::setupDefaultPersistencePath(dir.filePath(QStringLiteral("Persistence")));
        store().registerWithUserIdentifier(QStringLiteral("10001"));
    }
    void TearDown() override {
        store().unregisterUser();
        QXPersistence::waitForPendingWrites();
        QXPersistence::clearDefaultPersistencePath();
        qx::Clock::setCurrent(nullptr);
    }
    static QXPersistence &store() { return QXPersistence::sharedPersistence(); }

    // A manager over a fake presenter, made now (its built-in guides are evaluated now).
    std::unique_ptr<QXUserGuides> makeGuides() {
        auto fake = std::make_unique<FakeGuidePresenter>();
        presenter = fake.get();
        return std::make_unique<QXUserGuides>(std::move(fake));
    }

    QTemporaryDir dir;
    // Inside every release window that is still open in June 2026.
    qx::ManualClock clock{localMs(2026, 6, 5, 12)};
    FakeGuidePresenter *presenter = nullptr;
    QStringList routes;
    QXHookOverride routeHook =
        QXUserGuides::openRoute().override([this](const QString &path) { routes << path; });
    bool firstLogin = false;
    QXHookOverride firstLoginHook =
        QXUserGuides::currentUserIsFirstLogin().override([this] { return firstLogin; });
    QWidget anchors[4];
};

TEST_F(UserGuidesTest, IdentifiersKeysAndStores) {
    struct Case {
        GuideID id;
        const char *raw;
        std::optional<bool> perUser;
        std::optional<bool> repeats;
    };
    const Case cases[] = {
        {GuideID::unknown, "unknown", std::nullopt, std::nullopt},
        {GuideID::optionChain, "optionChain", false, true},
        {GuideID::protofolio, "protofolio", true, false},
        {GuideID::overnightChart, "overnightChart", false, false},
        {GuideID::overnightList, "overnightList", false, false},
        {GuideID::assetTips, "assetTips", true, true},
        {GuideID::updateUserIdentity, "updateUserIdentity", true, false},
        {GuideID::tradeHistoryExportFeeBreakdown, "tradeHistoryExportFeeBreakdown", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(QXUserGuides::rawValue(c.id), QLatin1String(c.raw));
        EXPECT_EQ(QXUserGuides::guideIDFromRawValue(QLatin1String(c.raw)), c.id);
        EXPECT_EQ(QXUserGuides::isPerUser(c.id), c.perUser);
        EXPECT_EQ(QXUserGuides::canRepeat(c.id), c.repeats);
    }
    EXPECT_EQ(QXUserGuides::confirmKey(GuideID::optionChain),
              QStringLiteral("com.iquarn.userGuides.confirmed.optionChain"));
    EXPECT_TRUE(QXUserGuides::confirmKey(GuideID::unknown).isEmpty());
    EXPECT_FALSE(QXUserGuides::guideIDFromRawValue(QStringLiteral("OptionChain")));
    EXPECT_FALSE(QXUserGuides::guideIDFromRawValue(QString()));
}

TEST_F(UserGuidesTest, SeenMarksOfMachineWideGuidesHoldForEveryUserTheOthersForOne) {
    QXUserGuides::setConfirmed(GuideID::optionChain, true);
    QXUserGuides::setConfirmed(GuideID::protofolio, true);
    QXUserGuides::setConfirmed(GuideID::unknown, true);
    EXPECT_EQ(
        qx::UserDefaults::standard().string(QStringLiteral("com.iquarn.userGuides.confirmed.optionChain")),
        QStringLiteral("confirmed"));
    EXPECT_EQ(store().objectForKey(QStringLiteral("com.iquarn.userGuides.confirmed.protofolio")).toString(),
              QStringLiteral("confirmed"));
    EXPECT_FALSE(
        qx::UserDefaults::standard().contains(QStringLiteral("com.iquarn.userGuides.confirmed.protofolio")));
    EXPECT_TRUE(store().objectForKey(QStringLiteral("com.iquarn.userGuides.confirmed.optionChain")).isNull());
    EXPECT_FALSE(QXUserGuides::isConfirmed(GuideID::unknown));

    store().registerWithUserIdentifier(QStringLiteral("10002"));
    EXPECT_TRUE(QXUserGuides::isConfirmed(GuideID::optionChain));
    EXPECT_FALSE(QXUserGuides::isConfirmed(GuideID::protofolio));
    store().registerWithUserIdentifier(QStringLiteral("10001"));
    EXPECT_TRUE(QXUserGuides::isConfirmed(GuideID::protofolio));

    QXUserGuides::setConfirmed(GuideID::optionChain, false);
    QXUserGuides::setConfirmed(GuideID::protofolio, false);
    EXPECT_FALSE(QXUserGuides::isConfirmed(GuideID::optionChain));
    EXPECT_FALSE(QXUserGuides::isConfirmed(GuideID::protofolio));
}

TEST_F(UserGuidesTest, ReleaseWindowCountsWholeDaysStrictlyAndLetsFutureDatesPass) {
    struct Case {
        qint64 now;
        int days;
        const char *date;
        bool within;
    };
    const Case cases[] = {
        {localMs(2024, 8, 8, 0), 1, "20240808", true}, // the release day itself
        {localMs(2024, 8, 8, 23), 1, "20240808", true},
        {localMs(2024, 8, 9, 0), 1, "20240808", false},   // one whole day later
        {localMs(2024, 10, 6, 23), 60, "20240808", true}, // 59 days and 23 hours
        {localMs(2024, 10, 7, 0), 60, "20240808", false}, // 60 days
        {localMs(2024, 12, 1, 0), 60, "20240808", false},
        {localMs(2024, 1, 1, 0), 60, "20240808", true}, // not yet released
        {localMs(2024, 8, 8, 0), 60, "2024-08-08", false},
        {localMs(2024, 8, 8, 0), 60, "20241308", false},
        {localMs(2024, 8, 8, 0), 60, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(QDateTime::fromMSecsSinceEpoch(c.now).toString(), QString::number(c.days),
                              QLatin1String(c.date))
                         .toStdString());
        clock.setWallMs(c.now);
        EXPECT_EQ(QXUserGuides::isWithin(c.days, QLatin1String(c.date)), c.within);
    }
}

TEST_F(UserGuidesTest, BuiltInGuidesRegisterByReleaseWindowSignInCountAndFirstSignIn) {
    struct Case {
        const char *name;
        qint64 now;
        std::optional<qint64> loginNumber;
        bool firstLogin;
        QList<GuideID> confirmedBefore;
        QSet<GuideID> registered;
    };
    const QSet<GuideID> always = {GuideID::protofolio, GuideID::presetButtons,
                                  GuideID::instiGroupHKFractionalShares};
    const QSet<GuideID> june2026 =
        always + QSet<GuideID>{GuideID::drawLineConditionTips, GuideID::updateUserIdentity,
                               GuideID::tradeHistoryExportFeeBreakdown};
    const Case cases[] = {
        {"a later sign-in, count absent",
         localMs(2026, 6, 5, 12),
         std::nullopt,
         false,
         {},
         june2026 + QSet<GuideID>{GuideID::technicalIndex, GuideID::watchlistMiniTrend}},
        {"second sign-in",
         localMs(2026, 6, 5, 12),
         1,
         false,
         {},
         june2026 + QSet<GuideID>{GuideID::technicalIndex, GuideID::watchlistMiniTrend}},
        {"third sign-in",
         localMs(2026, 6, 5, 12),
         2,
         false,
         {},
         june2026 + QSet<GuideID>{GuideID::watchlistMiniTrend}},
        {"first sign-in",
         localMs(2026, 6, 5, 12),
         1,
         true,
         {},
         june2026 + QSet<GuideID>{GuideID::technicalIndex}},
        {"seen before",
         localMs(2026, 6, 5, 12),
         5,
         false,
         {GuideID::protofolio, GuideID::updateUserIdentity},
         june2026 + QSet<GuideID>{GuideID::watchlistMiniTrend} -
             QSet<GuideID>{GuideID::protofolio, GuideID::updateUserIdentity}},
        {"May 2023: everything still to come is due",
         localMs(2023, 5, 10, 12),
         5,
         false,
         {},
         always + QSet<GuideID>{GuideID::optionChain, GuideID::overnightChart, GuideID::overnightList,
                                GuideID::assetTips, GuideID::accountInfoTips, GuideID::drawLineConditionTips,
                                GuideID::tradeLimitPriceFollowTips, GuideID::tradeStopPriceRatioTips,
                                GuideID::updateUserIdentity, GuideID::tradeHistoryExportFeeBreakdown,
                                GuideID::watchlistMiniTrend}},
        {"after every window",
         localMs(2027, 6, 1, 12),
         5,
         false,
         {},
         always + QSet<GuideID>{GuideID::watchlistMiniTrend}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store().removeAllObjects();
        qx::UserDefaults::standard().setFilePath(
            dir.filePath(QStringLiteral("%1.plist").arg(QLatin1String(c.name))));
        clock.setWallMs(c.now);
        if (c.loginNumber) store().setObjectForKey(*c.loginNumber, QStringLiteral("com.iquarn.loginNumber"));
        firstLogin = c.firstLogin;
        for (GuideID id : c.confirmedBefore)
            QXUserGuides::setConfirmed(id, true);

        const auto guides = makeGuides();
        QSet<GuideID> registered;
        for (int i = 0; i <= int(GuideID::tradeHistoryExportFeeBreakdown); ++i)
            if (guides->isRegistered(GuideID(i))) registered.insert(GuideID(i));
        EXPECT_EQ(registered, c.registered);
        for (GuideID id : std::as_const(registered))
            EXPECT_TRUE(guides->isActive(id));
        // On a first sign-in the mini-trend guide is marked seen at once and never shown.
        EXPECT_EQ(QXUserGuides::isConfirmed(GuideID::watchlistMiniTrend), c.firstLogin);
    }
}

TEST_F(UserGuidesTest, AGuideShowsOnceItsCurrentStepsAnchorIsRegisteredAndVisible) {
    const auto guides = makeGuides();
    // Step 1's anchor first: nothing until step 0 has one.
    guides->registerStep(GuideID::protofolio, 1, &anchors[1], std::nullopt, QStringLiteral("portfolio"));
    EXPECT_TRUE(presenter->shown.empty());
    // A hidden anchor is taken but not shown; ignored step numbers and unregistered guides.
    presenter->hidden.insert(&anchors[0]);
    guides->registerStep(GuideID::protofolio, 0, &anchors[0]);
    guides->registerStep(GuideID::protofolio, 4, &anchors[2]);
    guides->registerStep(GuideID::protofolio, -1, &anchors[2]);
    guides->registerStep(GuideID::optionChain, 0, &anchors[2]);
    guides->oc_register(QStringLiteral("noSuchGuide"), 0, &anchors[2]);
    EXPECT_TRUE(presenter->shown.empty());

    presenter->hidden.clear();
    guides->oc_register(QStringLiteral("protofolio"), 0, &anchors[0], QStringLiteral("portfolio"));
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(presenter->shown[0].index, 0);
    EXPECT_EQ(presenter->shown[0].count, 4);
    EXPECT_EQ(presenter->shown[0].moduleName, QStringLiteral("portfolio"));
    // Already on screen: showing again does nothing; hiding closes, showing brings it back.
    guides->showGuide(GuideID::protofolio);
    EXPECT_EQ(presenter->shown.size(), 1u);
    guides->oc_hideGuide(QStringLiteral("protofolio"));
    EXPECT_FALSE(presenter->shown[0].open);
    guides->completeIfStarted(GuideID::protofolio); // the card went away by itself at step 0
    EXPECT_TRUE(guides->isActive(GuideID::protofolio));
    guides->oc_showGuide(QStringLiteral("protofolio"));
    EXPECT_EQ(presenter->indices(), (std::vector<int>{0, 0}));
    EXPECT_FALSE(QXUserGuides::isConfirmed(GuideID::protofolio));
    EXPECT_TRUE(guides->oc_isActiveOf(QStringLiteral("protofolio")));
    EXPECT_FALSE(guides->oc_isActiveOf(QStringLiteral("optionChain")));
}

TEST_F(UserGuidesTest, NextWalksTheStepsSkippingAnchorlessOnesAndCompletesAfterTheLast) {
    const auto guides = makeGuides();
    guides->registerStep(GuideID::protofolio, 2, &anchors[2]);
    guides->registerStep(GuideID::protofolio, 0, &anchors[0]);
    ASSERT_EQ(presenter->indices(), (std::vector<int>{0}));

    // The first step moved on from marks the guide seen and ends its active part.
    guides->nextStep(GuideID::protofolio);
    EXPECT_EQ(presenter->indices(), (std::vector<int>{0, 2})); // step 1 had no anchor
    EXPECT_TRUE(QXUserGuides::isConfirmed(GuideID::protofolio));
    EXPECT_FALSE(guides->isActive(GuideID::protofolio));
    EXPECT_TRUE(guides->isRegistered(GuideID::protofolio));
    // Walking: hiding, showing and registering no longer act.
    guides->hideGuide(GuideID::protofolio);
    EXPECT_TRUE(presenter->shown.back().open);
    guides->registerStep(GuideID::protofolio, 3, &anchors[3]);
    guides->showGuide(GuideID::protofolio);
    EXPECT_EQ(presenter->shown.size(), 2u);

    // Step 3 has no anchor either: the guide completes and is gone.
    guides->nextStep(GuideID::protofolio);
    EXPECT_FALSE(guides->isRegistered(GuideID::protofolio));
    EXPECT_EQ(presenter->shown.size(), 2u);
    EXPECT_TRUE(routes.isEmpty());
    // A new run does not register it again.
    EXPECT_FALSE(makeGuides()->isRegistered(GuideID::protofolio));
}

TEST_F(UserGuidesTest, ShowingAGuideWhoseAnchorIsHiddenSkipsTheStepAndMarksItSeen) {
    const auto guides = makeGuides();
    guides->registerStep(GuideID::presetButtons, 0, &anchors[0]);
    ASSERT_EQ(presenter->shown.size(), 1u);
    guides->hideGuide(GuideID::presetButtons);
    presenter->hidden.insert(&anchors[0]);
    guides->showGuide(GuideID::presetButtons);
    EXPECT_EQ(presenter->shown.size(), 1u);
    EXPECT_FALSE(guides->isRegistered(GuideID::presetButtons));
    EXPECT_TRUE(QXUserGuides::isConfirmed(GuideID::presetButtons));

    // An anchor that has gone away counts as none.
    auto *gone = new QWidget;
    guides->registerStep(GuideID::instiGroupHKFractionalShares, 0, gone);
    ASSERT_EQ(presenter->shown.size(), 2u);
    guides->hideGuide(GuideID::instiGroupHKFractionalShares);
    delete gone;
    guides->showGuide(GuideID::instiGroupHKFractionalShares);
    EXPECT_FALSE(guides->isRegistered(GuideID::instiGroupHKFractionalShares));
}

TEST_F(UserGuidesTest, CloseEndsTheGuideAndRemovesItsMasks) {
    const auto guides = makeGuides();
    QWidget page;
    QPointer<QXBannedMask> mask = new QXBannedMask(&page);
    guides->addMask(mask, GuideID::protofolio, {0, 3});
    guides->registerStep(GuideID::protofolio, 0, &anchors[0]);
    guides->closeGuide(GuideID::protofolio);
    EXPECT_FALSE(presenter->shown.back().open);
    EXPECT_FALSE(guides->isRegistered(GuideID::protofolio));
    EXPECT_TRUE(QXUserGuides::isConfirmed(GuideID::protofolio));
    ASSERT_TRUE(mask && mask->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mask.isNull());

    // Operations on a guide that is not registered do nothing.
    guides->nextStep(GuideID::protofolio);
    guides->repeatGuide(GuideID::protofolio);
    guides->completeGuide(GuideID::protofolio);
    guides->confirmStep(GuideID::protofolio, 0);
    EXPECT_EQ(presenter->shown.size(), 1u);
    EXPECT_TRUE(presenter->completes.empty());
}

TEST_F(UserGuidesTest, RepeatStartsAgainOnlyForGuidesThatRepeat) {
    clock.setWallMs(localMs(2023, 5, 10, 12));
    const auto guides = makeGuides();
    for (int step = 0; step < 4; ++step)
        guides->registerStep(GuideID::optionChain, step, &anchors[step]);
    guides->nextStep(GuideID::optionChain);
    guides->nextStep(GuideID::optionChain);
    guides->nextStep(GuideID::optionChain);
    guides->repeatGuide(GuideID::optionChain);
    EXPECT_EQ(presenter->indices(), (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(guides->currentStepOf(GuideID::optionChain), 0);
    EXPECT_TRUE(QXUserGuides::isConfirmed(GuideID::optionChain));
    // The card of the repeated first step went away by itself: the guide had been acted on.
    guides->completeIfStarted(GuideID::optionChain);
    EXPECT_FALSE(guides->isRegistered(GuideID::optionChain));

    guides->registerStep(GuideID::presetButtons, 0, &anchors[0]);
    guides->repeatGuide(GuideID::presetButtons);
    EXPECT_EQ(presenter->shown.size(), 6u);
    EXPECT_TRUE(QXUserGuides::isConfirmed(GuideID::presetButtons));
    EXPECT_FALSE(guides->isActive(GuideID::presetButtons));
}

TEST_F(UserGuidesTest, LeavingTheFirstAssetStepOpensTheOrderPageAndShowsTheNextStepATenthLater) {
    clock.setWallMs(localMs(2025, 3, 1, 12));
    const auto guides = makeGuides();
    for (int step = 0; step < 3; ++step)
        guides->registerStep(GuideID::assetTips, step, &anchors[step], std::nullopt,
                             QStringLiteral("assets"));
    guides->nextStep(GuideID::assetTips);
    EXPECT_EQ(routes, QStringList{QStringLiteral("route/main/stock/order")});
    EXPECT_EQ(presenter->shown.size(), 1u);
    clock.advanceMs(99);
    QCoreApplication::processEvents();
    EXPECT_EQ(presenter->shown.size(), 1u);
    clock.advanceMs(1);
    ASSERT_TRUE(qx::test::waitUntil([&] { return presenter->shown.size() == 2; }));
    EXPECT_EQ(presenter->shown.back().index, 1);

    // No route on the others; completing on the last step opens none either.
    guides->nextStep(GuideID::assetTips);
    EXPECT_EQ(presenter->indices(), (std::vector<int>{0, 1, 2}));
    guides->confirmStep(GuideID::assetTips, 2);
    EXPECT_EQ(presenter->completes, (std::vector<std::pair<quint64, int>>{{3, 2}}));
    guides->completeGuide(GuideID::assetTips);
    EXPECT_EQ(routes.size(), 1);
    EXPECT_FALSE(guides->isRegistered(GuideID::assetTips));
}

TEST_F(UserGuidesTest, TheDelayedStepIsDroppedWhenTheGuideEndsMeanwhile) {
    clock.setWallMs(localMs(2025, 3, 1, 12));
    const auto guides = makeGuides();
    for (int step = 0; step < 3; ++step)
        guides->registerStep(GuideID::assetTips, step, &anchors[step]);
    guides->nextStep(GuideID::assetTips);
    guides->closeGuide(GuideID::assetTips);
    bool later = false;
    qx::dispatch::runOnMainAfter(150, [&] { later = true; });
    clock.advanceMs(150);
    ASSERT_TRUE(qx::test::waitUntil([&] { return later; }));
    EXPECT_EQ(presenter->shown.size(), 1u);
}

TEST_F(UserGuidesTest, CompletingTheIdentityGuideOpensTheAccountPage) {
    const auto guides = makeGuides();
    guides->registerStep(GuideID::updateUserIdentity, 0, &anchors[0], std::nullopt, QStringLiteral("tabbar"));
    ASSERT_EQ(presenter->shown.size(), 1u);
    guides->completeGuide(GuideID::updateUserIdentity);
    EXPECT_EQ(routes, QStringList{QStringLiteral("route/main/account")});
    EXPECT_FALSE(presenter->shown[0].open);
    EXPECT_TRUE(QXUserGuides::isConfirmed(GuideID::updateUserIdentity));

    // Stepping past the only step completes it too, but from past the end: no page opens.
    const auto again = [&] {
        QXUserGuides::setConfirmed(GuideID::updateUserIdentity, false);
        return makeGuides();
    }();
    again->registerStep(GuideID::updateUserIdentity, 0, &anchors[0]);
    again->nextStep(GuideID::updateUserIdentity);
    EXPECT_FALSE(again->isRegistered(GuideID::updateUserIdentity));
    EXPECT_EQ(routes.size(), 1);
}

TEST_F(UserGuidesTest, BuiltInStepsCarryTheirEdgesConfirmTitlesAndRoutes) {
    const auto option = QXUserGuides::builtInSteps(GuideID::optionChain);
    ASSERT_EQ(option.size(), 4u);
    EXPECT_EQ(option[0].preferredEdge, QXRectEdge::minY);
    EXPECT_EQ(option[1].preferredEdge, QXRectEdge::maxY);
    EXPECT_FALSE(option[0].content.isEmpty());
    const auto assets = QXUserGuides::builtInSteps(GuideID::assetTips);
    ASSERT_EQ(assets.size(), 3u);
    EXPECT_EQ(assets[0].path, QStringLiteral("route/main/stock/order"));
    EXPECT_FALSE(assets[1].path);
    EXPECT_EQ(assets[2].preferredEdge, QXRectEdge::maxX);
    EXPECT_TRUE(assets[0].content.isEmpty());
    const auto identity = QXUserGuides::builtInSteps(GuideID::updateUserIdentity);
    ASSERT_EQ(identity.size(), 1u);
    EXPECT_EQ(identity[0].path, QStringLiteral("route/main/account"));
    // "Done" for the walk-throughs, "Got it" for the one-line tips; every text is in the tables.
    EXPECT_EQ(option[3].confirmTitle, QXUserGuides::builtInSteps(GuideID::technicalIndex)[0].confirmTitle);
    EXPECT_NE(option[3].confirmTitle, identity[0].confirmTitle);
    for (int i = 1; i <= int(GuideID::tradeHistoryExportFeeBreakdown); ++i)
        for (const QXUserGuides::Step &step : QXUserGuides::builtInSteps(GuideID(i))) {
            EXPECT_FALSE(step.header.startsWith(u"desktop_")) << step.header.toStdString();
            EXPECT_FALSE(step.confirmTitle.startsWith(u"desktop_")) << step.confirmTitle.toStdString();
            EXPECT_FALSE(step.content.startsWith(u"desktop_")) << step.content.toStdString();
        }
}

} // namespace
