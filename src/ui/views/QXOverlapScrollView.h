// A page that scrolls as a whole and holds lists that scroll too. The page is an unbounded
// overlap scroll view; each nested list a bounded one. A bounded view scrolls its own content
// while it can; at its top moving up, or at its bottom moving down, it moves the nearest
// enclosing overlap scroll view by the same amount instead (at once, without that view's own
// wheel handling). The page keeps such moves, and any other programmatic scroll, inside its
// document through its bounded clip view.
#pragma once

#include "ui/views/QXScrollView.h"

#include <QPointer>
#include <QWidget>

class QXOverlapScrollView : public QXScrollView {
    Q_OBJECT
public:
    // The viewport of an unbounded view: scrollToPoint keeps the position inside the document.
    class BoundedClipView : public QWidget {
    public:
        explicit BoundedClipView(bool isBounded, QWidget *parent = nullptr);
        bool isBounded() const { return m_isBounded; }
        bool isFlipped() const { return true; } // y grows downward
        // Scrolls the enclosing area to the point (document coordinates of the visible top-left).
        void scrollToPoint(QPointF point);

    private:
        bool m_isBounded;
    };

    explicit QXOverlapScrollView(bool isBounded, QWidget *parent = nullptr);

    bool isBounded() const { return m_isBounded; }
    QXOverlapScrollView *parentScrollView() const { return m_parentScrollView; }
    void setParentScrollView(QXOverlapScrollView *parent) { m_parentScrollView = parent; }
    // The nearest enclosing overlap scroll view, or null.
    virtual QXOverlapScrollView *findParentScrollView() const;
    BoundedClipView *boundedClipView() const;
    // Moves the view's content to the point: through the bounded clip view when it has one.
    void scrollToPoint(QPointF point);

    void scrollWheel(QWheelEvent *event) override;

protected:
    bool event(QEvent *event) override;

private:
    void lookUpParentIfNeeded();

    QPointer<QXOverlapScrollView> m_parentScrollView;
    bool m_isBounded = false;
};
