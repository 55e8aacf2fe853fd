// Routes the colours of the shared colour panel to any object: the last one given is the
// panel's one receiver (a controller that opens the panel later takes it over). The receiver is
// held weakly; once it is gone its colours are dropped.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QPointer>

class QColorDialog;

class QXColorPanelBridge : public QObject {
    Q_OBJECT
public:
    static QXColorPanelBridge *shared();

    // Makes `target` the receiver of the panel's colours through its invokable method `action`
    // (a slot or Q_INVOKABLE taking one QColor) and returns the panel, not shown. The panel
    // reports every colour while the user drags.
    QColorDialog *presentColorPanelWithTarget(QObject *target, const char *action);
    // Clears the receiver, then stores the new one; the panel is not touched.
    void updateTarget(QObject *target, const char *action);
    QObject *weakTarget() const { return m_target; }
    QByteArray action() const { return m_action; }

    // Sends the colour to the receiver when there is one that has the action and no controller
    // has taken the panel since.
    void colorChanged(const QColor &color);

private:
    QXColorPanelBridge() = default;

    QPointer<QObject> m_target;
    QByteArray m_action;
    QPointer<QColorDialog> m_connectedPanel;
};

// The shared colour panel with its colours routed to target/action.
QColorDialog *qx_colorPanelWithTarget(QObject *target, const char *action);
