#include "ui/popups/QXPopoverView.h"

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/QXPalette.h"
#include "ui/popups/QXPopoverController.h"

#include <QEvent>
#include <QPainter>

QXPopoverBackgroundView::QXPopoverBackgroundView(QWidget *parent)
    : QXView(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    APPAppearanceManager::sharedManager().cacheAppearanceSelector(
        this, QStringLiteral("display"),
        [](QObject *object, const QVariantList &) { static_cast<QWidget *>(object)->update(); });
}

void QXPopoverBackgroundView::setBackgroundColor(const QColor &color) {
    m_backgroundColor = color;
    update();
}

QColor QXPopoverBackgroundView::paintedColor() const {
    return m_backgroundColor.isValid() ? m_backgroundColor : QXPalette::C001().correctParam();
}

void QXPopoverBackgroundView::paintEvent(QPaintEvent *event) {
    QXView::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (auto *popover = qobject_cast<QXPopover *>(parentWidget()))
        p.fillPath(popover->placement().outline(), paintedColor());
    else
        p.fillRect(rect(), paintedColor());
}

void QXPopoverBackgroundView::followParent() {
    if (QWidget *parent = parentWidget()) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
}

bool QXPopoverBackgroundView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QXView::eventFilter(watched, event);
}

QXPopoverView::QXPopoverView(QWidget *parent)
    : QXView(parent) {}

QXPopoverBackgroundView *QXPopoverView::backgroundView() {
    if (!m_backgroundView) {
        m_backgroundView = QXView::make<QXPopoverBackgroundView>(this);
        m_backgroundView->setBackgroundColor(m_backgroundColor);
        m_backgroundView->followParent();
        m_backgroundView->lower();
    }
    return m_backgroundView;
}

void QXPopoverView::setBackgroundColor(const QColor &color) {
    m_backgroundColor = color;
    backgroundView()->setBackgroundColor(color);
}

void QXPopoverView::moveBackgroundBehindFrame() {
    auto *popover = qobject_cast<QXPopover *>(window());
    if (!popover) return;
    QXPopoverBackgroundView *background = backgroundView();
    if (background->parentWidget() == popover) return;
    if (background->parentWidget()) background->parentWidget()->removeEventFilter(background);
    background->setParent(popover);
    background->followParent();
    background->lower();
    background->show();
}

bool QXPopoverView::event(QEvent *event) {
    const bool handled = QXView::event(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) moveBackgroundBehindFrame();
    return handled;
}
