// A text that draws itself centred in its bounds, on one line, turned about the centre by an
// angle in degrees (−90 reads from bottom to top: the vertical caption beside a chart).
//
// It draws nothing else: no background, no frame, and no wrapping whatever the owner set. The
// text is in the field's font, or the 12-point digit font when the owner set none, and in its
// text colour, or black when the owner set none. Setting the angle only stores it; the owner
// sets it before the first drawing or asks for a redraw.
#pragma once

#include <QLabel>
#include <QRectF>
#include <QTransform>

class QXRotatedTextField : public QLabel {
    Q_OBJECT
public:
    explicit QXRotatedTextField(QWidget *parent = nullptr);
    explicit QXRotatedTextField(const QString &text, QWidget *parent = nullptr);

    double angle() const { return m_angle; }
    void setAngle(double degrees) { m_angle = degrees; }

    // The rotation about the centre of the bounds.
    static QTransform transform(const QSizeF &bounds, double degrees);
    // The unrotated rectangle of a text of the size, centred in the bounds.
    static QRectF textRect(const QSizeF &bounds, const QSizeF &text);

    QFont drawingFont() const;
    QColor drawingColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_angle = 0;
};
