#include "terminal/app/shell/QXMainViewController.h"

#include "platform/clock.h"
#include "platform/notification_center.h"
#include "support/wait.h"
#include "terminal/app/shell/QXMainRightSideViewController.h"
#include "ui/utilities/QXWorkspace.h"
#include "ui/views/QXWindow.h"

#include <QApplication>
#include <QPointer>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

using qx::mainview::Advertisement;
using qx::mainview::CompliancePopup;

class MainViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        QXWindow::setLaunchedLoginWindowHasClosed(false);
        QXMainViewController::resetPopupCheckForTesting();
        token = qx::NotificationCenter::defaultCenter().observe(
            QXMainViewController::mainViewControllerHadLoadedNotification(),
            [this](const qx::Notification &) { ++hadLoaded; });
    }
    void TearDown() override {
        qx::NotificationCenter::defaultCenter().removeObserver(token);
        delete controller;
        delete second;
    }

    QXMainViewController::Environment environment() {
        QXMainViewController::Environment env;
        env.language = [this] { return language; };
        env.takeRegisterSuccess = [this] { return std::exchange(registerSuccess, false); };
        env.showRegisterNotice = [this] { ++registerNotices; };
        env.trackStartupSettings = [] {};
        env.fetchGptConfig = [this](QXMainViewController::Answer answer) { gptAnswer = std::move(answer); };
        env.setGptAuthorization = [this](bool on) { gptCalls.append(on); };
        env.setGptURL = [this](const QString &url) { gptURL = url; };
        env.fetchPopups = [this](QXMainViewController::Answer answer) {
            ++popupFetches;
            popupAnswer = std::move(answer);
        };
        env.forbidMaterial = [this](const QString &id) { forbidden.append(id); };
        env.askCompliance = [this](const CompliancePopup &notice, std::function<void(bool)> decided) {
            asked.append(notice.materialId);
            decide = std::move(decided);
        };
        env.presentAdvertisement = [this](const std::optional<Advertisement> &ad) {
            presented.append(ad ? ad->materialList.first().toMap().value(QStringLiteral("id")).toString()
                                : QStringLiteral("none"));
        };
        env.logout = [this] { ++logouts; };
        env.checkLaunchUpdate = [this] { ++updateChecks; };
        env.cacheCurrentAppVersion = [this] { ++versionCaches; };
        env.previousStartupVersion = [this] { return previousVersion; };
        env.appVersion = [] { return QStringLiteral("2.0.0"); };
        env.fetchUpdatePack = [this](QXMainViewController::Answer answer) {
            ++packFetches;
            packAnswer = std::move(answer);
        };
        env.storedPackId = [this] { return storedPack; };
        env.storePackId = [this](const QString &id) { storedPack = id; };
        env.nowMs = [this] { return nowMs; };
        env.showReleasePage = [this](const qx::ValueMap &data, std::function<void()> closed) {
            pages.append(data.value(QStringLiteral("popPackId")).toString());
            closePage = std::move(closed);
        };
        env.trackReleasePage = [this](const QString &type, const QString &name, const QString &,
                                      const qx::ValueMap &parameters) {
            events.append(type + QLatin1Char('|') + name + QLatin1Char('|') +
                          parameters.value(QStringLiteral("pc_duration")).toString());
        };
        env.notificationsAllowed = [] { return true; };
        env.makeTabbar = [] { return new QXViewController(); };
        env.makeRightSide = [] {
            return new QXMainRightSideViewController([] { return new QXViewController(); });
        };
        env.makeStatusBar = [] { return new QXViewController(); };
        env.trayIcon = false;
        return env;
    }

    QXMainViewController *show(QPointer<QXMainViewController> &slot) {
        slot = new QXMainViewController(environment());
        QWidget *view = slot->view();
        view->resize(1270, 800);
        view->show();
        return slot;
    }

    void advance(qint64 ms) {
        clock.advanceMs(ms);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    qx::ManualClock clock;
    qx::ScopedClock scope{clock};
    qx::NotificationCenter::Token token;
    QPointer<QXMainViewController> controller, second;

    QXLanguageType language = QXLanguageTypeSimplifiedChinese;
    bool registerSuccess = false;
    QString previousVersion = QStringLiteral("1.9.0");
    qx::Value storedPack;
    double nowMs = 0;
    int hadLoaded = 0, registerNotices = 0, popupFetches = 0, logouts = 0, updateChecks = 0,
        versionCaches = 0, packFetches = 0;
    QXMainViewController::Answer gptAnswer, popupAnswer, packAnswer;
    QList<bool> gptCalls;
    QString gptURL;
    QStringList forbidden, asked, presented, pages, events;
    std::function<void(bool)> decide;
    std::function<void()> closePage;
};

TEST_F(MainViewTest, StartUpChecksRunOnceAtTheirDelaysAndTheLoadedNoticeIsPostedOnce) {
    registerSuccess = true;
    show(controller);
    ASSERT_TRUE(qx::test::waitUntil([&] { return hadLoaded == 1; }));
    EXPECT_TRUE(QXWindow::isLaunchedLoginWindowHasClosed());
    EXPECT_EQ(versionCaches, 1);
    EXPECT_EQ(controller->tabbarViewController()->view()->geometry(), QRect(0, 0, 50, 800));
    EXPECT_EQ(controller->rightSideMainViewController()->view()->geometry(), QRect(52, 2, 1218, 768));
    EXPECT_EQ(controller->panelStatusViewController()->view()->geometry(), QRect(52, 770, 1218, 30));

    advance(499);
    EXPECT_EQ(registerNotices, 0);
    advance(1);
    EXPECT_EQ(registerNotices, 1);
    advance(499);
    EXPECT_EQ(popupFetches, 0);
    advance(1); // 1 s
    EXPECT_EQ(popupFetches, 1);
    advance(1999);
    EXPECT_EQ(updateChecks, 0);
    advance(1); // 3 s
    EXPECT_EQ(updateChecks, 1);
    advance(2999);
    EXPECT_EQ(packFetches, 0);
    advance(1); // 6 s
    EXPECT_EQ(packFetches, 1);

    // Appearing again: no second notice, pop-up check, update check or version record.
    controller->view()->hide();
    controller->view()->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    advance(7000);
    EXPECT_EQ(hadLoaded, 1);
    EXPECT_EQ(popupFetches, 1);
    EXPECT_EQ(updateChecks, 1);
    EXPECT_EQ(versionCaches, 1);
    EXPECT_EQ(registerNotices, 1);

    // A second main view in the same process: its own update and release checks, but the pop-up
    // check and the notice stay once per process.
    language = QXLanguageTypeEnglish;
    show(second);
    advance(6000);
    EXPECT_EQ(second->tabbarViewController()->view()->width(), 70);
    EXPECT_EQ(hadLoaded, 1);
    EXPECT_EQ(popupFetches, 1);
    EXPECT_EQ(updateChecks, 2);
    EXPECT_EQ(packFetches, 2);
}

TEST_F(MainViewTest, DelayedWorkOfAGoneControllerDoesNothing) {
    show(controller);
    ASSERT_TRUE(qx::test::waitUntil([&] { return hadLoaded == 1; }));
    delete controller;
    advance(7000);
    EXPECT_EQ(popupFetches, 0);
    EXPECT_EQ(updateChecks, 0);
    EXPECT_EQ(packFetches, 0);
}

TEST_F(MainViewTest, ComplianceNoticeThenAdvertisement) {
    controller = new QXMainViewController(environment());
    const qx::ValueMap both{
        {QStringLiteral("groupTypeList"),
         qx::ValueList{
             qx::ValueMap{{QStringLiteral("groupType"), QStringLiteral("appLoadedPopup")},
                          {QStringLiteral("materialList"),
                           qx::ValueList{qx::ValueMap{
                               {QStringLiteral("materialInfo"),
                                qx::ValueMap{{QStringLiteral("materialType"), QStringLiteral("compliancePopup")},
                                             {QStringLiteral("text"), QStringLiteral("<p>terms</p>")},
                                             {QStringLiteral("materialId"), QStringLiteral("c1")}}}}}}},
             qx::ValueMap{{QStringLiteral("groupType"), QStringLiteral("pcPopup")},
                          {QStringLiteral("materialList"),
                           qx::ValueList{qx::ValueMap{{QStringLiteral("id"), QStringLiteral("ad1")}}}}}}}};

    // Agree: the material is forbidden, then the advertisement is handed over.
    controller->checkupPrompt();
    popupAnswer(true, both);
    EXPECT_EQ(asked, QStringList{QStringLiteral("c1")});
    EXPECT_TRUE(presented.isEmpty());
    decide(true);
    EXPECT_EQ(forbidden, QStringList{QStringLiteral("c1")});
    EXPECT_EQ(presented, QStringList{QStringLiteral("ad1")});
    EXPECT_EQ(logouts, 0);

    // Disagree: signed out, nothing else.
    controller->checkupPrompt();
    popupAnswer(true, both);
    decide(false);
    EXPECT_EQ(logouts, 1);
    EXPECT_EQ(forbidden.size(), 1);
    EXPECT_EQ(presented.size(), 1);

    // A failed request shows nothing; an answer arriving after the controller is gone is dropped.
    controller->checkupPrompt();
    popupAnswer(false, both);
    controller->checkupPrompt();
    delete controller;
    popupAnswer(true, both);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(presented.size(), 1);
}

TEST_F(MainViewTest, ReleasePageOncePerPackAndVersion) {
    controller = new QXMainViewController(environment());
    const qx::ValueMap pack{{QStringLiteral("popPackId"), QStringLiteral("p7")}};
    nowMs = 10000;
    controller->showReleaseNotesIfNeeded();
    packAnswer(true, pack);
    EXPECT_EQ(storedPack.toString(), QStringLiteral("p7"));
    EXPECT_EQ(pages, QStringList{QStringLiteral("p7")});
    nowMs = 22500;
    closePage();
    EXPECT_EQ(events, (QStringList{QStringLiteral("|新功能展示弹窗|"),
                                   QStringLiteral("新功能展示弹窗|新功能展示弹窗_页面离开|12")}));

    // The same pack again (another start of a new version) is not shown.
    controller->showReleaseNotesIfNeeded();
    packAnswer(true, pack);
    EXPECT_EQ(pages.size(), 1);

    // The same version as last time: not even asked for.
    previousVersion = QStringLiteral("2.0.0");
    controller->showReleaseNotesIfNeeded();
    EXPECT_EQ(packFetches, 2);
    // The first start ever (no previous version): not asked for either.
    previousVersion.clear();
    controller->showReleaseNotesIfNeeded();
    EXPECT_EQ(packFetches, 2);
}

TEST_F(MainViewTest, AssistantButtonFollowsTheConfiguration) {
    controller = new QXMainViewController(environment());
    const auto answer = [](bool visible) {
        return qx::ValueMap{{QStringLiteral("quarnGptLink"), QStringLiteral("https://gpt.example/pc")},
                            {QStringLiteral("quarnGpt"),
                             qx::ValueList{qx::ValueMap{{QStringLiteral("name"), QStringLiteral("pcPage")},
                                                        {QStringLiteral("visible"), visible}}}}};
    };
    controller->getGPTAuthorization();
    gptAnswer(true, answer(true));
    controller->getGPTAuthorization();
    gptAnswer(true, answer(false)); // decides nothing
    controller->getGPTAuthorization();
    gptAnswer(false, {});
    EXPECT_EQ(gptCalls, (QList<bool>{true, false}));
    EXPECT_EQ(gptURL, QStringLiteral("https://gpt.example/pc"));
}

TEST(ComplianceTextView, OpensOnlyWebLinks) {
    QList<QUrl> opened;
    const QXHookOverride recorder = QXWorkspace::opener().override([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    EXPECT_TRUE(QXComplianceTextView::openLink(QUrl(QStringLiteral("https://example.com/terms"))));
    EXPECT_FALSE(QXComplianceTextView::openLink(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_FALSE(QXComplianceTextView::openLink(QUrl(QStringLiteral("quarntrade://route/popup/x"))));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/terms"))});

    // The text is laid out 300 wide whatever it names; nothing is fetched for it.
    QXComplianceTextView view(QStringLiteral("<p>Terms <a href=\"https://example.com\">here</a></p>"
                                             "<img src=\"file:///etc/hostname\" width=\"10\" height=\"10\">"));
    EXPECT_EQ(view.width(), 300);
    EXPECT_GT(view.textHeight(), 0);
    auto *browser = view.findChild<QTextBrowser *>();
    ASSERT_NE(browser, nullptr);
    const QUrl local = QUrl::fromLocalFile(QString::fromLocal8Bit(qgetenv("QX_SOURCE_DIR")) +
                                           QStringLiteral("/README.md"));
    EXPECT_FALSE(browser->loadResource(QTextDocument::ImageResource, local).isValid());
    EXPECT_FALSE(browser->loadResource(QTextDocument::StyleSheetResource, local).isValid());
    EXPECT_FALSE(browser->openLinks());
}

} // namespace
