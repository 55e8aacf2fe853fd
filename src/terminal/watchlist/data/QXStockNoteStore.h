// The signed-in user's stock notes (alias and note per note symbol), one in-memory copy of what
// the quote service keeps per user. Loads the whole list, saves and deletes single notes with an
// optimistic update of the cache, and posts "com.iquarn.notification.stockNoteDidChange" on
// every change of its content (userInfo {"symbol": s} when one symbol changed). Main thread only.
#pragma once

#include "core/security/QXStockAliasItemModel.h"
#include "platform/value.h"

#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qx {
struct Notification;
}

// How the store reaches the service; completions come on the main thread.
class QXStockNoteService {
public:
    virtual ~QXStockNoteService() = default;
    // The fetched note dictionaries, or nothing on failure.
    virtual void fetchAll(std::function<void(std::optional<qx::ValueList>)> completion) = 0;
    virtual void save(const QString &symbol, const QString &alias, const QString &note,
                      std::function<void(bool ok)> completion) = 0;
    virtual void remove(const QString &symbol, std::function<void(bool ok)> completion) = 0;
    // The quote service's note endpoints.
    static std::shared_ptr<QXStockNoteService> quoteService();
};

class QXStockNoteStore : public std::enable_shared_from_this<QXStockNoteStore> {
public:
    using Completion = std::function<void(bool ok)>;
    using Record = std::shared_ptr<const QXStockAliasItemModel>;

    explicit QXStockNoteStore(std::shared_ptr<QXStockNoteService> service);
    // The process's store on the quote service, made on first use.
    static std::shared_ptr<QXStockNoteStore> shared();

    static QString didChangeNotification() { return QStringLiteral("com.iquarn.notification.stockNoteDidChange"); }
    static constexpr qsizetype maxAliasLength = 20;  // user-perceived characters
    static constexpr qsizetype maxNoteLength = 1000; // user-perceived characters
    // Trimmed; empty becomes nothing; cut to the limit.
    static std::optional<QString> normalizedAlias(const std::optional<QString> &alias);
    static std::optional<QString> normalizedNote(const std::optional<QString> &note);
    // Whether an observer showing `symbol` must refresh for this notification.
    static bool noteChangeAffects(const qx::Notification &notification, const std::optional<QString> &symbol);

    // Fetches every note; while a fetch runs, one more follows it however often this is asked.
    void reloadAll();
    Record noteForSymbol(const QString &symbol) const;
    const QMap<QString, Record> &noteCache() const { return m_noteCache; }
    bool isLoading() const { return m_isLoading; }
    // Saves, or deletes when both texts normalise to nothing.
    void upsertNoteWithSymbol(const QString &symbol, const std::optional<QString> &alias,
                              const std::optional<QString> &note, Completion completion = {});
    void removeNoteWithSymbol(const QString &symbol, Completion completion = {});

    // Replaces the cache by fetched dictionaries; whether its content changed.
    bool applyFetchedNotes(const qx::ValueList &items);

private:
    void startFetch();
    void requestFinished(const QString &symbol, const Record &previous, bool ok, const Completion &completion);
    void sendDelete(const QString &symbol, const Record &previous, const Completion &completion);
    void postChange(const std::optional<QString> &symbol);

    std::shared_ptr<QXStockNoteService> m_service;
    QMap<QString, Record> m_noteCache;
    bool m_isLoading = false;
    bool m_needsReload = false;
};

// Puts the shared store behind the security's note properties.
void installStockNoteHooks();
