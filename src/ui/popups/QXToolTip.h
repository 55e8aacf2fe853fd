// Our own tool tips.
//
// QXToolTip belongs to one view (held weakly), whose owner forwards the pointer's enter, move and
// leave events to handleMouseEvent: entering or moving shows the text in a popover above the view
// (once; moving while it shows changes nothing), leaving closes it and starts the next showing
// afresh. The popover does not take the keyboard from the view.
//
//     m_tip = new QXToolTip(field, this);
//     m_tip->setTipString(tr("Whole lots only"));
//     … enterEvent / mouseMoveEvent / leaveEvent: m_tip->handleMouseEvent(event);
//
// QXToolTipViewController is the popover's content: the text in one colour (C101, 12 points,
// several lines, at most 250 wide) 8 points inside the popover's one-colour view.
//
// QXToolTipView is a small rounded label in inverted colours (C015 text on C101, corner radius
// 3, the text 8 points inside) that callers place themselves.
#pragma once

#include "core/utilities/QXAttributedText.h"
#include "ui/appearance/APPAppearanceManager.h"
#include "ui/controls/QXLabel.h"
#include "ui/controls/QXXLabel.h"
#include "ui/popups/QXPopoverController.h"
#include "ui/views/QXView.h"
#include "ui/views/QXViewController.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <variant>

class QEvent;

// A plain text (a null one shows the empty text) or a styled text.
using QXToolTipString = std::variant<QString, QXAttributedText>;

class QXToolTipViewController : public QXViewController {
    Q_OBJECT
public:
    static constexpr int inset = 8;
    static constexpr int maxTextWidth = 250;

    explicit QXToolTipViewController(QObject *parent = nullptr);
    ~QXToolTipViewController() override;

    const QXToolTipString &tipString() const { return m_tipString; }
    void setTipString(const QXToolTipString &tipString);
    // Made on first use.
    QXXLabel *contentLabel();

    // The width the text takes: its widest line, at most maxTextWidth.
    static int textWidth(qreal naturalWidth);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void showTipString();

    QXToolTipString m_tipString;
    QPointer<QXXLabel> m_contentLabel;
};

class QXToolTip : public QObject {
    Q_OBJECT
public:
    // The popover's behaviour and its first content size.
    static constexpr qint64 popoverBehavior = 2;
    static constexpr int popoverContentSize = 50;

    explicit QXToolTip(QWidget *view, QObject *parent = nullptr);
    ~QXToolTip() override;

    QWidget *relativeView() const { return m_relativeView; }
    const QXToolTipString &tipString() const { return m_tipString; }
    // Stored and handed to the content; a shown tip shows the new text at once.
    void setTipString(const QXToolTipString &tipString);

    // Enter, hover-enter, move and hover-move show the tip when it is not shown; leave and
    // hover-leave close it. Anything else, and everything once the view is gone, does nothing.
    void handleMouseEvent(QEvent *event);

    // Both made on first use.
    QXToolTipViewController *tipViewController();
    QXPopover *popover();
    bool isShown() const { return m_popover && m_popover->isShown(); }

private:
    void dropPopover();

    QPointer<QWidget> m_relativeView;
    QXToolTipString m_tipString;
    QPointer<QXToolTipViewController> m_tipViewController;
    QPointer<QXPopover> m_popover;
};

class QXToolTipView : public QXView {
    Q_OBJECT
public:
    static constexpr int inset = 8;

    explicit QXToolTipView(QWidget *parent = nullptr);
    explicit QXToolTipView(const QRect &frame, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    APPColor titleColor() const { return m_titleColor; }
    void setTitleColor(const APPColor &color);
    // Made on first use.
    QXLabel *contentLabel();

private:
    void setup();

    QString m_title;
    APPColor m_titleColor;
    QPointer<QXLabel> m_contentLabel;
};
