// Strict UTF-8 validation, shared by the request signer and the sandbox's gateway so that both
// sides agree on which bodies count as text. Header only and free of Qt: the sandbox builds
// without the platform library.
//
// Valid: the shortest form of every scalar value U+0000…U+10FFFF. Refused: stray continuation
// bytes, overlong forms (C0, C1, E0 80…9F, F0 80…8F), encoded surrogates (ED A0…BF), values
// above U+10FFFF (F4 90… and F5…FF), and sequences cut short.
#pragma once

#include <cstddef>
#include <string_view>

namespace qx {

inline bool isStrictUtf8(std::string_view bytes) {
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) low = 0xA0;  // overlong below U+0800
            if (c == 0xED) high = 0x9F; // surrogates U+D800…U+DFFF
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) low = 0x90;  // overlong below U+10000
            if (c == 0xF4) high = 0x8F; // above U+10FFFF
        } else {
            return false; // continuation byte, C0/C1 or F5…FF
        }
        if (n - i <= extra) return false;
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high) return false;
        for (std::size_t k = 2; k <= extra; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        }
        i += extra + 1;
    }
    return true;
}

} // namespace qx
