// Header and footer views of our collection views, and a reload that keeps the scroll position.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractScrollArea;

enum class QXSupplementaryKind { header, footer };
// "header" or "footer".
QString qx_supplementaryKindName(QXSupplementaryKind kind);

// The header or footer view for a section: the view the collection offered for reuse when it is
// a T, else a new one from `creator` (default: a T with no parent) named with the identifier.
template <class T>
T *qx_makeSupplementaryView(QWidget *reused, const QString &identifier, const std::function<T *()> &creator = {}) {
    if (auto *view = qobject_cast<T *>(reused)) return view;
    T *view = creator ? creator() : new T();
    if (view) view->setObjectName(identifier);
    return view;
}
template <class T>
T *qx_makeHeader(QWidget *reused, const QString &identifier, const std::function<T *()> &creator = {}) {
    return qx_makeSupplementaryView<T>(reused, identifier, creator);
}
template <class T>
T *qx_makeFooter(QWidget *reused, const QString &identifier, const std::function<T *()> &creator = {}) {
    return qx_makeSupplementaryView<T>(reused, identifier, creator);
}

// Where a reload leaves the scroll offset: the saved one when it still fits the new content
// (content size minus viewport size per axis, never below 0), else the top-left corner.
QPoint qx_keptScrollOffset(const QPoint &saved, const QSize &contentSize, const QSize &viewportSize);
// Remembers the area's scroll offset, runs `reload`, lays the content out again and scrolls
// back as qx_keptScrollOffset says. A null area or reload does nothing.
void qx_reloadDataKeepingScrollPosition(QAbstractScrollArea *area, const std::function<void()> &reload);
