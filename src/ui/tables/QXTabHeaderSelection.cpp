#include "ui/tables/QXTabHeaderSelection.h"

qint64 QXTabHeaderSelection::afterAdd(qint64 current, qint64 newCount) {
    return current < 0 && newCount > 0 ? 0 : current;
}

std::optional<qint64> QXTabHeaderSelection::afterRemove(qint64 index, qint64 count) {
    if (index < 0 || index >= count) return std::nullopt;
    return count == 1 ? -1 : 0;
}

std::optional<qint64> QXTabHeaderSelection::afterHide(bool hidden, qint64 index, qint64 count,
                                                      qint64 current, qint64 firstVisible) {
    if (hidden && index == current && count > 1) return firstVisible;
    return std::nullopt;
}

std::optional<qint64> QXTabHeaderSelection::select(qint64 index, qint64 count, qint64 current) {
    if (index == current) return std::nullopt;
    const qint64 next = index >= 0 && index < count ? index : -1;
    if (next == current) return std::nullopt;
    return next;
}

qint64 QXTabHeaderSelection::firstVisible() const {
    const qsizetype at = m_hidden.indexOf(false);
    return at < 0 ? -1 : qint64(at);
}

QXTabHeaderSelection::Step QXTabHeaderSelection::moveTo(qint64 next, bool report) {
    Step step;
    step.changed = next != m_current;
    m_current = next;
    if (report && next >= 0) step.report = next;
    return step;
}

QXTabHeaderSelection::Step QXTabHeaderSelection::add(bool selectIfNone) {
    m_hidden.append(false);
    return selectIfNone ? moveTo(afterAdd(m_current, count()), false) : Step{};
}

QXTabHeaderSelection::Step QXTabHeaderSelection::remove(qint64 index) {
    const std::optional<qint64> next = afterRemove(index, count());
    if (!next) return {};
    m_hidden.removeAt(index);
    // Always a change: even when the index stays 0 it names another item now.
    Step step = moveTo(*next, false);
    step.changed = true;
    return step;
}

QXTabHeaderSelection::Step QXTabHeaderSelection::setHidden(bool hidden, qint64 index) {
    if (index < 0 || index >= count()) return {};
    m_hidden[index] = hidden;
    const std::optional<qint64> next = afterHide(hidden, index, count(), m_current, firstVisible());
    if (!next) return {};
    // Selected silently, then the owner hears the index now selected.
    return moveTo(*next, true);
}

QXTabHeaderSelection::Step QXTabHeaderSelection::selectIndex(qint64 index, bool shouldCallback) {
    const std::optional<qint64> next = select(index, count(), m_current);
    if (!next) return {};
    return moveTo(*next, shouldCallback);
}

QXTabHeaderSelection::Step QXTabHeaderSelection::click(qint64 index) {
    if (index < 0 || index >= count() || index == m_current) return {};
    return moveTo(index, true);
}
