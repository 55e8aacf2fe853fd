#include "ui/popups/QXProgressView.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

QXProgressView::QXProgressView(QWidget *parent)
    : QXView(parent) {
    setup();
}

QXProgressView::QXProgressView(const QRect &frame, QWidget *parent)
    : QXView(frame, parent) {
    setup();
}

void QXProgressView::setup() {
    tintView();
    setNormalColor(QXPalette::C016());
    setTintColor(QXPalette::C002());
}

qreal QXProgressView::fillWidth(qreal barWidth, double progress) {
    if (std::isnan(progress)) return 0;
    return std::max<qreal>(0, barWidth * progress);
}

qreal QXProgressView::cornerRadius(qreal height, bool needCornerRadius) {
    return needCornerRadius ? height / 2 : 0;
}

QXView *QXProgressView::tintView() {
    if (!m_tintView) {
        m_tintView = new QXView(this);
        m_tintView->setAttribute(Qt::WA_TransparentForMouseEvents);
        layoutTint();
    }
    return m_tintView;
}

void QXProgressView::setProgress(double progress) {
    m_progress = std::isnan(progress) ? 0.0 : progress;
    layoutTint();
}

void QXProgressView::setNeedCornerRadius(bool need) {
    m_needCornerRadius = need;
    update();
}

void QXProgressView::setNormalColor(const APPColor &color) {
    m_normalColor = color;
    setQx_backgroundColor(this, color);
}

void QXProgressView::setTintColor(const APPColor &color) {
    m_tintColor = color;
    setQx_backgroundColor(tintView(), color);
}

void QXProgressView::layoutTint() {
    if (!m_tintView) return;
    // Wider than the bar above 1: the bar clips what lies outside it.
    const int width =
        int(std::lround(std::min<qreal>(fillWidth(this->width(), m_progress), QWIDGETSIZE_MAX)));
    m_tintView->setGeometry(0, 0, width, height());
    m_tintView->setVisible(width > 0);
}

void QXProgressView::resizeEvent(QResizeEvent *event) {
    QXView::resizeEvent(event);
    layoutTint();
}

void QXProgressView::paintEvent(QPaintEvent *event) {
    // The radius follows the height at every drawing, like the layers it stands for.
    const qreal radius = cornerRadius(height(), m_needCornerRadius);
    qxLayer().cornerRadius = radius;
    if (m_tintView) m_tintView->qxLayer().cornerRadius = radius;
    QXView::paintEvent(event);
}
