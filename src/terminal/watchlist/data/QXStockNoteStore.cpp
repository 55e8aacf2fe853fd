#include "terminal/watchlist/data/QXStockNoteStore.h"

#include "core/utilities/JSONObjectMappable.h"
#include "net/services/QXStockEngine.h"
#include "platform/notification_center.h"

#include <QTextBoundaryFinder>

namespace {

class QXStockEngineNoteService final : public QXStockNoteService {
public:
    void fetchAll(std::function<void(std::optional<qx::ValueList>)> completion) override {
        QXStockEngine::fetchAllStockNotes()->execute(
            [completion = std::move(completion)](const qx::Value &result, const std::optional<qx::Error> &error) {
                if (error || result.metaType() != QMetaType::fromType<qx::ValueList>())
                    completion(std::nullopt);
                else
                    completion(result.toList());
            });
    }
    void save(const QString &symbol, const QString &alias, const QString &note, std::function<void(bool)> completion) override {
        QXStockEngine::saveStockNoteForSymbol(symbol, alias, note)->execute(
            [completion = std::move(completion)](const qx::Value &, const std::optional<qx::Error> &error) {
                completion(!error);
            });
    }
    void remove(const QString &symbol, std::function<void(bool)> completion) override {
        QXStockEngine::deleteStockNoteForSymbol(symbol)->execute(
            [completion = std::move(completion)](const qx::Value &, const std::optional<qx::Error> &error) {
                completion(!error);
            });
    }
};

// The first `limit` user-perceived characters.
QString stockNoteCut(const QString &text, qsizetype limit) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) {
        if (++count == limit) return text.left(finder.position());
    }
    return text;
}

std::optional<QString> stockNoteNormalized(const std::optional<QString> &text, qsizetype limit) {
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return stockNoteCut(trimmed, limit);
}

// What decides whether a fetch changed the content: alias U+0001 note per symbol.
QMap<QString, QString> stockNoteContent(const QMap<QString, QXStockNoteStore::Record> &cache) {
    QMap<QString, QString> content;
    for (auto it = cache.begin(); it != cache.end(); ++it)
        content.insert(it.key(), it.value()->alias().value_or(QString()) + QChar(1) + it.value()->note().value_or(QString()));
    return content;
}

} // namespace

std::shared_ptr<QXStockNoteService> QXStockNoteService::quoteService() {
    return std::make_shared<QXStockEngineNoteService>();
}

QXStockNoteStore::QXStockNoteStore(std::shared_ptr<QXStockNoteService> service)
    : m_service(std::move(service)) {}

std::shared_ptr<QXStockNoteStore> QXStockNoteStore::shared() {
    static const std::shared_ptr<QXStockNoteStore> store =
        std::make_shared<QXStockNoteStore>(QXStockNoteService::quoteService());
    return store;
}

std::optional<QString> QXStockNoteStore::normalizedAlias(const std::optional<QString> &alias) {
    return stockNoteNormalized(alias, maxAliasLength);
}

std::optional<QString> QXStockNoteStore::normalizedNote(const std::optional<QString> &note) {
    return stockNoteNormalized(note, maxNoteLength);
}

bool QXStockNoteStore::noteChangeAffects(const qx::Notification &notification, const std::optional<QString> &symbol) {
    const QVariant named = notification.userInfo.value(QStringLiteral("symbol"));
    if (named.metaType() != QMetaType::fromType<QString>()) return true; // every note changed
    if (!symbol || symbol->isEmpty()) return false;
    return named.toString() == *symbol;
}

void QXStockNoteStore::reloadAll() {
    if (m_isLoading) {
        m_needsReload = true;
        return;
    }
    startFetch();
}

void QXStockNoteStore::startFetch() {
    if (!m_service) return;
    m_isLoading = true;
    m_service->fetchAll([weak = weak_from_this()](std::optional<qx::ValueList> items) {
        const std::shared_ptr<QXStockNoteStore> self = weak.lock();
        if (!self) return;
        self->m_isLoading = false;
        if (items && self->applyFetchedNotes(*items)) self->postChange(std::nullopt);
        if (self->m_needsReload) {
            self->m_needsReload = false;
            self->startFetch();
        }
    });
}

bool QXStockNoteStore::applyFetchedNotes(const qx::ValueList &items) {
    QMap<QString, Record> cache;
    for (const qx::Value &item : items) {
        if (item.metaType() != QMetaType::fromType<QVariantMap>()) continue;
        const std::shared_ptr<QXStockAliasItemModel> record = JSONObject::modelFromJSON<QXStockAliasItemModel>(item.toMap());
        if (!record || record->name().isEmpty()) continue;
        record->setAlias(record->alias().value_or(QString()).trimmed());
        record->setNote(record->note().value_or(QString()).trimmed());
        cache.insert(record->name(), record);
    }
    const bool changed = stockNoteContent(cache) != stockNoteContent(m_noteCache);
    m_noteCache = cache;
    return changed;
}

QXStockNoteStore::Record QXStockNoteStore::noteForSymbol(const QString &symbol) const {
    return m_noteCache.value(symbol);
}

void QXStockNoteStore::upsertNoteWithSymbol(const QString &symbol, const std::optional<QString> &alias,
                                            const std::optional<QString> &note, Completion completion) {
    if (symbol.isEmpty()) {
        if (completion) completion(false);
        return;
    }
    const Record previous = m_noteCache.value(symbol);
    const std::optional<QString> cleanAlias = normalizedAlias(alias);
    const std::optional<QString> cleanNote = normalizedNote(note);
    if (!cleanAlias && !cleanNote) { // a clearing save
        m_noteCache.remove(symbol);
        postChange(symbol);
        if (previous)
            sendDelete(symbol, previous, completion);
        else if (completion)
            completion(true);
        return;
    }
    auto record = std::make_shared<QXStockAliasItemModel>(symbol, cleanAlias, cleanNote);
    if (previous) record->setStoreID(previous->storeID());
    m_noteCache.insert(symbol, record);
    postChange(symbol);
    if (!m_service) return;
    m_service->save(symbol, cleanAlias.value_or(QString()), cleanNote.value_or(QString()),
                    [weak = weak_from_this(), symbol, previous, completion](bool ok) {
                        if (const auto self = weak.lock()) self->requestFinished(symbol, previous, ok, completion);
                    });
}

void QXStockNoteStore::removeNoteWithSymbol(const QString &symbol, Completion completion) {
    const Record previous = m_noteCache.value(symbol);
    if (!previous) {
        if (completion) completion(false);
        return;
    }
    m_noteCache.remove(symbol);
    postChange(symbol);
    sendDelete(symbol, previous, completion);
}

void QXStockNoteStore::sendDelete(const QString &symbol, const Record &previous, const Completion &completion) {
    if (!m_service) return;
    m_service->remove(symbol, [weak = weak_from_this(), symbol, previous, completion](bool ok) {
        if (const auto self = weak.lock()) self->requestFinished(symbol, previous, ok, completion);
    });
}

void QXStockNoteStore::requestFinished(const QString &symbol, const Record &previous, bool ok,
                                       const Completion &completion) {
    if (!ok) { // undo the optimistic change
        if (previous)
            m_noteCache.insert(symbol, previous);
        else
            m_noteCache.remove(symbol);
        postChange(symbol);
    }
    reloadAll(); // the service's own copy (with its id) follows
    if (completion) completion(ok);
}

void QXStockNoteStore::postChange(const std::optional<QString> &symbol) {
    qx::ValueMap userInfo;
    if (symbol) userInfo.insert(QStringLiteral("symbol"), *symbol);
    qx::NotificationCenter::defaultCenter().post(didChangeNotification(), {}, userInfo);
}

void installStockNoteHooks() {
    QXStockNoteLookupHook().set([](const QString &symbol) { return QXStockNoteStore::shared()->noteForSymbol(symbol); });
}
