#include "data/QXDataInstall.h"

#include "core/models/QXBaseModel.h"
#include "core/security/QXSecurity.h"
#include "core/utilities/QXI18nIDKey.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXModelWorkHooks.h"
#include "data/loop/QXTimeManager.h"
#include "net/http/QXHTTPProviders.h"

void installDataHooks() {
    QXServerTimestampHook().set([] { return QXTimeManager::shared().timestamp(); });
    QXHTTPProviders::serverTimestamp().set([] { return QXTimeManager::shared().timestamp(); });
    QXSecurityRegistryHook().set(&QXApplication::securityWithStock);
    QXI18nItemsHook().set([]() -> std::optional<QVariantMap> {
        const auto user = QXApplication::sharedApplication()->userCore();
        return user ? user->userInfo()->i18nItems() : std::nullopt;
    });
    installModelWorkHooks();
}
