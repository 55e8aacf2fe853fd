#include "ui/controls/QXRefreshButton.h"

#include "platform/dispatch.h"
#include "ui/appearance/QXImages.h"

#include <QEasingCurve>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int kRefreshFallbackIconSide = 16;

} // namespace

void QXPaintTurnedImage(QPainter &painter, const QRectF &rect, const QIcon &image, qreal degrees) {
    if (image.isNull()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = rect.center();
    painter.translate(centre);
    painter.rotate(degrees);
    painter.translate(-centre);
    image.paint(&painter, rect.toAlignedRect(), Qt::AlignCenter);
    painter.restore();
}

class QXRefreshButton::Host final : public QXRefreshButtonMachine::Host {
public:
    explicit Host(QXRefreshButton *button)
        : m_button(button) {}
    void showImage(QXRefreshButtonMachine::Image) override { m_button->update(); }
    void installRotation(QXRefreshButtonMachine::Rotation rotation) override {
        m_button->installRotation(rotation);
    }
    void removeRotation() override { m_button->removeRotation(); }

private:
    QXRefreshButton *m_button;
};

QXRefreshButton::QXRefreshButton(QWidget *parent)
    : QAbstractButton(parent)
    , m_host(std::make_unique<Host>(this))
    , m_machine(*m_host) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    m_rotation = new QVariantAnimation(this);
    m_rotation->setStartValue(0.0);
    m_rotation->setEndValue(360.0);
    m_rotation->setDuration(int(m_duration * 1000));
    connect(m_rotation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toReal();
        update();
    });
    connect(m_rotation, &QAbstractAnimation::finished, this, [this] {
        // Only a single turn ends by itself.
        m_machine.rotationStopped();
    });
    connect(this, &QAbstractButton::clicked, this, &QXRefreshButton::handleClick);
    connect(&APPAppearanceManager::sharedManager(), &APPAppearanceManager::themChanged, this,
            qOverload<>(&QWidget::update));
}

QXRefreshButton::~QXRefreshButton() {
    // The machine goes before the host it calls.
    m_rotation->disconnect(this);
}

QXRefreshButton *QXRefreshButton::standardRefreshButton(QWidget *parent) {
    auto *button = new QXRefreshButton(parent);
    button->setAnimatedNormalImage(QXImages::appImage(QXImages::refreshNormalImage()),
                                   QXImages::appImage(QXImages::refreshHoverImage()),
                                   QXImages::appImage(QXImages::refreshSuccessNormalImage()));
    return button;
}

void QXRefreshButton::setAnimatedNormalImage(const APPImage &normal, const APPImage &animation,
                                             const APPImage &complete) {
    m_normalImage = normal;
    m_animationImage = animation;
    m_completedImage = complete;
    m_machine.setHasCompletedImage(!complete.isNull());
    m_machine.show(QXRefreshButtonMachine::Image::normal);
    updateGeometry();
}

void QXRefreshButton::setDuration(double seconds) {
    m_duration = seconds;
    // A running turn keeps its pace; the next one takes the new duration.
    if (m_rotation->state() != QAbstractAnimation::Running) m_rotation->setDuration(int(seconds * 1000));
}

void QXRefreshButton::setTarget(QObject *target, Action action) {
    m_target = target;
    m_hasTarget = target != nullptr;
    m_action = std::move(action);
}

void QXRefreshButton::handleClick() {
    sendAction();
}

bool QXRefreshButton::sendAction() {
    if (!m_machine.click()) return false;
    QPointer<QXRefreshButton> self(this);
    bool sent = false;
    if (m_action && (!m_hasTarget || m_target)) {
        const Action action = m_action;
        action(this);
        sent = true;
    }
    if (self) {
        emit actionSent(this);
        sent = true;
    }
    return sent;
}

void QXRefreshButton::installRotation(QXRefreshButtonMachine::Rotation rotation) {
    m_rotation->stop();
    const quint64 generation = ++m_rotationGeneration;
    m_rotation->setDuration(int(m_duration * 1000));
    if (rotation == QXRefreshButtonMachine::Rotation::once) {
        m_rotation->setLoopCount(1);
        m_rotation->setEasingCurve(QEasingCurve::OutQuad);
    } else {
        m_rotation->setLoopCount(-1);
        m_rotation->setEasingCurve(QEasingCurve::Linear);
    }
    m_angle = 0;
    m_rotation->start();
    if (rotation == QXRefreshButtonMachine::Rotation::once) {
        // The start is reported on a later turn, as the platform's animations do; a turn removed
        // or replaced by then reports nothing.
        QPointer<QXRefreshButton> self(this);
        qx::dispatch::postToMain([self, generation] {
            if (self && self->m_rotationGeneration == generation && self->isTurning())
                self->m_machine.rotationStarted();
        });
    }
}

void QXRefreshButton::removeRotation() {
    ++m_rotationGeneration;
    const QSignalBlocker blocker(m_rotation);
    m_rotation->stop();
    m_angle = 0;
    update();
}

bool QXRefreshButton::isTurning() const {
    return m_rotation->state() != QAbstractAnimation::Stopped;
}

QIcon QXRefreshButton::shownImage() const {
    switch (m_machine.shownImage()) {
    case QXRefreshButtonMachine::Image::normal:
        return m_normalImage.correctImage();
    case QXRefreshButtonMachine::Image::animation:
        return m_animationImage.correctImage();
    case QXRefreshButtonMachine::Image::completed:
        return m_completedImage.correctImage();
    }
    return {};
}

QSize QXRefreshButton::sizeHint() const {
    const QIcon image = m_normalImage.image;
    if (!image.isNull()) {
        const QList<QSize> sizes = image.availableSizes();
        if (!sizes.isEmpty()) return image.pixmap(sizes.first()).deviceIndependentSize().toSize();
    }
    return QSize(kRefreshFallbackIconSide, kRefreshFallbackIconSide);
}

void QXRefreshButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QXPaintTurnedImage(painter, QRectF(rect()), shownImage(), isTurning() ? m_angle : 0);
}

void QXRefreshButton::enterEvent(QEnterEvent *event) {
    QAbstractButton::enterEvent(event);
    m_machine.setMouseHovered(true);
}

void QXRefreshButton::leaveEvent(QEvent *event) {
    QAbstractButton::leaveEvent(event);
    m_machine.setMouseHovered(false);
}

void QXRefreshButton::mouseDoubleClickEvent(QMouseEvent *event) {
    // Multiple clicks are ignored: a double click gives one click.
    event->accept();
}
