#include "terminal/app/shell/QXMainViewController.h"

#include "core/persistence/QXPersistence.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXTools.h"
#include "core/utilities/QXXApp.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "data/loop/QXTimeManager.h"
#include "diagnostics/analytics/QXTracking.h"
#include "diagnostics/updates/QXUpdaterManger.h"
#include "net/services/QXBffMobileEngine.h"
#include "net/services/QXMessageServiceEngine.h"
#include "platform/desktop_notifications.h"
#include "platform/dispatch.h"
#include "platform/log.h"
#include "platform/notification_center.h"
#include "terminal/app/shell/QXMainPanelStatusViewController.h"
#include "terminal/app/shell/QXMainRightSideViewController.h"
#include "terminal/app/shell/QXMainTabbarViewController.h"
#include "terminal/app/shell/QXMainWindow.h"
#include "terminal/web/QXWebPageManager.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/popups/QXAlertView.h"
#include "ui/popups/QXPopUpHUDWindowManager.h"
#include "ui/utilities/QXWorkspace.h"
#include "ui/views/QXScrollView.h"
#include "ui/views/QXView.h"
#include "ui/views/QXWindow.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

namespace {

bool &mainViewPopupCheckStarted() {
    static bool started = false;
    return started;
}

// A text browser that loads nothing: images and style sheets the server's HTML names stay out,
// wherever they point.
class QXMainViewComplianceBrowser final : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

QString mainViewCss(const QColor &color) {
    return color.name(QColor::HexRgb);
}

} // namespace

// ---- compliance text ----------------------------------------------------------------------------

QXComplianceTextView::QXComplianceTextView(const QString &html, QWidget *parent)
    : QWidget(parent) {
    auto *browser = new QXMainViewComplianceBrowser(this);
    browser->setObjectName(QStringLiteral("com.iquarn.mainView.complianceText"));
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    browser->setReadOnly(true);
    browser->setFrameShape(QFrame::NoFrame);
    browser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    browser->viewport()->setAutoFillBackground(false);
    browser->setAttribute(Qt::WA_TranslucentBackground);
    browser->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    const QColor text = QXPalette::C101().correctParam();
    QPalette palette = browser->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Highlight, Qt::transparent);
    palette.setColor(QPalette::HighlightedText, text);
    browser->setPalette(palette);
    QTextDocument *document = browser->document();
    document->setDefaultFont(QXDigitFont(12));
    document->setDefaultStyleSheet(QStringLiteral("body { color: %1; } a { color: %2; text-decoration: none; }")
                                       .arg(mainViewCss(text), mainViewCss(QXPalette::C104().correctParam())));
    document->setDocumentMargin(0);
    browser->setHtml(html);
    // Tool tips of the server's text are dropped (titles become no tips here).
    browser->setToolTip(QString());
    connect(browser, &QTextBrowser::anchorClicked, browser, [](const QUrl &url) { openLink(url); });
    document->setTextWidth(qx::mainview::complianceWidth);
    m_textHeight = document->size().height();
    browser->setFixedSize(qx::mainview::complianceWidth, int(std::ceil(m_textHeight)) + 1);
    setFixedSize(browser->size());
}

bool QXComplianceTextView::openLink(const QUrl &url) {
    if (!qx::mainview::isOpenableComplianceLink(url)) {
        qx::log::info("Compliance notice: link not opened (only web addresses open): %1", url.scheme());
        return false;
    }
    return QXWorkspace::qx_openURL(url);
}

// ---- environment --------------------------------------------------------------------------------

QXMainViewController::Environment QXMainViewController::liveEnvironment() {
    Environment env;
    env.language = [] { return QXLanguageUtil::currentAPPLanguageType(); };
    // Nothing records a fresh registration until the sign-in windows come.
    env.takeRegisterSuccess = [] { return false; };
    env.showRegisterNotice = [] {
        QXAlertView *alert = QXAlertView::viewWithTitle(
            localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.promptNameKey")),
            localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.accountRegisterSuccessNameKey")),
            localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.reminder.understanndNameKey")),
            nullptr);
        alert->runWithoutCloseButton();
    };
    env.trackStartupSettings = [] { QXTracking::trackingStartupSettings(); };
    env.fetchGptConfig = [](Answer answer) {
        QXBffMobileEngine::fetchGPTAuthorizationConfig()->execute(
            [answer](const qx::Value &result, const std::optional<qx::Error> &error) { answer(!error, result); });
    };
    env.setGptURL = [](const QString &url) { QXWebPageManager::shared().setQuarnGptURL(url); };
    env.fetchPopups = [](Answer answer) {
        QXMessageServiceEngine::fetchStreamPublicPopupWithGorupTypeList(
            {qx::mainview::appLoadedPopupGroup(), qx::mainview::pcPopupGroup()})
            ->execute([answer](const qx::Value &result, const std::optional<qx::Error> &error) {
                answer(!error, result);
            });
    };
    env.forbidMaterial = [](const QString &materialId) {
        QXMessageServiceEngine::setupStreamPopupForbiddenOfMaterialIDList({materialId})
            ->execute([](const qx::Value &, const std::optional<qx::Error> &) {});
    };
    env.askCompliance = [](const qx::mainview::CompliancePopup &notice, std::function<void(bool)> decided) {
        auto *text = new QXComplianceTextView(notice.text);
        auto *scroll = new QXScrollView();
        scroll->setDocumentView(text);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setFixedSize(qx::mainview::complianceWidth, qx::mainview::complianceHeight(text->textHeight()));
        QXAlertView *alert = QXAlertView::viewWithTitle(
            localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localization.warmTipsNameKey")), scroll,
            localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localization.agreeActionNameKey")),
            [decided](auto &&...) { decided(true); },
            localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localization.disagreeActionNameKey")),
            [decided](auto &&...) { decided(false); });
        alert->runWithoutCloseButton();
    };
    // The open-screen advertisement presenter has not come yet: nothing is shown.
    env.presentAdvertisement = [](const std::optional<qx::mainview::Advertisement> &) {};
    env.logout = [] { QXTools::logout(); };
    env.checkLaunchUpdate = [] { QXUpdaterManger::shared().checkLaunchUpdate(); };
    env.cacheCurrentAppVersion = [] { QXXApp::cacheCurrentAppVersion(); };
    env.previousStartupVersion = [] { return QXXApp::shared().previousStartupVersion(); };
    env.appVersion = [] { return QXXApp::appVersion(); };
    env.fetchUpdatePack = [](Answer answer) {
        const std::shared_ptr<QXAccountUserInfo> user = QXAccountUserInfo::current();
        QXMessageServiceEngine::fetchClientUpdatePack(user && user->isInstitutionLogin())
            ->execute([answer](const qx::Value &result, const std::optional<qx::Error> &error) {
                answer(!error, result);
            });
    };
    env.storedPackId = [] {
        return QXPersistence::defaultPersistence().objectForKeyInGroup(qx::mainview::packIdKey(),
                                                                       QXTools::bundlePersistGroupPath());
    };
    env.storePackId = [](const QString &packId) {
        QXPersistence &store = QXPersistence::defaultPersistence();
        store.setObjectForKeyInGroup(packId, qx::mainview::packIdKey(), QXTools::bundlePersistGroupPath());
        store.synchronize();
    };
    env.nowMs = [] { return QXTimeManager::shared().timestamp(); };
    env.showReleasePage = [](const qx::ValueMap &data, std::function<void()> closed) {
        QXPopUpHUDWindowManager::showReleasePageWithInitialData(data, std::move(closed));
    };
    env.trackReleasePage = [](const QString &type, const QString &name, const QString &sign,
                              const qx::ValueMap &parameters) {
        QXTracking::trackingBehaviorWithModelPrivate_parameter(QStringLiteral("公共部分"), type, name, sign, 707,
                                                               parameters);
    };
    env.notificationsAllowed = [] { return qx::DesktopNotifications::shared().isAvailable(); };
    return env;
}

// ---- controller ---------------------------------------------------------------------------------

QXMainViewController::QXMainViewController(QObject *parent)
    : QXMainViewController(liveEnvironment(), parent) {}

QXMainViewController::QXMainViewController(Environment environment, QObject *parent)
    : QXViewController(parent)
    , m_env(std::move(environment)) {
    // Whatever a caller left empty behaves as in the running terminal.
    const Environment live = liveEnvironment();
    auto fill = [](auto &field, const auto &fallback) {
        if (!field) field = fallback;
    };
    fill(m_env.language, live.language);
    fill(m_env.takeRegisterSuccess, live.takeRegisterSuccess);
    fill(m_env.showRegisterNotice, live.showRegisterNotice);
    fill(m_env.trackStartupSettings, live.trackStartupSettings);
    fill(m_env.fetchGptConfig, live.fetchGptConfig);
    fill(m_env.setGptURL, live.setGptURL);
    fill(m_env.fetchPopups, live.fetchPopups);
    fill(m_env.forbidMaterial, live.forbidMaterial);
    fill(m_env.askCompliance, live.askCompliance);
    fill(m_env.presentAdvertisement, live.presentAdvertisement);
    fill(m_env.logout, live.logout);
    fill(m_env.checkLaunchUpdate, live.checkLaunchUpdate);
    fill(m_env.cacheCurrentAppVersion, live.cacheCurrentAppVersion);
    fill(m_env.previousStartupVersion, live.previousStartupVersion);
    fill(m_env.appVersion, live.appVersion);
    fill(m_env.fetchUpdatePack, live.fetchUpdatePack);
    fill(m_env.storedPackId, live.storedPackId);
    fill(m_env.storePackId, live.storePackId);
    fill(m_env.nowMs, live.nowMs);
    fill(m_env.showReleasePage, live.showReleasePage);
    fill(m_env.trackReleasePage, live.trackReleasePage);
    fill(m_env.notificationsAllowed, live.notificationsAllowed);

    // The right side first (it makes the module pages), then the tab bar that drives them, then
    // the status bar.
    m_rightSide = m_env.makeRightSide ? m_env.makeRightSide() : new QXMainRightSideViewController();
    if (m_rightSide && !m_rightSide->parent()) m_rightSide->setParent(this);
    m_tabbar = m_env.makeTabbar ? m_env.makeTabbar() : new QXMainTabbarViewController();
    if (m_tabbar && !m_tabbar->parent()) m_tabbar->setParent(this);
    if (QXMainTabbarViewController *bar = mainTabbarViewController(); bar && m_rightSide)
        if (QXMainTabViewController *pages = m_rightSide->mainTabViewController()) bar->setMainTabViewController(pages);
    m_status = m_env.makeStatusBar ? m_env.makeStatusBar() : new QXMainPanelStatusViewController();
    if (m_status && !m_status->parent()) m_status->setParent(this);
    if (!m_env.setGptAuthorization) {
        m_env.setGptAuthorization = [self = QPointer<QXMainViewController>(this)](bool authorized) {
            if (self)
                if (QXMainTabbarViewController *bar = self->mainTabbarViewController())
                    bar->setHasGptAuthorization(authorized);
        };
    }
}

QXMainViewController::~QXMainViewController() {
    for (const qx::CancelToken &token : std::as_const(m_pending))
        token.cancel();
    if (m_statusItem) m_statusItem->hide();
}

QXMainTabbarViewController *QXMainViewController::mainTabbarViewController() const {
    return qobject_cast<QXMainTabbarViewController *>(m_tabbar.data());
}

int QXMainViewController::tabbarWidth() const {
    return qx::mainview::tabbarWidth(m_env.language());
}

void QXMainViewController::resetPopupCheckForTesting() {
    mainViewPopupCheckStarted() = false;
}

void QXMainViewController::viewDidLoad() {
    QXViewController::viewDidLoad();
    setApp_backgroundColor(view(), QXPalette::C015());
    m_viewIsLoaded = true;
    setupUI();
    // The exchange rates are refreshed here once the rates service comes.
    m_env.trackStartupSettings();
    setupStatusBar();
    // The main tabs' shortcuts are filtered for this user once the shortcut manager comes.
    // The account assets' date ranges are warmed here once their provider comes.
    getGPTAuthorization();
    m_pending.append(qx::dispatch::runOnMainAfter(releaseNotesDelayMs, [self = QPointer<QXMainViewController>(this)] {
        if (self) self->showReleaseNotesIfNeeded();
    }));
}

void QXMainViewController::viewWillAppear() {
    QXViewController::viewWillAppear();
    if (!m_viewIsLoaded) return;
    m_viewIsLoaded = false;
    m_pending.append(qx::dispatch::runOnMainAfter(updateCheckDelayMs, [self = QPointer<QXMainViewController>(this)] {
        if (self) self->m_env.checkLaunchUpdate();
    }));
    // The preset trade buttons panel restores itself here once it comes.
    m_env.cacheCurrentAppVersion();
}

void QXMainViewController::viewDidAppear() {
    QXViewController::viewDidAppear();
    if (!QXWindow::isLaunchedLoginWindowHasClosed())
        qx::NotificationCenter::defaultCenter().post(mainViewControllerHadLoadedNotification());
    // The announcement manager starts its polling here once it comes.
    QXWindow::setLaunchedLoginWindowHasClosed(true);
    if (!mainViewPopupCheckStarted()) {
        mainViewPopupCheckStarted() = true;
        m_pending.append(qx::dispatch::runOnMainAfter(popupCheckDelayMs, [self = QPointer<QXMainViewController>(this)] {
            if (self) self->checkupPrompt();
        }));
        // The automatic currency-exchange guide starts here once it comes.
    }
    if (auto *window = qobject_cast<QXMainWindow *>(view() ? view()->window() : nullptr); window && !window->hasAppeared())
        window->markAsAppeared();
    checkNotificationStatus();
}

bool QXMainViewController::eventFilter(QObject *watched, QEvent *event) {
    if (watched == view() && event->type() == QEvent::Resize) layoutParts();
    return QXViewController::eventFilter(watched, event);
}

void QXMainViewController::setupUI() {
    QWidget *main = view();
    m_topSeparator = new QXView(main);
    m_topSeparator->setObjectName(QStringLiteral("com.iquarn.mainView.topSeparator"));
    setApp_backgroundColor(m_topSeparator, QXPalette::C015());
    for (QXViewController *part : {static_cast<QXViewController *>(m_tabbar.data()),
                                   static_cast<QXViewController *>(m_rightSide.data()), m_status.data()}) {
        if (!part || !part->view()) continue;
        part->view()->setParent(main);
        part->view()->show();
    }
    if (m_tabbar && m_tabbar->view()) m_tabbar->view()->setObjectName(QStringLiteral("com.iquarn.mainView.tabbar"));
    if (m_rightSide && m_rightSide->view())
        m_rightSide->view()->setObjectName(QStringLiteral("com.iquarn.mainView.rightSide"));
    if (m_status && m_status->view()) m_status->view()->setObjectName(QStringLiteral("com.iquarn.mainView.statusBar"));
    main->installEventFilter(this);
    layoutParts();

    if (m_env.takeRegisterSuccess()) {
        m_pending.append(qx::dispatch::runOnMainAfter(registerNoticeDelayMs, [self = QPointer<QXMainViewController>(this)] {
            if (self) self->m_env.showRegisterNotice();
        }));
    }
}

void QXMainViewController::layoutParts() {
    QWidget *main = view();
    if (!main) return;
    const qx::mainview::Frames f = qx::mainview::frames(main->size(), tabbarWidth());
    if (m_topSeparator) m_topSeparator->setGeometry(f.topSeparator);
    if (m_tabbar && m_tabbar->view()) {
        m_tabbar->view()->setGeometry(f.tabbar);
        m_tabbar->view()->raise();
    }
    if (m_rightSide && m_rightSide->view()) m_rightSide->view()->setGeometry(f.rightSide);
    if (m_status && m_status->view()) m_status->view()->setGeometry(f.statusBar);
}

void QXMainViewController::setupStatusBar() {
    if (!m_env.trayIcon || !QSystemTrayIcon::isSystemTrayAvailable()) return;
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    m_statusItem = new QSystemTrayIcon(icon, this);
    m_statusItem->setToolTip(QApplication::applicationName());
    connect(m_statusItem, &QSystemTrayIcon::activated, this, [](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick) return;
        if (QWidget *window = qx_mainWindow()) {
            window->show();
            window->raise();
            window->activateWindow();
        }
    });
    m_statusItem->show();
}

void QXMainViewController::getGPTAuthorization() {
    m_env.fetchGptConfig([self = QPointer<QXMainViewController>(this)](bool succeeded, const qx::Value &answer) {
        if (!self) return;
        const qx::mainview::GptDecision decision = qx::mainview::decideGpt(succeeded, answer);
        if (decision.authorized) self->m_env.setGptAuthorization(*decision.authorized);
        if (decision.link) self->m_env.setGptURL(*decision.link);
    });
}

void QXMainViewController::checkNotificationStatus() {
    qx::log::info("Notification Authorization Status: %1",
                  m_env.notificationsAllowed() ? QStringLiteral("Open") : QStringLiteral("Close"));
}

void QXMainViewController::checkupPrompt() {
    m_env.fetchPopups([self = QPointer<QXMainViewController>(this)](bool succeeded, const qx::Value &answer) {
        if (!self) return;
        const qx::mainview::PopupDecision decision = qx::mainview::decidePopups(succeeded, answer);
        switch (decision.action) {
        case qx::mainview::PopupDecision::Action::Nothing:
            return;
        case qx::mainview::PopupDecision::Action::Advertisement:
            self->m_env.presentAdvertisement(decision.advertisement);
            return;
        case qx::mainview::PopupDecision::Action::Compliance:
            self->judgementForPopup(*decision.compliance, decision.advertisement);
            return;
        }
    });
}

void QXMainViewController::judgementForPopup(const qx::mainview::CompliancePopup &notice,
                                             const std::optional<qx::mainview::Advertisement> &advertisement) {
    m_env.askCompliance(notice, [self = QPointer<QXMainViewController>(this), id = notice.materialId,
                                 advertisement](bool agreed) {
        if (!self) return;
        if (agreed) {
            self->m_env.forbidMaterial(id);
            self->m_env.presentAdvertisement(advertisement);
        } else {
            self->m_env.logout();
        }
    });
}

void QXMainViewController::showReleaseNotesIfNeeded() {
    if (!qx::mainview::releaseNotesDue(m_env.previousStartupVersion(), m_env.appVersion())) return;
    m_env.fetchUpdatePack([self = QPointer<QXMainViewController>(this)](bool succeeded, const qx::Value &answer) {
        if (!self) return;
        const Environment &env = self->m_env;
        const std::optional<QString> packId =
            qx::mainview::releasePackToShow(succeeded, answer, env.storedPackId());
        if (!packId) return;
        env.storePackId(*packId);
        env.trackReleasePage(QString(), QStringLiteral("新功能展示弹窗"),
                             QStringLiteral("apccommon.b17295.behavior.pcBehavior"), {});
        const double opened = env.nowMs();
        env.showReleasePage(answer.toMap(), [track = env.trackReleasePage, now = env.nowMs, opened] {
            track(QStringLiteral("新功能展示弹窗"), QStringLiteral("新功能展示弹窗_页面离开"),
                  QStringLiteral("apccommon.b17295.d17297.behavior.pcBehavior"),
                  {{QStringLiteral("pc_duration"), qx::mainview::releasePageSeconds(opened, now())}});
        });
    });
}
