#include "ui/views/QXCollectionHelpers.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

QString qx_supplementaryKindName(QXSupplementaryKind kind) {
    return kind == QXSupplementaryKind::header ? QStringLiteral("header") : QStringLiteral("footer");
}

QPoint qx_keptScrollOffset(const QPoint &saved, const QSize &contentSize, const QSize &viewportSize) {
    const int limitX = std::max(contentSize.width() - viewportSize.width(), 0);
    const int limitY = std::max(contentSize.height() - viewportSize.height(), 0);
    if (saved.x() <= limitX && saved.y() <= limitY) return saved;
    return QPoint(0, 0);
}

void qx_reloadDataKeepingScrollPosition(QAbstractScrollArea *area, const std::function<void()> &reload) {
    if (!area || !reload) return;
    QScrollBar *horizontal = area->horizontalScrollBar();
    QScrollBar *vertical = area->verticalScrollBar();
    const QPoint saved(horizontal->value(), vertical->value());
    reload();
    // Lay out at once so the scroll bars know the new content's extent.
    if (auto *items = qobject_cast<QAbstractItemView *>(area)) {
        items->doItemsLayout();
    } else if (auto *scroll = qobject_cast<QScrollArea *>(area)) {
        if (QWidget *content = scroll->widget()) {
            if (content->layout()) content->layout()->activate();
            if (scroll->widgetResizable()) content->adjustSize();
        }
        // The scroll area sizes its bars when it handles the layout request.
        QCoreApplication::sendPostedEvents(scroll->widget(), QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(scroll, QEvent::LayoutRequest);
    }
    // The bars' ranges are the content size minus the viewport size.
    const QSize viewport = area->viewport()->size();
    const QSize content(horizontal->maximum() + viewport.width(), vertical->maximum() + viewport.height());
    const QPoint target = qx_keptScrollOffset(saved, content, viewport);
    horizontal->setValue(target.x());
    vertical->setValue(target.y());
}
