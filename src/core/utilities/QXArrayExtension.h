// Generic helpers on QList: range-tested access, removal and moves by index, duplicate removal
// and set-like merging, binary searches over lists sorted by a derived key, and an approximate
// comparison of number lists. Bad indices are answered with nothing or skipped, never a crash.
#pragma once

#include <QList>
#include <QSet>

#include <cmath>
#include <optional>
#include <utility>

class QXArrayExtension {
public:
    // The element when 0 <= index < count.
    template <class T> static std::optional<T> safe(const QList<T> &list, qsizetype index) {
        if (index < 0 || index >= list.size()) return std::nullopt;
        return list.at(index);
    }

    // Takes the indices from the last to the first and removes the element at each index that is
    // still in range. Pass indices in ascending order.
    template <class T> static void remove(QList<T> &list, const QList<qsizetype> &atIndices) {
        for (qsizetype i = atIndices.size() - 1; i >= 0; --i) {
            const qsizetype index = atIndices.at(i);
            if (index >= 0 && index < list.size()) list.removeAt(index);
        }
    }

    // Removes the element at `from` and inserts it at `to`, when both are in range and differ.
    template <class T> static void move(QList<T> &list, qsizetype from, qsizetype to) {
        if (from < 0 || from == to) return;
        if (to < 0 || from >= list.size() || to >= list.size()) return;
        T element = list.takeAt(from);
        list.insert(to, std::move(element));
    }

    // The first occurrence of each element, in order.
    template <class T> static QList<T> removingDuplicates(const QList<T> &list) {
        QSet<T> seen;
        QList<T> out;
        for (const T &element : list) {
            if (seen.contains(element)) continue;
            seen.insert(element);
            out.append(element);
        }
        return out;
    }

    // Appends, in their order, the elements of `other` that the list did not hold before the call.
    template <class T> static void appendMissing(QList<T> &list, const QList<T> &other) {
        if (other.isEmpty()) return;
        const QSet<T> before(list.cbegin(), list.cend());
        for (const T &element : other)
            if (!before.contains(element)) list.append(element);
    }

    // Puts at the front, in their order, the elements of `other` that the list did not hold before.
    template <class T> static void prependMissing(QList<T> &list, const QList<T> &other) {
        if (other.isEmpty()) return;
        const QSet<T> before(list.cbegin(), list.cend());
        QList<T> front;
        for (const T &element : other)
            if (!before.contains(element)) front.append(element);
        if (front.isEmpty()) return;
        list = front + list;
    }

    template <class T> static void insertAtFrontIfAbsent(QList<T> &list, const T &element) {
        if (!list.contains(element)) list.prepend(element);
    }

    // The elements that `other` does not hold, in order; the list itself when `other` is empty.
    template <class T> static QList<T> removing(const QList<T> &list, const QList<T> &other) {
        if (other.isEmpty()) return list;
        const QSet<T> excluded(other.cbegin(), other.cend());
        QList<T> out;
        for (const T &element : list)
            if (!excluded.contains(element)) out.append(element);
        return out;
    }

    // The index of an element whose key equals `key`, in a list sorted ascending by `by`.
    template <class T, class K, class By>
    static std::optional<qsizetype> binarySearch(const QList<T> &list, const K &key, By &&by) {
        qsizetype low = 0, high = list.size() - 1;
        while (high >= low) {
            const qsizetype mid = (low + high) / 2;
            const auto k = by(list.at(mid));
            if (k == key) return mid;
            if (k < key)
                low = mid + 1;
            else
                high = mid - 1;
        }
        return std::nullopt;
    }

    // (last index whose key is below `key`, first index whose key is above it); (i, i) on a hit; the
    // first or last index twice outside the list's range.
    template <class T, class K, class By>
    static std::optional<std::pair<qsizetype, qsizetype>> bracketingIndices(const QList<T> &list,
                                                                            const K &key, By &&by) {
        if (list.isEmpty()) return std::nullopt;
        const qsizetype count = list.size();
        if (key < by(list.first())) return std::pair<qsizetype, qsizetype>(0, 0);
        if (by(list.last()) < key) return std::pair<qsizetype, qsizetype>(count - 1, count - 1);
        qsizetype low = 0, high = count - 1;
        while (high >= low) {
            const qsizetype mid = (low + high) / 2;
            const auto k = by(list.at(mid));
            if (k == key) return std::pair<qsizetype, qsizetype>(mid, mid);
            if (k < key)
                low = mid + 1;
            else
                high = mid - 1;
        }
        return std::pair<qsizetype, qsizetype>(qMax<qsizetype>(high, 0), qMin<qsizetype>(low, count - 1));
    }

    // Same count and every difference below the tolerance (a NaN difference is not).
    static bool isApproximatelyEqual(const QList<double> &list, const QList<double> &other,
                                     double tolerance = 0.01) {
        if (list.size() != other.size()) return false;
        for (qsizetype i = 0; i < list.size(); ++i)
            if (!(std::fabs(list.at(i) - other.at(i)) < tolerance)) return false;
        return true;
    }
};

// The candidates the reference does not hold, in the candidates' order (repeats kept); nothing
// when the reference is missing, either list is empty, or every candidate is held.
template <class T>
std::optional<QList<T>> missingElements(const std::optional<QList<T>> &in, const QList<T> &from) {
    if (!in || in->isEmpty() || from.isEmpty()) return std::nullopt;
    QList<T> missing;
    for (const T &candidate : from)
        if (!in->contains(candidate)) missing.append(candidate);
    if (missing.isEmpty()) return std::nullopt;
    return missing;
}
