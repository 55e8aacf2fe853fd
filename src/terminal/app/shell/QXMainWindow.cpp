#include "terminal/app/shell/QXMainWindow.h"

#include <QCloseEvent>
#include <QShowEvent>

QXMainWindow::QXMainWindow()
    : QXWindow(QRect(), windowStyle) {
    // Never released: the controller keeps it for the life of the process.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setIsEscEnabled(false);
    setMinimumSize(minimumWindowSize);
    qx_setMainWindow(this);
}

void QXMainWindow::closeEvent(QCloseEvent *event) {
    QXWindow::closeEvent(event);
    if (event->isAccepted()) m_isClosed = true;
}

void QXMainWindow::showEvent(QShowEvent *event) {
    QXWindow::showEvent(event);
    m_isClosed = false;
}
