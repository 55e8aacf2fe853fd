#include "core/models/QXFUTExchanges.h"

#include "core/models/QXBaseModel.h"

QXHook<qx::Signal<qx::Value>()> &QXFuturesExchangesFetchHook() {
    static QXHook<qx::Signal<qx::Value>()> hook([] {
        return qx::Signal<qx::Value>::fail(qx::Error{QStringLiteral("QXFUTExchanges"), -1,
                                                     QStringLiteral("no futures contract service is installed"), {}});
    });
    return hook;
}

QXHook<void(std::weak_ptr<void>, std::function<void()>, const QString &, double)> &QXFUTExchangesLoopHook() {
    static QXHook<void(std::weak_ptr<void>, std::function<void()>, const QString &, double)> hook(
        [](const std::weak_ptr<void> &, const std::function<void()> &, const QString &, double) {});
    return hook;
}

std::shared_ptr<QXFUTExchanges> QXFUTExchanges::shared() {
    static const std::shared_ptr<QXFUTExchanges> instance = [] {
        std::shared_ptr<QXFUTExchanges> made = make();
        const std::weak_ptr<QXFUTExchanges> weak = made;
        QXFUTExchangesLoopHook()(
            made,
            [weak] {
                if (const auto self = weak.lock()) self->refreshAll();
            },
            kLoopIdentifier, kFreshMs / 1000.0);
        return made;
    }();
    return instance;
}

std::shared_ptr<QXFUTExchanges> QXFUTExchanges::make() {
    return std::shared_ptr<QXFUTExchanges>(new QXFUTExchanges());
}

QXFUTExchanges::ExchangeList QXFUTExchanges::exchanges() const {
    std::lock_guard lock(m_mutex);
    return m_exchanges;
}

QXFUTExchanges::ExchangeMap QXFUTExchanges::exchangeMap() const {
    std::lock_guard lock(m_mutex);
    return m_exchangeMap;
}

double QXFUTExchanges::lastRequstTime() const {
    std::lock_guard lock(m_mutex);
    return m_lastRequstTime;
}

bool QXFUTExchanges::isRequesting() const {
    std::lock_guard lock(m_mutex);
    return m_isRequesting;
}

qx::Signal<QXFUTExchanges::ExchangeList> QXFUTExchanges::requstSignal() const {
    std::lock_guard lock(m_mutex);
    return m_requstSignal;
}

bool QXFUTExchanges::isFresh(double now) const {
    return now - m_lastRequstTime < kFreshMs;
}

QXFUTExchanges::ExchangeList QXFUTExchanges::exchangesOfAnswer(const qx::Value &answer) {
    if (answer.typeId() != QMetaType::QVariantList) return {};
    return JSONObject::modelsFromJSONArray<QXFuturesExchangeModel>(answer.toList());
}

qx::Signal<QXFUTExchanges::ExchangeList> QXFUTExchanges::getExchanges() {
    const double now = QXServerTimestampHook()();
    {
        std::lock_guard lock(m_mutex);
        if (!m_exchanges.isEmpty() && isFresh(now)) return qx::Signal<ExchangeList>::just(m_exchanges);
    }
    refreshAll();
    return requstSignal();
}

qx::Signal<QXFUTExchanges::ExchangePtr> QXFUTExchanges::exchangeSignalWithID(const QString &exchangeId) {
    const double now = QXServerTimestampHook()();
    {
        std::lock_guard lock(m_mutex);
        if (isFresh(now)) {
            if (const ExchangePtr cached = m_exchangeMap.value(exchangeId))
                return qx::Signal<ExchangePtr>::just(cached);
        }
    }
    refreshAll();
    const std::weak_ptr<QXFUTExchanges> weak = weak_from_this();
    return requstSignal().map([weak, exchangeId](const ExchangeList &) -> ExchangePtr {
        const auto self = weak.lock();
        return self ? self->exchangeMap().value(exchangeId) : nullptr;
    });
}

QXFUTExchanges::ExchangePtr QXFUTExchanges::exchangeWith(const QString &exchangeId) {
    bool refresh = false;
    ExchangePtr found;
    {
        std::lock_guard lock(m_mutex);
        found = m_exchangeMap.value(exchangeId);
        // Only a list older than the short guard is fetched again, so a burst of misses right
        // after a fetch does not prepare another.
        refresh = !found && QXServerTimestampHook()() - m_lastRequstTime >= kMissRefreshMs;
    }
    if (refresh) refreshAll();
    return found;
}

QXFUTExchanges::ExchangeMap QXFUTExchanges::exchangesWithIDs(const QStringList &exchangeIds) const {
    std::lock_guard lock(m_mutex);
    ExchangeMap found;
    for (const QString &id : exchangeIds) {
        if (const ExchangePtr exchange = m_exchangeMap.value(id)) found.insert(id, exchange);
    }
    return found;
}

void QXFUTExchanges::store(const ExchangeList &list) {
    ExchangeMap map;
    for (const ExchangePtr &exchange : list)
        map.insert(exchange->exchangeId(), exchange); // a later record of an identifier wins
    const double now = QXServerTimestampHook()();
    std::lock_guard lock(m_mutex);
    m_exchangeMap = std::move(map);
    m_exchanges = list;
    m_lastRequstTime = now;
    m_isRequesting = false;
}

void QXFUTExchanges::refreshAll() {
    {
        std::lock_guard lock(m_mutex);
        if (m_isRequesting) return;
        m_isRequesting = true;
    }
    const std::weak_ptr<QXFUTExchanges> weak = weak_from_this();
    qx::Signal<ExchangeList> fetch = QXFuturesExchangesFetchHook()().flatMap([weak](const qx::Value &answer) {
        if (answer.typeId() != QMetaType::QVariantList)
            return qx::Signal<ExchangeList>::fail(qx::Error{QStringLiteral("QXFUTExchanges"), -2,
                                                            QStringLiteral("the answer holds no list of exchanges"), answer});
        const ExchangeList list = exchangesOfAnswer(answer);
        if (const auto self = weak.lock()) self->store(list);
        return qx::Signal<ExchangeList>::just(list);
    });
    std::lock_guard lock(m_mutex);
    m_requstSignal = std::move(fetch);
}
