// The title strip of windows that draw their own title area: a C004 strip with the title in
// C101, regular 13-point digit font. Dragging it moves its window; a double click zooms the
// window (or brings it back to its size); a single click does not.
//
// The title sits where setAlignment puts it (labelFrame): its left edge at the strip's left plus
// the padding (left), its centre at the strip's centre shifted by the padding on both axes
// (centre), or its right edge at the strip's right less the padding (anything else); vertically
// centred. The strip keeps an empty layout of its own so that a caller can lay a bar of its own
// over it (hiding the title label).
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/views/QXView.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QLabel;

class QXWindowTitleView : public QXView {
    Q_OBJECT
public:
    explicit QXWindowTitleView(QWidget *parent = nullptr);

    // The label showing the title (the text field).
    QLabel *textField() const { return m_label; }
    QLabel *titleLabel() const { return m_label; }

    QString stringValue() const;
    // A null text shows as the empty text.
    void setStringValue(const QString &title);
    // Kept and given to the label.
    void setTextColor(const APPColor &color);
    const std::optional<APPColor> &textColor() const { return m_textColor; }
    void setFont(const QFont &font);
    // Kept and applied through the themed background setter.
    void setBackgroundColor(const APPColor &color);
    const std::optional<APPColor> &backgroundColor() const { return m_backgroundColor; }

    Qt::Alignment alignment() const { return m_alignment; }
    qreal alignmentPadding() const { return m_padding; }
    // setAlignment(a) is setAlignment(a, 0).
    void setAlignment(Qt::Alignment alignment);
    void setAlignment(Qt::Alignment alignment, qreal padding);

    // Where the title label of that size goes in a strip of that size (see the header).
    static QRect labelFrame(const QSize &strip, const QSize &label, Qt::Alignment alignment, qreal padding);

    // Dragging the strip moves its window.
    bool mouseDownCanMoveWindow() const { return true; }
    // The window the strip zooms: its own top-level window, none when the strip is one.
    QWidget *hostWindow() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void placeLabel();

    QLabel *m_label = nullptr;
    std::optional<APPColor> m_textColor;
    std::optional<APPColor> m_backgroundColor;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    qreal m_padding = 0;
    std::optional<QPoint> m_pressAt; // where a left press started, until it moves the window
};
