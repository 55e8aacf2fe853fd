// The frame behind a control with keyboard focus: C001 inside a one-point C516 border with
// corners of radius 3. becomeKeyView() keeps one frame per view, stacked under it in the same
// parent, 2 points larger on every side, and follows the view's moves and resizes.
#pragma once

#include "ui/views/QXLayer.h"

#include <QWidget>

class QXFocusView : public QWidget, public QXLayerHost {
    Q_OBJECT
public:
    explicit QXFocusView(QWidget *parent = nullptr);
    explicit QXFocusView(const QRect &frame, QWidget *parent = nullptr);

    QXLayer &qxLayer() override { return m_layer; }
    QWidget *qxLayerWidget() override { return this; }
    const QXLayer &layer() const { return m_layer; }

    // The frame's geometry for a view's geometry.
    static QRect frameForView(const QRect &viewGeometry) { return viewGeometry.adjusted(-2, -2, 2, 2); }

protected:
    void setupUI();
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QXLayer m_layer;
};

// The view's focus frame (made on first use, shown); none for a view without a parent.
QXFocusView *becomeKeyView(QWidget *view);
// Hides the view's focus frame, when it has one.
void resignKeyView(QWidget *view);
// The frame made for the view, or null.
QXFocusView *qx_focusView(const QWidget *view);
