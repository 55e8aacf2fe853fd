// The live tag view and the demo-account mark.
//
// QXIconView draws one QXIconConfig over its whole bounds and asks layouts for the tag's own
// size (sizeHint). Setting a configuration redraws; updateConfig also tells layouts the size
// changed. Feature tags (market badges, trading states) only pick configurations.
#pragma once

#include "ui/views/QXIconConfig.h"

#include <QWidget>

class QXIconView : public QWidget {
    Q_OBJECT
public:
    // The default configuration: empty name, the 12-point digit font, no fill, a clear text
    // colour, no border, height 14, no minimum width, no padding.
    explicit QXIconView(QWidget *parent = nullptr);
    explicit QXIconView(const QXIconConfig &config, QWidget *parent = nullptr);

    static QXIconConfig defaultConfig();

    const QXIconConfig &config() const { return m_config; }
    // Stores and redraws.
    void setConfig(const QXIconConfig &config);
    // Stores, redraws and updates the size in layouts.
    void updateConfig(const QXIconConfig &config);

    // The tag's intrinsic size (QXIconLayout::intrinsicSize of the measured name), rounded up to
    // whole pixels.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    QSizeF intrinsicContentSize() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QXIconConfig m_config;
};

// Draws a configuration into `bounds` (top-left origin) with the painter: fill, border, text.
// Shared by the view and the icon factory.
void qx_drawIconConfig(QPainter &painter, const QXIconConfig &config, const QRectF &bounds);
// The name's width with the config's font (no kerning), before rounding.
qreal qx_iconConfigTextWidth(const QXIconConfig &config);

namespace QXImageDrawing {

// The demo-account mark: the localised word for demo (key "desktop_comm_common_demo") in C111,
// 8-point digit font, centred on a C217 rounded rectangle of `radius`.
class VirtualTag : public QWidget {
    Q_OBJECT
public:
    explicit VirtualTag(QWidget *parent = nullptr);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_radius = 2;
};

VirtualTag *virtualTag(qreal radius = 2, QWidget *parent = nullptr);

} // namespace QXImageDrawing
