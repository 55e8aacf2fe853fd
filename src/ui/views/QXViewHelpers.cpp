#include "ui/views/QXViewHelpers.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXCoordinates.h"
#include "ui/views/QXView.h"

#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

constexpr const char *kViewHelpersReuseName = "qx_prepareForReuseSignal";
constexpr const char *kViewHelpersInsetsProperty = "qx_customizedAlignmentRectInsets";

// Holds a view's reuse stream; a child object, so it goes with the view and ends the stream.
class QXViewReuseHolder final : public QObject {
public:
    explicit QXViewReuseHolder(QObject *parent)
        : QObject(parent) {
        setObjectName(QString::fromLatin1(kViewHelpersReuseName));
    }
    ~QXViewReuseHolder() override { subject.sendCompleted(); }
    qx::Subject<qx::Unit> subject;
};

QXViewReuseHolder *viewHelpersReuseHolder(QWidget *view, bool make) {
    auto *holder = view->findChild<QXViewReuseHolder *>(QString::fromLatin1(kViewHelpersReuseName),
                                                        Qt::FindDirectChildrenOnly);
    if (!holder && make) holder = new QXViewReuseHolder(view);
    return holder;
}

} // namespace

void removeAllSubViews(QWidget *view) {
    if (!view) return;
    // A copy: the list shrinks while the views leave.
    const QList<QWidget *> children = view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        child->hide();
        child->setParent(nullptr);
        child->deleteLater();
    }
}

void customBorderStyle(QWidget *view) {
    if (!view) return;
    setQx_borderColor(view, QXPalette::C101());
    if (auto *host = dynamic_cast<QXLayerHost *>(view)) {
        host->qxLayer().borderWidth = 1;
        host->qxLayer().cornerRadius = 3;
    } else {
        view->setProperty("qx_borderWidth", 1.0);
        view->setProperty("qx_cornerRadius", 3.0);
    }
    view->update();
}

QXView *separator(QWidget *parent) {
    auto *line = new QXView(parent);
    setQx_backgroundColor(line, QXPalette::C016());
    return line;
}

qx::Signal<qx::Unit> prepareForReuseSignal(QWidget *view) {
    if (!view) return qx::Signal<qx::Unit>::empty();
    return viewHelpersReuseHolder(view, true)->subject.signal();
}

void qx_prepareForReuse(QWidget *view) {
    if (!view) return;
    if (auto *base = qobject_cast<QXView *>(view)) base->prepareForReuse();
    if (QXViewReuseHolder *holder = viewHelpersReuseHolder(view, false)) holder->subject.sendNext(qx::Unit{});
}

QMarginsF customizedAlignmentRectInsets(const QWidget *view) {
    if (!view) return {};
    return view->property(kViewHelpersInsetsProperty).value<QMarginsF>();
}

void setCustomizedAlignmentRectInsets(QWidget *view, const QMarginsF &insets) {
    if (!view) return;
    view->setProperty(kViewHelpersInsetsProperty, QVariant::fromValue(insets));
    view->updateGeometry();
}

QRectF qx_alignmentRect(const QWidget *view) {
    if (!view) return {};
    return QRectF(view->geometry()).marginsRemoved(customizedAlignmentRectInsets(view));
}

QRectF qx_menuRectBottomLeft(const QPointF &origin, qreal viewHeight, const QSizeF &menuSize,
                             qreal maximumHeight) {
    const qreal d = std::min(maximumHeight, menuSize.height());
    const qreal y = d > origin.y() ? origin.y() : origin.y() - d - viewHeight;
    return {origin.x(), y, menuSize.width(), d};
}

QRectF rectFrom(const QWidget *view, const QSizeF &menuSize, QScreen *, qreal maximumHeight) {
    if (!view) return {};
    QScreen *primary = QGuiApplication::primaryScreen();
    const QRectF primaryGeometry = primary ? QRectF(primary->geometry()) : QRectF();
    // Our views use the top-left origin: their origin is the top-left corner.
    const QRectF global(view->mapToGlobal(QPointF(0, 0)), QSizeF(0, 0));
    const QRectF bottomLeft = QXCoordinates::toBottomLeftScreenRect(global, primaryGeometry);
    const QRectF menu = qx_menuRectBottomLeft(bottomLeft.topLeft(), view->height(), menuSize, maximumHeight);
    return QXCoordinates::fromBottomLeftScreenRect(menu, primaryGeometry);
}
