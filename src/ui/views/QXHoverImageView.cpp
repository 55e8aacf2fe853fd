#include "ui/views/QXHoverImageView.h"

#include "ui/views/QXView.h"

#include <QPixmap>

QXHoverImageView::QXHoverImageView(const QImage &normalImage, const QImage &hoverImage, QWidget *parent)
    : QLabel(parent)
    , m_normalImage(normalImage)
    , m_hoverImage(hoverImage) {
    setAlignment(Qt::AlignCenter);
    qx_addTrackingArea(this);
    show(m_normalImage);
}

void QXHoverImageView::resetImage() {
    show(m_normalImage);
}

void QXHoverImageView::show(const QImage &image) {
    m_shown = image;
    if (image.isNull())
        clear();
    else
        setPixmap(QPixmap::fromImage(image));
}

void QXHoverImageView::enterEvent(QEnterEvent *event) {
    QLabel::enterEvent(event);
    show(m_hoverImage);
}

void QXHoverImageView::leaveEvent(QEvent *event) {
    QLabel::leaveEvent(event);
    show(m_normalImage);
}
