#include "core/persistence/QXLocalStorage.h"

QXLocalStorage &QXLocalStorage::shared() {
    static QXLocalStorage instance;
    return instance;
}
