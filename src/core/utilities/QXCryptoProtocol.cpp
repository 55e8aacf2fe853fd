#include "core/utilities/QXCryptoProtocol.h"

#include "platform/log.h"

#include <mbedtls/aes.h>
#include <mbedtls/platform_util.h>

#include <array>

namespace QXCryptoDetail {

enum class Operation { Encrypt, Decrypt };

// Zeroes the key material on every way out.
struct AesContext {
    AesContext() { mbedtls_aes_init(&ctx); }
    ~AesContext() { mbedtls_aes_free(&ctx); }
    AesContext(const AesContext &) = delete;
    AesContext &operator=(const AesContext &) = delete;
    mbedtls_aes_context ctx;
};

std::optional<QByteArray> runAes(Operation op, const QByteArray &data, const QString &key,
                                 std::size_t keySize, std::size_t blockSize, int algorithm,
                                 std::uint32_t options) {
    if (data.isNull() || key.isNull()) return std::nullopt;
    if (algorithm != QXCryptoAES::kAlgorithmAES) return std::nullopt;
    if (keySize != 16 && keySize != 24 && keySize != 32) return std::nullopt;

    const QByteArray keyBytes = key.toUtf8();
    if (static_cast<std::size_t>(keyBytes.size()) > keySize) return std::nullopt;
    std::array<unsigned char, 32> keyBuffer{};
    std::copy(keyBytes.cbegin(), keyBytes.cend(), keyBuffer.begin());

    constexpr std::size_t block = QXCryptoAES::kBlockSizeAES;
    const bool padding = options & QXCryptoAES::kOptionPKCS7Padding;
    const bool ecb = options & QXCryptoAES::kOptionECBMode;
    const std::size_t inLength = static_cast<std::size_t>(data.size());

    QByteArray input = data;
    if (op == Operation::Encrypt && padding) {
        const std::size_t pad = block - inLength % block;
        input.append(static_cast<qsizetype>(pad), static_cast<char>(pad));
    }
    const std::size_t length = static_cast<std::size_t>(input.size());
    // The caller's output room is the input plus one block size.
    if (length % block != 0 || length > inLength + blockSize) {
        mbedtls_platform_zeroize(keyBuffer.data(), keyBuffer.size());
        return std::nullopt;
    }

    AesContext aes;
    const unsigned bits = static_cast<unsigned>(keySize * 8);
    const int keyResult = op == Operation::Encrypt ? mbedtls_aes_setkey_enc(&aes.ctx, keyBuffer.data(), bits)
                                                   : mbedtls_aes_setkey_dec(&aes.ctx, keyBuffer.data(), bits);
    mbedtls_platform_zeroize(keyBuffer.data(), keyBuffer.size());
    if (keyResult != 0) return std::nullopt;

    const int mode = op == Operation::Encrypt ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT;
    QByteArray output(static_cast<qsizetype>(length), Qt::Uninitialized);
    const auto *in = reinterpret_cast<const unsigned char *>(input.constData());
    auto *out = reinterpret_cast<unsigned char *>(output.data());
    if (ecb) {
        for (std::size_t offset = 0; offset < length; offset += block)
            if (mbedtls_aes_crypt_ecb(&aes.ctx, mode, in + offset, out + offset) != 0) return std::nullopt;
    } else if (length > 0) {
        std::array<unsigned char, block> iv{};
        if (mbedtls_aes_crypt_cbc(&aes.ctx, mode, length, iv.data(), in, out) != 0) return std::nullopt;
    }

    if (op == Operation::Decrypt && padding) {
        if (length == 0) return std::nullopt;
        const auto pad = static_cast<unsigned char>(output.back());
        if (pad == 0 || pad > block) return std::nullopt;
        for (std::size_t i = length - pad; i < length; ++i)
            if (static_cast<unsigned char>(output[static_cast<qsizetype>(i)]) != pad) return std::nullopt;
        output.chop(pad);
    }
    return output;
}

bool hasAes128KeyLength(const QString &key) {
    if (key.size() == 16) return true;
    qx::log::error(
        "Error:"
        "密钥长度可以是128，192或256位，因内部指定了keySize为：kCCKeySizeAES128，因此，请限制密钥长度在 "
        "128位 以内！");
    return false;
}

} // namespace QXCryptoDetail

const QXCryptoXOR &QXCryptoXOR::shared() {
    static const QXCryptoXOR cipher;
    return cipher;
}

std::optional<QByteArray> QXCryptoXOR::encrypt(const QByteArray &data, const QString &key) {
    if (data.isNull()) return std::nullopt;
    if (key.isNull()) return data;
    const QByteArray keyBytes = key.toUtf8();
    QByteArray out(data.size(), Qt::Uninitialized);
    const qsizetype k = keyBytes.size();
    for (qsizetype i = 0; i < data.size(); ++i)
        out[i] = k == 0 ? data[i] : static_cast<char>(data[i] ^ keyBytes[i % k]);
    return out;
}

QString QXCryptoXOR::decodeSecretFromBytes(const std::uint8_t *bytes, std::size_t length,
                                           std::uint8_t xorKey) {
    if (!bytes || length == 0) return QStringLiteral("");
    QString text(static_cast<qsizetype>(length), Qt::Uninitialized);
    for (std::size_t i = 0; i < length; ++i)
        text[static_cast<qsizetype>(i)] = QChar(static_cast<char16_t>(bytes[i] ^ xorKey));
    return text;
}

const QXCryptoAES &QXCryptoAES::shared() {
    static const QXCryptoAES cipher;
    return cipher;
}

std::optional<QByteArray> QXCryptoAES::encrypt(const QByteArray &data, const QString &key) {
    if (!QXCryptoDetail::hasAes128KeyLength(key)) return std::nullopt;
    return encryptData(data, key, kKeySizeAES128, kBlockSizeAES, kAlgorithmAES,
                       kOptionPKCS7Padding | kOptionECBMode);
}

std::optional<QByteArray> QXCryptoAES::decrypt(const QByteArray &data, const QString &key) {
    if (!QXCryptoDetail::hasAes128KeyLength(key)) return std::nullopt;
    return decryptData(data, key, kKeySizeAES128, kBlockSizeAES, kAlgorithmAES,
                       kOptionPKCS7Padding | kOptionECBMode);
}

std::optional<QByteArray> QXCryptoAES::encryptData(const QByteArray &data, const QString &key,
                                                   std::size_t keySize, std::size_t blockSize, int algorithm,
                                                   std::uint32_t options) {
    return QXCryptoDetail::runAes(QXCryptoDetail::Operation::Encrypt, data, key, keySize, blockSize,
                                  algorithm, options);
}

std::optional<QByteArray> QXCryptoAES::decryptData(const QByteArray &data, const QString &key,
                                                   std::size_t keySize, std::size_t blockSize, int algorithm,
                                                   std::uint32_t options) {
    return QXCryptoDetail::runAes(QXCryptoDetail::Operation::Decrypt, data, key, keySize, blockSize,
                                  algorithm, options);
}
