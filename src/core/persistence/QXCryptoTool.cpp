#include "core/persistence/QXCryptoTool.h"

const QXCryptoProtocol *QXCryptoTool::crypto(int kind) {
    switch (kind) {
    case kKindAES:
        return &QXCryptoAES::shared();
    case kKindXOR:
        return &QXCryptoXOR::shared();
    default:
        return nullptr;
    }
}
