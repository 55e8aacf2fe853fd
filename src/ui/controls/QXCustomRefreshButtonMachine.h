// The busy logic of the busy confirm button (QXCustomRefreshButton), apart from the widget:
//
//     rest ──press──▶ busy (loading title, icon shown; the rotation is installed and reports
//                     its start on a later turn: covers go on, the begin callback runs)
//     busy ──stopAnimation / 300 turns──▶ closing (covers off, done icon, normal title, end
//                     callback; 0.5 s later the icon holder hides)
//
// A stop asked for before the rotation reported its start still ends it at the start. A stop
// request belongs to the rotation it was made for: it is dropped when that rotation ends, and
// one made while nothing turns does not reach the next rotation, so the covers of a later
// busy phase stay until its own end.
#pragma once

#include "platform/executor.h"

#include <memory>

class QXCustomRefreshButtonMachine {
public:
    class Host {
    public:
        virtual ~Host() = default;
        // The press's busy look: icon holder shown, the loading title.
        virtual void showBusyLook() = 0;
        // Whether a rotation can run now (enabled, on screen, icon visible).
        virtual bool canTurn() const = 0;
        // The icon turns (300 turns of 1 s); at their end the host calls turnsFinished().
        virtual void startTurning() = 0;
        virtual void stopTurning() = 0;
        virtual void rotationBegan() = 0; // the begin callback
        virtual void showMasks() = 0;
        virtual void hideMasks() = 0;
        // The done icon and the normal title, then the end callback.
        virtual void showCompleteLook() = 0;
        virtual void rotationEnded() = 0;
        // The normal icon, the holder hidden.
        virtual void showRestLook() = 0;
    };

    explicit QXCustomRefreshButtonMachine(Host &host);
    ~QXCustomRefreshButtonMachine();
    QXCustomRefreshButtonMachine(const QXCustomRefreshButtonMachine &) = delete;
    QXCustomRefreshButtonMachine &operator=(const QXCustomRefreshButtonMachine &) = delete;

    static constexpr int kTurns = 300;
    static constexpr qint64 kTurnMs = 1000;
    static constexpr qint64 kDoneIconMs = 500;

    bool needAnimation() const { return m_needAnimation; }
    void setNeedAnimation(bool need) { m_needAnimation = need; }
    // A rotation is installed (from startAnimation to the report of its end).
    bool isAnimating() const { return m_isAnimating; }
    bool hasStopAnima() const { return m_hasStopAnima; }

    // Step 1 of a press (the caller then sends the action whatever happened here).
    void press(bool enabled);
    void startAnimation();
    void stopAnimation();
    // The 300 turns ran out.
    void turnsFinished();

private:
    void post(void (QXCustomRefreshButtonMachine::*step)(quint64), quint64 generation);
    void rotationStarted(quint64 generation);
    void rotationStopped(quint64 generation);

    Host &m_host;
    bool m_needAnimation = true;
    bool m_isAnimating = false;
    bool m_started = false;
    bool m_hasStopAnima = false;
    quint64 m_generation = 0;
    qx::CancelToken m_closing;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
