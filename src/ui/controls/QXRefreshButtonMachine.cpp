#include "ui/controls/QXRefreshButtonMachine.h"

#include "platform/dispatch.h"

QXRefreshButtonMachine::QXRefreshButtonMachine(Host &host)
    : m_host(host) {}

QXRefreshButtonMachine::~QXRefreshButtonMachine() {
    m_closing.cancel();
    m_completing.cancel();
}

qx::CancelToken QXRefreshButtonMachine::after(qint64 ms, void (QXRefreshButtonMachine::*step)()) {
    std::weak_ptr<bool> alive = m_alive;
    return qx::dispatch::runOnMainAfter(ms, [this, alive, step] {
        if (alive.lock()) (this->*step)();
    });
}

void QXRefreshButtonMachine::show(Image image) {
    m_shown = image;
    m_host.showImage(image);
}

bool QXRefreshButtonMachine::click() {
    if (m_isAnimating) return false;
    if (m_mode == 0) {
        // Busy once the turn reports its start.
        show(Image::animation);
        m_host.installRotation(Rotation::once);
    } else if (m_mode == 1) {
        startAnimation();
    }
    return true;
}

void QXRefreshButtonMachine::startAnimation() {
    if (m_isAnimating) return;
    m_isAnimating = true;
    show(Image::animation);
    m_host.installRotation(Rotation::endless);
}

void QXRefreshButtonMachine::stopAnimation() {
    m_completing.cancel();
    m_closing.cancel();
    m_host.removeRotation();
    m_isAnimating = false;
    updateHoverImage();
}

void QXRefreshButtonMachine::completeAnimation() {
    stopAnimation();
    if (!m_hasCompletedImage) return;
    m_isAnimating = true;
    show(Image::completed);
    m_completing = after(kDoneImageMs, &QXRefreshButtonMachine::stopAnimation);
}

void QXRefreshButtonMachine::setMouseHovered(bool hovered) {
    m_mouseHovered = hovered;
    updateHoverImage();
}

void QXRefreshButtonMachine::setExternallyHovered(bool hovered) {
    m_externallyHovered = hovered;
    updateHoverImage();
}

void QXRefreshButtonMachine::updateHoverImage() {
    if (m_isAnimating) return;
    show(m_mouseHovered || m_externallyHovered ? Image::animation : Image::normal);
}

void QXRefreshButtonMachine::rotationStarted() {
    m_isAnimating = true;
}

void QXRefreshButtonMachine::rotationStopped() {
    if (m_mode != 0) return;
    m_host.removeRotation();
    if (!m_hasCompletedImage) {
        // Nothing to show as done: straight back to rest, as completeAnimation does.
        m_isAnimating = false;
        updateHoverImage();
        return;
    }
    m_closing = after(kClosingDelayMs, &QXRefreshButtonMachine::closingShowsDoneImage);
}

void QXRefreshButtonMachine::closingShowsDoneImage() {
    show(Image::completed);
    m_closing = after(kDoneImageMs, &QXRefreshButtonMachine::closingEnds);
}

void QXRefreshButtonMachine::closingEnds() {
    // The rest image even under the mouse; the hover image returns with the next entry.
    show(Image::normal);
    m_isAnimating = false;
}
