// The content cipher of each kind: 0 AES-128, 1 XOR (the kind of the content files).
#pragma once

#include "core/utilities/QXCryptoProtocol.h"

class QXCryptoTool {
public:
    static constexpr int kKindAES = 0;
    static constexpr int kKindXOR = 1;

    // The cipher of the kind; null for any other kind.
    static const QXCryptoProtocol *crypto(int kind);
};
