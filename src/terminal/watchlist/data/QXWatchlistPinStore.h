// The symbols the user pinned to the top of each watchlist group: per group the pin order and
// the same symbols as a set for membership tests, both behind one recursive lock so the store
// can be used from any thread (and an operation holding the lock may call another). A group
// that is not in the maps has no pinned symbol.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <mutex>

class QXWatchlistPinStore {
public:
    QXWatchlistPinStore() = default;
    QXWatchlistPinStore(const QXWatchlistPinStore &) = delete;
    QXWatchlistPinStore &operator=(const QXWatchlistPinStore &) = delete;

    // In pin order; empty when the group has none.
    QStringList pinnedSymbolsOfGroup(const QString &group) const;
    bool isPinned(const QString &symbol, const QString &group) const;
    // The symbols in the given order become the group's pins.
    void store(const QStringList &symbols, const QString &group);
    // The group's pins without `symbols` (the rest in their order), with `symbols` in front
    // when pinning. Stores nothing.
    QStringList makePinnedSymbolsByApplying(const QStringList &symbols, bool pinned,
                                            const QString &group) const;
    void removeAll();

private:
    mutable std::recursive_mutex m_lock;
    QHash<QString, QStringList> m_orderedSymbols;
    QHash<QString, QSet<QString>> m_symbolSets;
};
