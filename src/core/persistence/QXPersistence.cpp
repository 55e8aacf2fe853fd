#include "core/persistence/QXPersistence.h"

#include "core/persistence/QXFileManager.h"
#include "platform/log.h"
#include "platform/plist.h"
#include "platform/serial_queue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <condition_variable>
#include <limits>
#include <set>
#include <vector>

struct QXPersistence::WriteState {
    std::mutex mutex;
    QString error;
    // A file that could not be read: kept aside before anything is written in its place.
    QString corruptFile;
};

namespace {

struct Process {
    std::mutex mutex;
    QString defaultDirectory;
    std::map<QString, std::unique_ptr<QXPersistence>> registry;
};

Process &process() {
    static Process instance;
    return instance;
}

// Write-backs queued but not yet finished, by file. A store that loads a file waits for
// them first: a user switched away from and back to must read what was written for it,
// not the file as it was before the queued write.
struct PendingWrites {
    std::mutex mutex;
    std::condition_variable finished;
    std::map<QString, int> byPath;
    // Files whose left-over temporary files were removed by this process.
    std::set<QString> swept;
};

PendingWrites &pendingWrites() {
    static PendingWrites instance;
    return instance;
}

void addPendingWrite(const QString &path) {
    std::lock_guard lock(pendingWrites().mutex);
    ++pendingWrites().byPath[path];
}

void endPendingWrite(const QString &path) {
    {
        std::lock_guard lock(pendingWrites().mutex);
        auto it = pendingWrites().byPath.find(path);
        if (it != pendingWrites().byPath.end() && --it->second <= 0) pendingWrites().byPath.erase(it);
    }
    pendingWrites().finished.notify_all();
}

void waitForWritesOf(const QString &path) {
    // The writes never wait for anything a loading store holds, so this cannot deadlock;
    // on the queue itself it would wait for its own task.
    if (QXPersistence::persistenceQueue().isCurrent()) return;
    std::unique_lock lock(pendingWrites().mutex);
    pendingWrites().finished.wait(lock, [&] { return !pendingWrites().byPath.contains(path); });
}

bool isNumber(const qx::Value &value) {
    return qx::isNumberValue(value);
}

bool isReal(const qx::Value &value) {
    const int id = value.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float || qx::isDecimalValue(value);
}

double realOf(const qx::Value &value) {
    if (qx::isDecimalValue(value)) return value.value<qx::Decimal>().toDouble();
    return value.toDouble();
}

bool isUnsigned(const qx::Value &value) {
    const int id = value.metaType().id();
    return id == QMetaType::UInt || id == QMetaType::ULong || id == QMetaType::ULongLong ||
           id == QMetaType::UShort;
}

// A real cast to an integer type: truncated toward zero; out of range (or NaN) saturates
// instead of being undefined.
template <class Int> Int truncated(double real) {
    if (std::isnan(real)) return 0;
    const double t = std::trunc(real);
    if (t <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (t >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(t);
}

qint64 signedOf(const qx::Value &number) {
    if (isReal(number)) return truncated<qint64>(realOf(number));
    if (isUnsigned(number)) return static_cast<qint64>(number.toULongLong());
    return number.toLongLong();
}

quint64 unsignedOf(const qx::Value &number) {
    if (isReal(number)) {
        const double real = realOf(number);
        // A negative real goes through the signed cast, as a C cast of a small negative would.
        return real < 0 ? static_cast<quint64>(truncated<qint64>(real)) : truncated<quint64>(real);
    }
    if (isUnsigned(number)) return number.toULongLong();
    return static_cast<quint64>(number.toLongLong());
}

bool boolOf(const qx::Value &number) {
    if (isReal(number)) return realOf(number) != 0.0;
    if (isUnsigned(number)) return number.toULongLong() != 0;
    return number.toLongLong() != 0;
}

bool isMap(const qx::Value &value) {
    return value.metaType().id() == QMetaType::QVariantMap;
}

// The name a corrupt file is kept under: "<file>.corrupt", or with the time when taken.
QString corruptName(const QString &path) {
    const QString plain = path + QStringLiteral(".corrupt");
    if (!QFileInfo::exists(plain)) return plain;
    return plain + QLatin1Char('-') + QString::number(QDateTime::currentMSecsSinceEpoch());
}

// A copy of a model that shares no map the store changes in place (the model and its groups),
// so it may be read on any thread after the store's lock is released. Implicit sharing alone is
// not enough: a store that finds itself the only holder again changes the map in place, with
// no ordering against what the released copy's reader did before letting go of it.
qx::ValueMap unsharedGroup(const qx::ValueMap &group) {
    qx::ValueMap copy = group;
    copy.detach();
    return copy;
}

qx::ValueMap unsharedModel(const qx::ValueMap &model) {
    qx::ValueMap copy;
    for (auto it = model.cbegin(); it != model.cend(); ++it)
        copy.insert(it.key(), isMap(it.value()) ? qx::Value(unsharedGroup(it.value().toMap())) : it.value());
    return copy;
}

// Temporary files of a whole-file write are "<file>.XXXXXX" beside the file; those of a write
// cut short (a crash) stay behind.
bool isTemporaryFileOf(const QString &name, const QString &fileName) {
    if (name.size() != fileName.size() + 7 || !name.startsWith(fileName) || name.at(fileName.size()) != u'.')
        return false;
    for (qsizetype i = fileName.size() + 1; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return false;
    }
    return true;
}

// Removes the left-over temporary files of `path`. Runs on the persistence queue, so no write
// of this process is under way.
void removeStaleTemporaryFiles(const QString &path) {
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    QDir folder = info.absoluteDir();
    const QStringList entries = folder.entryList({fileName + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : entries) {
        if (!isTemporaryFileOf(name, fileName)) continue;
        if (folder.remove(name))
            qx::log::warning("removed %1, left over from an interrupted write", folder.filePath(name));
        else
            qx::log::error("cannot remove %1, left over from an interrupted write", folder.filePath(name));
    }
}

bool refuseValue(const qx::Value &value, const QString &key, const QString &group) {
    QString why;
    if (qx::plist::isSupported(value, &why)) return false;
    qx::log::error("persistence refuses the value of %1 in %2: %3", key, group, why);
    return true;
}

} // namespace

// ---- process-wide ---------------------------------------------------------------------------

const QString &QXPersistence::defaultGroup() {
    static const QString group = QStringLiteral("Default");
    return group;
}

const QString &QXPersistence::defaultIdentifier() {
    static const QString identifier = QStringLiteral("Default");
    return identifier;
}

void QXPersistence::setupDefaultPersistencePath(const QString &path) {
    if (path.isEmpty()) return;
    const QFileInfo info(path);
    if (!info.exists() && !QDir().mkpath(path)) return;
    const QFileInfo created(path);
    if (!created.isDir() || !created.isReadable() || !created.isWritable()) return;
    std::lock_guard lock(process().mutex);
    process().defaultDirectory = QDir::cleanPath(created.absoluteFilePath());
}

QString QXPersistence::defaultPersistencePath() {
    std::lock_guard lock(process().mutex);
    return process().defaultDirectory;
}

void QXPersistence::clearDefaultPersistencePath() {
    std::lock_guard lock(process().mutex);
    process().defaultDirectory.clear();
}

qx::SerialQueue &QXPersistence::persistenceQueue() {
    // Lives for the process, so stores destroyed at exit can still write.
    static qx::SerialQueue *queue =
        new qx::SerialQueue(QStringLiteral("com.iquarn.persistence.synchronize.queue"));
    return *queue;
}

void QXPersistence::waitForPendingWrites() {
    persistenceQueue().sync([] {});
}

QXPersistence &QXPersistence::defaultPersistence() {
    persistenceQueue();
    static QXPersistence store(defaultIdentifier(), true);
    return store;
}

QXPersistence &QXPersistence::sharedPersistence() {
    persistenceQueue();
    static QXPersistence store;
    return store;
}

QXPersistence *QXPersistence::sharedPersistenceWithUserIdentifier(const QString &identifier) {
    if (!isValidKey(identifier)) return nullptr;
    persistenceQueue();
    std::lock_guard lock(process().mutex);
    auto &slot = process().registry[identifier];
    if (!slot) slot = std::make_unique<QXPersistence>(identifier);
    return slot.get();
}

// ---- a store --------------------------------------------------------------------------------

QXPersistence::QXPersistence()
    : m_writeState(std::make_shared<WriteState>()) {
    persistenceQueue();
}

QXPersistence::QXPersistence(const QString &identifier)
    : QXPersistence() {
    if (isValidKey(identifier)) m_userIdentifier = identifier;
}

QXPersistence::QXPersistence(const QString &identifier, bool identifierFixed)
    : QXPersistence(identifier) {
    m_isIdentifierFixed = identifierFixed;
}

QXPersistence::~QXPersistence() {
    {
        std::lock_guard lock(m_mutex);
        if (m_hasModel) queueWriteBackLocked();
    }
    waitForPendingWrites();
}

QString QXPersistence::userIdentifier() const {
    std::lock_guard lock(m_mutex);
    return m_userIdentifier;
}

QString QXPersistence::relatedPath() const {
    std::lock_guard lock(m_mutex);
    return m_relatedPath;
}

bool QXPersistence::isIdentifierFixed() const {
    std::lock_guard lock(m_mutex);
    return m_isIdentifierFixed;
}

void QXPersistence::registerWithUserIdentifier(const QString &identifier) {
    registerWithUserIdentifierRelatedPath(identifier, QString());
}

void QXPersistence::registerWithUserIdentifierRelatedPath(const QString &identifier,
                                                          const QString &relatedPath) {
    if (!isValidKey(identifier)) return;
    switchUser(identifier, relatedPath, false);
}

void QXPersistence::unregisterUser() {
    switchUser(QString(), QString(), true);
}

void QXPersistence::switchUser(const QString &identifier, const QString &relatedPath, bool clear) {
    {
        std::lock_guard lock(m_mutex);
        if (m_isIdentifierFixed) return;
        if (clear ? m_userIdentifier.isNull() : m_userIdentifier == identifier && !m_userIdentifier.isNull())
            return;
        // The previous user's model goes to the previous user's file.
        if (m_hasModel) queueWriteBackLocked();
        m_hasModel = false;
        m_persistencedObject.clear();
        m_loadError.clear();
        m_userIdentifier = identifier;
        m_relatedPath = relatedPath;
    }
    std::lock_guard lock(m_observerMutex);
    std::vector<std::pair<ObserverToken, IdentifierObserver>> observers(m_identifierObservers.begin(),
                                                                        m_identifierObservers.end());
    for (const auto &[token, observer] : observers)
        if (m_identifierObservers.contains(token)) observer(); // not removed by an earlier one
}

QXPersistence::ObserverToken QXPersistence::observeIdentifierChange(IdentifierObserver observer) {
    if (!observer) return 0;
    std::lock_guard lock(m_observerMutex);
    const ObserverToken token = m_nextObserverToken++;
    m_identifierObservers.emplace(token, std::move(observer));
    return token;
}

void QXPersistence::removeIdentifierObserver(ObserverToken token) {
    std::lock_guard lock(m_observerMutex);
    m_identifierObservers.erase(token);
}

QString QXPersistence::persistencePath() const {
    std::lock_guard lock(m_mutex);
    return persistencePathLocked();
}

QString QXPersistence::persistencePathLocked() const {
    if (m_userIdentifier.isNull()) return {};
    const QString directory = defaultPersistencePath();
    if (directory.isEmpty()) return {};
    // The identifier and the related path name a file and a folder: only ids may.
    if (!QXFileManager::isValidUserID(m_userIdentifier)) return {};
    QString folder = directory;
    if (!m_relatedPath.isNull()) {
        if (!QXFileManager::isValidUserID(m_relatedPath)) return {};
        folder += QLatin1Char('/') + m_relatedPath;
    }
    if (!QFileInfo(folder).isDir()) QDir().mkpath(folder);
    return folder + QLatin1Char('/') + m_userIdentifier + QStringLiteral(".plist");
}

qx::ValueMap *QXPersistence::persistencedObject() {
    if (m_hasModel) return &m_persistencedObject;
    if (m_userIdentifier.isNull()) return nullptr;
    m_hasModel = true;
    m_persistencedObject.clear();
    m_loadError.clear();
    if (!m_userIdentifier.isEmpty() && !QXFileManager::isValidUserID(m_userIdentifier))
        qx::log::error("persistence identifier is no id; the store stays in memory");
    const QString path = persistencePathLocked();
    if (path.isEmpty()) return &m_persistencedObject;
    waitForWritesOf(path);
    // Once per process and file: later writes queue behind it.
    {
        std::lock_guard lock(pendingWrites().mutex);
        if (pendingWrites().swept.insert(path).second)
            persistenceQueue().post([path] { removeStaleTemporaryFiles(path); });
    }
    if (!QFileInfo::exists(path)) return &m_persistencedObject;
    qx::Value root;
    QString why;
    if (qx::plist::readFile(path, &root, &why) && isMap(root)) {
        m_persistencedObject = root.toMap();
        return &m_persistencedObject;
    }
    if (why.isEmpty()) why = QStringLiteral("the root is not a dictionary");
    m_loadError = why;
    qx::log::error("Read data at : %1 failed: %2 (the file is kept aside before the next write)", path, why);
    std::lock_guard lock(m_writeState->mutex);
    m_writeState->corruptFile = path;
    return &m_persistencedObject;
}

QString QXPersistence::loadError() const {
    std::lock_guard lock(m_mutex);
    const_cast<QXPersistence *>(this)->persistencedObject();
    return m_loadError;
}

QString QXPersistence::writeError() const {
    std::lock_guard lock(m_writeState->mutex);
    return m_writeState->error;
}

void QXPersistence::synchronize() {
    std::lock_guard lock(m_mutex);
    queueWriteBackLocked();
}

void QXPersistence::synchronizeWithPassword(const QString &) {
    synchronize();
}

void QXPersistence::setEncryptPassword(const QString &) {}

void QXPersistence::queueWriteBackLocked() {
    const qx::ValueMap *model = persistencedObject();
    if (!model) return;
    const QString path = persistencePathLocked();
    if (path.isEmpty()) return; // memory only
    addPendingWrite(path);
    persistenceQueue().post([path, snapshot = qx::Value(unsharedModel(*model)), state = m_writeState] {
        struct Done {
            const QString &path;
            ~Done() { endPendingWrite(path); }
        } done{path};
        QString corrupt;
        {
            std::lock_guard lock(state->mutex);
            corrupt = state->corruptFile;
        }
        if (corrupt == path && QFileInfo::exists(path)) {
            const QString kept = corruptName(path);
            if (!QFile::rename(path, kept)) {
                qx::log::error("cannot keep the unreadable %1 aside; it is not overwritten", path);
                std::lock_guard lock(state->mutex);
                state->error = QStringLiteral("cannot keep the unreadable file %1 aside").arg(path);
                return;
            }
            qx::log::warning("the unreadable %1 is kept as %2", path, kept);
        }
        QString why;
        const bool written = qx::plist::writeFile(path, snapshot, &why);
        if (!written) qx::log::error("persistence write-back failed: %1", why);
        std::lock_guard lock(state->mutex);
        if (corrupt == path) state->corruptFile.clear();
        state->error = written ? QString() : why;
    });
}

// ---- writers --------------------------------------------------------------------------------

bool QXPersistence::canWrite(const QString &group) const {
    return !m_userIdentifier.isNull() && isValidKey(group);
}

qx::ValueMap &QXPersistence::effectiveGroup(qx::ValueMap &model, const QString &group) {
    auto it = model.find(group);
    if (it == model.end() || !isMap(*it)) it = model.insert(group, qx::ValueMap());
    return *static_cast<qx::ValueMap *>(it->data()); // detaches: snapshots keep their copy
}

bool QXPersistence::setObjectForKey(const qx::Value &value, const QString &key) {
    return setObjectForKeyInGroup(value, key, defaultGroup());
}

bool QXPersistence::setObjectForKeyInGroup(const qx::Value &value, const QString &key, const QString &group) {
    if (!isValidKey(key) || qx::isNullValue(value)) return false;
    if (refuseValue(value, key, group)) return false;
    std::lock_guard lock(m_mutex);
    if (!canWrite(group)) return false;
    qx::ValueMap *model = persistencedObject();
    if (!model) return false;
    effectiveGroup(*model, group).insert(key, value);
    return true;
}

bool QXPersistence::setObjects(const qx::ValueMap &objects) {
    return setObjectsInGroup(objects, defaultGroup());
}

bool QXPersistence::setObjectsInGroup(const qx::ValueMap &objects, const QString &group) {
    if (refuseValue(objects, QStringLiteral("the group"), group)) return false;
    std::lock_guard lock(m_mutex);
    if (!canWrite(group)) return false;
    qx::ValueMap *model = persistencedObject();
    if (!model) return false;
    model->insert(group, objects);
    return true;
}

bool QXPersistence::updateObjects(const qx::ValueMap &objects) {
    return updateObjectsInGroup(objects, defaultGroup());
}

bool QXPersistence::updateObjectsInGroup(const qx::ValueMap &objects, const QString &group) {
    if (refuseValue(objects, QStringLiteral("the group"), group)) return false;
    std::lock_guard lock(m_mutex);
    if (!canWrite(group)) return false;
    qx::ValueMap *model = persistencedObject();
    if (!model) return false;
    qx::ValueMap &target = effectiveGroup(*model, group);
    for (auto it = objects.cbegin(); it != objects.cend(); ++it)
        target.insert(it.key(), it.value());
    return true;
}

void QXPersistence::removeObjectForKey(const QString &key) {
    removeObjectForKeyInGroup(key, defaultGroup());
}

void QXPersistence::removeObjectForKeyInGroup(const QString &key, const QString &group) {
    if (!isValidKey(key)) return;
    std::lock_guard lock(m_mutex);
    if (!canWrite(group)) return;
    qx::ValueMap *model = persistencedObject();
    if (!model) return;
    effectiveGroup(*model, group).remove(key);
}

void QXPersistence::removeAllObjectsInGroup(const QString &group) {
    std::lock_guard lock(m_mutex);
    if (!canWrite(group)) return;
    qx::ValueMap *model = persistencedObject();
    if (!model) return;
    model->remove(group);
}

void QXPersistence::removeAllObjectsInDefaultGroup() {
    removeAllObjectsInGroup(defaultGroup());
}

void QXPersistence::removeAllObjects() {
    std::lock_guard lock(m_mutex);
    if (m_userIdentifier.isNull()) return;
    qx::ValueMap *model = persistencedObject();
    if (!model) return;
    model->clear();
}

// ---- readers --------------------------------------------------------------------------------

qx::Value QXPersistence::objectForKey(const QString &key) const {
    return objectForKeyInGroupValidClass(key, defaultGroup(), QMetaType());
}

qx::Value QXPersistence::objectForKeyInGroup(const QString &key, const QString &group) const {
    return objectForKeyInGroupValidClass(key, group, QMetaType());
}

qx::Value QXPersistence::objectForKeyInGroupValidClass(const QString &key, const QString &group,
                                                       QMetaType validType) const {
    if (!isValidKey(key) || !isValidKey(group)) return {};
    // Looked up under the lock: the group is changed in place by writers.
    std::lock_guard lock(m_mutex);
    auto *self = const_cast<QXPersistence *>(this); // loading is not a change
    const qx::ValueMap *model = self->persistencedObject();
    if (!model) return {};
    const auto entry = model->constFind(group);
    if (entry == model->cend() || !isMap(*entry)) return {};
    const auto *groupMap = static_cast<const qx::ValueMap *>(entry->constData());
    const auto found = groupMap->constFind(key);
    if (found == groupMap->cend()) return {};
    const qx::Value value = *found;
    if (!value.isValid()) return {};
    if (validType.isValid() && value.metaType() != validType) return {};
    return value;
}

QDateTime QXPersistence::dateForKey(const QString &key) const {
    return dateForKeyInGroup(key, defaultGroup());
}

QDateTime QXPersistence::dateForKeyInGroup(const QString &key, const QString &group) const {
    return objectForKeyInGroupValidClass(key, group, QMetaType::fromType<QDateTime>()).toDateTime();
}

qx::ValueMap QXPersistence::objectsInGroup(const QString &group) const {
    if (!isValidKey(group)) return {};
    std::lock_guard lock(m_mutex);
    const qx::ValueMap *model = const_cast<QXPersistence *>(this)->persistencedObject();
    if (!model) return {};
    const auto entry = model->constFind(group);
    if (entry == model->cend() || !isMap(*entry)) return {};
    return unsharedGroup(*static_cast<const qx::ValueMap *>(entry->constData()));
}

qx::ValueMap QXPersistence::objectsInDefaultGroup() const {
    return objectsInGroup(defaultGroup());
}

qx::ValueMap QXPersistence::allObjects() const {
    std::lock_guard lock(m_mutex);
    const qx::ValueMap *model = const_cast<QXPersistence *>(this)->persistencedObject();
    return model ? unsharedModel(*model) : qx::ValueMap();
}

// ---- typed values ---------------------------------------------------------------------------

qx::Value QXPersistence::numberForKey(const QString &key, const QString &group) const {
    const qx::Value value = objectForKeyInGroup(key, group);
    return isNumber(value) ? value : qx::Value();
}

void QXPersistence::setBoolValueForKeyInGroup(bool value, const QString &key, const QString &group) {
    setObjectForKeyInGroup(value, key, group);
}

bool QXPersistence::boolForKeyInGroupDefault(const QString &key, const QString &group,
                                             bool defaultValue) const {
    const qx::Value number = numberForKey(key, group);
    return number.isValid() ? boolOf(number) : defaultValue;
}

void QXPersistence::setIntegerValueForKeyInGroup(qint64 value, const QString &key, const QString &group) {
    setObjectForKeyInGroup(qx::Value::fromValue(value), key, group);
}

qint64 QXPersistence::integerForKeyInGroupDefault(const QString &key, const QString &group,
                                                  qint64 defaultValue) const {
    const qx::Value number = numberForKey(key, group);
    return number.isValid() ? signedOf(number) : defaultValue;
}

void QXPersistence::setUIntegerValueForKeyInGroup(quint64 value, const QString &key, const QString &group) {
    setObjectForKeyInGroup(qx::Value::fromValue(value), key, group);
}

quint64 QXPersistence::uintegerForKeyInGroupDefault(const QString &key, const QString &group,
                                                    quint64 defaultValue) const {
    const qx::Value number = numberForKey(key, group);
    return number.isValid() ? unsignedOf(number) : defaultValue;
}

void QXPersistence::setFloatValueForKeyInGroup(float value, const QString &key, const QString &group) {
    setObjectForKeyInGroup(qx::Value::fromValue(value), key, group);
}

float QXPersistence::floatForKeyInGroupDefault(const QString &key, const QString &group,
                                               float defaultValue) const {
    const qx::Value number = numberForKey(key, group);
    if (!number.isValid()) return defaultValue;
    if (isReal(number)) return static_cast<float>(realOf(number));
    return isUnsigned(number) ? static_cast<float>(number.toULongLong())
                              : static_cast<float>(number.toLongLong());
}

void QXPersistence::setDoubleValueForKeyInGroup(double value, const QString &key, const QString &group) {
    setObjectForKeyInGroup(qx::Value::fromValue(value), key, group);
}

double QXPersistence::doubleForKeyInGroupDefault(const QString &key, const QString &group,
                                                 double defaultValue) const {
    const qx::Value number = numberForKey(key, group);
    if (!number.isValid()) return defaultValue;
    if (isReal(number)) return realOf(number);
    return isUnsigned(number) ? static_cast<double>(number.toULongLong())
                              : static_cast<double>(number.toLongLong());
}
