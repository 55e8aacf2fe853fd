#include "core/QXCoreInstall.h"

#include "core/models/QXBaseModel.h"
#include "core/utilities/ZYNNumberHandler.h"

void installCoreHooks() {
    ZYNNumberHandler::installApplicationHooks();
    // Model exports stop at nesting depth 5 and report the cut.
    QXBaseModel::configureMapping();
}
