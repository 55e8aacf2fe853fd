#include "core/utilities/QXIndexSet.h"

std::optional<QXIndexRange> QXIndexSet::qx_indexSetWithIndexesInRange(QXIndexRange range) {
    if (range.location == NotFound || range.length == NotFound) return std::nullopt;
    if (range.location < 0 || range.length < 0) return std::nullopt;
    if (range.length > NotFound - range.location) return std::nullopt;
    return range;
}

std::optional<QXIndexRange> QXIndexSet::qx_indexSetWithIndexesInRangeMaxCount(QXIndexRange range,
                                                                              qint64 maxCount) {
    if (range.length > maxCount) return std::nullopt;
    return qx_indexSetWithIndexesInRange(range);
}

std::optional<QXIndexRange> QXIndexSet::qx_indexSetWithLocation(qint64 location, qint64 length) {
    return qx_indexSetWithIndexesInRange({location, length});
}

std::optional<QXIndexRange> QXIndexSet::qx_indexSetWithLength(qint64 length) {
    return qx_indexSetWithLocation(0, length);
}
