#include "ui/popups/QXPopoverWindow.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXViewController.h"
#include "ui/views/QXWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

QXPopoverWindow::QXPopoverWindow(QWidget *relativeToView)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_content = QXView::make<QXPopoverBaseView>(this);
    setApp_backgroundColor(m_content, QXPalette::C101());
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    m_content->setShowInView(relativeToView);
    qApp->installEventFilter(this);
}

QXPopoverWindow::~QXPopoverWindow() {
    if (qApp) qApp->removeEventFilter(this);
}

void QXPopoverWindow::setPosition(qint64 position) {
    m_position = position;
    m_content->setPosition(position);
}

void QXPopoverWindow::setTopLeftSpacing(const QPointF &spacing) {
    m_topLeftSpacing = spacing;
    m_content->setTopLeftSpacing(spacing);
}

void QXPopoverWindow::addSubview(QWidget *view) {
    if (!view) return;
    m_content->layout()->addWidget(view);
    view->show();
    adjustSize();
}

void QXPopoverWindow::addSubview(QXViewController *controller) {
    if (!controller) return;
    // Kept with the window: a controller nobody owns is owned by it.
    m_cachedViewController = controller;
    if (!controller->parent()) controller->setParent(this);
    addSubview(controller->view());
}

bool QXPopoverWindow::closesForPress(const QWidget *pressWindow, const QWidget *self,
                                     const QSet<QString> &exempt) {
    if (pressWindow && pressWindow == self) return false;
    const QString identifier = qx_windowIdentifier(pressWindow);
    return identifier.isEmpty() || !exempt.contains(identifier);
}

bool QXPopoverWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress && isVisible() && watched->isWidgetType()) {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton || press->button() == Qt::RightButton) {
            // Judged by the window the press is in (a press that travels up to the parents is
            // judged the same way again, and a closed window stays closed).
            if (closesForPress(static_cast<QWidget *>(watched)->window(), this, m_exempt)) close();
        }
    }
    return false;
}
