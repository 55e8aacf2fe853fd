#include "net/push/QXSSLOptions.h"

#include "net/push/QXMQ.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace {

void printCertificateLine(const QString &line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

struct PushBioFree {
    void operator()(BIO *b) const { BIO_free(b); }
};
struct PushPkcs12Free {
    void operator()(PKCS12 *p) const { PKCS12_free(p); }
};
struct PushKeyFree {
    void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
struct PushX509Free {
    void operator()(X509 *x) const { X509_free(x); }
};
struct PushChainFree {
    void operator()(STACK_OF(X509) * s) const { sk_X509_pop_free(s, X509_free); }
};

QByteArray pushBioBytes(BIO *bio) {
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? QByteArray(data, qsizetype(size)) : QByteArray();
}

// A private folder of this process for the converted identity, removed at exit.
QString pushPrivateRuntimeFolder() {
    static std::mutex mutex;
    static std::map<QString, std::unique_ptr<QTemporaryDir>> folders;
    QString base = qx::Settings::shared().string(QStringLiteral("push.runtimeDirectory"));
    if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty()) base = QDir::tempPath();
    std::lock_guard lock(mutex);
    auto &folder = folders[base];
    if (!folder || !folder->isValid()) {
        QDir().mkpath(base);
        // QTemporaryDir makes the folder readable by its owner only.
        folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/quarntrade-push-XXXXXX"));
        if (!folder->isValid()) return {};
    }
    return folder->path();
}

bool pushWritePrivateFile(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.commit()) return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// One key password per process: the PEM copy of the key is never stored in the clear.
const QString &pushRuntimeKeyPassword() {
    static const QString password = [] {
        quint32 words[8];
        QRandomGenerator::system()->fillRange(words);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
    }();
    return password;
}

std::optional<QXSSLIdentity> pushImportIdentity(const QString &name, const QString &password) {
    const QString path = QDir(QXSSLOptions::certificateDirectory()).filePath(name + QStringLiteral(".p12"));
    const QFileInfo info(path);
    if (!info.isFile()) {
        printCertificateLine(QStringLiteral("Failed to open the certificate file: ") + name +
                             QStringLiteral(".p12"));
        return std::nullopt;
    }
    const QString url = QUrl::fromLocalFile(info.absoluteFilePath()).toString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        printCertificateLine(QStringLiteral("Failed to open the certificate file at: ") + url);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();

    std::unique_ptr<BIO, PushBioFree> in(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
    std::unique_ptr<PKCS12, PushPkcs12Free> p12(in ? d2i_PKCS12_bio(in.get(), nullptr) : nullptr);
    if (!p12) {
        printCertificateLine(QStringLiteral("Failed to open the certificate file at: ") + url);
        return std::nullopt;
    }
    const QByteArray pass = password.toUtf8();
    if (PKCS12_mac_present(p12.get()) && !PKCS12_verify_mac(p12.get(), pass.constData(), int(pass.size())) &&
        !(pass.isEmpty() && PKCS12_verify_mac(p12.get(), nullptr, 0))) {
        printCertificateLine(
            QStringLiteral("ERROR: SecPKCS12Import returned errSecAuthFailed. Incorrect password?"));
        return std::nullopt;
    }
    EVP_PKEY *rawKey = nullptr;
    X509 *rawCert = nullptr;
    STACK_OF(X509) *rawChain = nullptr;
    if (!PKCS12_parse(p12.get(), pass.constData(), &rawKey, &rawCert, &rawChain)) {
        printCertificateLine(QStringLiteral("Failed to open the certificate file at: ") + url);
        return std::nullopt;
    }
    std::unique_ptr<EVP_PKEY, PushKeyFree> key(rawKey);
    std::unique_ptr<X509, PushX509Free> cert(rawCert);
    std::unique_ptr<STACK_OF(X509), PushChainFree> chain(rawChain);
    if (!key || !cert) return std::nullopt; // no identity in the file

    std::unique_ptr<BIO, PushBioFree> certOut(BIO_new(BIO_s_mem()));
    std::unique_ptr<BIO, PushBioFree> keyOut(BIO_new(BIO_s_mem()));
    const QByteArray keyPass = pushRuntimeKeyPassword().toLatin1();
    bool ok = certOut && keyOut && PEM_write_bio_X509(certOut.get(), cert.get()) == 1;
    for (int i = 0; ok && chain && i < sk_X509_num(chain.get()); ++i)
        ok = PEM_write_bio_X509(certOut.get(), sk_X509_value(chain.get(), i)) == 1;
    ok = ok && PEM_write_bio_PKCS8PrivateKey(keyOut.get(), key.get(), EVP_aes_256_cbc(),
                                             const_cast<char *>(keyPass.constData()), int(keyPass.size()),
                                             nullptr, nullptr) == 1;
    const QString folder = ok ? pushPrivateRuntimeFolder() : QString();
    QXSSLIdentity identity;
    if (!folder.isEmpty()) {
        identity.certificateFile = folder + QLatin1Char('/') + name + QStringLiteral(".pem");
        identity.privateKeyFile = folder + QLatin1Char('/') + name + QStringLiteral(".key");
        identity.privateKeyPassword = pushRuntimeKeyPassword();
        ok = pushWritePrivateFile(identity.certificateFile, pushBioBytes(certOut.get())) &&
             pushWritePrivateFile(identity.privateKeyFile, pushBioBytes(keyOut.get()));
    }
    if (!ok || folder.isEmpty()) {
        QXMQ::shared().log(
            QXMQTTLogLevel::error,
            QStringLiteral("Cannot prepare the client certificate %1 for the TLS layer").arg(name),
            std::nullopt, std::nullopt, std::source_location::current());
        return std::nullopt;
    }
    return identity;
}

} // namespace

QString QXSSLOptions::certificateDirectory() {
    const QString configured = qx::Settings::shared().string(QStringLiteral("push.certificateDirectory"));
    if (!configured.isEmpty()) return configured;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

QXSSLSettings QXSSLOptions::sslSettings() const {
    QXSSLSettings settings;
    if (!m_enableSSL || !m_certficateFileName) return settings;
    settings.certificates = pushImportIdentity(*m_certficateFileName, m_certPassword);
    return settings;
}
