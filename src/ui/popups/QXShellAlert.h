// Shell alerts: a message laid over one docked component instead of a window.
//
// QXBaseShellAlert is a dimmed overlay (C018) with a card (C005, corner radius 4, 260 wide) in
// its middle whose views are stacked top to bottom, 20 inside its edges and 20 apart, each
// centred across it (QXShellAlertStack). It takes every mouse press on it, so the component
// underneath cannot be used while it shows. The owner places it over the area it covers and
// shows or hides it.
//
// QXTextualShellAlert fills the card with a title (C102, 16 points; the localised prompt title
// when none is given) and a message (C101, 12 points): simple markup shown as styled text, or a
// text whose <a href> tags become links (C104, pointing hand; at least 60 high). A click on a
// link opens it only when it is an http or https link; the opener is the owner's to choose (the
// desktop's browser through QXWorkspace unless set). Each display replaces title and message.
#pragma once

#include "ui/controls/QXLabel.h"
#include "ui/controls/QXXHTMLLabel.h"
#include "ui/views/QXView.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QUrl>

#include <functional>
#include <optional>

// The card's stack: pure, top-left origin.
struct QXShellAlertStack {
    static constexpr int width = 260;
    static constexpr int inset = 20;
    static constexpr int spacing = 20;
    // The card's height for views of these heights.
    static int height(const QList<int> &viewHeights);
    // The views' frames for these sizes (each at most the card's width less the insets).
    static QList<QRect> frames(const QList<QSize> &viewSizes);
};

class QXBaseShellAlert : public QXView {
    Q_OBJECT
public:
    static constexpr int cardWidth = QXShellAlertStack::width;
    static constexpr int cardInset = QXShellAlertStack::inset;
    static constexpr int cardCornerRadius = 4;

    explicit QXBaseShellAlert(QWidget *parent = nullptr);
    explicit QXBaseShellAlert(const QRect &frame, QWidget *parent = nullptr);

    // The card, made on first use.
    QXView *container();
    // Adds a view at the bottom of the card's stack.
    void addArrangedView(QWidget *view);
    const QList<QPointer<QWidget>> &arrangedViews() const { return m_arrangedViews; }
    // Lays the stack out and centres the card (after its content changed).
    void layoutContainer();

protected:
    // A view's size in the stack for the width it may take: its height for that width (or its
    // preferred one) and its preferred width, never below its minimum.
    virtual QSize arrangedSize(QWidget *view, int width) const;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void setup();

    QPointer<QXView> m_container;
    QList<QPointer<QWidget>> m_arrangedViews;
};

class QXTextualShellAlert : public QXBaseShellAlert {
    Q_OBJECT
public:
    static constexpr int linkMessageMinimumHeight = 60;
    // The message's width: the card's less its insets.
    static constexpr int messageWidth = cardWidth - 2 * cardInset;
    using LinkOpener = std::function<void(const QUrl &link)>;

    explicit QXTextualShellAlert(QWidget *parent = nullptr);
    explicit QXTextualShellAlert(const QRect &frame, QWidget *parent = nullptr);
    ~QXTextualShellAlert() override;

    void displayMessage(const QString &message);
    void displayMessage(const QString &message, const std::optional<QString> &title);
    void displayMessage(const QString &message, const std::optional<QString> &title, bool isLink);
    // Puts the link label (or the plain one) into the message container and takes the other out.
    void switchMessageView(bool isLink);

    // The shown title when none is given: "desktop_mac_common_com.iquarn.localized.main.promptNameKey".
    static QString defaultTitle();
    // Whether a link of a message may be opened from here: http and https only.
    static bool opensLink(const QUrl &link);
    // Receives the links a click opens (only those opensLink allows).
    void setLinkOpener(LinkOpener opener) { m_linkOpener = std::move(opener); }

    QXLabel *titleLabel();
    QXHTMLLabel *messageLabel();
    QXXHTMLLabel *linkMessageLabel();
    QXView *messageContainer();

protected:
    QSize arrangedSize(QWidget *view, int width) const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setup();
    void openLink(const QUrl &link);
    void colourLinks();
    // The message label in use, or null before the first display.
    QWidget *messageInUse() const;
    int messageHeight() const;

    QPointer<QXLabel> m_titleLabel;
    QPointer<QXHTMLLabel> m_messageLabel;
    QPointer<QXXHTMLLabel> m_linkMessageLabel;
    QPointer<QXView> m_messageContainer;
    LinkOpener m_linkOpener;
};
