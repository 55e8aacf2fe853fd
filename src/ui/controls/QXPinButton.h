// The push-pin of a window's title area: on (1) keeps the window above the others at `topLevel`,
// off (0) returns it to the normal level, with the tool tip "cancel pin" or "pin". A click
// toggles the state before the action runs, so owners read the new state in their action.
//
// Tool tip and window level follow the state from the first time the button is shown in a
// window; state changes before that change only the look. A window level other than 0 makes
// the window stay on top (Qt::WindowStaysOnTopHint); changing that flag re-shows a shown window,
// which keeps its geometry.
#pragma once

#include "ui/controls/QXStatefulButton.h"

class QXPinButton : public QXStatefulButton {
    Q_OBJECT
public:
    // The platform's floating level.
    static constexpr qint64 kFloatingWindowLevel = 3;

    // initWithTarget:action: the pin images per category, empty title, no tool tip yet.
    QXPinButton(QObject *target, Action action, QWidget *parent = nullptr);

    // Store only: used at the next updatePinState().
    qint64 topLevel() const { return m_topLevel; }
    void setTopLevel(qint64 level) { m_topLevel = level; }
    bool isViewDidAppeared() const { return m_isViewDidAppeared; }

    // Refreshes the look; once shown in a window also the tool tip and the window level.
    void setState(qint64 state);
    bool sendAction() override;
    void updatePinState();

    // The level a window takes for a pin state.
    static qint64 windowLevelFor(qint64 state, qint64 topLevel);
    // Sets a window's level (kept in its property "qxWindowLevel"): any level but 0 stays on
    // top. A shown window whose flag changes is shown again at its geometry.
    static void setWindowLevel(QWidget *window, qint64 level);
    static qint64 windowLevel(const QWidget *window);

protected:
    void showEvent(QShowEvent *event) override;

private:
    qint64 m_topLevel = kFloatingWindowLevel;
    bool m_isViewDidAppeared = false;
};
