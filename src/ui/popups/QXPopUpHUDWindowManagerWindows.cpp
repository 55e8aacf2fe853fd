// The manager's standalone windows: at most one per identifier, each showing a page of
// QXPopUpHUDWindowPages.
#include "ui/popups/QXPopUpHUDWindowManager.h"

#include "core/utilities/QXLanguageUtil.h"
#include "diagnostics/analytics/QXTracking.h"
#include "diagnostics/rating/QXRateViewController.h"
#include "net/services/QXStockWebEngine.h"
#include "ui/popups/QXPopUpHUDWindowPages.h"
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
    QWidget *main = QApplication::activeWindow();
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
};

QXXWindow *hudMakeWindow(const HUDWindowPlan &plan) {
    QWidget *page = hudPages::makePage(plan.page, plan.params);
    page->setProperty(kHUDPageNameProperty, plan.page);
    auto *controller = new QXViewController(page);
    auto *window = QXXWindow::windowWithContentViewController(controller, plan.style);
    controller->setParent(window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    qx_setWindowIdentifier(window, plan.identifier);
    window->setTitle(plan.title);
    if (plan.minimum) window->setMinimumSize(int(plan.minimum->width), int(plan.minimum->height));
    window->resize(int(plan.size.width), int(plan.size.height));
    if (plan.bottomLeftFrame) {
        const QRectF frame = QXCoordinates::fromBottomLeftScreenRect(*plan.bottomLeftFrame, hudPrimaryScreenGeometry());
        window->setGeometry(frame.toRect());
    } else {
        qx_centerAtScreen(window);
    }
    qx_showWindow(window);
    return window;
}

} // namespace

QWidget *QXPopUpHUDWindowManager::showWebViewWithURLString(const QString &urlText, const QString &title,
                                                           unsigned style, const QSizeF &size) {
    const std::optional<QUrl> url = hudWindowRules::webWindowURL(urlText);
    if (!url) return nullptr;
    HUDWindowPlan plan;
    plan.page = hudPages::kWeb;
    plan.params = {{QStringLiteral("url"), url->toString()}};
    plan.title = title;
    plan.style = style;
    plan.size = {size.width(), size.height()};
    return hudMakeWindow(plan);
}

void QXPopUpHUDWindowManager::showSettingWindow() {
    if (QWidget *open = qx_windowWithIdentifier(hudWindowRules::kSettingWindowIdentifier)) {
        qx_showWindow(open);
        return;
    }
    HUDWindowPlan plan;
    plan.identifier = hudWindowRules::kSettingWindowIdentifier;
    plan.page = hudPages::kSettings;
    plan.size = hudWindowRules::kSettingWindowSize;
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
    plan.bottomLeftFrame = hudWindowRules::besideMainWindowFrame(hudMainWindowFrame(), plan.size);
    hudMakeWindow(plan);
}

void QXPopUpHUDWindowManager::showGptWindow(const QRectF &frame, const QString &presetQuestion) {
    if (QWidget *open = qx_windowWithIdentifier(hudWindowRules::kGptWindowIdentifier)) {
        if (!presetQuestion.isEmpty())
            hudPages::reloadPage(hudPages::kAssistant, hudPageOf(open), {{QStringLiteral("question"), presetQuestion}});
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
    hudMakeWindow(plan);
}

void QXPopUpHUDWindowManager::showReleaseNotes(std::function<void()> closed) {
    HUDWindowPlan plan;
    plan.page = hudPages::kReleaseNotes;
    plan.params = {{QStringLiteral("name"), QStringLiteral("releaseNotes")}};
    plan.size = hudWindowRules::kReleaseNotesSize;
    QXXWindow *window = hudMakeWindow(plan);
    if (closed) window->setWindowCloseBlock(std::move(closed));
}

namespace {

void hudTrackRateEvent(const QXPopUpHUDWindowRules::RateEvent &event) {
    QXTracking::trackingBehaviorWithModel(event.model, event.type, event.name, event.sign, event.requirement);
}

} // namespace

void QXPopUpHUDWindowManager::showRateWindowWithScore(int score, bool modal, std::function<void()> closed) {
    if (QWidget *open = qx_windowWithIdentifier(hudWindowRules::kRateWindowIdentifier)) {
        if (score >= 0) hudPages::reloadPage(hudPages::kRate, hudPageOf(open), {{QStringLiteral("score"), score}});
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
        QXStockWebEngine::closeNPSRateWindowRequest()->execute([closed](const qx::Value &, const std::optional<qx::Error> &) {
            hudTrackRateEvent(hudWindowRules::rateCloseEvent());
            if (closed) closed();
        });
    });
    window->adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRectF visible = QXCoordinates::toBottomLeftScreenRect(QRectF(screen->availableGeometry()),
                                                                     hudPrimaryScreenGeometry());
        const QRectF current =
            QXCoordinates::toBottomLeftScreenRect(QRectF(window->frameGeometry()), hudPrimaryScreenGeometry());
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
