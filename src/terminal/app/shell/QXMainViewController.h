// The content of the main window: the module tab bar down the left edge, the right side with the
// module pages, the status bar under them and a 2-high separator along the top, with 2-point gaps
// in C015 (the bar is 50 wide in Chinese, 70 otherwise).
//
// It runs the start-up sequence of the signed-in terminal:
// - on load: the layout (and, after a fresh registration, the notice 0.5 s later), the start-up
//   display settings to analytics, the tray icon, the AI assistant's authorisation, and the
//   release-notes check 6 s later;
// - on the first will-appear after a load: the launch update check 3 s later, and the running
//   version recorded as the previous start-up version;
// - on every did-appear: "com.iquarn.notification.mainViewControllerHadLoaded" until the
//   login-window-closed record is set (so once), the main window marked as appeared, the
//   notification permission logged; once per process the pop-up materials 1 s later.
//
// Everything the sequence asks of services and other windows goes through Environment, which
// tests replace; delayed work runs on the main thread on the current qx::Clock and holds the
// controller weakly.
#pragma once

// The rules pull in the value types, which moc cannot read; it needs none of them.
#ifndef Q_MOC_RUN
#include "terminal/app/shell/QXMainViewRules.h"
#endif
#include "core/utilities/QXLanguageType.h"
#include "terminal/app/shell/QXMainRightSideViewController.h"
#include "platform/executor.h"
#include "platform/value.h"
#include "ui/views/QXViewController.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <QWidget>

#include <functional>
#include <optional>

class QXMainTabbarViewController;
class QXMainPanelStatusViewController;
class QXMainTabViewController;

class QXMainViewController : public QXViewController {
    Q_OBJECT
public:
    static QString mainViewControllerHadLoadedNotification() {
        return QStringLiteral("com.iquarn.notification.mainViewControllerHadLoaded");
    }
    static constexpr qint64 registerNoticeDelayMs = 500;
    static constexpr qint64 popupCheckDelayMs = 1000;
    static constexpr qint64 updateCheckDelayMs = 3000;
    static constexpr qint64 releaseNotesDelayMs = 6000;

    // A request's outcome: whether it succeeded, and its answer.
    using Answer = std::function<void(bool succeeded, const qx::Value &answer)>;

    struct Environment {
        std::function<QXLanguageType()> language;
        // Reads and clears the application's fresh-registration record.
        std::function<bool()> takeRegisterSuccess;
        std::function<void()> showRegisterNotice;
        std::function<void()> trackStartupSettings;

        std::function<void(Answer)> fetchGptConfig;
        std::function<void(bool)> setGptAuthorization; // the tab bar's assistant button
        std::function<void(const QString &)> setGptURL;

        std::function<void(Answer)> fetchPopups;
        std::function<void(const QString &materialId)> forbidMaterial;
        // Shows the notice; the callback gets true for Agree, false for Disagree.
        std::function<void(const qx::mainview::CompliancePopup &, std::function<void(bool agreed)>)> askCompliance;
        std::function<void(const std::optional<qx::mainview::Advertisement> &)> presentAdvertisement;
        std::function<void()> logout;

        std::function<void()> checkLaunchUpdate;
        std::function<void()> cacheCurrentAppVersion;
        std::function<QString()> previousStartupVersion;
        std::function<QString()> appVersion;
        std::function<void(Answer)> fetchUpdatePack;
        std::function<qx::Value()> storedPackId;
        std::function<void(const QString &)> storePackId;
        std::function<double()> nowMs;
        std::function<void(const qx::ValueMap &, std::function<void()> closed)> showReleasePage;
        // A behaviour event of the release page: type, name, sign, private parameters.
        std::function<void(const QString &, const QString &, const QString &, const qx::ValueMap &)> trackReleasePage;

        std::function<bool()> notificationsAllowed;

        // The three parts; empty: the tab bar, the right side with the module pages, the status bar.
        std::function<QXViewController *()> makeTabbar;
        std::function<QXMainRightSideViewController *()> makeRightSide;
        std::function<QXViewController *()> makeStatusBar;

        // The tray icon (none where the desktop has no tray).
        bool trayIcon = true;
    };
    static Environment liveEnvironment();

    explicit QXMainViewController(QObject *parent = nullptr);
    explicit QXMainViewController(Environment environment, QObject *parent = nullptr);
    ~QXMainViewController() override;

    // The tab bar (null when another controller was given), the right side, the status bar.
    QXMainTabbarViewController *mainTabbarViewController() const;
    QXViewController *tabbarViewController() const { return m_tabbar; }
    QXMainRightSideViewController *rightSideMainViewController() const { return m_rightSide; }
    QXViewController *panelStatusViewController() const { return m_status; }
    QWidget *topSeperateView() const { return m_topSeparator; }
    QSystemTrayIcon *statusItem() const { return m_statusItem; }

    bool viewIsLoaded() const { return m_viewIsLoaded; }
    int tabbarWidth() const;

    void getGPTAuthorization();
    void checkupPrompt();
    void judgementForPopup(const qx::mainview::CompliancePopup &notice,
                           const std::optional<qx::mainview::Advertisement> &advertisement);
    void showReleaseNotesIfNeeded();
    void checkNotificationStatus();

    // The pop-up check runs once per process; tests start a new "process".
    static void resetPopupCheckForTesting();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupUI();
    void setupStatusBar();
    void layoutParts();

    Environment m_env;
    QPointer<QXViewController> m_tabbar;
    QPointer<QXMainRightSideViewController> m_rightSide;
    QPointer<QXViewController> m_status;
    QPointer<QWidget> m_topSeparator;
    QPointer<QSystemTrayIcon> m_statusItem;
    bool m_viewIsLoaded = false;
    QList<qx::CancelToken> m_pending;
};

// The compliance notice's text: the server's HTML in a document that loads no resources (no
// images or style sheets from anywhere) and opens only http and https links, in the default
// browser.
class QXComplianceTextView : public QWidget {
    Q_OBJECT
public:
    explicit QXComplianceTextView(const QString &html, QWidget *parent = nullptr);
    // The height the text needs at the notice's width.
    qreal textHeight() const { return m_textHeight; }
    // Opens the link when it is an http or https address; false (and nothing opened) otherwise.
    static bool openLink(const QUrl &url);

private:
    qreal m_textHeight = 0;
};
