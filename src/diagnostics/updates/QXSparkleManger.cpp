#include "diagnostics/updates/QXSparkleManger.h"

#include "platform/log.h"

QXSparkleManger &QXSparkleManger::shared() {
    static QXSparkleManger manager;
    return manager;
}

void QXSparkleManger::tryUpdateAndRelauchWithResponse(const std::function<void(bool)> &response) {
    qx::log::info("Updater: trying to install a prepared update and relaunch");
    // Nothing prepares an update yet (see hasPreparedUpdate()), so there is nothing to install.
    qx::log::info("Updater: no valid cached update");
    if (response) response(false);
}
