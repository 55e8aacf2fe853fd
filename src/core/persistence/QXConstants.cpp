#include "core/persistence/QXConstants.h"

#include "core/utilities/QXXTools.h"

#include <QCoreApplication>

QString QXConstants::tenantIDFromArguments(const QStringList &arguments) {
    const qsizetype at = arguments.indexOf(QStringLiteral("-t"));
    if (at >= 0 && at + 1 < arguments.size() && QXXTools::isLegalString(arguments.at(at + 1)))
        return arguments.at(at + 1);
    return QStringLiteral("ZEVEVADA");
}

QString QXConstants::tenantID() {
    static const QString tenant =
        tenantIDFromArguments(QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList());
    return tenant;
}
