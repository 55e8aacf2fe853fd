// The TLS choices of one push client: TLS on or off, who decides on the server's trust, and
// the client certificate (a PKCS#12 file shipped beside the program) with its password.
#pragma once

#include <QString>

#include <optional>

// The client identity as the TLS layer takes it: the certificate chain and the private key in
// PEM files of a private per-process folder, the key encrypted with a password of this run.
struct QXSSLIdentity {
    QString certificateFile;
    QString privateKeyFile;
    QString privateKeyPassword;
    bool operator==(const QXSSLIdentity &) const = default;
};

// The TLS settings handed to the MQTT client: empty, or the one client identity.
struct QXSSLSettings {
    std::optional<QXSSLIdentity> certificates;
    bool isEmpty() const { return !certificates.has_value(); }
};

class QXSSLOptions {
public:
    QXSSLOptions() = default;

    bool enableSSL() const { return m_enableSSL; }
    void setEnableSSL(bool enable) { m_enableSSL = enable; }
    bool allowUntrustCACertificate() const { return m_allowUntrustCACertificate; }
    void setAllowUntrustCACertificate(bool allow) { m_allowUntrustCACertificate = allow; }
    // Base name of the certificate, without the ".p12" extension.
    const std::optional<QString> &certficateFileName() const { return m_certficateFileName; }
    void setCertficateFileName(std::optional<QString> name) { m_certficateFileName = std::move(name); }
    const QString &certPassword() const { return m_certPassword; }
    void setCertPassword(const QString &password) { m_certPassword = password; }

    // Built anew on every call. Empty unless TLS is on and a certificate is named and can be
    // imported; a failure writes one line to the standard output (never the password).
    QXSSLSettings sslSettings() const;

    // Where "<name>.p12" is looked up: the setting "push.certificateDirectory", else the
    // program's own folder.
    static QString certificateDirectory();

private:
    bool m_enableSSL = false;
    bool m_allowUntrustCACertificate = true;
    std::optional<QString> m_certficateFileName;
    QString m_certPassword;
};
