// Process-wide constants of the running terminal.
#pragma once

#include <QString>
#include <QStringList>

class QXConstants {
public:
    // The tenant: the launch argument that follows "-t" when it is a usable text, otherwise
    // "ZEVEVADA". Read once per process.
    static QString tenantID();
    // The same rule over an argument list (tests).
    static QString tenantIDFromArguments(const QStringList &arguments);
};
