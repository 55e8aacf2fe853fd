// A small help button: while the pointer is over it, a popover with the owner's explanation
// shows to the right of it; when the pointer leaves, the popover closes. Clicks go to the
// button's action like any button's.
//
// The popover is a tool-tip-like window that takes no focus and never activates, made once on
// first use and shown without animation. The owner gives it its content before the button is
// shown:
//
//     auto *help = QXQuestionButton::buttonWithImage(QXImages::informationNormalImage(), nullptr, {});
//     help->setContentVC(explanation);
//     help->popover()->setContentViewController(explanation);
//
// Or with a help text: the popover is then the arrowed popover, opened at `preferredEdge` (the
// right side when none) and showing the text in a label inside `edgeInsets`:
//
//     auto *help = QXQuestionButton::buttonWithHelpText(text, QXPopoverEdgeBottom, QSize(350, 60),
//                                                      QMargins(8, 8, 8, 8));
#pragma once

#include "ui/controls/QXXButton.h"
#include "ui/popups/QXPopoverController.h"
#include "ui/views/QXView.h"
#include "ui/views/QXViewController.h"

#include <QMargins>
#include <QPointer>
#include <QSize>

#include <functional>
#include <optional>

class QScreen;

// The help popover: a frameless window beside an anchor, holding one controller's view.
class QXQuestionPopover : public QXView {
    Q_OBJECT
public:
    explicit QXQuestionPopover(QWidget *parent = nullptr);

    QXViewController *contentViewController() const { return m_content; }
    void setContentViewController(QXViewController *controller);

    // Shows it beside `anchor` (global coordinates): right of it, vertically centred, unless the
    // screen has no room there (then left of it); kept inside the screen's available area.
    void showRelativeTo(const QRect &anchor, QScreen *screen);
    // The frame for a popover of `size` beside `anchor` on a screen with `available` area.
    static QRect frameBeside(const QRect &anchor, const QSize &size, const QRect &available);
    static constexpr int kGap = 4;

private:
    QPointer<QXViewController> m_content;
};

class QLabel;

// The content of a question button's help popover: the text in a label, pinned to the view's
// edges inside `edgeInsets` (none: 0); the view is `contentSize` large (none: empty).
class _QXCusToolTipController : public QXViewController {
    Q_OBJECT
public:
    explicit _QXCusToolTipController(QObject *parent = nullptr);
    std::optional<QSize> contentSize() const { return m_contentSize; }
    void setContentSize(std::optional<QSize> size) { m_contentSize = size; }
    std::optional<QMargins> edgeInsets() const { return m_edgeInsets; }
    void setEdgeInsets(std::optional<QMargins> insets) { m_edgeInsets = insets; }
    // The label, made on first use (word-wrapped, rich text when the text is HTML).
    QLabel *cusToolTip();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::optional<QSize> m_contentSize;
    std::optional<QMargins> m_edgeInsets;
    QPointer<QLabel> m_cusToolTip;
};

struct QXQuestionButtonRules {
    // Gap added to a text narrower than the configured width.
    static constexpr int textPadding = 20;
    // The content size of a rebuilt help popover: none without a configured size; with a text
    // narrower than the configured width, the text's width plus 20 (the configured height
    // kept); otherwise the configured size.
    static std::optional<QSize> contentSize(std::optional<QSize> configured, std::optional<qreal> textWidth);
    // The edge the popover opens at: the preferred one, else the right side.
    static int popoverEdge(std::optional<int> preferredEdge);
};

class QXQuestionButton : public QXXButton {
    Q_OBJECT
public:
    explicit QXQuestionButton(QWidget *parent = nullptr);
    ~QXQuestionButton() override;
    // The base's factories, making a question button.
    static QXQuestionButton *buttonWithImage(const QIcon &image, QObject *target,
                                             std::function<void()> action);
    static QXQuestionButton *buttonWithTitle(const QString &title, QObject *target,
                                             std::function<void()> action);
    static QXQuestionButton *buttonWithTitle(const QString &title, const QIcon &image, QObject *target,
                                             std::function<void()> action);

    // The controller whose view the popover shows (the button keeps it alive).
    QXViewController *contentVC() const { return m_contentVC; }
    void setContentVC(QXViewController *controller);
    // Made on first use, never shown by itself with no content.
    QXQuestionPopover *popover();
    bool hasPopover() const { return m_popover != nullptr; }

    // ---- the help text -------------------------------------------------------------------------
    // An information icon with its help text, edge, content size and insets.
    static QXQuestionButton *buttonWithHelpText(const QString &attrString, int preferredEdge,
                                                const QSize &contentSize, const QMargins &edgeInsets);
    // Plain or rich text; none or empty shows nothing on hover.
    std::optional<QString> attrString() const { return m_attrString; }
    void setAttrString(std::optional<QString> text) { m_attrString = std::move(text); }
    std::optional<int> preferredEdge() const { return m_preferredEdge; }
    void setPreferredEdge(std::optional<int> edge) { m_preferredEdge = edge; }
    std::optional<QSize> contentSize() const { return m_contentSize; }
    void setContentSize(std::optional<QSize> size) { m_contentSize = size; }
    std::optional<QMargins> edgeInsets() const { return m_edgeInsets; }
    void setEdgeInsets(std::optional<QMargins> insets) { m_edgeInsets = insets; }
    // Told on every hover, before anything shows, with the help popover.
    using WillShowPopoverBlock = std::function<void(QXPopover *popover)>;
    void setWillShowPopoverBlock(WillShowPopoverBlock block) { m_willShowPopoverBlock = std::move(block); }
    // The help popover, made on first use with the text, size and insets of that moment
    // (transient); kept for the button's life.
    QXPopover *helpPopover();
    bool hasHelpPopover() const { return m_helpPopover != nullptr; }
    void setHelpPopover(QXPopover *popover);
    // Gives the help popover new content from the current text, size and insets (see
    // QXQuestionButtonRules::contentSize). Callers that open the popover themselves call it
    // before showing.
    void updatePopoverContent();
    // The width the help text takes on one line.
    static qreal naturalTextWidth(const QString &text, const QFont &font);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    _QXCusToolTipController *makeHelpContent(std::optional<QSize> size) const;

    QPointer<QXViewController> m_contentVC;
    QPointer<QXQuestionPopover> m_popover;
    std::optional<QString> m_attrString;
    std::optional<int> m_preferredEdge;
    std::optional<QSize> m_contentSize;
    std::optional<QMargins> m_edgeInsets;
    WillShowPopoverBlock m_willShowPopoverBlock;
    QPointer<QXPopover> m_helpPopover;
};
