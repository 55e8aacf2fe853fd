// The full tick-by-tick page of one security: every trade of a contiguous index range with the
// per-minute statistics of that range (each minute's start time and the indexes of its first and
// last trade), as the quote service answers it.
//
// Pages join: mergeToEnd() appends a later page, mergeFromHead() prepends an earlier one; the
// minute at the seam is combined (its index range widened) rather than repeated, and a trade
// present in both pages is kept once. The result covers both index ranges.
//
// A page is a plain value: the tick work keeps its cached pages immutable and merges into a copy.
#pragma once

#include "core/models/QXTradeTickBriefResponseModel.h"

#include <QList>

#include <memory>

class QXTradeTickMinuteStat : public QXBaseModel {
public:
#define QX_TRADE_TICK_MINUTE_FIELDS(X)                                                                       \
    X(qint64, timestamp, setTimestamp)                                                                       \
    X(qint64, beginIndex, setBeginIndex)                                                                     \
    X(qint64, endIndex, setEndIndex)
    QX_TRADE_TICK_MINUTE_FIELDS(QX_MODEL_PROPERTY)

public:
    void mapFields(JSONObject::Mapper &mapper) override;
};

using QXTradeTickMinuteStatList = QList<std::shared_ptr<QXTradeTickMinuteStat>>;

class QXTradeTickResponse : public QXBaseModel {
public:
#define QX_TRADE_TICK_RESPONSE_FIELDS(X)                                                                     \
    X(qint64, beginIndex, setBeginIndex)                                                                     \
    X(qint64, endIndex, setEndIndex)                                                                         \
    X(double, serverTime, setServerTime)                                                                     \
    X(QXTradeTickMinuteStatList, stats, setStats)                                                            \
    X(QXTradeTickBriefItemList, items, setItems)
    QX_TRADE_TICK_RESPONSE_FIELDS(QX_MODEL_PROPERTY)

public:
    QXTradeTickResponse() {
        setBeginIndex(-1);
        setEndIndex(-1);
    }
    void mapFields(JSONObject::Mapper &mapper) override;
    // Drops null entries and numbers items that come without an index from `beginIndex`.
    void didMapFields(JSONObject::Mapper &mapper) override;

    // A copy whose lists hold copies of the stats (items are shared: they are never changed).
    std::shared_ptr<QXTradeTickResponse> copy() const;

    // Appends the trades and minutes of a page that continues this one.
    void mergeToEnd(const QXTradeTickResponse &other);
    // Prepends the trades and minutes of a page that precedes this one.
    void mergeFromHead(const QXTradeTickResponse &other);
};
