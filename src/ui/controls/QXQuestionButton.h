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
#pragma once

#include "ui/controls/QXXButton.h"
#include "ui/views/QXView.h"
#include "ui/views/QXViewController.h"

#include <QPointer>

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

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QPointer<QXViewController> m_contentVC;
    QPointer<QXQuestionPopover> m_popover;
};
