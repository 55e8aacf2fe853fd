#include "ui/controls/QXKeyView.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXLayer.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char *kCanBeKeyViewProperty = "qx_canBeKeyView";
constexpr const char *kFocusViewProperty = "qx_focusView";

class QXKeyFocusFrame final : public QWidget, public QXLayerHost {
public:
    explicit QXKeyFocusFrame(QWidget *parent)
        : QWidget(parent) {
        m_layer.borderWidth = 1;
        m_layer.cornerRadius = 3;
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setApp_backgroundColor(this, QXPalette::C001());
        setApp_borderColor(this, QXPalette::C516());
    }
    QXLayer &qxLayer() override { return m_layer; }
    QWidget *qxLayerWidget() override { return this; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        m_layer.paint(painter, rect());
    }

private:
    QXLayer m_layer;
};

// Keeps a shown focus frame around its view when the view moves or changes size.
class QXKeyFocusFollower final : public QObject {
public:
    QXKeyFocusFollower(QWidget *view, QWidget *frame)
        : QObject(view)
        , m_frame(frame) {
        view->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_frame && m_frame->isVisible()) {
            auto *view = static_cast<QWidget *>(watched);
            m_frame->setGeometry(view->geometry().adjusted(-2, -2, 2, 2));
        }
        return false;
    }

private:
    QPointer<QWidget> m_frame;
};

std::function<QWidget *(QWidget *)> &keyViewFocusFactory() {
    static std::function<QWidget *(QWidget *)> factory;
    return factory;
}

} // namespace

bool canBeKeyView(const QWidget *view) {
    return view && view->property(kCanBeKeyViewProperty).toBool();
}

void setCanBeKeyView(QWidget *view, bool canBeKeyView) {
    if (!view) return;
    view->setProperty(kCanBeKeyViewProperty, canBeKeyView);
    view->setFocusPolicy(canBeKeyView ? Qt::StrongFocus : Qt::NoFocus);
}

QWidget *focusView(QWidget *view) {
    if (!view) return nullptr;
    auto stored = view->property(kFocusViewProperty).value<QPointer<QWidget>>();
    if (stored) return stored;
    QWidget *frame = keyViewFocusFactory() ? keyViewFocusFactory()(view->parentWidget())
                                           : new QXKeyFocusFrame(view->parentWidget());
    frame->setGeometry(0, 0, 0, 0);
    frame->hide();
    // The frame lives in the parent; it goes with the view.
    QObject::connect(view, &QObject::destroyed, frame, &QObject::deleteLater);
    view->setProperty(kFocusViewProperty, QVariant::fromValue(QPointer<QWidget>(frame)));
    new QXKeyFocusFollower(view, frame);
    return frame;
}

void becomeKeyView(QWidget *view) {
    if (!view || !view->parentWidget()) return;
    QWidget *frame = focusView(view);
    if (frame->parentWidget() != view->parentWidget()) frame->setParent(view->parentWidget());
    frame->setGeometry(view->geometry().adjusted(-2, -2, 2, 2));
    frame->stackUnder(view);
    frame->show();
}

void resignKeyView(QWidget *view) {
    if (!view) return;
    if (auto stored = view->property(kFocusViewProperty).value<QPointer<QWidget>>()) stored->hide();
}

void setFocusViewFactory(std::function<QWidget *(QWidget *parent)> factory) {
    keyViewFocusFactory() = std::move(factory);
}
