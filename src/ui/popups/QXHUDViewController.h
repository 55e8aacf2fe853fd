// The HUD panel: a small notice with an optional title, a message (plain, styled or any view of
// the caller's), a row of push buttons with one result callback and an optional close cross.
// It is a view controller: the caller puts it into a window (usually a pop-up window controller)
// and shows that window; once its view is on screen the panel adjusts the window (background,
// identifier, focus, centring, style) and closes it itself when a button or the cross is pressed.
//
//     auto *hud = QXHUDViewController::hudWithTitle(title, message, {ok, cancel}, handler)
//                     ->changeContentWidth(300)
//                     ->addWindowIdentifier(QStringLiteral("com.iquarn.someNoticeIdentifier"));
//
// Every customisation returns the controller, so one expression makes and adjusts a panel.
//
// At most one panel per identifier: when another live window already carries an identifier
// that contains the panel's, the new panel's window closes itself 10 ms after it appeared. The
// hosting window itself is never counted, so a window that was given the same identifier
// before it was shown still shows its panel.
#pragma once

#include "core/utilities/QXAttributedText.h"
#include "ui/appearance/APPAppearanceManager.h"
#include "ui/views/QXView.h"
#include "ui/views/QXViewController.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QHBoxLayout;
class QKeyEvent;
class QVBoxLayout;
class QXLabel;
class QXSystemButton;

// The rules of the panel, apart from its widgets.
struct QXHUDRules {
    // The colour codes of one push button: background and title.
    struct ButtonScheme {
        const char *background;
        const char *title;
        friend bool operator==(const ButtonScheme &, const ButtonScheme &) = default;
    };
    // A single button is yellow (C503 on C106); with several the last is grey (C504, title C105)
    // and the others yellow. Reversed, yellow and grey swap.
    static ButtonScheme buttonScheme(int index, int count, bool reversed);
    // The panel's width: 400 with more than two buttons, else 350.
    static int panelWidth(int buttonCount) { return buttonCount > 2 ? 400 : 350; }
    // Return or keypad Enter press the button only when the row holds exactly one.
    static bool pressesOnlyButton(int key, int arrangedButtonCount);
    // A plain message: every backslash followed by "n" becomes a line break, and one line break
    // ends the message.
    static QString plainMessage(const QString &message);
    // The window closes itself after appearing: another window carries the identifier, or the
    // hosting window has no width.
    static bool closesOnAppear(bool duplicateFound, int hostWidth) {
        return duplicateFound || hostWidth == 0;
    }
    // The style of a system-style panel's window: titled and full-size content, closable unless
    // the close button is turned off.
    static unsigned systemStyleMask(bool disableCloseButton);
    // The standard font of the panel: the digit font, regular on a high-density screen and
    // semibold otherwise.
    static QFont standardFont(double size);
    static QFont standardFontForRatio(double size, double devicePixelRatio);

    static constexpr int closeDelayMs = 10;
    static constexpr int buttonWidth = 100;
    static constexpr int buttonHeight = 30;
    static constexpr int spacing = 20;
};

// The root view of the panel: Return and keypad Enter go to its block first, then on as usual.
class QXHUDKeyView : public QXView {
    Q_OBJECT
public:
    using EnterKeyBlock = std::function<void(QKeyEvent *)>;
    using QXView::QXView;

    const EnterKeyBlock &enterKeyBlock() const { return m_enterKeyBlock; }
    void setEnterKeyBlock(EnterKeyBlock block) { m_enterKeyBlock = std::move(block); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    EnterKeyBlock m_enterKeyBlock;
};

class QXHUDViewController : public QXViewController {
    Q_OBJECT
public:
    // The button's index in the row (0-based, left to right) and the button.
    using Handler = std::function<void(qint64 index, QXSystemButton *button)>;

    // No titles (or an empty list) give one button titled with the localised "OK".
    QXHUDViewController(const std::optional<QString> &title, const QString &message,
                        const QStringList &buttons, Handler handler, QObject *parent = nullptr);
    QXHUDViewController(const std::optional<QString> &title, const QXAttributedText &attributedMessage,
                        const QStringList &buttons, Handler handler, QObject *parent = nullptr);
    // The view goes to the top of the content column; the controller takes it over.
    QXHUDViewController(const std::optional<QString> &title, QWidget *customView, const QStringList &buttons,
                        Handler handler, QObject *parent = nullptr);
    ~QXHUDViewController() override;

    static QXHUDViewController *hudWithTitle(const std::optional<QString> &title, const QString &message,
                                             const QStringList &buttons, Handler handler);
    static QXHUDViewController *hudWithTitle(const std::optional<QString> &title,
                                             const QXAttributedText &attributedMessage,
                                             const QStringList &buttons, Handler handler);
    static QXHUDViewController *hudWithTitle(const std::optional<QString> &title, QWidget *customView,
                                             const QStringList &buttons, Handler handler);
    static QXHUDViewController *hudWithMessage(const QString &message);

    // ---- chainable customisation ---------------------------------------------------------
    QXHUDViewController *systemStyle();
    QXHUDViewController *systemStyleWithoutCloseButton(bool disable);
    QXHUDViewController *showCloseButton(bool show);
    QXHUDViewController *withoutButtons(bool without);
    QXHUDViewController *reverseButtonState(bool reverse);
    QXHUDViewController *highlightedAllButtonState(bool highlighted);
    QXHUDViewController *changeWindowColor(const APPColor &color);
    QXHUDViewController *changeBackgroundColor(const APPColor &color);
    QXHUDViewController *changeTitleColor(const APPColor &color);
    QXHUDViewController *changeContentTextColor(const APPColor &color);
    QXHUDViewController *changeContentWidth(qreal width);
    QXHUDViewController *setContentSize(const QSize &size);
    QXHUDViewController *changeButtonBackgroundColor(const APPColor &color, qint64 index);
    QXHUDViewController *changeButtonTitleColor(const APPColor &color, qint64 index);
    QXHUDViewController *addAlignment(Qt::Alignment alignment);
    QXHUDViewController *addWindowIdentifier(const QString &identifier);

    // ---- state ---------------------------------------------------------------------------
    bool isSystemStyle() const { return m_isSystemStyle; }
    bool isWithoutButtons() const { return m_withoutButtons; }
    bool isDisableCloseButton() const { return m_isDisableCloseButton; }
    const QString &windowIdentifier() const { return m_windowIdentifier; }
    const QString &contentString() const { return m_contentString; }
    const std::optional<QXAttributedText> &attributedContentString() const {
        return m_attributedContentString;
    }
    Qt::Alignment alignment() const { return m_alignment; }
    const Handler &handler() const { return m_handler; }

    // ---- views (made on first use) -------------------------------------------------------
    QXView *backgroundView();
    QWidget *contentView();
    QWidget *buttonsStackView();
    QXLabel *topLabel();
    QXLabel *contentLabel();
    QXSystemButton *closeButton();
    // The views of the content column and of the button row, in order.
    QList<QWidget *> contentArrangedViews() const;
    QList<QWidget *> buttonArrangedViews() const;
    // The push button whose position is the index; null when none is.
    QXSystemButton *buttonAtIndex(qint64 index) const;
    // The panel's width or size as laid out (system style: the root view's edges).
    std::optional<qreal> contentWidth() const { return m_contentWidth; }
    std::optional<QSize> contentSize() const { return m_contentSize; }

    QString title() const;
    void setTitle(const QString &title);
    void setContentString(const QString &string);
    void setAttributedContentString(const QXAttributedText &string);
    void setTitleColor(const APPColor &color);
    void setBackgroundColor(const APPColor &color);
    void setAlignment(Qt::Alignment alignment);

    QXSystemButton *createButtonWithTitle(const QString &title);
    // A push button's action: the handler (when set) with the button's index in the row, then
    // the hosting window closes.
    void handleButtonClickEvent(QXSystemButton *sender);
    // The cross closes the hosting window without the handler.
    void handleCloseButtonEvent();

    // The button's position in the row (0 when never set).
    static qint64 qx_position(const QXSystemButton *button);
    static void setQx_position(QXSystemButton *button, qint64 position);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUp(const std::optional<QString> &title, const std::optional<QXAttributedText> &attributedMessage,
               const std::optional<QString> &message, QWidget *customView, const QStringList &buttons,
               Handler handler);
    void colourButtons(bool reversed);
    void addToTopArea(QWidget *view);
    void ensureInColumn(QWidget *view);
    void layoutPanel();
    void placeCloseButton();
    void closeHostingWindowLater();
    void removeTitleFromColumn();

    bool m_isSystemStyle = false;
    bool m_withoutButtons = false;
    bool m_isDisableCloseButton = false;
    std::optional<APPColor> m_backgroundColor;
    QString m_contentString;
    std::optional<APPColor> m_titleColor;
    std::optional<QXAttributedText> m_attributedContentString;
    Handler m_handler;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    std::optional<APPColor> m_windowBackgroundColor;
    QString m_windowIdentifier;
    std::optional<qreal> m_contentWidth;
    std::optional<QSize> m_contentSize;
    QString m_pendingTitle;
    bool m_closeScheduled = false;
    QPointer<QWidget> m_adjustedHost;

    QPointer<QXView> m_backgroundView;
    QPointer<QWidget> m_contentView;
    QVBoxLayout *m_contentLayout = nullptr;
    int m_topAreaCount = 0;
    QPointer<QWidget> m_buttonsStackView;
    QHBoxLayout *m_buttonsLayout = nullptr;
    QPointer<QXLabel> m_topLabel;
    QPointer<QXLabel> m_contentLabel;
    QPointer<QXSystemButton> m_closeButton;
};

// The flags of a system-style panel's window (see QXHUDRules::systemStyleMask).
Qt::WindowFlags qx_hudWindowFlagsForStyle(Qt::WindowFlags flags, bool disableCloseButton);

// The first other live window whose identifier contains the text (case-sensitive); `host` is
// never the answer. Null for an empty text.
QWidget *qx_windowWithIdentifierExcept(const QString &text, const QWidget *host);
