#include "diagnostics/patch/QXPatchCrypto.h"

#include <QCryptographicHash>
#include <QFile>

#include <mbedtls/aes.h>
#include <mbedtls/md.h>
#include <mbedtls/pk.h>

#include <memory>

namespace {

bool patchCryptoFail(QString *error, const QString &reason) {
    if (error) *error = reason;
    return false;
}

} // namespace

std::optional<QByteArray> QXPatchCrypto::aesKeyBytes(const QString &key) {
    const QByteArray bytes = key.toUtf8();
    if (bytes.size() != 16) return std::nullopt;
    return bytes;
}

std::optional<QByteArray> QXPatchCrypto::decryptData(const QByteArray &data, const QString &key) {
    const auto keyBytes = aesKeyBytes(key);
    if (!keyBytes || data.isEmpty() || data.size() % 16 != 0) return std::nullopt;
    QByteArray plain(data.size(), '\0');
    mbedtls_aes_context aes;
    mbedtls_aes_init(&aes);
    bool ok = mbedtls_aes_setkey_dec(&aes, reinterpret_cast<const unsigned char *>(keyBytes->constData()), 128) == 0;
    for (qsizetype i = 0; ok && i < data.size(); i += 16)
        ok = mbedtls_aes_crypt_ecb(&aes, MBEDTLS_AES_DECRYPT, reinterpret_cast<const unsigned char *>(data.constData() + i),
                                   reinterpret_cast<unsigned char *>(plain.data() + i)) == 0;
    mbedtls_aes_free(&aes);
    if (!ok) return std::nullopt;
    // PKCS#7: 1 to 16 bytes, each holding the count.
    const int pad = static_cast<unsigned char>(plain.back());
    if (pad < 1 || pad > 16) return std::nullopt;
    for (qsizetype i = plain.size() - pad; i < plain.size(); ++i)
        if (static_cast<unsigned char>(plain.at(i)) != pad) return std::nullopt;
    plain.chop(pad);
    return plain;
}

std::optional<QString> QXPatchCrypto::decryptScript(const QString &base64Text, const QString &key) {
    QByteArray text = base64Text.toLatin1();
    text.replace('\n', QByteArray()).replace('\r', QByteArray());
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    const auto plain = decryptData(*decoded, key);
    if (!plain) return std::nullopt;
    return QString::fromUtf8(*plain);
}

bool QXPatchCrypto::verify(const QByteArray &data, const QByteArray &signature, const QString &publicKeyPem,
                           QString *error) {
    if (publicKeyPem.trimmed().isEmpty())
        return patchCryptoFail(error, QStringLiteral("no script signing key is configured"));
    if (signature.isEmpty()) return patchCryptoFail(error, QStringLiteral("the signature is missing"));
    const QByteArray digest = QCryptographicHash::hash(data, QCryptographicHash::Sha256);

    mbedtls_pk_context key;
    mbedtls_pk_init(&key);
    const std::unique_ptr<mbedtls_pk_context, void (*)(mbedtls_pk_context *)> keyGuard(&key, &mbedtls_pk_free);
    QByteArray pem = publicKeyPem.trimmed().toUtf8();
    pem.append('\n');
    // PEM input is parsed with its terminating NUL counted.
    if (mbedtls_pk_parse_public_key(&key, reinterpret_cast<const unsigned char *>(pem.constData()),
                                    static_cast<size_t>(pem.size()) + 1) != 0)
        return patchCryptoFail(error, QStringLiteral("the script signing key is unusable"));
    if (!mbedtls_pk_can_do(&key, MBEDTLS_PK_ECKEY))
        return patchCryptoFail(error, QStringLiteral("the script signing key is no EC key"));
    if (mbedtls_pk_verify(&key, MBEDTLS_MD_SHA256, reinterpret_cast<const unsigned char *>(digest.constData()),
                          static_cast<size_t>(digest.size()),
                          reinterpret_cast<const unsigned char *>(signature.constData()),
                          static_cast<size_t>(signature.size())) != 0)
        return patchCryptoFail(error, QStringLiteral("the signature does not match"));
    if (error) error->clear();
    return true;
}

bool QXPatchCrypto::verifyFile(const QString &path, const QString &publicKeyPem, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return patchCryptoFail(error, QStringLiteral("cannot read the file"));
    const QByteArray data = file.readAll();
    QFile sigFile(signaturePathOf(path));
    if (!sigFile.open(QIODevice::ReadOnly)) return patchCryptoFail(error, QStringLiteral("the signature is missing"));
    return verify(data, sigFile.readAll(), publicKeyPem, error);
}
