// The one place features ask for the program's recurring notices: the penny-stock risk
// confirmation, the token-invalid and other-device sign-in notices, the compare-stock notice
// and the one-time fractional-share notice. The manager keeps no state: at-most-once rests on
// the window registry (qx_windowWithIdentifier), and each notice is handed, as a description,
// to the notice presenter, which shows it as an alert view.
#pragma once

#include "platform/error.h"
#include "platform/value.h"
#include "ui/popups/QXPopUpHUDWindowManagerRules.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

class QWidget;

#include <functional>

// A notice as the alert shows it: texts already localised and substituted.
struct QXHUDNotice {
    QString identifier;      // window identifier; empty: none
    QString title;           // the prompt title unless a notice names its own
    QString message;
    // The message is HTML whose links are page keys (open with QXPopUpHUDWindowPages::openPageKey).
    bool messageIsHTML = false;
    QString confirmTitle;    // the one button, or the confirm button of two
    QString cancelTitle;     // empty: a single button
    int width = 0;           // 0: the alert's own width
    bool tabFocus = false;   // Tab moves the focus between the buttons
    bool closeButton = false; // shown with a close button (run) or without (runWithoutCloseButton)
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
    static void showTradePermissionAlert(QXPopUpHUDWindowRules::TradePermission permission, BoolHandler dismissed);

    // The fractional-share notice, once: only for account-open flags with 2, and never again
    // once confirmed (the default group's flag, kept across restarts).
    static void openFractionalShareNotification(qint64 accountOpenType);
    // What the notice's button does: stores the flag and flushes the default group.
    static void confirmFractionalShareNotification();

    // ---- standalone windows: each at most once, found again by its identifier -------------
    // Their pages come from QXPopUpHUDWindowPages. Main thread.

    // A web page in a window of its own: only https addresses, and http on the sandbox's
    // loopback host; none for anything else (files, other schemes, no address).
    static QWidget *showWebViewWithURLString(const QString &urlText, const QString &title, unsigned style,
                                             const QSizeF &size);
    static void showSettingWindow();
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
    static void showReleaseNotes(std::function<void()> closed);
    // The rating window. Open: a score of 0 or more is handed to it, and it comes forward
    // (modal with `modal`). New: its top 100 below the top of the screen's visible frame; a
    // negative score records the exposure event; its close sends the close-rating request
    // and, once that completes, records the close event and calls `closed`.
    static void showRateWindowWithScore(int score, bool modal, std::function<void()> closed);
};
