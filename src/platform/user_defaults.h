// The process-wide key-value store of small user settings, kept as an XML property list
// (a dictionary at the root) under the configuration folder.
//
// Reads come from memory. A change is written to the file shortly after, on the store's
// serial queue, as a whole-file replacement; synchronize() writes at once and waits. A file
// that cannot be read is never overwritten: before the first write it is kept beside the
// new one as "<name>.corrupt" (or "<name>.corrupt-<time>" when that exists), and
// loadError() says what was wrong with it.
//
// Observers of a key hear every change of its value (set, removal, a reload that changes
// it), on the changing thread or on the main thread.
#pragma once

#include "platform/notification_center.h"
#include "platform/serial_queue.h"
#include "platform/value.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace qx {

class UserDefaults {
public:
    using Handler = std::function<void(const QString &key, const Value &newValue)>;
    using Token = std::uint64_t;
    using Delivery = NotificationCenter::Delivery;

    explicit UserDefaults(const QString &filePath);
    // Writes what is still pending.
    ~UserDefaults();
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    // The process-wide store, on standardFilePath() unless setStandardFilePath() came first.
    // Pending changes are written when the application object is destroyed.
    static UserDefaults &standard();
    // <configuration folder>/<organisation>/<application>/UserDefaults.plist
    static QString defaultFilePath();
    // Where standard() keeps its file (tests, the command line); moves it when it exists.
    static void setStandardFilePath(const QString &path);

    QString filePath() const;
    // Writes pending changes to the current file, then reads `path`. Observers hear the keys
    // whose values differ.
    void setFilePath(const QString &path);

    Value value(const QString &key, const Value &fallback = {}) const;
    bool contains(const QString &key) const;
    ValueMap snapshot() const;

    // Typed reads: the stored value converted when it is of a fitting kind, else `fallback`.
    QString string(const QString &key, const QString &fallback = {}) const;
    bool boolean(const QString &key, bool fallback = false) const;
    qint64 integer(const QString &key, qint64 fallback = 0) const;
    quint64 uinteger(const QString &key, quint64 fallback = 0) const;
    double real(const QString &key, double fallback = 0.0) const;
    QDateTime date(const QString &key, const QDateTime &fallback = {}) const;
    QByteArray data(const QString &key, const QByteArray &fallback = {}) const;
    ValueList list(const QString &key) const;
    ValueMap map(const QString &key) const;

    // Stores a property-list value; a null value removes the key. A value without a
    // property-list form is refused: false, with the reason in `error`.
    bool setValue(const QString &key, const Value &value, QString *error = nullptr);
    void remove(const QString &key);

    // Writes now and waits. False, with the reason, when the file could not be written
    // (the values stay in memory and the next change tries again).
    bool synchronize(QString *error = nullptr);

    // Why the file could not be read when it was loaded; empty when it was fine or absent.
    QString loadError() const;
    // The last write failure; empty after a successful write.
    QString writeError() const;

    Token observe(const QString &key, Handler handler, Delivery delivery = Delivery::PostingThread);
    void removeObserver(Token token);

private:
    struct Observer {
        QString key;
        Handler handler;
        Delivery delivery;
        std::shared_ptr<std::atomic<bool>> alive;
    };

    void load(const QString &path, ValueMap *values, QString *error) const;
    void scheduleSave();
    bool saveNow(QString *error);
    void notify(const std::vector<std::pair<QString, Value>> &changes);

    mutable std::mutex m_mutex;
    QString m_path;
    ValueMap m_values;
    QString m_loadError;
    QString m_writeError;
    bool m_keepCorruptFile = false;
    bool m_dirty = false;
    bool m_savePosted = false;
    std::uint64_t m_nextToken = 1;
    std::map<Token, Observer> m_observers;

    SerialQueue m_queue{QStringLiteral("qx.userDefaults")};
};

} // namespace qx
