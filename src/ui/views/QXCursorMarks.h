// Identifiers on the application's override cursor: a component that puts up a special cursor
// marks it ("com.iquarn.componetShell.ignoreCursorIdentifier" for the shell's resize cursors), so
// that views that must not keep it (a list scrolled under the pointer) can recognise it and put
// the arrow back.
//
//     QXCursorMarks::setOverrideCursor(Qt::SizeHorCursor, QXCursorMarks::ignoreCursorIdentifier());
//     if (QXCursorMarks::currentCursorIdentifier() == QXCursorMarks::ignoreCursorIdentifier()) …
//
// The mark belongs to the cursor it was set with: once another cursor is on top (or none), the
// current identifier is empty. Main thread only, like cursors.
#pragma once

#include <QCursor>
#include <QString>

class QXCursorMarks {
public:
    static QString ignoreCursorIdentifier() {
        return QStringLiteral("com.iquarn.componetShell.ignoreCursorIdentifier");
    }
    // Pushes the cursor as the application's override cursor, marked with the identifier.
    static void setOverrideCursor(const QCursor &cursor, const QString &identifier);
    // The identifier of the override cursor on top; empty when it carries none or none is set.
    static QString currentCursorIdentifier();
    // Takes the override cursor on top away again (the one under it carries no mark).
    static void restoreOverrideCursor();
    // Replaces the override cursor on top by the arrow (which carries no identifier).
    static void resetToArrow();
};
