// The on/off switch of the settings pages: a rounded track with a round white thumb, left when
// off, right when on. A click released inside an enabled switch flips it and then runs its
// action (and emits clicked()); setState()/setIsOn() redraw but send nothing. A press does not
// decide anything: only where the button is released counts. Intrinsic size 34 × 18.
//
// The track is C521 when on and C525 when off, at opacity 0.32 and 0.16 while disabled. The
// switch redraws when its state, its enabled flag, its size or the theme preference
// "com.iquarn.theme" changes.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QRect>
#include <QRectF>

#include <functional>

class QXSwitch : public QAbstractButton {
    Q_OBJECT
public:
    // The action, run after a click has flipped the state.
    using Action = std::function<void(QXSwitch *sender)>;

    enum State : int { stateMixed = -1, stateOff = 0, stateOn = 1 };

    explicit QXSwitch(QWidget *parent = nullptr);
    // initWithTarget:action: off, with the action.
    explicit QXSwitch(Action action, QWidget *parent = nullptr);
    // initWithState:target:action: the given starting state, with the action.
    QXSwitch(int state, Action action, QWidget *parent = nullptr);

    // 1 on, 0 off.
    int state() const { return isChecked() ? stateOn : stateOff; }
    // On exactly for 1; off (0), mixed (−1) and anything else turn it off.
    void setState(int state) { setChecked(state == stateOn); }
    bool isOn() const { return isChecked(); }
    void setIsOn(bool on) { setChecked(on); }

    const Action &action() const { return m_action; }
    void setAction(Action action) { m_action = std::move(action); }

    // The thumb for bounds of that size: diameter D = min(max(W, 8), max(H − 4, 8)), inset
    // I = min((W − D) / 2, (max(H, 8) − D) / 2) (each at least 0), x = I off or
    // max(W − I − D, I) on, y = max((H − D) / 2, 0).
    static QRectF thumbRect(const QSizeF &bounds, bool on);
    // The thumb as drawn: thumbRect of the bounds rounded outward to whole points, rounded
    // outward again.
    static QRect thumbFrame(const QSizeF &bounds, bool on);
    // The track's palette code ("C521" on, "C525" off) and its opacity (1, or 0.32 on and 0.16
    // off while disabled).
    static const char *trackColorCode(bool on);
    static double trackOpacity(bool enabled, bool on);
    // The track colour now: the code's colour with the opacity applied.
    static QColor trackColor(bool enabled, bool on);

    QSize sizeHint() const override { return {34, 18}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

    // What a theme change does: redraw.
    void themeChangeAction() { update(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    // Only a release inside the bounds counts; a press outside the bounds is not ours.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    void setUp(int state, Action action);

    Action m_action;
};
