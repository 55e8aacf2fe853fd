// Filled containers: QXBox (fill C015) and QXCustomBox (fill C001), with no border, title or
// rounding. Both paint their layer; the fill follows the theme.
#pragma once

#include "ui/views/QXLayer.h"

#include <QWidget>

class QXBox : public QWidget, public QXLayerHost {
    Q_OBJECT
public:
    explicit QXBox(QWidget *parent = nullptr);
    QXBox(const QRect &frame, QWidget *parent = nullptr);

    QXLayer &qxLayer() override { return m_layer; }
    QWidget *qxLayerWidget() override { return this; }
    const QXLayer &layer() const { return m_layer; }

protected:
    virtual void setupUI();
    void paintEvent(QPaintEvent *event) override;

    QXLayer m_layer;
};

class QXCustomBox : public QXBox {
    Q_OBJECT
public:
    explicit QXCustomBox(QWidget *parent = nullptr);
    QXCustomBox(const QRect &frame, QWidget *parent = nullptr);

protected:
    void setupUI() override;
};
