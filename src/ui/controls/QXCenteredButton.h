// A tab-like text button: its visible title is a label centred 16 points from either side (the
// button's own title is two spaces). Selected (state 1) it shows a medium-weight C101 title and
// no hover effect; otherwise a regular C103 title that turns C101 on a C039 background while the
// pointer is inside. A new button has no look applied until its state is set or it is hovered.
#pragma once

#include "ui/views/QXLayer.h"

#include <QAbstractButton>

#include <functional>

class QLabel;

class _QXCenteredButton : public QAbstractButton, public QXLayerHost {
    Q_OBJECT
public:
    explicit _QXCenteredButton(QWidget *parent = nullptr);
    // buttonWithTitle:target:action: the action runs on click while the target lives (none: while
    // the button lives).
    static _QXCenteredButton *buttonWithTitle(const QString &title, QObject *target,
                                              std::function<void()> action);

    QLabel *titleLabel() const { return m_titleLabel; }
    quint64 buttonState() const { return m_buttonState; }
    void setButtonState(quint64 state);

    QSize sizeHint() const override;
    QXLayer &qxLayer() override { return m_layer; }
    QWidget *qxLayerWidget() override { return this; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QLabel *m_titleLabel = nullptr;
    quint64 m_buttonState = 0;
    QXLayer m_layer;
};
