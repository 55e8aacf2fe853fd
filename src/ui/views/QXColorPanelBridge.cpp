#include "ui/views/QXColorPanelBridge.h"

#include "ui/views/QXViewController.h"

#include <QColorDialog>
#include <QMetaMethod>

QXColorPanelBridge *QXColorPanelBridge::shared() {
    static QXColorPanelBridge *bridge = new QXColorPanelBridge();
    return bridge;
}

void QXColorPanelBridge::updateTarget(QObject *target, const char *action) {
    m_target = nullptr;
    m_action.clear();
    m_target = target;
    m_action = action ? QByteArray(action) : QByteArray();
}

QColorDialog *QXColorPanelBridge::presentColorPanelWithTarget(QObject *target, const char *action) {
    updateTarget(target, action);
    QColorDialog *panel = QXViewController::ensureSharedColorPanel();
    // One receiver at a time: the controller that had the panel hears no more.
    QXViewController::clearColorPanelTarget();
    if (m_connectedPanel != panel) {
        m_connectedPanel = panel;
        connect(panel, &QColorDialog::currentColorChanged, this, &QXColorPanelBridge::colorChanged);
    }
    return panel;
}

void QXColorPanelBridge::colorChanged(const QColor &color) {
    // A controller that opened the panel after us is its receiver now.
    if (QXViewController::colorPanelTarget()) return;
    QObject *target = m_target;
    if (!target || m_action.isEmpty()) return;
    const QMetaObject *meta = target->metaObject();
    const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(m_action + "(QColor)").constData());
    if (index < 0) return;
    meta->method(index).invoke(target, Qt::DirectConnection, Q_ARG(QColor, color));
}

QColorDialog *qx_colorPanelWithTarget(QObject *target, const char *action) {
    return QXColorPanelBridge::shared()->presentColorPanelWithTarget(target, action);
}
