// The title-bar accessory of detachable windows: the pin (keep the window on top), a 30 × 30
// QXPinButton at the right end of the window's title strip. The owner adds it to its window
// (QXXWindow::addTitlebarAccessoryViewController) and sets the pin's state (1 pinned) from its
// own stored setting.
#pragma once

#include "ui/controls/QXPinButton.h"
#include "ui/views/QXViewController.h"

class QXPinAcccessoryViewController : public QXViewController {
    Q_OBJECT
public:
    static constexpr int pinSize = 30;

    // initWithTarget:action: the pin with the target and action is the controller's view.
    QXPinAcccessoryViewController(QObject *target, QXStatefulButton::Action action, QObject *parent = nullptr);

    QXPinButton *pinButton() const { return m_pinButton; }

private:
    QPointer<QXPinButton> m_pinButton;
};
