// Cuts a list into consecutive groups of at most groupSize elements (symbols sent in batches of
// 10, 20 or 50): 45 elements by 20 give 20, 20 and 5, then nothing.
#pragma once

#include <QList>

#include <optional>

template <class T> class QXGroupEnumerate {
public:
    QXGroupEnumerate(QList<T> elements, qsizetype groupSize)
        : m_elements(std::move(elements))
        , m_groupSize(groupSize) {}

    const QList<T> &elements() const { return m_elements; }
    qsizetype groupSize() const { return m_groupSize; }
    qsizetype curIndex() const { return m_curIndex; }

    bool isFinished() const { return m_curIndex >= m_elements.size(); }

    std::optional<QList<T>> next() {
        const qsizetype count = m_elements.size();
        if (m_curIndex >= count) return std::nullopt;
        qsizetype n = m_groupSize;
        if (n > count - m_curIndex) n = count - m_curIndex;
        if (n < 1) return std::nullopt;
        QList<T> group = m_elements.mid(m_curIndex, n);
        m_curIndex += n;
        return group;
    }

private:
    QList<T> m_elements;
    qsizetype m_groupSize = 0;
    qsizetype m_curIndex = 0;
};
