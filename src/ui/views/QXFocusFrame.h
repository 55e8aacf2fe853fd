// The frame behind a control with keyboard focus: C001 inside a one-point C516 border with
// corners of radius 3, its content clipped to the rounded shape. The key-view helpers
// (becomeKeyView in ui/controls) place it; installFocusView() makes them use this class.
#pragma once

#include "ui/views/QXView.h"

#include <QWidget>

class QXFocusView : public QXView {
    Q_OBJECT
public:
    explicit QXFocusView(QWidget *parent = nullptr);
    explicit QXFocusView(const QRect &frame, QWidget *parent = nullptr);

    const QXLayer &layer() { return qxLayer(); }

    // The frame's geometry for a view's geometry.
    static QRect frameForView(const QRect &viewGeometry) { return viewGeometry.adjusted(-2, -2, 2, 2); }

protected:
    void setupUI();
    void resizeEvent(QResizeEvent *event) override;
};

// Makes the key-view helpers' focus frames QXFocusViews.
void installFocusView();
