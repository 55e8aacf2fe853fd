// The check of a downloaded installer against its detached signature: an ECDSA or RSA
// signature over the SHA-256 digest of the whole file, made with the private key whose public
// half is the setting "updates.packagePublicKey" (PEM). Without a key nothing verifies.
#pragma once

#include <QByteArray>
#include <QString>

class QXPackageVerifier {
public:
    static const QString &publicKeySetting(); // "updates.packagePublicKey"
    // The setting's key; empty when none is configured.
    static QString configuredPublicKey();

    // True only when `signature` (DER) verifies over the file with `publicKeyPem`; otherwise
    // false with the reason in `error`.
    static bool verifyFile(const QString &packagePath, const QByteArray &signature,
                           const QString &publicKeyPem, QString *error = nullptr);
    // The same with the configured key.
    static bool verifyFile(const QString &packagePath, const QByteArray &signature, QString *error = nullptr);
};
