#include "platform/user_defaults.h"

#include "platform/decimal.h"
#include "platform/dispatch.h"
#include "platform/number.h"
#include "platform/plist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace qx {

// Helpers of this file (a named namespace: unity builds join files).
namespace user_defaults_detail {

std::mutex g_userDefaultsStandardMutex;
UserDefaults *g_userDefaultsStandard = nullptr;
QString g_userDefaultsStandardPath;

std::optional<double> parseReal(const QString &text) {
    bool ok = false;
    const double d = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

QString corruptCopyPath(const QString &path) {
    const QString plain = path + QStringLiteral(".corrupt");
    if (!QFileInfo::exists(plain)) return plain;
    return plain + QLatin1Char('-') +
           QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
}

} // namespace user_defaults_detail

UserDefaults::UserDefaults(const QString &filePath)
    : m_path(filePath) {
    load(m_path, &m_values, &m_loadError);
    m_keepCorruptFile = !m_loadError.isEmpty();
}

UserDefaults::~UserDefaults() {
    synchronize();
}

QString UserDefaults::defaultFilePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(folder).filePath(QStringLiteral("UserDefaults.plist"));
}

UserDefaults &UserDefaults::standard() {
    std::lock_guard lock(user_defaults_detail::g_userDefaultsStandardMutex);
    if (!user_defaults_detail::g_userDefaultsStandard) {
        // Never destroyed: its pending changes are written when the application goes.
        user_defaults_detail::g_userDefaultsStandard =
            new UserDefaults(user_defaults_detail::g_userDefaultsStandardPath.isEmpty()
                                 ? defaultFilePath()
                                 : user_defaults_detail::g_userDefaultsStandardPath);
        qAddPostRoutine([] { user_defaults_detail::g_userDefaultsStandard->synchronize(); });
    }
    return *user_defaults_detail::g_userDefaultsStandard;
}

void UserDefaults::setStandardFilePath(const QString &path) {
    UserDefaults *existing;
    {
        std::lock_guard lock(user_defaults_detail::g_userDefaultsStandardMutex);
        user_defaults_detail::g_userDefaultsStandardPath = path;
        existing = user_defaults_detail::g_userDefaultsStandard;
    }
    if (existing) existing->setFilePath(path.isEmpty() ? defaultFilePath() : path);
}

void UserDefaults::load(const QString &path, ValueMap *values, QString *error) const {
    values->clear();
    error->clear();
    if (!QFileInfo::exists(path)) return;
    Value root;
    QString why;
    if (!plist::readFile(path, &root, &why)) {
        *error = why;
        return;
    }
    if (root.metaType().id() != QMetaType::QVariantMap) {
        *error = QStringLiteral("%1: the property list is not a dictionary").arg(path);
        return;
    }
    *values = root.toMap();
}

QString UserDefaults::filePath() const {
    std::lock_guard lock(m_mutex);
    return m_path;
}

void UserDefaults::setFilePath(const QString &path) {
    synchronize();
    ValueMap loaded;
    QString loadError;
    load(path, &loaded, &loadError);
    std::vector<std::pair<QString, Value>> changes;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_values.begin(); it != m_values.end(); ++it)
            if (!loaded.contains(it.key())) changes.emplace_back(it.key(), Value());
        for (auto it = loaded.begin(); it != loaded.end(); ++it) {
            auto old = m_values.find(it.key());
            if (old == m_values.end() || old.value() != it.value())
                changes.emplace_back(it.key(), it.value());
        }
        m_path = path;
        m_values = loaded;
        m_loadError = loadError;
        m_keepCorruptFile = !loadError.isEmpty();
        m_dirty = false;
        m_writeError.clear();
    }
    notify(changes);
}

Value UserDefaults::value(const QString &key, const Value &fallback) const {
    std::lock_guard lock(m_mutex);
    auto it = m_values.constFind(key);
    return it == m_values.cend() ? fallback : it.value();
}

bool UserDefaults::contains(const QString &key) const {
    std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

ValueMap UserDefaults::snapshot() const {
    std::lock_guard lock(m_mutex);
    return m_values;
}

QString UserDefaults::string(const QString &key, const QString &fallback) const {
    const Value v = value(key);
    if (v.typeId() == QMetaType::QString) return v.toString();
    if (const auto n = Number::fromValue(v)) return n->toString();
    return fallback;
}

// Numbers of every kind convert as a cast does (reals truncate toward zero, out-of-range
// values saturate); texts are read in the C locale.
bool UserDefaults::boolean(const QString &key, bool fallback) const {
    const Value v = value(key);
    if (const auto n = Number::fromValue(v)) return n->toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("yes") || s == QLatin1String("true")) return true;
        if (s == QLatin1String("no") || s == QLatin1String("false")) return false;
        if (const auto d = user_defaults_detail::parseReal(s)) return *d != 0.0;
    }
    return fallback;
}

qint64 UserDefaults::integer(const QString &key, qint64 fallback) const {
    const Value v = value(key);
    if (const auto n = Number::fromValue(v)) return n->toInt64();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 i = v.toString().trimmed().toLongLong(&ok);
        if (ok) return i;
        if (const auto d = user_defaults_detail::parseReal(v.toString())) return Number(*d).toInt64();
    }
    return fallback;
}

quint64 UserDefaults::uinteger(const QString &key, quint64 fallback) const {
    const Value v = value(key);
    if (const auto n = Number::fromValue(v)) return n->toUInt64();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const quint64 u = v.toString().trimmed().toULongLong(&ok);
        if (ok) return u;
        if (const auto d = user_defaults_detail::parseReal(v.toString())) return Number(*d).toUInt64();
    }
    return fallback;
}

double UserDefaults::real(const QString &key, double fallback) const {
    const Value v = value(key);
    if (const auto n = Number::fromValue(v)) return n->toDouble();
    if (v.typeId() == QMetaType::QString)
        return user_defaults_detail::parseReal(v.toString()).value_or(fallback);
    return fallback;
}

QDateTime UserDefaults::date(const QString &key, const QDateTime &fallback) const {
    const Value v = value(key);
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime() : fallback;
}

QByteArray UserDefaults::data(const QString &key, const QByteArray &fallback) const {
    const Value v = value(key);
    return v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : fallback;
}

ValueList UserDefaults::list(const QString &key) const {
    const Value v = value(key);
    const int id = v.metaType().id();
    return id == QMetaType::QVariantList || id == QMetaType::QStringList ? v.toList() : ValueList();
}

ValueMap UserDefaults::map(const QString &key) const {
    const Value v = value(key);
    return v.metaType().id() == QMetaType::QVariantMap ? v.toMap() : ValueMap();
}

bool UserDefaults::setValue(const QString &key, const Value &value, QString *error) {
    if (isNullValue(value)) {
        remove(key);
        if (error) error->clear();
        return true;
    }
    QString why;
    if (!plist::isSupported(value, &why)) {
        if (error) *error = QStringLiteral("\"%1\" not stored: %2").arg(key, why);
        return false;
    }
    {
        std::lock_guard lock(m_mutex);
        auto it = m_values.find(key);
        if (it != m_values.end() && it.value() == value && it.value().metaType() == value.metaType()) {
            if (error) error->clear();
            return true;
        }
        m_values.insert(key, value);
    }
    if (error) error->clear();
    scheduleSave();
    notify({{key, value}});
    return true;
}

void UserDefaults::remove(const QString &key) {
    {
        std::lock_guard lock(m_mutex);
        if (m_values.remove(key) == 0) return;
    }
    scheduleSave();
    notify({{key, Value()}});
}

void UserDefaults::scheduleSave() {
    bool post = false;
    {
        std::lock_guard lock(m_mutex);
        m_dirty = true;
        if (!m_savePosted) {
            m_savePosted = true;
            post = true;
        }
    }
    if (post) m_queue.post([this] { saveNow(nullptr); });
}

bool UserDefaults::saveNow(QString *error) {
    ValueMap values;
    QString path;
    bool keepCorrupt;
    {
        std::lock_guard lock(m_mutex);
        m_savePosted = false;
        if (!m_dirty) {
            if (error) *error = m_writeError;
            return m_writeError.isEmpty();
        }
        values = m_values;
        path = m_path;
        keepCorrupt = m_keepCorruptFile;
        m_dirty = false;
    }
    QString why;
    bool ok = true;
    if (keepCorrupt && QFileInfo::exists(path)) {
        const QString aside = user_defaults_detail::corruptCopyPath(path);
        if (!QFile::rename(path, aside)) {
            ok = false;
            why = QStringLiteral("cannot keep the unreadable %1 as %2; nothing was written").arg(path, aside);
        }
    }
    if (ok) ok = plist::writeFile(path, values, &why);
    {
        std::lock_guard lock(m_mutex);
        if (ok) {
            m_writeError.clear();
            if (m_path == path) m_keepCorruptFile = false;
        } else {
            m_writeError = why;
            if (m_path == path) m_dirty = true; // try again with the next change or synchronize()
        }
    }
    if (error) *error = ok ? QString() : why;
    return ok;
}

bool UserDefaults::synchronize(QString *error) {
    bool ok = true;
    m_queue.sync([&] { ok = saveNow(error); });
    return ok;
}

QString UserDefaults::loadError() const {
    std::lock_guard lock(m_mutex);
    return m_loadError;
}

QString UserDefaults::writeError() const {
    std::lock_guard lock(m_mutex);
    return m_writeError;
}

UserDefaults::Token UserDefaults::observe(const QString &key, Handler handler, Delivery delivery) {
    if (!handler) return 0;
    std::lock_guard lock(m_mutex);
    const Token token = m_nextToken++;
    m_observers.emplace(
        token, Observer{key, std::move(handler), delivery, std::make_shared<std::atomic<bool>>(true)});
    return token;
}

void UserDefaults::removeObserver(Token token) {
    std::lock_guard lock(m_mutex);
    auto it = m_observers.find(token);
    if (it == m_observers.end()) return;
    *it->second.alive = false;
    m_observers.erase(it);
}

void UserDefaults::notify(const std::vector<std::pair<QString, Value>> &changes) {
    if (changes.empty()) return;
    std::vector<std::pair<Observer, Value>> calls;
    {
        std::lock_guard lock(m_mutex);
        for (const auto &[key, value] : changes)
            for (const auto &[token, observer] : m_observers)
                if (observer.key == key) calls.emplace_back(observer, value);
    }
    const bool onMain = dispatch::isMainThread();
    for (const auto &[observer, value] : calls) {
        auto call = [alive = observer.alive, handler = observer.handler, key = observer.key, value] {
            if (alive->load()) handler(key, value);
        };
        if (observer.delivery == Delivery::Main && !onMain)
            dispatch::postToMain(std::move(call));
        else
            call();
    }
}

} // namespace qx
