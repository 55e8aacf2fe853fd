// The one place features ask for the program's recurring notices: the penny-stock risk
// confirmation, the token-invalid and other-device sign-in notices, the compare-stock notice
// and the one-time fractional-share notice. The manager keeps no state: at-most-once rests on
// the window registry (qx_windowWithIdentifier), and each notice is handed, as a description,
// to the notice presenter, which shows it as an alert view.
#pragma once

#include "core/utilities/QXHook.h"
#include "platform/error.h"
#include "platform/value.h"
#include "ui/popups/QXPopUpHUDWindowManagerRules.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

class QObject;
class QUrl;
class QWidget;
class QXAlertView;
class QXOrderModel;
class QXViewController;

#include <functional>
#include <memory>

// A notice as the alert shows it: texts already localised and substituted.
struct QXHUDNotice {
    QString identifier; // window identifier; empty: none
    QString title;      // the prompt title unless a notice names its own
    QString message;
    // The message is HTML whose links are page keys (open with QXPopUpHUDWindowPages::openPageKey).
    bool messageIsHTML = false;
    QString confirmTitle;     // the one button, or the confirm button of two
    QString cancelTitle;      // empty: a single button
    int width = 0;            // 0: the alert's own width
    bool tabFocus = false;    // Tab moves the focus between the buttons
    bool closeButton = false; // shown with a close button (run) or without (runWithoutCloseButton)
    bool modal = true;        // false: shown without modality (show), with the close button
    // With a phrase the body is a HUD text (50 high) whose last occurrence of the phrase is a
    // link running highlightedAction.
    QString highlighted;
    std::function<void()> highlightedAction;
    std::function<void()> confirm; // runs after the alert closed; may be empty
    std::function<void()> cancel;
};

class QXPopUpHUDWindowManager {
public:
    using BoolHandler = std::function<void(bool)>;
    using Presenter = std::function<void(const QXHUDNotice &)>;

    // Replaces how notices are shown (tests catch them here); an empty one restores the
    // default, which shows each notice as an alert view.
    static void setNoticePresenter(Presenter presenter);
    // Shows the notice through the presenter, on main (any thread).
    static void presentNotice(QXHUDNotice notice);
    // The alert view the default presenter shows for a notice (made, not shown).
    static QXAlertView *alertForNotice(const QXHUDNotice &notice);

    // ---- what the application shell answers; it installs these at start-up ----------------
    // Closes the rating popover of the main window's tab bar; nothing until installed.
    static QXHook<void()> &closeRatePopover();
    // Opens the settings page with the parameters (the router's setting redirect); until
    // installed, the settings window.
    static QXHook<void(const qx::ValueMap &)> &bridgeRedirectSetting();

    // Penny-stock flow: a safe symbol or one the user was warned for answers true without an
    // alert; a failed request answers false; otherwise the risk alert (400 wide) is shown and
    // its button records the warning, answering whether that succeeded.
    static void popUpHUDAlertStatusBySymbol(const QString &symbol, BoolHandler handler);
    // Records that the user was warned for the symbol; answers true when the record succeeded.
    static void submitMaoPiaoStatusWithSymbol(const QString &symbol, BoolHandler handler);

    // Asks for the account status unless the token-invalid alert is open; a failure with one of
    // the token codes and a description shows that description, and its button signs out.
    static void showTokenInvaildWindow();

    // The notice that the compared security has no candles for the period (1440, 10080 or
    // 43200 minutes; other periods and an empty name show nothing).
    static void showCompareStockNoKLineDataAlert(const QString &name, int periodMinutes);
    // Signed in on another device at `signinAt` (seconds since 1970); the button signs out.
    static void otherDeviceSigninWith(const QString &device, qint64 signinAt);
    // The message of the account-context switch for an order ("{name}" filled, nothing else).
    static QString switchContextMessage(bool isModify, const QString &accountName);
    // An order placed under another account or group than the current one: the institution's
    // account of the order (its group for an allocation's parent order) is offered to switch to
    // ("bs", the user's customer id); without one, the notice that there is none. Nothing
    // without an order.
    static void showSwitchContextWithOrder(const std::shared_ptr<QXOrderModel> &order, bool isModify);

    // The Hong Kong quote-rights notices, each at most once by its identifier.
    static void showHongKongStockRightsOccupiedWindow();
    static void showHongKongStockLevelLimitedWindow();
    // Offers to take the advanced quotes to this computer (the user core's device switch).
    static void showSwitchDeviceAlert();
    // The toast after an account switch: the prefix and the current account's display title.
    // The sub-type has no effect.
    static void showSwitchAccountTypeReminderWindowWithSubtype(int subtype);
    // Opens the basic price page (no alert).
    static void popUpHUDBasicPriceReminderWindow();
    // A notice whose phrase opens the settings page (any thread).
    static void popUpHUDTextViewWithContent(const QString &content, const QString &highlighted);
    static void invalidAccountReminderWindow();
    static void isNotTradeTimeReminderWindow();
    static void accountCannotSupportShortReminderWindow();

    // Plain reminders (one button).
    static void networkDisconnectChangePasswordReminderWindow();
    static void warrentCanNotShortReminderWindow(); // any thread
    static void showStockStackOver2StockReminderWindow();
    // The server's own message of a failed watchlist change ("msg" in English, else "msgCn"),
    // only when it is a non-empty text; the button runs the handler.
    static void showAddStockToWatchlistFailAlert(const qx::Error &error, std::function<void()> handler);
    static void showInsitutionSetTradePasswordWindow();
    // The trade-permission alerts: confirm opens the permission's page and answers true,
    // cancel answers false.
    static void showTradePermissionAlert(QXPopUpHUDWindowRules::TradePermission permission,
                                         BoolHandler dismissed);
    static void showNoOTCTradeReminderWindow();
    static void showNoOTCTradeReminderWindowDismissed(BoolHandler dismissed);
    // Opens the over-the-counter agreement: the institution's page for an institution login.
    static void signOpenOTCAgreement();
    static void showAUStockTradePremissionAlert();
    static void showAUStockTradePremissionAlertDismissed(BoolHandler dismissed);
    static void showDigiFuturesTradePermissionAlert();
    static void showDigiFuturesTradePermissionAlertDismissed(BoolHandler dismissed);

    // The fractional-share notice, once: only for account-open flags with 2, and never again
    // once confirmed (the default group's flag, kept across restarts).
    static void openFractionalShareNotification(qint64 accountOpenType);
    // What the notice's button does: stores the flag and flushes the default group.
    static void confirmFractionalShareNotification();

    // ---- standalone windows: each at most once, found again by its identifier -------------
    // Their pages come from QXPopUpHUDWindowPages. Main thread.

    // The controller's page in a titled, closable window, run application-modal: returns when
    // the window closes (or a stopModalWithResponse ends the run). The window takes the
    // controller's view title when it has one.
    static void showPageWindowWithViewController(QXViewController *controller);
    // The same window centred and in front; its modal run starts on a later turn of the main
    // loop and the call returns at once. `center` has no effect.
    static void showPageWindowWithViewController(QXViewController *controller, bool center);
    // A web page in a window of its own: only https addresses, and http on the sandbox's
    // loopback host; none for anything else (files, other schemes, no address). Centred and in
    // front; with `modal` its modal run follows on a later turn. `center` has no effect.
    static QWidget *showWebViewWithURLString(const QString &urlText, const QString &title, unsigned style,
                                             const QSizeF &size, bool center = true, bool modal = false);
    static QWidget *showWebViewWithURL(const QUrl &url, const QString &title, unsigned style,
                                       const QSizeF &size, bool center = true, bool modal = false);
    // The short-selling disclosure page (600 x 680, modal, blocking) unless the margin-upgrade
    // window is open.
    static void showStandardAccountShortTheDisclosurePageURL();
    // The settings window, once (an open one comes forward). Without a sender while a modal
    // panel is key it runs modally (blocking); otherwise it is a child window of the main window.
    static void showSettingWindowButton(QObject *sender);
    static void showSettingWindow() { showSettingWindowButton(nullptr); }
    // The quote level window. An institution login first asks the guardian whether it may buy
    // advanced quotes: allowed opens the purchase page, refused shows a notice, a failure does
    // nothing. Otherwise the one window (660 x 620) opens with the market and security type, or
    // an open one reloads with them and comes forward. The symbol has no effect.
    static void showStockQuoteLevelWindowWithMarket(const QString &market, const QString &secType,
                                                    const QString &symbol);
    // The customer service window (410 x 500 at the main window's right edge, 30 above its
    // bottom); an open one is brought forward and reloaded with new parameters.
    static void showServiceWindowWithParams(const qx::ValueMap &params);
    // The assistant window: `frame` (bottom-left terms) unless zero, else 480 x 560 beside the
    // main window; an open one is asked the new question.
    static void showGptWindow(const QRectF &frame, const QString &presetQuestion);
    // The indicator editor: an open one reloads with the id but keeps its place in the order.
    static void showIndexEditorWithIndexID(const QString &indexId);
    // The user's stock note window (nothing without a security's open parameters).
    static void showStockNote(const QString &userId, const qx::ValueMap &quoteOpenParams,
                              const qx::ValueMap &initializeData);
    // The release notes (660 x 700, the page given the data); `closed` runs when it closes.
    static QWidget *showReleasePageWithInitialData(const qx::ValueMap &initialData,
                                                   std::function<void()> closed);
    static void showReleaseNotes(std::function<void()> closed) {
        showReleasePageWithInitialData({}, std::move(closed));
    }
    // The rating window (the tab bar's rating popover closed first). Open: a score of 0 or more is handed to
    // it, and it comes forward (modal with `modal`). New: its top 100 below the top of the screen's visible
    // frame; a negative score records the exposure event; its close sends the close-rating request and, once
    // that completes, records the close event and calls `closed`.
    static void showRateWindowWithScore(int score, bool modal, std::function<void()> closed);
};
