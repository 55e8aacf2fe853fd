#include "ui/views/QXFocusFrame.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>

namespace {

const char *const kFocusViewProperty = "qx_focusView";

// Keeps a frame under its view when the view moves, resizes, hides or is shown.
class QXFocusFrameFollower : public QObject {
public:
    QXFocusFrameFollower(QWidget *view, QXFocusView *frame)
        : QObject(frame)
        , m_view(view)
        , m_frame(frame) {
        view->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_view && m_frame) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                m_frame->setGeometry(QXFocusView::frameForView(m_view->geometry()));
                break;
            case QEvent::Hide:
                m_frame->hide();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    QPointer<QWidget> m_view;
    QPointer<QXFocusView> m_frame;
};

} // namespace

QXFocusView::QXFocusView(QWidget *parent)
    : QXFocusView(QRect(), parent) {}

QXFocusView::QXFocusView(const QRect &frame, QWidget *parent)
    : QWidget(parent) {
    if (!frame.isNull()) setGeometry(frame);
    setupUI();
}

void QXFocusView::setupUI() {
    m_layer.cornerRadius = 3;
    m_layer.borderWidth = 1;
    setQx_backgroundColor(this, QXPalette::C001());
    setQx_borderColor(this, QXPalette::C516());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QXFocusView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Content is clipped to the rounded frame.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_layer.cornerRadius, m_layer.cornerRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void QXFocusView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    m_layer.paint(painter, rect());
}

QXFocusView *qx_focusView(const QWidget *view) {
    if (!view) return nullptr;
    return qobject_cast<QXFocusView *>(view->property(kFocusViewProperty).value<QObject *>());
}

QXFocusView *becomeKeyView(QWidget *view) {
    if (!view || !view->parentWidget()) return nullptr;
    QXFocusView *frame = qx_focusView(view);
    if (!frame || frame->parentWidget() != view->parentWidget()) {
        delete frame;
        frame = new QXFocusView(view->parentWidget());
        view->setProperty(kFocusViewProperty, QVariant::fromValue<QObject *>(frame));
        // The parent may delete the frame first: the view must not keep a dangling pointer.
        QObject::connect(frame, &QObject::destroyed, view,
                         [view] { view->setProperty(kFocusViewProperty, QVariant()); });
        new QXFocusFrameFollower(view, frame);
    }
    frame->setGeometry(QXFocusView::frameForView(view->geometry()));
    frame->show();
    frame->stackUnder(view);
    return frame;
}

void resignKeyView(QWidget *view) {
    if (QXFocusView *frame = qx_focusView(view)) frame->hide();
}
