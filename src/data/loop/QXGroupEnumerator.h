// Splitting long lists into consecutive groups of a bounded size, one back-end request per
// group, in list order. A group size of 0 would never advance: it is refused (the batch
// enumerator keeps its maximum, the locked enumerator is not made).
#pragma once

#include <QList>

#include <memory>
#include <mutex>
#include <optional>

// For the quote fetchers; used by one thread at a time. 500 per group unless set otherwise.
template <class T> class QXQuotesBatchEnumerater {
public:
    static constexpr qsizetype kDefaultMaxCount = 500;

    explicit QXQuotesBatchEnumerater(QList<T> objects)
        : m_objects(std::move(objects)) {}

    std::optional<qsizetype> maxCountEachGroup() const { return m_maxCountEachGroup; }
    // Nothing restores the default; a maximum below 1 is refused and returns false.
    bool setMaxCountEachGroup(std::optional<qsizetype> maximum) {
        if (maximum && *maximum < 1) return false;
        m_maxCountEachGroup = maximum;
        return true;
    }

    // The next group, or nothing at the end.
    std::optional<QList<T>> nextGroup() {
        const qsizetype count = m_objects.size();
        if (m_beginIndex >= count) return std::nullopt;
        const qsizetype maximum = m_maxCountEachGroup.value_or(kDefaultMaxCount);
        const qsizetype length = m_beginIndex + maximum <= count ? maximum : count - m_beginIndex;
        if (length <= 0) return std::nullopt;
        QList<T> group = m_objects.mid(m_beginIndex, length);
        m_beginIndex += length;
        return group;
    }
    bool isEnd() const { return m_beginIndex >= m_objects.size(); }
    void reset() { m_beginIndex = 0; }
    qsizetype beginIndex() const { return m_beginIndex; }

private:
    QList<T> m_objects;
    std::optional<qsizetype> m_maxCountEachGroup;
    qsizetype m_beginIndex = 0;
};

// A fixed group size; several threads may take groups and each group is handed out once.
template <class T> class QXGroupEnumerator {
public:
    // Nothing for a size of 0.
    static std::unique_ptr<QXGroupEnumerator> enumberatorWithObjects(QList<T> objects, qsizetype size) {
        if (size < 1) return nullptr;
        return std::unique_ptr<QXGroupEnumerator>(new QXGroupEnumerator(std::move(objects), size));
    }

    std::optional<QList<T>> next() {
        std::lock_guard lock(m_lock);
        const qsizetype count = m_objects.size();
        if (count == 0 || m_currentIndex >= count) return std::nullopt;
        const qsizetype end = std::min(m_currentIndex + m_size, count);
        QList<T> group = m_objects.mid(m_currentIndex, end - m_currentIndex);
        m_currentIndex = end;
        return group;
    }
    void reset() {
        std::lock_guard lock(m_lock);
        m_currentIndex = 0;
    }
    qsizetype size() const { return m_size; }

private:
    QXGroupEnumerator(QList<T> objects, qsizetype size)
        : m_objects(std::move(objects))
        , m_size(size) {}

    QList<T> m_objects;
    qsizetype m_size;
    qsizetype m_currentIndex = 0;
    std::mutex m_lock;
};
