// One row of the group setting panel (QXGroupSettingViewController.h): from left to right a
// drag handle, a drop-down button with the condition's name (its menu exchanges the condition
// for one not shown yet), a segmented control with the condition's sort orders and a delete
// button. The row changes nothing itself: every action goes to its owner (held weakly, told only
// when it implements QXGroupSettingCollectionItemProtocol), which updates its list and gives the
// row its new condition.
//
// Showing a condition starts from an empty segmented control with no selection, whether the row
// is new, reused or given a condition again: the sort orders are appended and the condition's
// own (else the first) is selected. That selection counts as a choice, so a condition without a
// sort order is handed to the owner with the first one; a condition that has its sort order
// reports nothing.
//
// The row is 30 points high; the panel sizes and places it.
#pragma once

#include "ui/controls/QXGroupSettingProtocols.h"
#include "ui/controls/QXSmoothSegmentControl.h"
#include "ui/controls/QXStatefulButton.h"
#include "ui/views/QXHoverImageView.h"
#include "ui/views/QXViewController.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>

#include <functional>

class QAction;
class QMouseEvent;

class QXGroupSettingCollectionItem : public QXCollectionViewItem, public QXSmoothSegmentControlDelegate {
    Q_OBJECT
public:
    explicit QXGroupSettingCollectionItem(QObject *parent = nullptr);
    ~QXGroupSettingCollectionItem() override;

    // Held weakly.
    QObject *collectionItemDelegate() const { return m_collectionItemDelegate; }
    void setCollectionItemDelegate(QObject *delegate) { m_collectionItemDelegate = delegate; }

    // The condition shown; every change runs updateViews().
    const QXGroupData &data() const { return m_data; }
    void setData(QXGroupData data);
    // Changes a copy of the condition in place and shows it (nothing without a condition).
    void modifyData(const std::function<void(QXGroupDataProtocol &)> &change);

    // The views, made on first use inside the row's view.
    QXHoverImageView *dragImageView();
    QXStatefulButton *groupBtn();
    QXSmoothSegmentControl *switchDirection();
    QXStatefulButton *deleteBtn();

    virtual void setupViews();
    virtual void updateViews();
    // True when the press lies on the drag handle (false without an event).
    virtual bool canStartDrag(const QMouseEvent *event);
    // The dragged look: background C040 and a segmented control that keeps its look; else C001.
    virtual void setDragging(bool dragging);
    bool isDragging() const { return m_dragging; }
    virtual void showGroupMenu(QXStatefulButton *sender);
    virtual void selectGroup(QAction *item);

    void prepareForReuse() override;

    // ---- actions ---------------------------------------------------------------------------
    void groupAction(QXStatefulButton *sender);
    void selectMenuItemAction(QAction *item);
    void deleteAction(QXStatefulButton *sender);
    void menuDidClose(QMenu *menu);
    // A sort order was selected in the segmented control.
    void smoothSegmentControl(QXSmoothSegmentControl *control, QXStatefulButton *item,
                              qsizetype index) override;

    // The exchange menu while it is open (null otherwise).
    QMenu *groupMenu() const { return m_groupMenu; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QXGroupSettingCollectionItemProtocol *owner() const;
    // A new, empty segmented control in place of the old one (which goes on a later turn, as it
    // may be reporting right now).
    void renewSwitchDirection();

    QPointer<QObject> m_collectionItemDelegate;
    QXGroupData m_data;
    QPointer<QXHoverImageView> m_dragImageView;
    QPointer<QXStatefulButton> m_groupBtn;
    QPointer<QXSmoothSegmentControl> m_switchDirection;
    QPointer<QXStatefulButton> m_deleteBtn;
    QPointer<QHBoxLayout> m_layout;
    QPointer<QMenu> m_groupMenu;
    bool m_dragging = false;
};
