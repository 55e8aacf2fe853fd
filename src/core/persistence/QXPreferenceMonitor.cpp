#include "core/persistence/QXPreferenceMonitor.h"

#include <QSet>

#include <mutex>
#include <vector>

namespace {

struct ActionRegistration {
    const void *receiver;
    std::function<bool()> alive;
    QString key;
};

struct Actions {
    std::mutex mutex;
    std::vector<ActionRegistration> registrations;
};

Actions &actions() {
    static Actions registry;
    return registry;
}

// "selector:" + action + ":" + the names sorted and joined by the unit separator.
QString registrationKey(const QByteArray &action, QStringList keys) {
    keys.sort();
    keys.removeDuplicates();
    return QStringLiteral("selector:") + QString::fromLatin1(action.toHex()) + QLatin1Char(':') +
           keys.join(QChar(0x1F));
}

} // namespace

bool QXPreferenceMonitor::hasName(const QStringList &keys) {
    for (const QString &key : keys)
        if (!key.isEmpty()) return true;
    return false;
}

bool QXPreferenceMonitor::claimAction(const void *receiver, std::function<bool()> alive,
                                      const QByteArray &action, const QStringList &keys) {
    const QString key = registrationKey(action, keys);
    std::lock_guard lock(actions().mutex);
    auto &list = actions().registrations;
    std::erase_if(list, [](const ActionRegistration &r) { return !r.alive(); });
    for (const auto &registration : list)
        if (registration.receiver == receiver && registration.key == key) return false;
    list.push_back({receiver, std::move(alive), key});
    return true;
}

std::size_t QXPreferenceMonitor::actionRegistrationCount() {
    std::lock_guard lock(actions().mutex);
    auto &list = actions().registrations;
    std::erase_if(list, [](const ActionRegistration &r) { return !r.alive(); });
    return list.size();
}

void QXPreferenceMonitor::monitorPreferencesBlock(QObject *receiver, const QStringList &keys, Block block) {
    if (!receiver || !block || !hasName(keys)) return;
    qx::NotificationCenter::defaultCenter().observe(
        receiver, QXPreferencesChanges::notificationName(),
        [keys, block = std::move(block)](const qx::Notification &n) {
            if (QXPreferencesChanges::containsAny(n, keys)) block(n);
        },
        qx::NotificationCenter::Delivery::Main);
}
