#include "diagnostics/analytics/analytics_sink.h"

#include "core/persistence/QXFileManager.h"
#include "core/utilities/QXXTools.h"
#include "net/services/QXSensorsEngine.h"
#include "platform/dispatch.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qx {
namespace {

void sinkSendWithEngine(const QString &serverURL, const ValueList &items, std::function<void(bool)> done) {
    auto engine = QXSensorsEngine::trackBatch(items);
    if (!serverURL.isEmpty()) engine->setHost(serverURL);
    engine->execute([done = std::move(done)](const Value &result, const std::optional<Error> &error) {
        done(QXSensorsEngine::isAcceptedAnswer(result, error));
    });
}

// The records of a store file; nothing for a missing or unreadable one.
std::deque<ValueMap> sinkReadStoreFile(const QString &path) {
    std::deque<ValueMap> records;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return records;
    const std::optional<Value> parsed = parseJson(file.readAll());
    if (!parsed || parsed->typeId() != QMetaType::QVariantList) {
        log::warning("Analytics: the unsent records in %1 are unreadable and are dropped", path);
        return records;
    }
    for (const Value &item : parsed->toList())
        if (item.typeId() == QMetaType::QVariantMap) records.push_back(item.toMap());
    return records;
}

} // namespace

AnalyticsSink::AnalyticsSink(Options options)
    : m_options(std::move(options)) {
    if (m_options.batchSize < 1) m_options.batchSize = 1;
    if (m_options.maxPending < m_options.batchSize) m_options.maxPending = m_options.batchSize;
    if (m_options.flushInterval < std::chrono::milliseconds(100))
        m_options.flushInterval = std::chrono::milliseconds(100);
    if (!m_options.sender) m_options.sender = &sinkSendWithEngine;
    m_anonymousID = QXXTools::genUUID();
}

AnalyticsSink::~AnalyticsSink() {
    if (m_timer) m_timer->invalidate();
    std::lock_guard lock(m_mutex);
    if (m_started) writeStoreLocked();
}

AnalyticsSink &AnalyticsSink::shared() {
    static AnalyticsSink sink{Options{}};
    return sink;
}

bool AnalyticsSink::isEnabled() {
    return Settings::shared().boolean(QStringLiteral("analytics.enabled"), true);
}

QString AnalyticsSink::storeFileLocked() {
    if (!m_options.storeFile.isEmpty()) return m_options.storeFile;
    // Asked each time: the caches folder may have been pointed elsewhere since the start.
    const QString folder = QXFileManager::cachePathWithFolderName(QStringLiteral("Analytics"));
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("pending.json"));
}

void AnalyticsSink::start(const QString &serverURL) {
    std::lock_guard lock(m_mutex);
    m_serverURL = serverURL;
    if (m_started) return;
    m_started = true;
    if (!isEnabled()) {
        dropAllLocked();
        return;
    }
    // What an earlier run left unsent goes first.
    std::deque<ValueMap> stored = sinkReadStoreFile(storeFileLocked());
    m_pending.insert(m_pending.begin(), stored.begin(), stored.end());
    while (static_cast<int>(m_pending.size()) > m_options.maxPending)
        m_pending.pop_front();
    Executor &executor = m_options.executor ? *m_options.executor : mainExecutor();
    Clock &clock = m_options.clock ? *m_options.clock : Clock::current();
    m_timer = std::make_unique<RepeatingTimer>(
        m_options.flushInterval, executor,
        [this] {
            {
                std::lock_guard tickLock(m_mutex);
                m_backingOff = false;
            }
            flush();
        },
        clock);
    m_timer->start();
    if (QCoreApplication *app = QCoreApplication::instance()) {
        m_quitContext = std::make_unique<QObject>();
        QObject::connect(app, &QCoreApplication::aboutToQuit, m_quitContext.get(), [this] { persist(); });
    }
}

void AnalyticsSink::registerSuperProperties(const ValueMap &properties) {
    std::lock_guard lock(m_mutex);
    for (auto it = properties.begin(); it != properties.end(); ++it)
        m_superProperties.insert(it.key(), it.value());
}

void AnalyticsSink::enableLog(bool enabled) {
    std::lock_guard lock(m_mutex);
    m_logEnabled = enabled;
}

void AnalyticsSink::track(const QString &event, const ValueMap &properties) {
    if (event.trimmed().isEmpty()) return;
    ValueMap merged;
    {
        std::lock_guard lock(m_mutex);
        merged = m_superProperties;
    }
    for (auto it = properties.begin(); it != properties.end(); ++it)
        merged.insert(it.key(), it.value());
    append({{QStringLiteral("type"), QStringLiteral("track")},
            {QStringLiteral("event"), event},
            {QStringLiteral("properties"), merged}});
}

void AnalyticsSink::login(const QString &loginID) {
    if (loginID.isEmpty()) return;
    {
        std::lock_guard lock(m_mutex);
        if (m_loginID == loginID) return;
        m_loginID = loginID;
    }
    append({{QStringLiteral("type"), QStringLiteral("login")}});
}

void AnalyticsSink::logout() {
    {
        std::lock_guard lock(m_mutex);
        if (m_loginID.isEmpty()) return;
    }
    append({{QStringLiteral("type"), QStringLiteral("logout")}});
    std::lock_guard lock(m_mutex);
    m_loginID.clear();
    m_anonymousID = QXXTools::genUUID();
}

void AnalyticsSink::set(const QString &profile, const Value &content) {
    if (profile.isEmpty() || !content.isValid() || isNullValue(content)) return;
    set(ValueMap{{profile, content}});
}

void AnalyticsSink::set(const ValueMap &profiles) {
    if (profiles.isEmpty()) return;
    append(
        {{QStringLiteral("type"), QStringLiteral("profile_set")}, {QStringLiteral("properties"), profiles}});
}

void AnalyticsSink::append(ValueMap record) {
    if (!isEnabled()) {
        std::lock_guard lock(m_mutex);
        dropAllLocked();
        return;
    }
    bool full = false;
    {
        std::lock_guard lock(m_mutex);
        record.insert(QStringLiteral("distinct_id"), m_loginID.isEmpty() ? m_anonymousID : m_loginID);
        record.insert(QStringLiteral("login"), !m_loginID.isEmpty());
        Clock &clock = m_options.clock ? *m_options.clock : Clock::current();
        record.insert(QStringLiteral("time"), clock.wallMs());
        if (m_logEnabled) log::debug("Analytics record: %1", QString::fromUtf8(toJson(record)));
        m_pending.push_back(std::move(record));
        while (static_cast<int>(m_pending.size()) > m_options.maxPending)
            m_pending.pop_front();
        full = m_started && !m_backingOff && static_cast<int>(m_pending.size()) >= m_options.batchSize;
    }
    if (full) flush();
}

void AnalyticsSink::flush() {
    ValueList items;
    QString serverURL;
    {
        std::lock_guard lock(m_mutex);
        if (!isEnabled()) {
            dropAllLocked();
            return;
        }
        if (!m_started || m_sending || m_pending.empty()) return;
        const int count = std::min<int>(m_options.batchSize, static_cast<int>(m_pending.size()));
        for (int i = 0; i < count; ++i) {
            items.append(m_pending.front());
            m_pending.pop_front();
        }
        m_sending = true;
        serverURL = m_serverURL;
    }
    std::weak_ptr<int> alive = m_alive;
    m_options.sender(serverURL, items, [this, alive, items](bool ok) {
        if (alive.lock()) sent(items, ok);
    });
}

void AnalyticsSink::sent(const ValueList &items, bool ok) {
    bool more = false;
    {
        std::lock_guard lock(m_mutex);
        m_sending = false;
        // After a failure only the next tick tries again, not every new record.
        m_backingOff = !ok;
        if (!ok) {
            // Back to the front, in their order, ahead of what came meanwhile.
            for (auto it = items.crbegin(); it != items.crend(); ++it)
                m_pending.push_front(it->toMap());
            while (static_cast<int>(m_pending.size()) > m_options.maxPending)
                m_pending.pop_back();
        }
        writeStoreLocked();
        more = ok && static_cast<int>(m_pending.size()) >= m_options.batchSize;
    }
    if (more) flush();
}

void AnalyticsSink::persist() {
    std::lock_guard lock(m_mutex);
    writeStoreLocked();
}

void AnalyticsSink::writeStoreLocked() {
    const QString path = storeFileLocked();
    if (path.isEmpty()) return;
    if (m_pending.empty() || !isEnabled()) {
        QFile::remove(path);
        return;
    }
    ValueList list;
    for (const ValueMap &record : m_pending)
        list.append(record);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toJson(list)) < 0 || !file.commit())
        log::warning("Analytics: the unsent records could not be written to %1", path);
}

void AnalyticsSink::dropAllLocked() {
    m_pending.clear();
    const QString path = storeFileLocked();
    if (!path.isEmpty()) QFile::remove(path);
}

bool AnalyticsSink::isStarted() const {
    std::lock_guard lock(m_mutex);
    return m_started;
}

bool AnalyticsSink::isSending() const {
    std::lock_guard lock(m_mutex);
    return m_sending;
}

int AnalyticsSink::pendingCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_pending.size());
}

ValueMap AnalyticsSink::superProperties() const {
    std::lock_guard lock(m_mutex);
    return m_superProperties;
}

QString AnalyticsSink::distinctID() const {
    std::lock_guard lock(m_mutex);
    return m_loginID.isEmpty() ? m_anonymousID : m_loginID;
}

} // namespace qx
