#include "diagnostics/updates/QXPackageVerifier.h"

#include "platform/settings.h"

#include <QCryptographicHash>
#include <QFile>

#include <mbedtls/md.h>
#include <mbedtls/pk.h>

#include <memory>

namespace {

bool verifierFail(QString *error, const QString &reason) {
    if (error) *error = reason;
    return false;
}

} // namespace

const QString &QXPackageVerifier::publicKeySetting() {
    static const QString key = QStringLiteral("updates.packagePublicKey");
    return key;
}

QString QXPackageVerifier::configuredPublicKey() {
    return qx::Settings::shared().string(publicKeySetting()).trimmed();
}

bool QXPackageVerifier::verifyFile(const QString &packagePath, const QByteArray &signature, QString *error) {
    return verifyFile(packagePath, signature, configuredPublicKey(), error);
}

bool QXPackageVerifier::verifyFile(const QString &packagePath, const QByteArray &signature,
                                   const QString &publicKeyPem, QString *error) {
    if (publicKeyPem.trimmed().isEmpty())
        return verifierFail(error, QStringLiteral("no package signing key is configured"));
    if (signature.isEmpty()) return verifierFail(error, QStringLiteral("the package has no signature"));
    QFile file(packagePath);
    if (!file.open(QIODevice::ReadOnly))
        return verifierFail(error, QStringLiteral("cannot read the package"));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return verifierFail(error, QStringLiteral("cannot read the package"));
    const QByteArray digest = hash.result();

    mbedtls_pk_context key;
    mbedtls_pk_init(&key);
    const std::unique_ptr<mbedtls_pk_context, void (*)(mbedtls_pk_context *)> keyGuard(&key,
                                                                                       &mbedtls_pk_free);
    QByteArray pem = publicKeyPem.trimmed().toUtf8();
    pem.append('\n');
    // PEM input is parsed with its terminating NUL counted.
    if (mbedtls_pk_parse_public_key(&key, reinterpret_cast<const unsigned char *>(pem.constData()),
                                    static_cast<size_t>(pem.size()) + 1) != 0)
        return verifierFail(error, QStringLiteral("the package signing key is unusable"));
    if (mbedtls_pk_verify(&key, MBEDTLS_MD_SHA256,
                          reinterpret_cast<const unsigned char *>(digest.constData()),
                          static_cast<size_t>(digest.size()),
                          reinterpret_cast<const unsigned char *>(signature.constData()),
                          static_cast<size_t>(signature.size())) != 0)
        return verifierFail(error, QStringLiteral("the package signature does not match"));
    if (error) error->clear();
    return true;
}
