#include "ui/controls/QXBorderedView.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>

QXBorderedView::QXBorderedView(QWidget *parent)
    : QXView(parent) {}

QXBorderedView::QXBorderedView(const QRect &frame, QWidget *parent)
    : QXView(parent) {
    if (!frame.isNull()) setGeometry(frame);
}

void QXBorderedView::customized() {
    QXView::customized();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label(), 1, Qt::AlignVCenter);
    qxLayer().borderWidth = 1;
    qxLayer().cornerRadius = 2;
    setApp_borderColor(this, QXPalette::C525());
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

QXXLabel *QXBorderedView::label() {
    if (!m_label) {
        m_label = new QXXLabel(this);
        setApp_textColor(m_label, QXPalette::C101());
        m_label->setFont(QXDigitFontWithWeight(12, QFont::Normal));
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return m_label;
}

void QXBorderedView::setIsEnabled(bool enabled) {
    m_isEnabled = enabled;
    if (enabled)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void QXBorderedView::setHover(bool hover) {
    m_isHover = hover;
    setApp_backgroundColor(this, hover ? QXPalette::C065() : APPColor(QColor(Qt::transparent)));
}

void QXBorderedView::enterEvent(QEnterEvent *event) {
    QXView::enterEvent(event);
    if (m_isEnabled) setHover(true);
}

void QXBorderedView::mouseMoveEvent(QMouseEvent *event) {
    QXView::mouseMoveEvent(event);
    if (m_isEnabled && !(event->buttons() & Qt::LeftButton)) setHover(true);
}

void QXBorderedView::leaveEvent(QEvent *event) {
    QXView::leaveEvent(event);
    if (m_isEnabled) setHover(false);
}

void QXBorderedView::mousePressEvent(QMouseEvent *event) {
    if (m_isEnabled) setApp_backgroundColor(this, QXPalette::C010());
    QXView::mousePressEvent(event);
    event->accept();
}

void QXBorderedView::mouseReleaseEvent(QMouseEvent *event) {
    QXView::mouseReleaseEvent(event);
    if (m_isEnabled) setHover(false);
}

void QXBorderedView::wheelEvent(QWheelEvent *event) {
    QXView::wheelEvent(event);
    if (m_isEnabled) setHover(false);
}
