// The item identifiers of the order preview's table: its columns, named like the fields of the
// row model they show, and the identifier its cell views are made and reused under.
#pragma once

#include <QString>

struct QXOrderDetailColumnID {
    // Each made once per process on first use; every call gives the same object.
    static const QString &name();
    static const QString &dealBefore();
    static const QString &change();
    static const QString &dealAfter();
    static const QString &spacing(); // the optional one-point trailing spacer
    static const QString &cellView();
};
