// Shell alerts: a message laid over one docked component instead of a window.
//
// QXBaseShellAlert is a dimmed overlay (C018) with a card (C005, corner radius 4, 260 wide, 20
// inside on every side, 20 between its views) in its middle. It takes every mouse press on it,
// so the component underneath cannot be used while it shows. The owner places it over the area
// it covers and shows or hides it.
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

#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

class QVBoxLayout;

class QXBaseShellAlert : public QXView {
    Q_OBJECT
public:
    static constexpr int cardWidth = 260;
    static constexpr int cardInset = 20;
    static constexpr int cardSpacing = 20;
    static constexpr int cardCornerRadius = 4;

    explicit QXBaseShellAlert(QWidget *parent = nullptr);
    explicit QXBaseShellAlert(const QRect &frame, QWidget *parent = nullptr);

    // The card, made on first use; its views are stacked top to bottom.
    QXView *container();
    QVBoxLayout *containerLayout();
    // Centres the card at its height for the card width (after its content changed).
    void layoutContainer();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void setup();

    QPointer<QXView> m_container;
    QVBoxLayout *m_containerLayout = nullptr;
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

private:
    void setup();
    void openLink(const QUrl &link);
    void colourLinks();

    QPointer<QXLabel> m_titleLabel;
    QPointer<QXHTMLLabel> m_messageLabel;
    QPointer<QXXHTMLLabel> m_linkMessageLabel;
    QPointer<QXView> m_messageContainer;
    LinkOpener m_linkOpener;
};
