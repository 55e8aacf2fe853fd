// Collection helpers that never fail on a bad index or a missing element: bounds-checked
// access, changed copies instead of mutation, functional helpers and the difference of two
// arrays. They work on QList (and, where no index is involved, on any iterable such as QSet).
//
// "Missing" (nil) is a null pointer or smart pointer, a null QString, an invalid QVariant or
// an empty std::optional; a transform that returns a missing value contributes nothing.
#pragma once

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace QXSafeArrayDetail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsList : std::false_type {};
template <class T> struct IsList<QList<T>> : std::true_type {};
template <class T> struct IsSmartPointer : std::false_type {};
template <class T> struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsSmartPointer<std::unique_ptr<T>> : std::true_type {};
template <class T> struct IsSmartPointer<QPointer<T>> : std::true_type {};

// What a transform's result stands for once unwrapped from std::optional.
template <class R> struct Unwrapped { using type = R; };
template <class R> struct Unwrapped<std::optional<R>> { using type = R; };

} // namespace QXSafeArrayDetail

template <class T> bool QXIsNil(const T &value) {
    using namespace QXSafeArrayDetail;
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
        return value == nullptr;
    else if constexpr (IsSmartPointer<T>::value)
        return !value;
    else if constexpr (IsOptional<T>::value)
        return !value.has_value();
    else if constexpr (std::is_same_v<T, QString>)
        return value.isNull();
    else if constexpr (std::is_same_v<T, QVariant>)
        return !value.isValid();
    else
        return false;
}

// The result of QXSafeArray::differenceFrom.
template <class T> struct QXArrayDifference {
    // Values in both arrays, each once, in the order of their first occurrence in the new array.
    QList<T> intersection;
    // Elements of the new array that are not in the old one, in the new array's order.
    QList<T> newest;
    // Elements of the old array that are not in the new one, in the old array's order.
    QList<T> oldest;
};

class QXSafeArray {
public:
    // --- Access and changed copies (the list itself is never modified) ---

    // The element, or `fallback` (nil by default) when the index is out of range.
    template <class T>
    static T qx_objectAtIndex(const QList<T> &list, qsizetype index, const T &fallback = T{}) {
        return index >= 0 && index < list.size() ? list.at(index) : fallback;
    }

    // The first `index` elements when the index is below the count; otherwise the list.
    template <class T> static QList<T> qx_removeObjectsFromIndex(const QList<T> &list, qsizetype index) {
        return index >= 0 && index < list.size() ? list.first(index) : list;
    }

    // A copy whose element at the index is replaced by the object: the old element goes when
    // the index is in range, the object (unless nil) goes in at the index, or at the end
    // when the index is past it.
    template <class T>
    static QList<T> replaceObjectAtIndex(const QList<T> &list, qsizetype index, const T &object) {
        QList<T> copy = list;
        if (index < 0) return copy;
        if (index < copy.size()) copy.removeAt(index);
        if (!QXIsNil(object)) copy.insert(std::min(index, copy.size()), object);
        return copy;
    }

    // A copy without the elements from the index on (when in range), followed by `objects`.
    template <class T>
    static QList<T> qx_replaceObjectsFromIndex(const QList<T> &list, qsizetype index,
                                               const QList<T> &objects) {
        QList<T> copy = qx_removeObjectsFromIndex(list, index);
        copy.append(objects);
        return copy;
    }

    // The distinct elements, each once (in the order of their first occurrence).
    template <class T> static QList<T> qx_distinct(const QList<T> &list) {
        QList<T> out;
        if constexpr (requires(const T &v) { qHash(v); }) {
            QSet<T> seen;
            for (const T &v : list)
                if (!seen.contains(v)) {
                    seen.insert(v);
                    out.append(v);
                }
        } else {
            for (const T &v : list)
                if (!out.contains(v)) out.append(v);
        }
        return out;
    }

    template <class T> static QList<T> qx_reverse(const QList<T> &list) {
        return QList<T>(list.crbegin(), list.crend());
    }

    // `oldList` is the array before, `newList` the array after a change. A value that occurs
    // several times is listed once in the intersection and in neither remainder.
    template <class T>
    static QXArrayDifference<T> differenceFrom(const QList<T> &oldList, const QList<T> &newList) {
        QXArrayDifference<T> d;
        d.oldest = oldList;
        d.newest = newList;
        for (const T &v : newList) {
            if (!d.oldest.contains(v)) continue;
            d.intersection.append(v);
            d.oldest.removeAll(v);
            d.newest.removeAll(v);
        }
        return d;
    }

    // --- Functional helpers (new lists; nil results are left out) ---

    template <class C, class F> static auto qx_map(const C &items, F &&transform) {
        using R = std::decay_t<decltype(transform(*std::begin(items)))>;
        QList<typename QXSafeArrayDetail::Unwrapped<R>::type> out;
        for (const auto &v : items)
            appendUnlessNil(out, transform(v));
        return out;
    }

    // The transform takes the element and its index.
    template <class T, class F> static auto qx_mapI(const QList<T> &list, F &&transform) {
        using R = std::decay_t<decltype(transform(list.front(), qsizetype{}))>;
        QList<typename QXSafeArrayDetail::Unwrapped<R>::type> out;
        for (qsizetype i = 0; i < list.size(); ++i)
            appendUnlessNil(out, transform(list.at(i), i));
        return out;
    }

    // A result that is a list is appended element by element, any other non-nil result as one.
    template <class C, class F> static auto qx_flatMap(const C &items, F &&transform) {
        using R = typename QXSafeArrayDetail::Unwrapped<
            std::decay_t<decltype(transform(*std::begin(items)))>>::type;
        if constexpr (QXSafeArrayDetail::IsList<R>::value) {
            R out;
            for (const auto &v : items) {
                auto result = transform(v);
                if (QXIsNil(result)) continue;
                if constexpr (QXSafeArrayDetail::IsOptional<decltype(result)>::value)
                    out.append(*result);
                else
                    out.append(result);
            }
            return out;
        } else {
            return qx_map(items, std::forward<F>(transform));
        }
    }

    // The non-nil results of the transform for the indexes 0 ... count - 1.
    template <class F> static auto qx_repeat(qsizetype count, F &&transform) {
        using R = std::decay_t<decltype(transform(qsizetype{}))>;
        QList<typename QXSafeArrayDetail::Unwrapped<R>::type> out;
        for (qsizetype i = 0; i < count; ++i)
            appendUnlessNil(out, transform(i));
        return out;
    }

    template <class C, class P> static bool qx_contains(const C &items, P &&predicate) {
        return std::any_of(std::begin(items), std::end(items), std::forward<P>(predicate));
    }

    // The first element for which the predicate holds.
    template <class C, class P> static auto qx_first(const C &items, P &&predicate) {
        std::optional<std::decay_t<decltype(*std::begin(items))>> found;
        for (const auto &v : items)
            if (predicate(v)) {
                found = v;
                break;
            }
        return found;
    }
    template <class C, class P> static auto qx_exists(const C &items, P &&predicate) {
        return qx_first(items, std::forward<P>(predicate));
    }

    // Nothing for an empty list; otherwise the first element folded left with the reducer
    // (accumulated, element) over the others.
    template <class T, class F> static std::optional<T> qx_reduce(const QList<T> &list, F &&reducer) {
        if (list.isEmpty()) return std::nullopt;
        T acc = list.front();
        for (qsizetype i = 1; i < list.size(); ++i)
            acc = reducer(acc, list.at(i));
        return acc;
    }

    // The elements for which the predicate holds; it takes the element and its index, or the
    // element alone.
    template <class C, class P> static auto qx_filter(const C &items, P &&predicate) {
        QList<std::decay_t<decltype(*std::begin(items))>> out;
        qsizetype i = 0;
        for (const auto &v : items) {
            if (holds(predicate, v, i)) out.append(v);
            ++i;
        }
        return out;
    }

    // A copy without every element equal to one for which the predicate (element, index) held.
    template <class T, class P>
    static QList<T> arrayByRemoveObjectsWhere(const QList<T> &list, P &&predicate) {
        QList<T> copy = list;
        removeObjectsWhere(copy, std::forward<P>(predicate));
        return copy;
    }

    // --- In place ---

    template <class T> static void qx_addObject(QList<T> &list, const T &object) {
        if (!QXIsNil(object)) list.append(object);
    }

    // Removes everything from the index on when the index is below the count.
    template <class T> static void removeObjectsFromIndex(QList<T> &list, qsizetype index) {
        if (index >= 0 && index < list.size()) list.resize(index);
    }

    template <class T>
    static void replaceObjectsFromIndex(QList<T> &list, qsizetype index, const QList<T> &objects) {
        removeObjectsFromIndex(list, index);
        list.append(objects);
    }

    // Removes every element equal to one for which the predicate (element[, index]) holds.
    template <class T, class P> static void removeObjectsWhere(QList<T> &list, P &&predicate) {
        QList<T> hits;
        for (qsizetype i = 0; i < list.size(); ++i)
            if (holds(predicate, list.at(i), i)) hits.append(list.at(i));
        for (const T &v : hits)
            list.removeAll(v);
    }

    // --- Sets ---

    template <class T> static QSet<T> qx_setWithObject(const T &object) {
        return QXIsNil(object) ? QSet<T>() : QSet<T>{object};
    }
    template <class T> static void qx_addObject(QSet<T> &set, const T &object) {
        if (!QXIsNil(object)) set.insert(object);
    }
    template <class T> static void qx_removeObject(QSet<T> &set, const T &object) {
        if (!QXIsNil(object)) set.remove(object);
    }
    template <class T> static bool qx_containsObject(const QSet<T> &set, const T &object) {
        return !QXIsNil(object) && set.contains(object);
    }
    template <class T> static void qx_addObjectsFromArray(QSet<T> &set, const QList<T> &objects) {
        for (const T &v : objects)
            set.insert(v);
    }

private:
    template <class T, class R> static void appendUnlessNil(QList<T> &out, R &&result) {
        if (QXIsNil(result)) return;
        if constexpr (QXSafeArrayDetail::IsOptional<std::decay_t<R>>::value)
            out.append(*std::forward<R>(result));
        else
            out.append(std::forward<R>(result));
    }

    template <class P, class V> static bool holds(P &predicate, const V &value, qsizetype index) {
        if constexpr (std::is_invocable_v<P &, const V &, qsizetype>)
            return predicate(value, index);
        else
            return predicate(value);
    }
};
