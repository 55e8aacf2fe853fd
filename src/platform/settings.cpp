#include "platform/settings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace qx {

namespace {
const char *kDefaultsPath = ":/config/settings.json";
}

Settings &Settings::shared() {
    static Settings instance;
    return instance;
}

Settings::Settings() {
    reset();
    const QByteArray overlay = qgetenv("QX_SETTINGS");
    if (!overlay.isEmpty()) {
        QString error;
        if (!loadOverlay(QString::fromLocal8Bit(overlay), &error))
            qWarning("settings: %s", qPrintable(error));
    }
}

bool Settings::readObjectFile(const QString &path, QJsonObject *out, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = QStringLiteral("%1 is not valid JSON at offset %2: %3")
                         .arg(path)
                         .arg(parseError.offset)
                         .arg(parseError.errorString());
        return false;
    }
    if (!doc.isObject()) {
        if (error) *error = QStringLiteral("%1 does not hold a JSON object").arg(path);
        return false;
    }
    *out = doc.object();
    return true;
}

void Settings::reset() {
    QJsonObject defaults;
    QString error;
    if (!readObjectFile(QString::fromLatin1(kDefaultsPath), &defaults, &error))
        qWarning("settings: built-in defaults unavailable: %s", qPrintable(error));
    std::lock_guard lock(m_mutex);
    m_values = defaults;
}

bool Settings::loadOverlay(const QString &path, QString *error) {
    QJsonObject overlay;
    if (!readObjectFile(path, &overlay, error)) return false;
    std::lock_guard lock(m_mutex);
    for (auto it = overlay.begin(); it != overlay.end(); ++it) m_values.insert(it.key(), it.value());
    return true;
}

bool Settings::contains(const QString &key) const {
    std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

QVariant Settings::value(const QString &key, const QVariant &fallback) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_values.constFind(key);
    return it == m_values.constEnd() ? fallback : it->toVariant();
}

QString Settings::string(const QString &key, const QString &fallback) const {
    const QVariant v = value(key);
    return v.isValid() && !v.isNull() ? v.toString() : fallback;
}

qint64 Settings::integer(const QString &key, qint64 fallback) const {
    bool ok = false;
    const qint64 n = value(key).toLongLong(&ok);
    return ok ? n : fallback;
}

bool Settings::boolean(const QString &key, bool fallback) const {
    const QVariant v = value(key);
    return v.isValid() && !v.isNull() ? v.toBool() : fallback;
}

void Settings::set(const QString &key, const QVariant &v) {
    std::lock_guard lock(m_mutex);
    m_values.insert(key, QJsonValue::fromVariant(v));
}

} // namespace qx
