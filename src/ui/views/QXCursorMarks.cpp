#include "ui/views/QXCursorMarks.h"

#include <QGuiApplication>
#include <QPixmap>

namespace {

struct QXCursorMark {
    QString identifier;
    Qt::CursorShape shape = Qt::ArrowCursor;
    qint64 pixmapKey = 0;
};

QXCursorMark &cursorMark() {
    static QXCursorMark mark;
    return mark;
}

bool sameCursor(const QCursor &cursor, const QXCursorMark &mark) {
    if (cursor.shape() != mark.shape) return false;
    return cursor.shape() != Qt::BitmapCursor || cursor.pixmap().cacheKey() == mark.pixmapKey;
}

} // namespace

void QXCursorMarks::setOverrideCursor(const QCursor &cursor, const QString &identifier) {
    QGuiApplication::setOverrideCursor(cursor);
    cursorMark() = {identifier, cursor.shape(),
                    cursor.shape() == Qt::BitmapCursor ? cursor.pixmap().cacheKey() : 0};
}

QString QXCursorMarks::currentCursorIdentifier() {
    const QCursor *cursor = QGuiApplication::overrideCursor();
    if (!cursor || !sameCursor(*cursor, cursorMark())) return QString();
    return cursorMark().identifier;
}

void QXCursorMarks::restoreOverrideCursor() {
    if (!QGuiApplication::overrideCursor()) return;
    QGuiApplication::restoreOverrideCursor();
    cursorMark() = {};
}

void QXCursorMarks::resetToArrow() {
    if (!QGuiApplication::overrideCursor()) return;
    QGuiApplication::changeOverrideCursor(Qt::ArrowCursor);
    cursorMark() = {};
}
