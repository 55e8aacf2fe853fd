#include "ui/controls/QXCustomRefreshButtonMachine.h"

#include "platform/dispatch.h"

QXCustomRefreshButtonMachine::QXCustomRefreshButtonMachine(Host &host)
    : m_host(host) {}

QXCustomRefreshButtonMachine::~QXCustomRefreshButtonMachine() {
    m_closing.cancel();
}

void QXCustomRefreshButtonMachine::post(void (QXCustomRefreshButtonMachine::*step)(quint64),
                                        quint64 generation) {
    std::weak_ptr<bool> alive = m_alive;
    qx::dispatch::postToMain([this, alive, step, generation] {
        if (alive.lock()) (this->*step)(generation);
    });
}

void QXCustomRefreshButtonMachine::press(bool enabled) {
    if (m_isAnimating || !m_needAnimation || !enabled) return;
    // A closing phase still pending would hide the icon of this busy phase.
    m_closing.cancel();
    m_host.showBusyLook();
    startAnimation();
}

void QXCustomRefreshButtonMachine::startAnimation() {
    if (m_isAnimating || !m_needAnimation || !m_host.canTurn()) return;
    m_closing.cancel();
    // A stop asked for while nothing turned concerns no work of this rotation.
    m_hasStopAnima = false;
    m_isAnimating = true;
    m_started = false;
    const quint64 generation = ++m_generation;
    m_host.startTurning();
    // The rotation reports its start on a later turn of the loop.
    post(&QXCustomRefreshButtonMachine::rotationStarted, generation);
}

void QXCustomRefreshButtonMachine::stopAnimation() {
    m_host.stopTurning();
    m_hasStopAnima = true;
    // A rotation that has reported its start reports its end on a later turn; one that has not
    // is ended when its start comes.
    if (m_isAnimating && m_started) post(&QXCustomRefreshButtonMachine::rotationStopped, m_generation);
}

void QXCustomRefreshButtonMachine::turnsFinished() {
    if (m_isAnimating && m_started) rotationStopped(m_generation);
}

void QXCustomRefreshButtonMachine::rotationStarted(quint64 generation) {
    if (generation != m_generation || !m_isAnimating || m_started) return;
    m_started = true;
    std::weak_ptr<bool> alive = m_alive;
    m_host.rotationBegan();
    if (!alive.lock()) return; // the callback released the button
    m_host.showMasks();
    if (m_hasStopAnima) {
        stopAnimation();
        m_hasStopAnima = false;
    }
}

void QXCustomRefreshButtonMachine::rotationStopped(quint64 generation) {
    if (generation != m_generation || !m_isAnimating) return;
    m_isAnimating = false;
    m_started = false;
    // The request ended this rotation; the next one starts clean.
    m_hasStopAnima = false;
    m_host.stopTurning();
    m_host.hideMasks();
    m_host.showCompleteLook();
    std::weak_ptr<bool> alive = m_alive;
    m_host.rotationEnded();
    if (!alive.lock()) return; // the callback released the button
    m_closing = qx::dispatch::runOnMainAfter(kDoneIconMs, [this, alive] {
        if (alive.lock()) m_host.showRestLook();
    });
}
