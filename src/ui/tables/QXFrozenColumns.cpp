#include "ui/tables/QXFrozenColumns.h"

#include <algorithm>

namespace {

QList<int> qxFrozenRange(int first, int end) {
    QList<int> result;
    for (int i = first; i < end; ++i) result.append(i);
    return result;
}

int qxFrozenClamp(int frozenCount, int columnCount) {
    return std::clamp(frozenCount, 0, std::max(columnCount, 0));
}

} // namespace

QList<int> QXFrozenColumns::fixedColumns(int frozenCount, int columnCount) {
    return qxFrozenRange(0, qxFrozenClamp(frozenCount, columnCount));
}

QList<int> QXFrozenColumns::slideableColumns(int, int columnCount) {
    return qxFrozenRange(0, std::max(columnCount, 0));
}

QList<int> QXFrozenColumns::twinColumns(int frozenCount, int columnCount) {
    return fixedColumns(frozenCount, columnCount);
}

QList<int> QXFrozenColumns::scrollingColumns(int frozenCount, int columnCount) {
    return qxFrozenRange(qxFrozenClamp(frozenCount, columnCount), std::max(columnCount, 0));
}

double QXFrozenColumns::overlayWidth(const QList<Section> &frozen, WidthMode mode) {
    double sum = 0;
    for (const Section &section : frozen) {
        if (mode == WidthMode::visibleOnly && section.hidden) continue;
        sum += std::max(section.width, 0.0);
    }
    return sum;
}

bool QXFrozenColumns::allowsReorder(bool askingIsFixed, bool fixedAllowsReordering, qint64 target, int frozenCount) {
    if (askingIsFixed && fixedAllowsReordering) return true;
    return quint64(target) >= quint64(std::max(frozenCount, 0));
}

int QXFrozenColumns::mirrorPosition(int position, int frozenCount) {
    return position >= 0 && position < frozenCount ? position : -1;
}

QXFrozenColumns::Mirror QXFrozenColumns::mirror(bool changeFromFixed, bool currentIsFixHeader, bool userResizing,
                                                bool widthChanged, bool hiddenChanged) {
    Mirror result;
    result.width = widthChanged && userResizing && changeFromFixed == currentIsFixHeader;
    result.hidden = hiddenChanged;
    return result;
}
