// Process-wide settings: built-in defaults shipped in resources/config/settings.json,
// overlaid by a settings file (command line, or the file named by QX_SETTINGS).
#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <mutex>

namespace qx {

class Settings {
public:
    static Settings &shared();

    // Reloads the built-in defaults and drops every overlay.
    void reset();

    // Overlays the keys of a JSON object file. On failure returns false, fills `error`
    // with a readable reason and leaves the current settings untouched.
    bool loadOverlay(const QString &path, QString *error = nullptr);

    bool contains(const QString &key) const;
    QVariant value(const QString &key, const QVariant &fallback = {}) const;
    QString string(const QString &key, const QString &fallback = {}) const;
    qint64 integer(const QString &key, qint64 fallback = 0) const;
    bool boolean(const QString &key, bool fallback = false) const;

    // For tests and the command line.
    void set(const QString &key, const QVariant &value);

    static bool readObjectFile(const QString &path, QJsonObject *out, QString *error);

private:
    Settings();
    mutable std::mutex m_mutex;
    QJsonObject m_values;
};

} // namespace qx
