#include "net/push/QXSSLOptions.h"

#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <gtest/gtest.h>

namespace push_ssl_test {

// Writes "<dir>/<name>.p12": a self-signed certificate, with its key unless `withKey` is false.
bool writeP12(const QString &dir, const QString &name, const char *password, bool withKey = true) {
    EVP_PKEY *key = EVP_EC_gen("P-256");
    X509 *cert = X509_new();
    bool ok = key && cert;
    if (ok) {
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME *subject = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char *>("client"), -1, -1, 0);
        X509_set_issuer_name(cert, subject);
        ok = X509_sign(cert, key, EVP_sha256()) > 0;
    }
    PKCS12 *p12 =
        ok ? PKCS12_create(password, "client", withKey ? key : nullptr, cert, nullptr, 0, 0, 0, 0, 0)
           : nullptr;
    BIO *out = BIO_new(BIO_s_mem());
    ok = p12 && out && i2d_PKCS12_bio(out, p12) == 1;
    if (ok) {
        char *data = nullptr;
        const long size = BIO_get_mem_data(out, &data);
        QFile file(QDir(dir).filePath(name + ".p12"));
        ok = file.open(QIODevice::WriteOnly) && file.write(data, size) == size;
    }
    BIO_free(out);
    PKCS12_free(p12);
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

class SSLOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(resources.isValid() && runtime.isValid());
        qx::Settings::shared().set("push.certificateDirectory", resources.path());
        qx::Settings::shared().set("push.runtimeDirectory", runtime.path());
    }
    void TearDown() override {
        qx::Settings::shared().set("push.certificateDirectory", "");
        qx::Settings::shared().set("push.runtimeDirectory", "");
    }

    // sslSettings() and what it printed.
    std::pair<QXSSLSettings, QString> settingsFor(const QXSSLOptions &options) {
        testing::internal::CaptureStdout();
        QXSSLSettings settings = options.sslSettings();
        return {settings, QString::fromStdString(testing::internal::GetCapturedStdout()).trimmed()};
    }

    QXSSLOptions named(const QString &name, const QString &password) {
        QXSSLOptions options;
        options.setEnableSSL(true);
        options.setCertficateFileName(name);
        options.setCertPassword(password);
        return options;
    }

    QTemporaryDir resources;
    QTemporaryDir runtime;
};

TEST_F(SSLOptionsTest, DefaultsAndNothingToImport) {
    const QXSSLOptions defaults;
    EXPECT_FALSE(defaults.enableSSL());
    EXPECT_TRUE(defaults.allowUntrustCACertificate());
    EXPECT_FALSE(defaults.certficateFileName());
    EXPECT_TRUE(defaults.certPassword().isEmpty());
    ASSERT_TRUE(writeP12(resources.path(), "ssl_certificate", "secret"));

    QXSSLOptions tlsOnly;
    tlsOnly.setEnableSSL(true);
    QXSSLOptions tlsOff = named("ssl_certificate", "secret");
    tlsOff.setEnableSSL(false);
    for (const QXSSLOptions &options : {defaults, tlsOnly, tlsOff}) {
        const auto [settings, printed] = settingsFor(options);
        EXPECT_TRUE(settings.isEmpty());
        EXPECT_TRUE(printed.isEmpty()) << qPrintable(printed);
    }
}

TEST_F(SSLOptionsTest, FailuresPrintOneLineAndGiveNoIdentity) {
    ASSERT_TRUE(writeP12(resources.path(), "ssl_certificate", "secret"));
    ASSERT_TRUE(writeP12(resources.path(), "no_key", "secret", false));
    QFile garbage(QDir(resources.path()).filePath("garbage.p12"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a certificate");
    garbage.close();
    const QString garbageURL = "file://" + QFileInfo(garbage).absoluteFilePath();

    struct Case {
        QString name;
        QString password;
        QString printed;
    };
    const Case cases[] = {
        {"missing", "secret", "Failed to open the certificate file: missing.p12"},
        {"ssl_certificate", "wrong", "ERROR: SecPKCS12Import returned errSecAuthFailed. Incorrect password?"},
        {"garbage", "secret", "Failed to open the certificate file at: " + garbageURL},
        {"no_key", "secret", ""},
    };
    for (const Case &c : cases) {
        const auto [settings, printed] = settingsFor(named(c.name, c.password));
        EXPECT_TRUE(settings.isEmpty()) << qPrintable(c.name);
        EXPECT_EQ(printed, c.printed) << qPrintable(c.name);
        EXPECT_FALSE(printed.contains(c.password)) << "the password is never printed";
    }
}

TEST_F(SSLOptionsTest, IdentityIsConvertedIntoPrivateFiles) {
    ASSERT_TRUE(writeP12(resources.path(), "ssl_certificate", "qqqqqqqqq"));
    const auto [settings, printed] = settingsFor(named("ssl_certificate", "qqqqqqqqq"));
    EXPECT_TRUE(printed.isEmpty());
    ASSERT_TRUE(settings.certificates);
    const QXSSLIdentity &identity = *settings.certificates;
    EXPECT_TRUE(identity.certificateFile.startsWith(runtime.path()));
    EXPECT_FALSE(identity.privateKeyPassword.isEmpty());
    EXPECT_NE(identity.privateKeyPassword, "qqqqqqqqq");

    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const QString &path : {identity.certificateFile, identity.privateKeyFile}) {
        const QFileInfo info(path);
        ASSERT_TRUE(info.isFile()) << qPrintable(path);
        EXPECT_FALSE(info.permissions() & others) << qPrintable(path);
    }
    EXPECT_FALSE(QFileInfo(QFileInfo(identity.privateKeyFile).path()).permissions() & others);

    QFile cert(identity.certificateFile);
    ASSERT_TRUE(cert.open(QIODevice::ReadOnly));
    EXPECT_TRUE(cert.readAll().startsWith("-----BEGIN CERTIFICATE-----"));
    QFile key(identity.privateKeyFile);
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    const QByteArray pem = key.readAll();
    EXPECT_TRUE(pem.startsWith("-----BEGIN ENCRYPTED PRIVATE KEY-----")) << "never stored in the clear";

    // The key opens with the run's password.
    BIO *in = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    const QByteArray pass = identity.privateKeyPassword.toLatin1();
    EVP_PKEY *opened = PEM_read_bio_PrivateKey(in, nullptr, nullptr, const_cast<char *>(pass.constData()));
    EXPECT_NE(opened, nullptr);
    EVP_PKEY_free(opened);
    BIO_free(in);
}

} // namespace push_ssl_test
