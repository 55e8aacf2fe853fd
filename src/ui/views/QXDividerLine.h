// A themed line: the view filled, minus its insets, with one colour that follows the theme.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"

#include <QMarginsF>
#include <QWidget>

class QXXDividerLine : public QWidget {
    Q_OBJECT
public:
    // Insets are named by the side they keep free: top counts from the top edge.
    explicit QXXDividerLine(const APPColor &color, const QMarginsF &insets = QMarginsF(),
                            QWidget *parent = nullptr);
    static QXXDividerLine *dividerLineWithColor(const APPColor &color, QWidget *parent = nullptr) {
        return new QXXDividerLine(color, QMarginsF(), parent);
    }
    static QXXDividerLine *dividerLineWithColor(const APPColor &color, const QMarginsF &insets,
                                                QWidget *parent = nullptr) {
        return new QXXDividerLine(color, insets, parent);
    }

    // The record as stored (no repaint).
    const APPColor &color() const { return m_color; }
    void setColor(const APPColor &color) { m_color = color; }
    // The record's own colour, not resolved for the theme.
    QColor fillColor() const { return m_color.color; }
    // Takes the colour with its own identifier (none for a plain colour) and repaints.
    void setFillColor(const APPColor &color);
    QMarginsF insets() const { return m_insets; }
    void setInsets(const QMarginsF &insets) { m_insets = insets; }

    // The filled rectangle for bounds of the given size.
    static QRectF fillRect(const QSizeF &size, const QMarginsF &insets);

    void appearanceChanged() { update(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    APPColor m_color;
    QMarginsF m_insets;
};
