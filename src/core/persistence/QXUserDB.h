// The signed-in user's record of recently opened securities, most recent first.
//
// Kept in memory for the process: the user database that keeps it across starts has not
// come yet, so after a restart the list starts empty (the quote page then opens its default).
#pragma once

#include <QList>
#include <QString>

#include <mutex>
#include <optional>

// What reopens a security's quote page.
struct QXRecentQuoteOpenParams {
    QString symbol;
    QString market;
    QString secType;
    friend bool operator==(const QXRecentQuoteOpenParams &, const QXRecentQuoteOpenParams &) = default;
};

class QXUserDB {
public:
    static constexpr qsizetype maxRecentCount = 50;

    static QXUserDB &sharedInstance();

    // Up to 50 securities, most recent first.
    std::optional<QList<QXRecentQuoteOpenParams>> cachedRecentWatchList() const;
    // Records the security as the most recent one (an earlier entry of the same security moves
    // up). Securities without a symbol, and markets and types without quotes, are not recorded.
    void cacheRecentQuoteOpenParams(const QXRecentQuoteOpenParams &params);
    // Forgets every entry (sign-out, tests).
    void removeAllRecent();

private:
    mutable std::mutex m_mutex;
    QList<QXRecentQuoteOpenParams> m_recent;
};
