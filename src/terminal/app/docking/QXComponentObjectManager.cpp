#include "terminal/app/docking/QXComponentObjectManager.h"

QXComponentObjectManager &QXComponentObjectManager::shared() {
    static QXComponentObjectManager *const manager = new QXComponentObjectManager(); // lives until exit
    return *manager;
}
