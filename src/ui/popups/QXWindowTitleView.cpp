#include "ui/popups/QXWindowTitleView.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

#include <cmath>

QXWindowTitleView::QXWindowTitleView(QWidget *parent)
    : QXView(parent) {
    setApp_backgroundColor(this, QXPalette::C004());
    // Empty: callers may lay their own bar over the strip.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(QXDigitFont(13));
    // Presses reach the strip, which moves the window.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setApp_textColor(m_label, QXPalette::C101());
    placeLabel();
}

QString QXWindowTitleView::stringValue() const {
    return m_label->text();
}

void QXWindowTitleView::setStringValue(const QString &title) {
    m_label->setText(title.isNull() ? QString(QLatin1String("")) : title);
    placeLabel();
}

void QXWindowTitleView::setTextColor(const APPColor &color) {
    m_textColor = color;
    setApp_textColor(m_label, color);
}

void QXWindowTitleView::setFont(const QFont &font) {
    QXView::setFont(font);
    m_label->setFont(font);
    placeLabel();
}

void QXWindowTitleView::setBackgroundColor(const APPColor &color) {
    m_backgroundColor = color;
    setApp_backgroundColor(this, color);
}

void QXWindowTitleView::setAlignment(Qt::Alignment alignment) {
    setAlignment(alignment, 0);
}

void QXWindowTitleView::setAlignment(Qt::Alignment alignment, qreal padding) {
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    m_padding = padding;
    placeLabel();
}

QRect QXWindowTitleView::labelFrame(const QSize &strip, const QSize &label, Qt::Alignment alignment,
                                    qreal padding) {
    const int pad = int(std::lround(padding));
    const int centredY = (strip.height() - label.height()) / 2;
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal == Qt::AlignLeft) return {QPoint(pad, centredY), label};
    if (horizontal == Qt::AlignHCenter)
        return {QPoint((strip.width() - label.width()) / 2 + pad, centredY + pad), label};
    // Right, justified, natural (absolute or not): the right end.
    return {QPoint(strip.width() - pad - label.width(), centredY), label};
}

void QXWindowTitleView::placeLabel() {
    if (!m_label) return;
    QSize size = m_label->sizeHint();
    size.setWidth(std::min(size.width(), std::max(width(), 0)));
    m_label->setGeometry(labelFrame(this->size(), size, m_alignment, m_padding));
}

void QXWindowTitleView::resizeEvent(QResizeEvent *event) {
    QXView::resizeEvent(event);
    placeLabel();
}

bool QXWindowTitleView::event(QEvent *event) {
    const bool result = QXView::event(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) placeLabel();
    return result;
}

QWidget *QXWindowTitleView::hostWindow() const {
    QWidget *host = window();
    return host == this ? nullptr : host;
}

void QXWindowTitleView::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && hostWindow()) {
        // The move starts once the pointer moves, so that clicks and double clicks still count.
        m_pressAt = event->position().toPoint();
        event->accept();
        return;
    }
    QXView::mousePressEvent(event);
}

void QXWindowTitleView::mouseMoveEvent(QMouseEvent *event) {
    if (m_pressAt && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - *m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_pressAt.reset();
        QWidget *host = hostWindow();
        if (host && host->windowHandle()) host->windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QXView::mouseMoveEvent(event);
}

void QXWindowTitleView::mouseReleaseEvent(QMouseEvent *event) {
    m_pressAt.reset();
    QXView::mouseReleaseEvent(event);
}

void QXWindowTitleView::mouseDoubleClickEvent(QMouseEvent *event) {
    QWidget *host = hostWindow();
    if (event->button() == Qt::LeftButton && host) {
        host->isMaximized() ? host->showNormal() : host->showMaximized();
        event->accept();
        return;
    }
    QXView::mouseDoubleClickEvent(event);
}
