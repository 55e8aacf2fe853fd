// The busy and closing logic of the refresh button, apart from the widget so that it can be
// driven event by event: clicks, owner calls, the rotation's start and end reports and the two
// delays of the closing phases (on qx::dispatch::runOnMainAfter, so a manual clock drives them).
//
//     mode 0  a click turns the icon once; the turn's start marks the button busy; 0.1 s after
//             the turn the done image shows for 0.6 s, then the rest image, and clicks count again
//     mode 1  a click starts an endless turn, which the owner ends (stopAnimation,
//             completeAnimation)
//     other   a click only sends the action
//
// While busy (turning, or in a closing phase) clicks are swallowed: no turn, no action. Without
// a done image the closing phases skip it: the button goes back to rest at once.
#pragma once

#include "platform/executor.h"

#include <memory>

class QXRefreshButtonMachine {
public:
    enum class Image { normal, animation, completed };
    enum class Rotation { once, endless };

    // What the machine asks of its button.
    class Host {
    public:
        virtual ~Host() = default;
        virtual void showImage(Image image) = 0;
        // Starts the turning, replacing a running one. A single turn reports its start with
        // rotationStarted() on a later turn of the event loop and its end with rotationStopped();
        // an endless one reports nothing.
        virtual void installRotation(Rotation rotation) = 0;
        // Ends the turning at once; a removed rotation reports nothing more.
        virtual void removeRotation() = 0;
    };

    explicit QXRefreshButtonMachine(Host &host);
    ~QXRefreshButtonMachine();
    QXRefreshButtonMachine(const QXRefreshButtonMachine &) = delete;
    QXRefreshButtonMachine &operator=(const QXRefreshButtonMachine &) = delete;

    static constexpr qint64 kClosingDelayMs = 100; // end of a single turn → done image
    static constexpr qint64 kDoneImageMs = 600;    // how long the done image shows

    unsigned animationMode() const { return m_mode; }
    void setAnimationMode(unsigned mode) { m_mode = mode; }
    bool hasCompletedImage() const { return m_hasCompletedImage; }
    void setHasCompletedImage(bool has) { m_hasCompletedImage = has; }

    bool isAnimating() const { return m_isAnimating; }
    bool mouseHovered() const { return m_mouseHovered; }
    bool externallyHovered() const { return m_externallyHovered; }
    Image shownImage() const { return m_shown; }

    // A click: true when the action is to be sent (false while busy).
    bool click();
    // The endless turn; nothing while busy.
    void startAnimation();
    // Ends any turn and closing phase at once: rest or hover image, clicks count again.
    void stopAnimation();
    // stopAnimation, then (with a done image) the done image for 0.6 s with clicks swallowed.
    void completeAnimation();
    // When not busy, the rest or hover image again.
    void resetState() { updateHoverImage(); }
    void setMouseHovered(bool hovered);
    void setExternallyHovered(bool hovered);
    // When not busy: the hover image while the mouse or the owner says so, else the rest image.
    void updateHoverImage();

    // The reports of a single turn.
    void rotationStarted();
    void rotationStopped();

    // Shows an image (the button's setAnimatedNormalImage: shows the rest image directly).
    void show(Image image);

private:
    qx::CancelToken after(qint64 ms, void (QXRefreshButtonMachine::*step)());
    void closingShowsDoneImage();
    void closingEnds();

    Host &m_host;
    unsigned m_mode = 0;
    bool m_hasCompletedImage = false;
    bool m_isAnimating = false;
    bool m_mouseHovered = false;
    bool m_externallyHovered = false;
    Image m_shown = Image::normal;
    qx::CancelToken m_closing;    // the closing phase of a single turn
    qx::CancelToken m_completing; // the done image of completeAnimation
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
