#include "terminal/watchlist/data/QXWatchlistPinStore.h"

QStringList QXWatchlistPinStore::pinnedSymbolsOfGroup(const QString &group) const {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_orderedSymbols.value(group);
}

bool QXWatchlistPinStore::isPinned(const QString &symbol, const QString &group) const {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto it = m_symbolSets.constFind(group);
    return it != m_symbolSets.cend() && it->contains(symbol);
}

void QXWatchlistPinStore::store(const QStringList &symbols, const QString &group) {
    const QSet<QString> set(symbols.cbegin(), symbols.cend());
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Both maps change under one hold of the lock, so no reader sees one without the other.
    m_orderedSymbols.insert(group, symbols);
    m_symbolSets.insert(group, set);
}

QStringList QXWatchlistPinStore::makePinnedSymbolsByApplying(const QStringList &symbols, bool pinned,
                                                             const QString &group) const {
    const QSet<QString> given(symbols.cbegin(), symbols.cend());
    QStringList result = pinned ? symbols : QStringList();
    for (const QString &symbol : pinnedSymbolsOfGroup(group))
        if (!given.contains(symbol)) result.append(symbol);
    return result;
}

void QXWatchlistPinStore::removeAll() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_orderedSymbols.clear();
    m_symbolSets.clear();
}
