#include "ui/views/QXGradientView.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QEasingCurve>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

QXGradientView::QXGradientView(QWidget *parent)
    : QXView(parent) {
    setupGradient();
}

QXGradientView::QXGradientView(const QRect &frame, QWidget *parent)
    : QXView(frame, parent) {
    setupGradient();
}

void QXGradientView::setupGradient() {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_opacity = 0;
}

qreal QXGradientView::maskAlpha(qreal fraction) {
    // Linear from 0 at half the width to 1 at one and a half widths.
    if (fraction <= 0.5) return 0;
    if (fraction >= 1.5) return 1;
    return fraction - 0.5;
}

QVariantAnimation *QXGradientView::runningAnimation() const {
    if (m_fadeIn && m_fadeIn->state() == QAbstractAnimation::Running) return m_fadeIn;
    if (m_fadeOut && m_fadeOut->state() == QAbstractAnimation::Running) return m_fadeOut;
    return nullptr;
}

void QXGradientView::startAnimationWithColor(const QColor &color) {
    if (m_animating) return;
    if (m_fadeOut) m_fadeOut->stop();
    qxLayer().backgroundColor = color;
    m_animating = true;
    auto *fade = new QVariantAnimation(this);
    fade->setDuration(kFlashDurationMs);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    fade->setStartValue(m_opacity);
    fade->setEndValue(1.0);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toReal();
        update();
    });
    connect(fade, &QAbstractAnimation::finished, this, [this, fade] {
        fade->deleteLater();
        if (m_fadeIn != fade) return; // stopped
        m_fadeIn = nullptr;
        m_animating = false;
        fadeOut();
    });
    m_fadeIn = fade;
    fade->start();
    update();
}

void QXGradientView::fadeOut() {
    auto *fade = new QVariantAnimation(this);
    fade->setDuration(kFadeOutDurationMs);
    fade->setStartValue(m_opacity);
    fade->setEndValue(0.0);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toReal();
        update();
    });
    connect(fade, &QAbstractAnimation::finished, fade, &QObject::deleteLater);
    m_fadeOut = fade;
    fade->start();
}

void QXGradientView::stopAnimation() {
    if (QVariantAnimation *fade = m_fadeIn) {
        m_fadeIn = nullptr;
        fade->stop();
        fade->deleteLater();
    }
    if (QVariantAnimation *fade = m_fadeOut) {
        m_fadeOut = nullptr;
        fade->stop();
        fade->deleteLater();
    }
    m_animating = false;
    m_opacity = 0;
    update();
}

void QXGradientView::paintEvent(QPaintEvent *) {
    if (m_opacity <= 0 || width() <= 0 || height() <= 0) return;
    // The layer drawn through its mask, which follows the current bounds.
    const qreal ratio = devicePixelRatioF();
    QImage content(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    content.setDevicePixelRatio(ratio);
    content.fill(Qt::transparent);
    {
        QPainter painter(&content);
        qxLayer().paint(painter, QRectF(rect()));
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient mask(0, 0, width(), 0);
        mask.setColorAt(0, QColor(255, 255, 255, 0));
        mask.setColorAt(0.5, QColor(255, 255, 255, 0));
        mask.setColorAt(1, QColor::fromRgbF(1, 1, 1, float(maskAlpha(1) * m_opacity)));
        painter.fillRect(rect(), mask);
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), content);
}

// ---- the rise/fall ratio bar -------------------------------------------------------------------

QXPercentView::QXPercentView(QWidget *parent)
    : QWidget(parent) {
    leftView();
    rightView();
    setRisePercent(0.5);
}

double QXPercentView::clampedPercent(double percent) {
    if (std::isnan(percent)) return 0.5;
    return std::clamp(percent, 0.0, 1.0);
}

void QXPercentView::setRisePercent(double percent) {
    m_risePercent = clampedPercent(percent);
    relayout();
}

QXView *QXPercentView::leftView() {
    if (!m_leftView) {
        m_leftView = new QXView(this);
        m_leftView->show();
        relayout();
    }
    return m_leftView;
}

QXView *QXPercentView::rightView() {
    if (!m_rightView) {
        m_rightView = new QXView(this);
        m_rightView->show();
        relayout();
    }
    return m_rightView;
}

void QXPercentView::setLeftView(QXView *view) {
    if (m_leftView && m_leftView != view) m_leftView->deleteLater();
    m_leftView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    m_shownRise = APPColor();
    relayout();
}

void QXPercentView::setRightView(QXView *view) {
    if (m_rightView && m_rightView != view) m_rightView->deleteLater();
    m_rightView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    m_shownFall = APPColor();
    relayout();
}

void QXPercentView::relayout() {
    const int total = width();
    const int left = int(std::lround(leftWidth(total, m_risePercent)));
    if (m_leftView) m_leftView->setGeometry(0, 0, left, height());
    if (m_rightView) {
        const int x = left + kSpacing;
        m_rightView->setGeometry(x, 0, std::max(0, total - x), height());
    }
    update();
}

void QXPercentView::resizeEvent(QResizeEvent *) {
    relayout();
}

void QXPercentView::paintEvent(QPaintEvent *) {
    // The user's up/down colours are read at every redraw; the parts only change when they differ.
    const APPColor rise = QXPalette::riseColor();
    const APPColor fall = QXPalette::fallColor();
    if (m_leftView && !(rise == m_shownRise)) {
        setQx_backgroundColor(m_leftView, rise);
        m_shownRise = rise;
    }
    if (m_rightView && !(fall == m_shownFall)) {
        setQx_backgroundColor(m_rightView, fall);
        m_shownFall = fall;
    }
}
