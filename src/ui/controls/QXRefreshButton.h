// The small borderless icon button that reloads a panel's data. A click turns the icon about
// its centre (once, or until the owner stops it: animationMode), sends the action, and ends with
// a short done image before the rest image returns; clicks while it turns or closes are
// swallowed (QXRefreshButtonMachine.h has the rules). The pointer is a pointing hand over it; the
// icon shows its hover image while the mouse is over it or the owner says a related element is
// hovered (setExternallyHovered).
//
//     auto *refresh = QXRefreshButton::standardRefreshButton();
//     refresh->setTarget(this, [this](QXRefreshButton *) { reload(); });
//
// The icon turns clockwise, 0→360° per turn of `duration` seconds, drawn with QPainter::rotate.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/controls/QXRefreshButtonMachine.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>
#include <memory>

class QEnterEvent;
class QPainter;
class QVariantAnimation;

// Draws `image` centred in `rect`, turned clockwise by `degrees` about the centre.
void QXPaintTurnedImage(QPainter &painter, const QRectF &rect, const QIcon &image, qreal degrees);

class QXRefreshButton : public QAbstractButton {
    Q_OBJECT
public:
    using Action = std::function<void(QXRefreshButton *sender)>;

    // initWithFrame: not busy, multiple clicks ignored, no border, one turn a second.
    explicit QXRefreshButton(QWidget *parent = nullptr);
    ~QXRefreshButton() override;
    // The themed refresh images: rest, hover (and turning), done.
    static QXRefreshButton *standardRefreshButton(QWidget *parent = nullptr);

    // Shows the rest image and keeps the three (any may be null).
    void setAnimatedNormalImage(const APPImage &normal, const APPImage &animation, const APPImage &complete);
    APPImage normalImage() const { return m_normalImage; }
    APPImage animationImage() const { return m_animationImage; }
    APPImage completedImage() const { return m_completedImage; }

    double duration() const { return m_duration; }
    void setDuration(double seconds);
    unsigned animationMode() const { return m_machine.animationMode(); }
    void setAnimationMode(unsigned mode) { m_machine.setAnimationMode(mode); }
    bool isAnimating() const { return m_machine.isAnimating(); }
    bool mouseHovered() const { return m_machine.mouseHovered(); }
    bool externallyHovered() const { return m_machine.externallyHovered(); }
    void setExternallyHovered(bool hovered) { m_machine.setExternallyHovered(hovered); }

    // The action runs while `target` lives (none: while the button lives).
    void setTarget(QObject *target, Action action);
    // A click: false, sending nothing, while busy; else the turn of the mode, then the action.
    virtual bool sendAction();

    void startAnimation() { m_machine.startAnimation(); }
    void stopAnimation() { m_machine.stopAnimation(); }
    void completeAnimation() { m_machine.completeAnimation(); }
    void resetState() { m_machine.resetState(); }
    void updateHoverImage() { m_machine.updateHoverImage(); }

    // What is shown (tests, the contact sheet).
    QXRefreshButtonMachine::Image shownImageKind() const { return m_machine.shownImage(); }
    QIcon shownImage() const;
    qreal angle() const { return m_angle; }
    bool isTurning() const;
    // The turning animation (tests drive it to its end; the contact sheet stops it midway).
    QVariantAnimation *rotation() const { return m_rotation; }

    QSize sizeHint() const override;

signals:
    void actionSent(QXRefreshButton *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    class Host;
    void handleClick();
    void installRotation(QXRefreshButtonMachine::Rotation rotation);
    void removeRotation();

    std::unique_ptr<Host> m_host;
    QXRefreshButtonMachine m_machine;
    APPImage m_normalImage;
    APPImage m_animationImage;
    APPImage m_completedImage;
    double m_duration = 1.0;
    QVariantAnimation *m_rotation = nullptr;
    qreal m_angle = 0;
    quint64 m_rotationGeneration = 0;
    QPointer<QObject> m_target;
    bool m_hasTarget = false;
    Action m_action;
};
