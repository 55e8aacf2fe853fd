// The outline of single-selection lists whose owner acts at once on the row under the mouse (the
// basket, the trade report forms). A left or right press on a row selects exactly that row and
// sends the view's action to its target before the outline handles the press itself, so a right
// click first selects the row it is over and the context menu then comes from the target (when it
// implements QXGridOutlineViewMenuProtocol). No disclosure triangles; follows theme switches; a
// wheel scroll puts back the arrow when the shell's marked cursor (QXCursorMarks) is showing.
//
//     auto *outline = new QXGridOutlineView;
//     outline->setTarget(owner);   // an owner that also implements the menu protocol
//     outline->setAction([owner](QObject *sender) { owner->rowChosen(sender); });
#pragma once

#include "ui/tables/QXOutlineView.h"

#include <QPointer>

#include <functional>

class QContextMenuEvent;
class QMenu;

class QXGridOutlineViewMenuProtocol {
public:
    virtual ~QXGridOutlineViewMenuProtocol() = default;
    // The context menu for the event, or null for none.
    virtual QMenu *menu(QContextMenuEvent *forGridOutlineEvent) = 0;
};

class QXGridOutlineView : public QXOutlineView {
    Q_OBJECT
public:
    explicit QXGridOutlineView(QWidget *parent = nullptr);

    // Held weakly.
    QObject *target() const { return m_target; }
    void setTarget(QObject *target) { m_target = target; }
    const std::function<void(QObject *sender)> &action() const { return m_action; }
    void setAction(std::function<void(QObject *sender)> action) { m_action = std::move(action); }

    // The press step: selects the row under `viewportPoint` and sends the action; false when the
    // point is outside the view or on no row (nothing changes then).
    bool handleMouseDown(const QPoint &viewportPoint);
    // The target's menu for the event; null when the target is gone or has no menus.
    QMenu *menuForEvent(QContextMenuEvent *event);
    void updateSkin();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // The second press of a double click is a press too.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QPointer<QObject> m_target;
    std::function<void(QObject *)> m_action;
    bool m_inDoubleClick = false;
};
