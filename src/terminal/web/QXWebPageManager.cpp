#include "terminal/web/QXWebPageManager.h"

QXWebPageManager &QXWebPageManager::shared() {
    static QXWebPageManager manager;
    return manager;
}
