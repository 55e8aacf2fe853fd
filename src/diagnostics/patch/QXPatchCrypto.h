// The checks and the decryption of hot-patch files: the detached ECDSA P-256 / SHA-256
// signature of a file (DER, in "<file>.sig") against the PEM public key of the settings, and
// AES-128-ECB with PKCS#7 padding for encrypted scripts.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QXPatchCrypto {
public:
    // The key's UTF-8 bytes when they are exactly 16; none otherwise (a key of another length
    // counts as missing rather than being cut or zero-filled).
    static std::optional<QByteArray> aesKeyBytes(const QString &key);

    // AES-128-ECB decryption with the padding checked; none for a key that is not 16 bytes, a
    // length that is not a whole number of blocks, or a bad padding.
    static std::optional<QByteArray> decryptData(const QByteArray &data, const QString &key);
    // Base64 text (line breaks ignored) -> decryptData -> UTF-8 text; none on any failure.
    static std::optional<QString> decryptScript(const QString &base64Text, const QString &key);

    // True only when `signature` (DER) verifies over `data` with `publicKeyPem`; otherwise
    // false with the reason in `error`. Without a key nothing verifies.
    static bool verify(const QByteArray &data, const QByteArray &signature, const QString &publicKeyPem,
                       QString *error = nullptr);
    // The same for a file and its "<file>.sig" beside it.
    static bool verifyFile(const QString &path, const QString &publicKeyPem, QString *error = nullptr);
    static QString signaturePathOf(const QString &path) { return path + QStringLiteral(".sig"); }
};
