// A drag handle: QXMovableView sits in a container (its parent widget) and drags that container
// around inside the container's own parent. With inBorder set the container stays 2 points inside
// the parent's edges while dragged; whenever the parent is resized the container is pushed back
// inside it with the same margin. The handle never moves relative to its container.
//
// The drag runs on Qt's implicit mouse grab: the press notes the pointer, every move with the left
// button held is one drag step, the release ends it. The arithmetic is QXMovableDragStep, in
// bottom-left window coordinates (y up); the view converts through QXCoordinates.
#pragma once

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <optional>

struct QXMovableDragStep {
    static constexpr qreal margin = 2;

    // The container's origin pushed inside a parent of `parentSize`: per axis
    // min(parent − container − margin, max(origin, margin)); the upper limit wins a conflict.
    static QPointF keptInside(const QRectF &container, const QSizeF &parentSize);

    struct Result {
        QPointF origin;         // the container's new origin
        QPointF mouseDownPoint; // where the next step is measured from
    };
    // One drag step: the pointer at `location` (window coordinates, y up), the last one at
    // `mouseDownPoint`. `flipped` containers count y downwards. Without a parent (or with inBorder
    // off) the container follows the pointer exactly; with both, each axis is held inside the
    // margin and a held axis keeps measuring from the old point on that axis.
    static Result follow(const QPointF &location, const QPointF &mouseDownPoint, const QRectF &container,
                         bool flipped, const std::optional<QSizeF> &parentSize, bool inBorder);
};

class QXMovableView : public QWidget {
    Q_OBJECT
public:
    explicit QXMovableView(QWidget *parent = nullptr);

    bool inBorder() const { return m_inBorder; }
    void setInBorder(bool inBorder) { m_inBorder = inBorder; }
    QPointF mouseDownPoint() const { return m_mouseDownPoint; }
    void setMouseDownPoint(const QPointF &point) { m_mouseDownPoint = point; }
    // True once the view has been shown in a window.
    bool isViewDidAppeared() const { return m_isViewDidAppeared; }

    // Pushes the container back inside its parent (nothing without both).
    virtual void keepInsideParent();
    // One drag step for a pointer at `windowPosition` (Qt's top-left window coordinates).
    virtual void followDrag(const QPointF &windowPosition);
    // The pointer's window position in the drag's coordinates (y up).
    QPointF dragLocation(const QPointF &windowPosition) const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Watches the container (for a new parent) and the container's parent (for its size).
    void watchParents();

    bool m_inBorder = false;
    QPointF m_mouseDownPoint;
    bool m_isViewDidAppeared = false;
    bool m_dragging = false;
    QPointer<QWidget> m_watchedContainer;
    QPointer<QWidget> m_watchedParent;
};
