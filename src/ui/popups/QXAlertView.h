// The terminal's one confirmation and message dialog: a title, a message (plain or rich text,
// with an optional state icon) or a caller's view, an optional check box, and a row of one or
// two buttons with an optional link at the left. Each control carries its own handler.
//
//     QXAlertView::viewWithTitle(tr("Delete"), tr("Delete the list?"),
//                                tr("Delete"), [](QWidget *, QWidget *) { … },
//                                tr("Cancel"), {})
//         ->run();
//
// The alert is a view. show() and run() build its window on the next turn of the main loop and
// return at once: answers arrive only through the handlers. A modal alert is application-modal
// and shown, never run in a nested event loop. A sheet is window-modal at the top of its
// parent; a bubble is a popover next to a view, painted in one colour.
//
// Duplicates: an alert with a window identifier looks for an open window whose identifier
// contains it (an empty identifier matches nothing). With reuseable (the default) the open
// window comes forward and the new alert never shows (it is deleted); otherwise the open one
// closes first.
//
// Pressing a control: the confirm button does nothing at all while shouldCloseAlert answers
// false; otherwise, for an enabled control, the alert closes first (unless the control cannot
// close it: the check box, the left link, or one marked with setButtonCannotClose) and then the
// control's handler runs, so a handler may open the next alert at once. A closed alert's window
// is released on the next turn, which takes the window out of the identifier search.
#pragma once

#include "ui/controls/QXControlHelpers.h"
#include "ui/controls/QXStatefulButton.h"
#include "ui/popups/QXAlertViewRules.h"
#include "ui/popups/QXPopoverController.h"
#include "ui/views/QXView.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QRectF>

#include <functional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QXWindow;

// The button type codes (buttonForType, initialFirstResponderType, setButtonCannotClose).
enum QXAlertButtonType : unsigned {
    QXAlertButtonTypeConfirm = 0,
    QXAlertButtonTypeCancel = 1,
    QXAlertButtonTypeCheckBox = 2,
};

class QXAlertView : public QXView {
    Q_OBJECT
public:
    // The pressed control and the alert.
    using Handler = QXControlActionHandler;

    explicit QXAlertView(QWidget *parent = nullptr);
    ~QXAlertView() override;

    // ---- constructors (not yet shown); a null button title leaves that button out ------------
    static QXAlertView *viewWithTitle(const QString &title, const QString &message,
                                      const QString &buttonTitle, Handler handler);
    static QXAlertView *viewWithTitle(const QString &title, QWidget *customView, const QString &buttonTitle,
                                      Handler handler);
    static QXAlertView *viewWithTitle(const QString &title, const QString &message,
                                      const QString &confirmButtonTitle, Handler confirmHandler,
                                      const QString &cancelButtonTitle, Handler cancelhandler);
    static QXAlertView *viewWithTitle(const QString &title, QWidget *customView,
                                      const QString &confirmButtonTitle, Handler confirmHandler,
                                      const QString &cancelButtonTitle, Handler cancelhandler);
    static QXAlertView *viewWithTitle(const QString &title, const QString &message, QWidget *additionalView,
                                      const QString &confirmButtonTitle, Handler confirmHandler,
                                      const QString &cancelButtonTitle, Handler cancelhandler);
    static QXAlertView *checkboxWithTitle(const QString &title, const QString &message,
                                          const QString &checkboxTitle, bool isChekced,
                                          Handler checkBoxHandler, const QString &confirmButtonTitle,
                                          Handler confirmHandler, const QString &cancelButtonTitle,
                                          Handler cancelhandler);
    static QXAlertView *checkboxWithTitle(const QString &title, QWidget *customView,
                                          const QString &checkboxTitle, bool isChekced,
                                          Handler checkBoxHandler, const QString &confirmButtonTitle,
                                          Handler confirmHandler, const QString &cancelButtonTitle,
                                          Handler cancelhandler);
    // The reset-to-defaults question, run modally at once; `handler` runs on confirm only.
    static void resetComfirmWithConfirmHandler(Handler handler);

    // ---- composing ---------------------------------------------------------------------------
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // A plain message (backslash-n becomes a line break) or rich text shown as it is.
    void setMessage(const QString &message);
    void setRichMessage(const QString &richText);
    void updateMessage(const QString &message);
    void updateRichMessage(const QString &richText);
    QString message() const { return m_message; }
    void addView(QWidget *view);
    void createAdditonView(QWidget *view);
    void createCheckBoxWithTitle(const QString &title, bool isChecked, Handler checkBoxHandler);
    void addConfirmButtonTitle(const QString &confirmTitle, Handler confirmHandler,
                               const QString &cancelTitle, Handler cancelhandler);
    // A link at the left of the button row; null for an empty title.
    QWidget *addLeftButtonTitle(const QString &title, Handler handler);
    void addControlView(QWidget *control, Handler handler);
    void setButtonCannotClose(bool cannotClose, unsigned type);
    QWidget *buttonForType(unsigned type) const;
    QXStatefulButton *checkButton() const { return m_checkButton; }
    bool isChecked() const;

    unsigned state() const { return m_state; }
    void setState(unsigned state);
    unsigned type() const { return m_type; }
    void setType(unsigned type);
    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &color);
    // The content column's width (not the alert's).
    qreal contentWidth() const { return m_width; }
    void setWidth(qreal width);
    bool canSelectByTab() const { return m_canSelectByTab; }
    void setCanSelectByTab(bool canSelect);

    bool hideCloseButton() const { return m_hideCloseButton; }
    void setHideCloseButton(bool hide) { m_hideCloseButton = hide; }
    bool reuseable() const { return m_reuseable; }
    void setReuseable(bool reuseable) { m_reuseable = reuseable; }
    bool needActivateApp() const { return m_needActivateApp; }
    void setNeedActivateApp(bool activate) { m_needActivateApp = activate; }
    QString windowIdentifier() const { return m_windowIdentifier; }
    void setWindowIdentifier(const QString &identifier) { m_windowIdentifier = identifier; }
    unsigned styleMask() const { return m_styleMask; }
    void setStyleMask(unsigned mask) { m_styleMask = mask; }
    unsigned initialFirstResponderType() const { return m_initialFirstResponderType; }
    void setInitialFirstResponderType(unsigned type) { m_initialFirstResponderType = type; }
    qint64 behavior() const { return m_behavior; }
    void setBehavior(qint64 behavior) { m_behavior = behavior; }
    // In bottom-left screen terms; when not empty the window goes next to it.
    QRectF anchorRect() const { return m_anchorRect; }
    void setAnchorRect(const QRectF &rect) { m_anchorRect = rect; }
    std::function<bool()> shouldCloseAlert() const { return m_shouldCloseAlert; }
    void setShouldCloseAlert(std::function<bool()> check) { m_shouldCloseAlert = std::move(check); }
    bool isViewHasAppeared() const { return m_isViewHasAppeared; }

    QWidget *titleView() const { return m_titleView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *messageLabel() const { return m_messageLabel; }
    QLabel *iconImageView() const { return m_iconView; }
    QWidget *buttonStackView() const { return m_buttonRow; }
    QXPopover *popover() const { return m_popover; }
    // The window the alert was shown in (null before, or as a bubble).
    QWidget *alertWindow() const { return m_window; }

    // ---- showing -----------------------------------------------------------------------------
    void show();
    void run();
    void runWithoutCloseButton();
    void showByModel(bool modal);
    // Floating window; null when a duplicate came forward instead.
    QWidget *orderFront();
    void beginSheetForWindow(QWidget *window);
    // A bubble below the view (edges: QXPopoverEdge); null when the view is not on screen.
    QXPopover *popoverOfView(QWidget *view);
    QXPopover *popoverOfView(QWidget *view, int preferredEdge);
    QXPopover *popoverOfViewOffset(QWidget *view, const QPointF &offsetPoint);
    QXPopover *createBubblePopoverFromView(QWidget *view, int preferredEdge, const QRect &rect);
    // A bubble next to a rectangle on screen (Qt's global coordinates).
    QXPopover *bubbleAtScreenRect(const QRect &anchor, int preferredEdge);
    // The window for the alert, or null when a duplicate came forward instead.
    QXWindow *createWindow();
    void positionWindow(QWidget *window);
    bool repositionWindow(QWidget *window, const QRectF &anchor);
    // Closes a window: a modal one hides now and closes on the next turn.
    static void closeWithWindow(QWidget *window);

    // ---- the actions -------------------------------------------------------------------------
    void handleConfirmAction(QWidget *control);
    void handleCancelAction(QWidget *control);
    void handleControlEvent(QWidget *control);
    // Focusable views of the tree, depth first, each before its children.
    static QList<QWidget *> keyViewsOf(QWidget *view);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildViews();
    void relayout();
    void relayoutStack();
    // A spacing of -1 follows the stack's own spacing.
    void appendToStack(QWidget *view, int spacingAfter);
    void ensureMessageAdded();
    void showMessage(const QString &text, bool rich);
    void ensureButtonStackViewAdded();
    void prepareControl(QWidget *control, Handler handler);
    void afterAppearing();
    QXPopover *makeBubblePopover(QWidget *parent);
    QWidget *preferredInitialFirstResponder() const;

    bool m_hideCloseButton = false;
    bool m_reuseable = true;
    bool m_canSelectByTab = false;
    bool m_needActivateApp = false;
    bool m_isViewHasAppeared = false;
    QString m_title;
    QString m_message;
    qreal m_width = QXAlertViewRules::defaultWidth;
    QString m_windowIdentifier;
    unsigned m_styleMask = 0;
    unsigned m_state = 0;
    unsigned m_initialFirstResponderType = 0;
    qint64 m_behavior = 1;
    std::function<bool()> m_shouldCloseAlert;
    QColor m_tintColor;
    unsigned m_type = 0;
    QRectF m_anchorRect;

    QVBoxLayout *m_rootLayout = nullptr;
    QHBoxLayout *m_columnRow = nullptr;
    QWidget *m_titleView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QWidget *m_closeButton = nullptr;
    QWidget *m_stackView = nullptr;
    QVBoxLayout *m_stackLayout = nullptr;
    QList<QWidget *> m_stackItems;
    QHash<QWidget *, int> m_spacingAfter;
    int m_stackSpacing = 20;
    QWidget *m_messageStackView = nullptr;
    QLabel *m_messageLabel = nullptr;
    QLabel *m_iconView = nullptr;
    QWidget *m_buttonRow = nullptr;
    QHBoxLayout *m_leadingLayout = nullptr;
    QHBoxLayout *m_trailingLayout = nullptr;
    QPointer<QXStatefulButton> m_checkButton;
    QPointer<QXPopover> m_popover;
    QPointer<QWidget> m_window;
};
