// The manager's standalone windows: at most one per identifier, each showing a page of
// QXPopUpHUDWindowPages.
#include "ui/popups/QXPopUpHUDWindowManager.h"

#include "core/utilities/QXLanguageUtil.h"
#include "diagnostics/analytics/QXTracking.h"
#include "diagnostics/rating/QXRateViewController.h"
#include "net/services/QXCustomerServiceProviders.h"
#include "net/services/QXInstitutionGuardianEngine.h"
#include "net/services/QXStockWebEngine.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/popups/QXPopUpHUDWindowPages.h"
#include "ui/popups/QXPopUpWindowController.h"
#include "ui/views/QXCoordinates.h"
#include "ui/views/QXViewController.h"
#include "ui/views/QXWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace {

namespace hudWindowRules = QXPopUpHUDWindowRules;
namespace hudPages = QXPopUpHUDWindowPages;

const char *const kHUDPageNameProperty = "qxHUDPageName";

QRectF hudPrimaryScreenGeometry() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? QRectF(screen->geometry()) : QRectF();
}

// The main window's frame in bottom-left terms; all zeros without one.
QRectF hudMainWindowFrame() {
    QWidget *main = qx_mainWindow();
    if (!main) return {};
    return QXCoordinates::toBottomLeftScreenRect(QRectF(main->frameGeometry()), hudPrimaryScreenGeometry());
}

// The page a window made here shows.
QWidget *hudPageOf(QWidget *window) {
    auto *xwindow = qobject_cast<QXWindow *>(window);
    if (!xwindow) return nullptr;
    for (QWidget *child : xwindow->findChildren<QWidget *>()) {
        if (child->property(kHUDPageNameProperty).isValid()) return child;
    }
    return nullptr;
}

struct HUDWindowPlan {
    QString identifier;
    QString page;
    qx::ValueMap params;
    QString title;
    unsigned style = QXWindowStyleMaskTitled | QXWindowStyleMaskClosable;
    hudWindowRules::Size size{0, 0};
    std::optional<hudWindowRules::Size> minimum;
    std::optional<QRectF> bottomLeftFrame; // centred when none
    bool stopModalWhenClosed = false;
    bool webPopUp = false; // the web pop-up's background (C521)
};

QXXWindow *hudMakeWindow(const HUDWindowPlan &plan) {
    QWidget *page = hudPages::makePage(plan.page, plan.params);
    page->setProperty(kHUDPageNameProperty, plan.page);
    auto *controller = new QXViewController(page);
    auto *window = QXXWindow::windowWithContentViewController(controller, plan.style);
    controller->setParent(window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    qx_setWindowIdentifier(window, plan.identifier);
    qx_setNeedStopModalWhenClosed(window, plan.stopModalWhenClosed);
    if (plan.webPopUp) setApp_backgroundColor(window, QXPalette::C521());
    window->setTitle(plan.title);
    if (plan.minimum) window->setMinimumSize(int(plan.minimum->width), int(plan.minimum->height));
    window->resize(int(plan.size.width), int(plan.size.height));
    if (plan.bottomLeftFrame) {
        const QRectF frame =
            QXCoordinates::fromBottomLeftScreenRect(*plan.bottomLeftFrame, hudPrimaryScreenGeometry());
        window->setGeometry(frame.toRect());
    } else {
        qx_centerAtScreen(window);
    }
    qx_showWindow(window);
    return window;
}

} // namespace

namespace {

// The window of a page window: titled and closable, ending the modal run when it closes, with
// the controller's title; the controller goes with the window unless someone else owns it.
QXXWindow *hudPageWindow(QXViewController *controller) {
    auto *window = QXXWindow::windowWithContentViewController(controller, QXWindowStyleMaskTitled |
                                                                              QXWindowStyleMaskClosable);
    if (!controller->parent()) controller->setParent(window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    qx_setNeedStopModalWhenClosed(window, true);
    if (controller->isViewLoaded() && !controller->view()->windowTitle().isEmpty())
        window->setTitle(controller->view()->windowTitle());
    return window;
}

} // namespace

void QXPopUpHUDWindowManager::showPageWindowWithViewController(QXViewController *controller) {
    if (!controller) return;
    // The one blocking run of the manager: returns once the window closed.
    qx_runModal(hudPageWindow(controller));
}

void QXPopUpHUDWindowManager::showPageWindowWithViewController(QXViewController *controller, bool center) {
    Q_UNUSED(center)
    if (!controller) return;
    QXXWindow *window = hudPageWindow(controller);
    qx_centerAtScreen(window);
    qx_showWindow(window);
    qx_saftyRunModalForWindow(window);
}

QWidget *QXPopUpHUDWindowManager::showWebViewWithURLString(const QString &urlText, const QString &title,
                                                           unsigned style, const QSizeF &size, bool center,
                                                           bool modal) {
    const std::optional<QUrl> url = hudWindowRules::webWindowURL(urlText);
    if (!url) return nullptr;
    return showWebViewWithURL(*url, title, style, size, center, modal);
}

QWidget *QXPopUpHUDWindowManager::showWebViewWithURL(const QUrl &url, const QString &title, unsigned style,
                                                     const QSizeF &size, bool center, bool modal) {
    Q_UNUSED(center)
    if (!hudWindowRules::isAllowedWebWindowURL(url)) return nullptr;
    HUDWindowPlan plan;
    plan.page = hudPages::kWeb;
    plan.params = {{QStringLiteral("url"), url.toString()}};
    plan.title = title;
    plan.style = style;
    plan.size = {size.width(), size.height()};
    plan.stopModalWhenClosed = true;
    QXXWindow *window = hudMakeWindow(plan);
    if (modal) qx_saftyRunModalForWindow(window);
    return window;
}

void QXPopUpHUDWindowManager::showStandardAccountShortTheDisclosurePageURL() {
    if (qx_containsWindowWithIdentifier(hudWindowRules::kStandardAccountUpgradeMarginAccountIdentifier))
        return;
    QWidget *page = hudPages::makePage(hudPages::kShortDisclosure, {});
    page->setProperty(kHUDPageNameProperty, hudPages::kShortDisclosure);
    page->resize(int(hudWindowRules::kShortDisclosurePageSize.width),
                 int(hudWindowRules::kShortDisclosurePageSize.height));
    showPageWindowWithViewController(new QXViewController(page));
}

void QXPopUpHUDWindowManager::showSettingWindowButton(QObject *sender) {
    if (QWidget *open = qx_windowWithIdentifier(hudWindowRules::kSettingWindowIdentifier)) {
        qx_showWindow(open);
        return;
    }
    QWidget *page = hudPages::makePage(hudPages::kSettings, {});
    page->setProperty(kHUDPageNameProperty, hudPages::kSettings);
    auto *controller = new QXViewController(page);
    QXPopUpWindowController *windowController = QXPopUpWindowController::showWindowWithViewController(
        controller, hudWindowRules::kSettingWindowIdentifier);
    controller->setParent(windowController);
    QXWindow *window = windowController->window();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.setting.settingWindow"), "设置"));
    window->resize(int(hudWindowRules::kSettingWindowSize.width),
                   int(hudWindowRules::kSettingWindowSize.height));
    if (!sender && qx_isModalPanel(QApplication::activeWindow())) {
        // Over a modal panel only a modal window can be used.
        qx_setNeedStopModalWhenClosed(window, true);
        qx_centerAtScreen(window);
        qx_showWindow(window, windowController);
        qx_runModal(window);
        return;
    }
    if (auto *main = qobject_cast<QXWindow *>(qx_mainWindow())) main->addChildWindow(window);
    qx_centerAtScreen(window);
    qx_showWindow(window, windowController);
}

void QXPopUpHUDWindowManager::showStockQuoteLevelWindowWithMarket(const QString &market,
                                                                  const QString &secType,
                                                                  const QString &symbol) {
    Q_UNUSED(symbol)
    if (QXCustomerServiceProviders::isInstitutionLogin()()) {
        QXInstitutionGuardianEngine::fetchInstPermissionInfo()->execute(
            [](const qx::Value &answer, const std::optional<qx::Error> &error) {
                if (error) return;
                const std::optional<bool> allowed = hudWindowRules::hasQuoteSubscribePermission(answer);
                if (!allowed) return;
                if (*allowed) {
                    hudPages::openPageKey(QStringLiteral("institutionBuyLevelTwoURLStringKey"));
                    return;
                }
                QXHUDNotice notice;
                notice.title = localizedString(
                    QStringLiteral("desktop_mac_common_com.iquarn.localized.main.promptNameKey"), "提示");
                notice.message = localizedString(
                    QStringLiteral(
                        "desktop_mac_common_com.iquarn.noti.institutionsNORightToBuySeniorMarketKey"),
                    "您的机构没有购买高级行情的权限，请联系机构管理员");
                notice.confirmTitle = localizedString(
                    QStringLiteral("desktop_mac_common_com.iquarn.localized.reminder.understanndNameKey"),
                    "知道了");
                notice.tabFocus = true;
                presentNotice(std::move(notice));
            });
        return;
    }
    const qx::ValueMap params = hudWindowRules::quoteLevelParams(market, secType);
    if (QWidget *open = qx_windowWithIdentifier(hudWindowRules::kStockQuoteLevelWindowIdentifier)) {
        if (!params.isEmpty()) hudPages::reloadPage(hudPages::kQuoteLevel, hudPageOf(open), params);
        qx_showWindow(open);
        return;
    }
    HUDWindowPlan plan;
    plan.identifier = hudWindowRules::kStockQuoteLevelWindowIdentifier;
    plan.page = hudPages::kQuoteLevel;
    plan.params = params;
    plan.params.insert(QStringLiteral("initializeData"),
                       qx::ValueMap{{QStringLiteral("market"), QStringLiteral("HK")}});
    plan.title =
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.quotes.levelSummary"), "行情等级");
    plan.size = hudWindowRules::kStockQuoteLevelSize;
    hudMakeWindow(plan);
}

void QXPopUpHUDWindowManager::showServiceWindowWithParams(const qx::ValueMap &params) {
    if (QWidget *open = qx_windowWithIdentifier(hudWindowRules::kServiceWindowIdentifier)) {
        if (!params.isEmpty()) hudPages::reloadPage(hudPages::kService, hudPageOf(open), params);
        qx_showWindow(open);
        return;
    }
    HUDWindowPlan plan;
    plan.identifier = hudWindowRules::kServiceWindowIdentifier;
    plan.page = hudPages::kService;
    plan.params = params;
    plan.style = QXWindowStyleMaskTitled | QXWindowStyleMaskClosable;
    plan.size = hudWindowRules::kServiceWindowSize;
    plan.webPopUp = true;
    plan.bottomLeftFrame = hudWindowRules::besideMainWindowFrame(hudMainWindowFrame(), plan.size);
    hudMakeWindow(plan);
}

void QXPopUpHUDWindowManager::showGptWindow(const QRectF &frame, const QString &presetQuestion) {
    if (QWidget *open = qx_windowWithIdentifier(hudWindowRules::kGptWindowIdentifier)) {
        if (!presetQuestion.isEmpty())
            hudPages::reloadPage(hudPages::kAssistant, hudPageOf(open),
                                 {{QStringLiteral("question"), presetQuestion}});
        qx_showWindow(open);
        return;
    }
    HUDWindowPlan plan;
    plan.identifier = hudWindowRules::kGptWindowIdentifier;
    plan.page = hudPages::kAssistant;
    plan.params = {{QStringLiteral("question"), presetQuestion}};
    plan.title = localizedString(QStringLiteral("desktop_comm_common_quarngpt"), "QuarnGPT");
    plan.style = QXWindowStyleMaskTitled | QXWindowStyleMaskClosable | QXWindowStyleMaskMiniaturizable |
                 QXWindowStyleMaskResizable;
    plan.minimum = hudWindowRules::kGptMinimumSize;
    plan.webPopUp = true;
    const QRectF placed = hudWindowRules::gptWindowFrame(frame, hudMainWindowFrame());
    plan.size = {placed.width(), placed.height()};
    plan.bottomLeftFrame = placed;
    hudMakeWindow(plan);
}

void QXPopUpHUDWindowManager::showIndexEditorWithIndexID(const QString &indexId) {
    const qx::ValueMap params =
        indexId.isEmpty() ? qx::ValueMap() : qx::ValueMap{{QStringLiteral("id"), indexId}};
    if (QWidget *open = qx_windowWithIdentifier(hudWindowRules::kIndexEditorWindowIdentifier)) {
        // Reloaded where it is: not brought forward.
        if (!params.isEmpty()) hudPages::reloadPage(hudPages::kIndexEditor, hudPageOf(open), params);
        return;
    }
    HUDWindowPlan plan;
    plan.identifier = hudWindowRules::kIndexEditorWindowIdentifier;
    plan.page = hudPages::kIndexEditor;
    plan.params = params;
    plan.style = QXWindowStyleMaskTitled | QXWindowStyleMaskClosable | QXWindowStyleMaskResizable;
    plan.size = hudWindowRules::kIndexEditorSize;
    plan.minimum = hudWindowRules::kIndexEditorSize;
    QXXWindow *window = hudMakeWindow(plan);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true); // floating level
    window->show();
}

void QXPopUpHUDWindowManager::showStockNote(const QString &userId, const qx::ValueMap &quoteOpenParams,
                                            const qx::ValueMap &initializeData) {
    if (quoteOpenParams.isEmpty()) return;
    const QString identifier = hudWindowRules::stockNoteWindowIdentifier(userId);
    const QString title = localizedString(QStringLiteral("desktop_comm_common_note"), "笔记");
    qx::ValueMap params = quoteOpenParams;
    params.insert(QStringLiteral("initializeData"), initializeData);
    if (QWidget *open = qx_windowWithIdentifier(identifier)) {
        hudPages::reloadPage(hudPages::kStockNote, hudPageOf(open), params);
        if (auto *xwindow = qobject_cast<QXXWindow *>(open)) xwindow->setTitle(title);
        qx_showWindow(open);
        return;
    }
    HUDWindowPlan plan;
    plan.identifier = identifier;
    plan.page = hudPages::kStockNote;
    plan.params = params;
    plan.title = title;
    plan.style = QXWindowStyleMaskTitled | QXWindowStyleMaskClosable | QXWindowStyleMaskMiniaturizable |
                 QXWindowStyleMaskResizable;
    plan.size = hudWindowRules::kStockNoteSize;
    plan.minimum = hudWindowRules::kStockNoteMinimumSize;
    QXXWindow *window = hudMakeWindow(plan);
    // No larger than the screen's visible frame.
    if (const QScreen *screen = window->screen()) window->setMaximumSize(screen->availableGeometry().size());
}

QWidget *QXPopUpHUDWindowManager::showReleasePageWithInitialData(const qx::ValueMap &initialData,
                                                                 std::function<void()> closed) {
    HUDWindowPlan plan;
    plan.page = hudPages::kReleaseNotes;
    plan.params = {{QStringLiteral("name"), QStringLiteral("releaseNotes")},
                   {QStringLiteral("initializeData"), initialData}};
    plan.style = QXWindowStyleMaskTitled | QXWindowStyleMaskClosable | QXWindowStyleMaskMiniaturizable;
    plan.size = hudWindowRules::kReleaseNotesSize;
    plan.stopModalWhenClosed = true;
    QXXWindow *window = hudMakeWindow(plan);
    if (closed) window->setWindowCloseBlock(std::move(closed));
    return window;
}

namespace {

void hudTrackRateEvent(const QXPopUpHUDWindowRules::RateEvent &event) {
    QXTracking::trackingBehaviorWithModel(event.model, event.type, event.name, event.sign, event.requirement);
}

} // namespace

void QXPopUpHUDWindowManager::showRateWindowWithScore(int score, bool modal, std::function<void()> closed) {
    closeRatePopover()();
    if (QWidget *open = qx_windowWithIdentifier(hudWindowRules::kRateWindowIdentifier)) {
        if (score >= 0)
            hudPages::reloadPage(hudPages::kRate, hudPageOf(open), {{QStringLiteral("score"), score}});
        if (modal)
            qx_saftyRunModalForWindow(open);
        else
            qx_showWindow(open);
        return;
    }
    QXRateViewController::setShouldShowRate(false);
    HUDWindowPlan plan;
    plan.identifier = hudWindowRules::kRateWindowIdentifier;
    plan.page = hudPages::kRate;
    plan.params = {{QStringLiteral("score"), score}};
    QWidget *page = hudPages::makePage(plan.page, plan.params);
    page->setProperty(kHUDPageNameProperty, plan.page);
    auto *controller = new QXViewController(page);
    auto *window = QXXWindow::windowWithContentViewController(controller, plan.style);
    controller->setParent(window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    qx_setWindowIdentifier(window, plan.identifier);
    window->setWindowCloseBlock([closed] {
        QXStockWebEngine::closeNPSRateWindowRequest()->execute(
            [closed](const qx::Value &, const std::optional<qx::Error> &) {
                hudTrackRateEvent(hudWindowRules::rateCloseEvent());
                if (closed) closed();
            });
    });
    window->adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRectF visible = QXCoordinates::toBottomLeftScreenRect(QRectF(screen->availableGeometry()),
                                                                     hudPrimaryScreenGeometry());
        const QRectF current = QXCoordinates::toBottomLeftScreenRect(QRectF(window->frameGeometry()),
                                                                     hudPrimaryScreenGeometry());
        const QRectF placed = QXCoordinates::fromBottomLeftScreenRect(
            hudWindowRules::rateWindowFrame(current, visible), hudPrimaryScreenGeometry());
        window->move(placed.topLeft().toPoint());
    }
    if (modal)
        qx_saftyRunModalForWindow(window);
    else
        qx_showWindow(window);
    if (const auto exposure = hudWindowRules::rateExposureEvent(score)) hudTrackRateEvent(*exposure);
}
