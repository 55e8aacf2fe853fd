// A round dot of one colour, fixed at twice its radius in both directions.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/views/QXLayer.h"

#include <QWidget>

class QXDot : public QWidget, public QXLayerHost {
    Q_OBJECT
public:
    // The default colour is C101 and the default radius 3.
    explicit QXDot(QWidget *parent = nullptr);
    QXDot(const APPColor &color, qreal radius = 3, QWidget *parent = nullptr);

    qreal radius() const { return m_layer.cornerRadius; }
    QXLayer &qxLayer() override { return m_layer; }
    QWidget *qxLayerWidget() override { return this; }
    const QXLayer &layer() const { return m_layer; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QXLayer m_layer;
};
