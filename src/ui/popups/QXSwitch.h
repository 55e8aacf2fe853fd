// The on/off switch of the settings pages: a rounded track with a round white thumb, left when
// off, right when on. A click released inside an enabled switch flips it and then emits
// clicked() (the action); setState() redraws but sends nothing. Intrinsic size 34 × 18.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QRectF>

class QXSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit QXSwitch(QWidget *parent = nullptr);

    // 1 on, 0 off.
    int state() const { return isChecked() ? 1 : 0; }
    // On exactly for 1.
    void setState(int state) { setChecked(state == 1); }
    bool isOn() const { return isChecked(); }

    // The thumb for bounds of that size: diameter min(max(W, 8), max(H − 4, 8)), inset
    // min((W − D) / 2, (max(H, 8) − D) / 2) (each at least 0), at the left or right end.
    static QRectF thumbRect(const QSizeF &bounds, bool on);
    // C521 on, C525 off; at opacity 0.32 and 0.16 while disabled.
    static QColor trackColor(bool enabled, bool on);

    QSize sizeHint() const override { return {34, 18}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
