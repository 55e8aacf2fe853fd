// Index sets made from ranges, tolerant of the not-found marker and of ranges that do not fit.
#pragma once

#include <QtGlobal>

#include <limits>
#include <optional>

// The indexes location ... location + length - 1.
struct QXIndexRange {
    qint64 location = 0;
    qint64 length = 0;

    bool contains(qint64 index) const { return index >= location && index - location < length; }
    qint64 count() const { return length; }
    bool isEmpty() const { return length == 0; }
    friend bool operator==(const QXIndexRange &, const QXIndexRange &) = default;
};

class QXIndexSet {
public:
    // The not-found index of the collections (the largest signed 64-bit value).
    static constexpr qint64 NotFound = std::numeric_limits<qint64>::max();

    // Nothing when location or length is NotFound, negative, or the range runs past
    // NotFound; otherwise the range.
    static std::optional<QXIndexRange> qx_indexSetWithIndexesInRange(QXIndexRange range);
    // As above, and nothing when the length is greater than maxCount.
    static std::optional<QXIndexRange> qx_indexSetWithIndexesInRangeMaxCount(QXIndexRange range,
                                                                             qint64 maxCount);
    static std::optional<QXIndexRange> qx_indexSetWithLocation(qint64 location, qint64 length);
    // The indexes 0 ... length - 1.
    static std::optional<QXIndexRange> qx_indexSetWithLength(qint64 length);
};
