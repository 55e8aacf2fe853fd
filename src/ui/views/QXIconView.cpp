#include "ui/views/QXIconView.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

QFont iconViewFontWithoutKerning(const QFont &font) {
    QFont unkerned = font;
    unkerned.setKerning(false);
    return unkerned;
}

Qt::TextElideMode iconViewElideMode(QXLineBreakMode mode) {
    switch (mode) {
    case QXLineBreakMode::byTruncatingHead:
        return Qt::ElideLeft;
    case QXLineBreakMode::byTruncatingMiddle:
        return Qt::ElideMiddle;
    default:
        return Qt::ElideRight;
    }
}

} // namespace

qreal qx_iconConfigTextWidth(const QXIconConfig &config) {
    return QFontMetricsF(iconViewFontWithoutKerning(config.font)).horizontalAdvance(config.name);
}

void qx_drawIconConfig(QPainter &painter, const QXIconConfig &config, const QRectF &bounds) {
    if (bounds.width() <= 0 || bounds.height() <= 0) return;
    painter.save();
    painter.setClipRect(bounds);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor fill = config.resolvedBackground();
    if (fill.isValid()) {
        QPainterPath path;
        path.addRoundedRect(bounds, config.cornerRadius, config.cornerRadius);
        painter.fillPath(path, fill);
    }
    if (const auto border = QXIconLayout::borderRect(config, bounds)) {
        QPen pen(config.resolvedBorder());
        pen.setWidthF(config.borderWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(*border, config.cornerRadius, config.cornerRadius);
    }
    const QFont font = iconViewFontWithoutKerning(config.font);
    const QFontMetricsF metrics(font);
    const QSizeF textSize(metrics.horizontalAdvance(config.name), metrics.height());
    const auto placement =
        QXIconLayout::textPlacement(config, bounds.size(), textSize, metrics.capHeight(), metrics.ascent());
    if (placement.draw) {
        QString text = config.name;
        if (placement.truncate)
            text = metrics.elidedText(text, iconViewElideMode(*config.lineBreakMode), placement.rect.width());
        painter.setFont(font);
        painter.setPen(config.resolvedForeground());
        const QRectF rect = placement.rect.translated(bounds.topLeft());
        // Clipping mode: the text keeps its own width, centred, and is cut by the bounds.
        painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    painter.restore();
}

QXIconView::QXIconView(QWidget *parent)
    : QXIconView(defaultConfig(), parent) {}

QXIconView::QXIconView(const QXIconConfig &config, QWidget *parent)
    : QWidget(parent)
    , m_config(config) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QXIconConfig QXIconView::defaultConfig() {
    return QXIconConfig(QString(), QXDigitFont(12), std::nullopt, APPColor(QColor(Qt::transparent)),
                        std::nullopt, 0, 0, 14, std::nullopt, 0, 0, std::nullopt);
}

void QXIconView::setConfig(const QXIconConfig &config) {
    m_config = config;
    update();
}

void QXIconView::updateConfig(const QXIconConfig &config) {
    setConfig(config);
    updateGeometry();
}

QSizeF QXIconView::intrinsicContentSize() const {
    return QXIconLayout::intrinsicSize(m_config, qx_iconConfigTextWidth(m_config));
}

QSize QXIconView::sizeHint() const {
    const QSizeF size = intrinsicContentSize();
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

void QXIconView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    qx_drawIconConfig(painter, m_config, QRectF(rect()));
}

// ---- the demo-account mark ---------------------------------------------------------------------

namespace QXImageDrawing {

VirtualTag::VirtualTag(QWidget *parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void VirtualTag::setRadius(qreal radius) {
    m_radius = radius;
    update();
}

void VirtualTag::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    QPainterPath path;
    path.addRoundedRect(bounds, m_radius, m_radius);
    painter.fillPath(path, QXPalette::C217().correctParam());
    const QFont font = QXDigitFont(8);
    const QFontMetricsF metrics(font);
    const qreal textHeight = metrics.height();
    const QRectF textRect(bounds.x(), bounds.y() + (bounds.height() - textHeight) * 0.5, bounds.width(),
                          textHeight);
    painter.setFont(font);
    painter.setPen(QXPalette::C111().correctParam());
    painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop,
                     localizedString(QStringLiteral("desktop_comm_common_demo")));
}

VirtualTag *virtualTag(qreal radius, QWidget *parent) {
    auto *tag = new VirtualTag(parent);
    tag->setRadius(radius);
    return tag;
}

} // namespace QXImageDrawing
