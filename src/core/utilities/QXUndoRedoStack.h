// Bounded undo and redo for editors (the chart drawing tools keep 20 steps).
//
// QXCircularDeque is a fixed ring of slots: pushing onto a full deque overwrites the oldest
// element. QXUndoRedoStack keeps two of them, the undoable and the redoable records; a new
// record empties the redoable ones, and undo() and redo() move the newest record from one to
// the other and hand it back. Records only reach the redo deque from the undo deque, so both
// together never hold more than the capacity.
//
// A capacity below 1 has no meaning for a ring; it is taken as 1 (the newest record only).
// Neither type locks: use one from one thread at a time.
#pragma once

#include <QList>

#include <optional>
#include <utility>
#include <vector>

template <class T> class QXCircularDeque {
public:
    explicit QXCircularDeque(qsizetype capacity)
        : m_capacity(capacity < 1 ? 1 : capacity)
        , m_elements(std::size_t(m_capacity)) {}

    qsizetype capacity() const { return m_capacity; }
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool isFull() const { return m_size == m_capacity; }

    // Stores `element` as the newest; a full deque loses its oldest element.
    void pushBack(T element) {
        m_elements[std::size_t(m_tail)] = std::move(element);
        m_tail = (m_tail + 1) % m_capacity;
        if (m_size == m_capacity)
            m_head = (m_head + 1) % m_capacity; // the oldest was overwritten; still full
        else
            ++m_size;
    }

    // Removes and answers the newest element; nothing when empty.
    std::optional<T> popBack() {
        if (m_size == 0) return std::nullopt;
        m_tail = (m_tail + m_capacity - 1) % m_capacity;
        --m_size;
        return take(m_tail);
    }

    // Removes and answers the oldest element; nothing when empty.
    std::optional<T> popFront() {
        if (m_size == 0) return std::nullopt;
        std::optional<T> element = take(m_head);
        m_head = (m_head + 1) % m_capacity;
        --m_size;
        return element;
    }

    void removeAll() {
        m_elements.assign(std::size_t(m_capacity), std::nullopt);
        m_head = m_tail = m_size = 0;
    }

    // The stored elements, oldest first.
    QList<T> allElements() const {
        QList<T> out;
        out.reserve(m_size);
        for (qsizetype i = 0; i < m_size; ++i) {
            const std::optional<T> &slot = m_elements[std::size_t((m_head + i) % m_capacity)];
            if (slot) out.append(*slot);
        }
        return out;
    }

private:
    std::optional<T> take(qsizetype slot) {
        std::optional<T> element = std::move(m_elements[std::size_t(slot)]);
        m_elements[std::size_t(slot)].reset();
        return element;
    }

    qsizetype m_capacity;
    std::vector<std::optional<T>> m_elements;
    qsizetype m_head = 0; // slot of the oldest element
    qsizetype m_tail = 0; // slot that receives the next element
    qsizetype m_size = 0;
};

template <class T> class QXUndoRedoStack {
public:
    explicit QXUndoRedoStack(qsizetype capacity)
        : m_capacity(capacity < 1 ? 1 : capacity) {}
    virtual ~QXUndoRedoStack() = default;

    qsizetype capacity() const { return m_capacity; }

    // Both deques are made on first use, with the stack's capacity.
    QXCircularDeque<T> &undoStack() { return deque(m_undoStack); }
    QXCircularDeque<T> &redoStack() { return deque(m_redoStack); }

    virtual bool canUndo() { return !undoStack().isEmpty(); }
    virtual bool canRedo() { return !redoStack().isEmpty(); }
    virtual qsizetype undoCount() { return undoStack().size(); }
    virtual qsizetype redoCount() { return redoStack().size(); }

    // Records a new undoable step; whatever could be redone is dropped, and a full stack
    // forgets its oldest step.
    virtual void push(T record) {
        undoStack().pushBack(std::move(record));
        redoStack().removeAll();
    }

    // The newest undoable record, which becomes redoable; nothing when there is none.
    virtual std::optional<T> undo() {
        std::optional<T> record = undoStack().popBack();
        if (record) redoStack().pushBack(*record);
        return record;
    }

    // The newest redoable record, which becomes undoable again; nothing when there is none.
    virtual std::optional<T> redo() {
        std::optional<T> record = redoStack().popBack();
        if (record) undoStack().pushBack(*record);
        return record;
    }

    virtual void removeAll() {
        undoStack().removeAll();
        redoStack().removeAll();
    }

private:
    QXCircularDeque<T> &deque(std::optional<QXCircularDeque<T>> &slot) {
        if (!slot) slot.emplace(m_capacity);
        return *slot;
    }

    qsizetype m_capacity;
    std::optional<QXCircularDeque<T>> m_undoStack;
    std::optional<QXCircularDeque<T>> m_redoStack;
};
