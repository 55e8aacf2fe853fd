// Lowers the floating windows while the application is inactive and raises them again when it
// becomes active, so that windows kept on top do not cover other programs' windows.
//
// A window floats when it is at the floating level (3): the level the pin stored on it, or,
// without one, a window that stays on top. When the application stops being active every such
// window goes to the normal level (0) and is remembered (weakly: windows released in between
// drop out); when it becomes active again the remembered windows go back to the floating level
// and the list is emptied. Windows at other levels are never touched.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QXFloatWindowHelper : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 floatingLevel = 3;

    // The process's helper, following the application's state from the first call on.
    static QXFloatWindowHelper &install();

    // The level the helper sees for a window (see the header).
    static qint64 windowLevel(const QWidget *window);

    void applicationStateChanged(Qt::ApplicationState state);
    QList<QWidget *> loweredWindows() const;

private:
    QXFloatWindowHelper() = default;
    void lowerFloatingWindows();
    void raiseLoweredWindows();

    QList<QPointer<QWidget>> m_lowered;
};
