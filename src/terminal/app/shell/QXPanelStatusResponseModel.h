// The answer of the per-market indices request ("/market/<code>/indices"): the asked market's
// zone, status text and index quotes, and the zone, status text, trading status and coming
// phase of each of the six stock markets at once.
//
// Read like the other market-status records: unknown keys ignored, null and non-finite
// numbers absent, absent keys leave the defaults. An answer without "indices" has no list
// (not an empty one).
#pragma once

#include "data/loop/QXPanelStatusRecords.h"

#include <QList>
#include <QString>

#include <optional>

struct QXPanelStatusResponseModel {
    // The markets the answer carries per-market keys for, in the order of the keys' suffixes.
    static const QStringList &markets(); // "US", "HK", "CN", "UK", "SI", "AU"

    struct MarketStatus {
        QString timeZone;
        QString marketStatus;
        qint64 tradingStatus = 0;
        std::shared_ptr<QXNextMarketStatusModel> nextMarketStatus;
    };

    // "ret": the result code, carried as it comes (nothing when absent).
    std::optional<qint64> ret;
    double serverTime = 0;
    QString market;
    std::optional<QList<QXPanelStatusIndicesModel>> indices;
    QString timeZone;
    QString marketStatus;

    // "timeZoneUS", "marketStatusUS", "tradingStatusUS", "nextMarketStatusUS" and so on; a
    // market none of whose keys came reads as the default MarketStatus.
    MarketStatus US, HK, CN, UK, SI, AU;

    // The per-market values of one of the six codes; the default for any other code.
    MarketStatus statusOfMarket(const QString &market) const;

    // Nothing when the value is not a key-value map.
    static std::optional<QXPanelStatusResponseModel> fromValue(const qx::Value &value);
};
