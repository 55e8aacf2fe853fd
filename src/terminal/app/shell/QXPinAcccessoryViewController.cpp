#include "terminal/app/shell/QXPinAcccessoryViewController.h"

QXPinAcccessoryViewController::QXPinAcccessoryViewController(QObject *target, QXStatefulButton::Action action,
                                                             QObject *parent)
    : QXViewController(parent) {
    m_pinButton = new QXPinButton(target, std::move(action));
    m_pinButton->setFixedSize(pinSize, pinSize);
    setView(m_pinButton);
}
