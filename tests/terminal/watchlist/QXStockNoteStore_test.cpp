// The note store over a stand-in of the quote service that keeps notes per user: optimistic
// saves and deletes, their undo on failure, fetches coalesced, notifications, and notes that a
// new store of the same user reads back while another user's store never sees them.
#include "terminal/watchlist/data/QXStockNoteStore.h"

#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"
#include "platform/notification_center.h"

#include <gtest/gtest.h>

#include <QList>
#include <QMap>

namespace qx_stock_note_store_test {

// The service's notes of every user; requests answer when the test says so.
struct NoteServiceBackend {
    QMap<QString, QMap<QString, qx::ValueMap>> notesOfUser;
    qint64 nextId = 1;
    bool failing = false;
};

class FakeNoteService final : public QXStockNoteService {
public:
    FakeNoteService(std::shared_ptr<NoteServiceBackend> backend, QString user)
        : m_backend(std::move(backend))
        , m_user(std::move(user)) {}

    void fetchAll(std::function<void(std::optional<qx::ValueList>)> completion) override {
        ++fetches;
        m_pending.append([this, completion] {
            if (m_backend->failing) return completion(std::nullopt);
            qx::ValueList items;
            for (const qx::ValueMap &note : m_backend->notesOfUser.value(m_user)) items.append(note);
            completion(items);
        });
    }
    void save(const QString &symbol, const QString &alias, const QString &note, std::function<void(bool)> completion) override {
        saved.append({symbol, alias, note});
        m_pending.append([this, symbol, alias, note, completion] {
            if (m_backend->failing) return completion(false);
            qx::ValueMap &record = m_backend->notesOfUser[m_user][symbol];
            if (!record.contains(QStringLiteral("id"))) record.insert(QStringLiteral("id"), m_backend->nextId++);
            record.insert(QStringLiteral("name"), symbol);
            record.insert(QStringLiteral("alias_name"), alias);
            record.insert(QStringLiteral("store"), note);
            completion(true);
        });
    }
    void remove(const QString &symbol, std::function<void(bool)> completion) override {
        removed.append(symbol);
        m_pending.append([this, symbol, completion] {
            if (m_backend->failing) return completion(false);
            m_backend->notesOfUser[m_user].remove(symbol);
            completion(true);
        });
    }

    // Answers every request, including those the answers send.
    void answerAll() {
        while (!m_pending.isEmpty()) m_pending.takeFirst()();
    }
    qsizetype pending() const { return m_pending.size(); }

    int fetches = 0;
    QList<QStringList> saved;
    QStringList removed;

private:
    std::shared_ptr<NoteServiceBackend> m_backend;
    QString m_user;
    QList<std::function<void()>> m_pending;
};

// The store's notifications: the "symbol" of each, or "*" for all.
class NoteChangeLog {
public:
    NoteChangeLog() {
        m_token = qx::NotificationCenter::defaultCenter().observe(
            QXStockNoteStore::didChangeNotification(), [this](const qx::Notification &n) {
                posted.append(n.userInfo.contains(QStringLiteral("symbol")) ? n.userInfo.value(QStringLiteral("symbol")).toString()
                                                                            : QStringLiteral("*"));
            });
    }
    ~NoteChangeLog() { qx::NotificationCenter::defaultCenter().removeObserver(m_token); }
    QStringList posted;

private:
    qx::NotificationCenter::Token m_token = 0;
};

struct NoteStoreOfUser {
    std::shared_ptr<FakeNoteService> service;
    std::shared_ptr<QXStockNoteStore> store;
};

NoteStoreOfUser noteStoreOf(const std::shared_ptr<NoteServiceBackend> &backend, const char *user) {
    auto service = std::make_shared<FakeNoteService>(backend, QString::fromLatin1(user));
    return {service, std::make_shared<QXStockNoteStore>(service)};
}

TEST(QXStockNoteStore, NotesReadBackInANewStoreOfTheSameUserOnly) {
    auto backend = std::make_shared<NoteServiceBackend>();
    {
        NoteStoreOfUser first = noteStoreOf(backend, "10001");
        bool ok = false;
        first.store->upsertNoteWithSymbol(QStringLiteral("AAPL"), QStringLiteral("  Fruit  "), QStringLiteral("buy dips"),
                                          [&](bool result) { ok = result; });
        first.service->answerAll();
        EXPECT_TRUE(ok);
        ASSERT_TRUE(first.store->noteForSymbol(QStringLiteral("AAPL")));
        EXPECT_EQ(first.store->noteForSymbol(QStringLiteral("AAPL"))->storeID(), 1); // the service's copy followed
    }

    NoteStoreOfUser again = noteStoreOf(backend, "10001");
    EXPECT_FALSE(again.store->noteForSymbol(QStringLiteral("AAPL"))) << "nothing before the first fetch";
    again.store->reloadAll();
    again.service->answerAll();
    const auto note = again.store->noteForSymbol(QStringLiteral("AAPL"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->alias(), u"Fruit");
    EXPECT_EQ(note->note(), u"buy dips");

    NoteStoreOfUser other = noteStoreOf(backend, "10002");
    other.store->reloadAll();
    other.service->answerAll();
    EXPECT_TRUE(other.store->noteCache().isEmpty());
}

TEST(QXStockNoteStore, SavesAreNormalisedAndClearingSavesDelete) {
    auto backend = std::make_shared<NoteServiceBackend>();
    NoteStoreOfUser user = noteStoreOf(backend, "10001");
    NoteChangeLog log;

    const QString longAlias = QStringLiteral("abcdefghijklmnopqrstuvwxy"); // 25
    user.store->upsertNoteWithSymbol(QStringLiteral("AAPL"), longAlias, QString(1200, u'n'));
    EXPECT_EQ(user.store->noteForSymbol(QStringLiteral("AAPL"))->alias(), longAlias.left(20)); // optimistic, at once
    ASSERT_EQ(user.service->saved.size(), 1);
    EXPECT_EQ(user.service->saved[0][2].size(), 1000);
    // Characters, not UTF-16 units: a flag is one character of two code points.
    const QString flag = QStringLiteral("\U0001F1ED\U0001F1F0");
    EXPECT_EQ(QXStockNoteStore::normalizedAlias(flag.repeated(21))->size(), flag.size() * 20);
    EXPECT_EQ(QXStockNoteStore::normalizedNote(QStringLiteral(" \n ")), std::nullopt);
    user.service->answerAll();

    // Blank texts clear: a delete is sent for a cached note...
    bool ok = false;
    user.store->upsertNoteWithSymbol(QStringLiteral("AAPL"), QStringLiteral("  "), QStringLiteral("\t"),
                                     [&](bool result) { ok = result; });
    EXPECT_FALSE(user.store->noteForSymbol(QStringLiteral("AAPL")));
    EXPECT_EQ(user.service->removed, QStringList{QStringLiteral("AAPL")});
    user.service->answerAll();
    EXPECT_TRUE(ok);
    // ...and nothing for a symbol without one, which still notifies and succeeds.
    ok = false;
    log.posted.clear();
    user.store->upsertNoteWithSymbol(QStringLiteral("TSLA"), std::nullopt, std::nullopt, [&](bool result) { ok = result; });
    EXPECT_TRUE(ok);
    EXPECT_EQ(user.service->pending(), 0);
    EXPECT_EQ(log.posted, QStringList{QStringLiteral("TSLA")});

    // An empty symbol and a delete of an unknown note fail without a request.
    bool called = false;
    user.store->upsertNoteWithSymbol(QString(), QStringLiteral("x"), std::nullopt, [&](bool result) { called = !result; });
    EXPECT_TRUE(called);
    called = false;
    user.store->removeNoteWithSymbol(QStringLiteral("NONE"), [&](bool result) { called = !result; });
    EXPECT_TRUE(called);
    EXPECT_EQ(user.service->pending(), 0);
}

TEST(QXStockNoteStore, FailedRequestsUndoTheOptimisticChange) {
    auto backend = std::make_shared<NoteServiceBackend>();
    NoteStoreOfUser user = noteStoreOf(backend, "10001");
    user.store->upsertNoteWithSymbol(QStringLiteral("AAPL"), QStringLiteral("Fruit"), std::nullopt);
    user.service->answerAll();

    NoteChangeLog log;
    backend->failing = true;
    bool result = true;
    user.store->upsertNoteWithSymbol(QStringLiteral("AAPL"), QStringLiteral("Other"), std::nullopt,
                                     [&](bool ok) { result = ok; });
    user.store->upsertNoteWithSymbol(QStringLiteral("MSFT"), QStringLiteral("Soft"), std::nullopt);
    user.service->answerAll();
    EXPECT_FALSE(result);
    EXPECT_EQ(user.store->noteForSymbol(QStringLiteral("AAPL"))->alias(), u"Fruit"); // the previous note is back
    EXPECT_FALSE(user.store->noteForSymbol(QStringLiteral("MSFT")));                  // a new one is gone
    EXPECT_TRUE(log.posted.contains(QStringLiteral("MSFT")));

    user.store->removeNoteWithSymbol(QStringLiteral("AAPL"), [&](bool ok) { result = ok; });
    EXPECT_FALSE(user.store->noteForSymbol(QStringLiteral("AAPL")));
    user.service->answerAll();
    EXPECT_FALSE(result);
    EXPECT_TRUE(user.store->noteForSymbol(QStringLiteral("AAPL")));
}

TEST(QXStockNoteStore, FetchesAreCoalescedAndOnlyChangesNotify) {
    auto backend = std::make_shared<NoteServiceBackend>();
    backend->notesOfUser[QStringLiteral("10001")][QStringLiteral("AAPL")] = {
        {QStringLiteral("name"), QStringLiteral("AAPL")}, {QStringLiteral("alias_name"), QStringLiteral(" Fruit ")}};
    backend->notesOfUser[QStringLiteral("10001")][QStringLiteral("")] = {{QStringLiteral("name"), QString()}};
    NoteStoreOfUser user = noteStoreOf(backend, "10001");
    NoteChangeLog log;

    for (int i = 0; i < 5; ++i) user.store->reloadAll();
    EXPECT_EQ(user.service->fetches, 1);
    user.service->answerAll();
    EXPECT_EQ(user.service->fetches, 2) << "one more fetch for all the asks during the first";
    EXPECT_EQ(log.posted, QStringList{QStringLiteral("*")}) << "the unchanged second fetch posts nothing";
    ASSERT_EQ(user.store->noteCache().size(), 1); // the nameless record is skipped
    const auto note = user.store->noteForSymbol(QStringLiteral("AAPL"));
    EXPECT_EQ(note->alias(), u"Fruit");
    EXPECT_EQ(note->note(), u"");
    EXPECT_TRUE(note->hasNote());

    backend->notesOfUser.clear();
    user.store->reloadAll();
    user.service->answerAll();
    EXPECT_TRUE(user.store->noteCache().isEmpty());
    EXPECT_EQ(log.posted.size(), 2);

    backend->failing = true; // a failed fetch leaves the cache alone
    user.store->applyFetchedNotes({qx::ValueMap{{QStringLiteral("name"), QStringLiteral("X")}}});
    user.store->reloadAll();
    user.service->answerAll();
    EXPECT_EQ(user.store->noteCache().size(), 1);
}

TEST(QXStockNoteStore, NoteChangeConcernsItsSymbolOrAll) {
    const qx::Notification all{QXStockNoteStore::didChangeNotification(), {}, {}};
    const qx::Notification one{QXStockNoteStore::didChangeNotification(), {}, {{QStringLiteral("symbol"), QStringLiteral("AAPL")}}};
    EXPECT_TRUE(QXStockNoteStore::noteChangeAffects(all, std::nullopt));
    EXPECT_TRUE(QXStockNoteStore::noteChangeAffects(one, QStringLiteral("AAPL")));
    EXPECT_FALSE(QXStockNoteStore::noteChangeAffects(one, QStringLiteral("aapl")));
    EXPECT_FALSE(QXStockNoteStore::noteChangeAffects(one, QString()));
    EXPECT_FALSE(QXStockNoteStore::noteChangeAffects(one, std::nullopt));
}

TEST(QXStockNoteStore, SecuritiesReadTheSharedStore) {
    installStockNoteHooks();
    auto security = QXSecurity::securityWithStock(std::make_shared<QXStockModel>(QStringLiteral("US"), QStringLiteral("QXNOTE"),
                                                                                 QStringLiteral("STK")));
    EXPECT_FALSE(security->hasStockNote());
    QXStockNoteStore::shared()->applyFetchedNotes(
        {qx::ValueMap{{QStringLiteral("name"), QStringLiteral("QXNOTE")}, {QStringLiteral("alias_name"), QStringLiteral("Mine")}}});
    EXPECT_TRUE(security->hasStockNote());
    EXPECT_EQ(security->noteAlias(), u"Mine");
    QXStockNoteStore::shared()->applyFetchedNotes({});
    QXStockNoteLookupHook().reset();
}

} // namespace qx_stock_note_store_test
