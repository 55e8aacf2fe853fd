#include "core/security/QXChangeNotifier.h"

#include "platform/assert.h"
#include "platform/dispatch.h"

#include <algorithm>

QXChangeNotifier::QXChangeNotifier()
    : m_state(std::make_shared<State>()) {}

QXChangeNotifier::~QXChangeNotifier() = default;

QXChangeSubscription QXChangeNotifier::observe(const QString &key, Callback callback) {
    // The observer table has no lock: views subscribe on the main thread.
    QX_ASSERT(qx::dispatch::isMainThread(), return {});
    if (!callback) return {};
    const quint64 id = m_state->nextId++;
    m_state->entries.push_back({id, key, std::make_shared<Callback>(std::move(callback))});
    return QXChangeSubscription(m_state, id);
}

void QXChangeNotifier::notify(const QString &key) {
    if (m_state->entries.empty()) return;
    // A snapshot of the observers; the state is kept alive in case a callback ends the object.
    const std::shared_ptr<State> state = m_state;
    std::vector<std::pair<quint64, std::shared_ptr<Callback>>> round;
    round.reserve(state->entries.size());
    for (const Entry &entry : state->entries)
        if (entry.key.isEmpty() || entry.key == key) round.emplace_back(entry.id, entry.callback);
    for (const auto &[id, callback] : round) {
        const bool stillSubscribed = std::any_of(state->entries.begin(), state->entries.end(),
                                                 [id = id](const Entry &entry) { return entry.id == id; });
        if (stillSubscribed) (*callback)(key);
    }
}

bool QXChangeNotifier::hasObservers() const {
    return !m_state->entries.empty();
}

QXChangeSubscription::QXChangeSubscription(QXChangeSubscription &&other) noexcept
    : m_state(std::move(other.m_state))
    , m_id(std::exchange(other.m_id, 0)) {}

QXChangeSubscription &QXChangeSubscription::operator=(QXChangeSubscription &&other) noexcept {
    if (this != &other) {
        cancel();
        m_state = std::move(other.m_state);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void QXChangeSubscription::cancel() {
    if (const std::shared_ptr<QXChangeNotifier::State> state = m_state.lock()) {
        auto &entries = state->entries;
        entries.erase(
            std::remove_if(entries.begin(), entries.end(),
                           [this](const QXChangeNotifier::Entry &entry) { return entry.id == m_id; }),
            entries.end());
    }
    m_state.reset();
    m_id = 0;
}
