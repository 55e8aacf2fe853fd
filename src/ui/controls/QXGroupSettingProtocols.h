// What the group setting panel knows of a grouping condition, and what a row of the panel asks
// of its owner.
//
// A condition is a value: the owner's condition type adopts QXGroupDataProtocol, and the panel
// passes conditions around as shared, read-only values. A changed condition (another sort
// order) is always a new copy (qx_groupDataWithSortValue), so a list the owner holds never
// changes under it.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

// One sort order of a condition kind ("ascending by market value"), shown as one segment.
class QXGroupItemSortTypeProtocol {
public:
    virtual ~QXGroupItemSortTypeProtocol() = default;
    virtual QString title() const = 0;
    virtual bool isAscending() const = 0;
    // True when `other` is the same sort order; false for none.
    virtual bool isSame(const QXGroupItemSortTypeProtocol *other) const = 0;
};
using QXGroupItemSortType = std::shared_ptr<const QXGroupItemSortTypeProtocol>;

// The name of a condition kind, on the row's button and in the menus.
class QXGroupItemTypeProtocol {
public:
    virtual ~QXGroupItemTypeProtocol() = default;
    virtual QString title() const = 0;
};

// The sort orders a condition kind offers, in segment order.
class QXGroupItemSortableProtocol {
public:
    virtual ~QXGroupItemSortableProtocol() = default;
    virtual QList<QXGroupItemSortType> sortTypes() const = 0;
};

// A condition kind: named and sortable.
class QXGroupItemSortableTypeProtocol : public QXGroupItemTypeProtocol, public QXGroupItemSortableProtocol {};

class QXGroupDataProtocol {
public:
    virtual ~QXGroupDataProtocol() = default;
    // The condition kind; lives as long as the condition.
    virtual const QXGroupItemSortableTypeProtocol &groupType() const = 0;
    // The chosen sort order; null for none.
    virtual QXGroupItemSortType sortValue() const = 0;
    virtual void setSortValue(QXGroupItemSortType sortValue) = 0;
    // True when `other` is the same condition, whatever its sort order; false for none.
    virtual bool isSame(const QXGroupDataProtocol *other) const = 0;
    // An independent copy.
    virtual std::unique_ptr<QXGroupDataProtocol> copy() const = 0;
};
using QXGroupData = std::shared_ptr<const QXGroupDataProtocol>;
Q_DECLARE_METATYPE(QXGroupData)

// A copy of the condition with the sort order; null for no condition.
QXGroupData qx_groupDataWithSortValue(const QXGroupData &data, QXGroupItemSortType sortValue);
// The first position in `list` whose condition is the same as `data`; −1 when none is (or for no
// condition).
qsizetype qx_groupDataPosition(const QList<QXGroupData> &list, const QXGroupData &data);

class QXGroupSettingCollectionItem;

// The owner of the panel's rows (the panel itself): each user action in a row ends up here.
class QXGroupSettingCollectionItemProtocol {
public:
    virtual ~QXGroupSettingCollectionItemProtocol() = default;
    // The conditions a row may be exchanged for, in order.
    virtual QList<QXGroupData> availableGroups() const = 0;
    // The delete button of the row was clicked; `group` is the row's condition.
    virtual void deleteGroup(const QXGroupData &group, QXGroupSettingCollectionItem *from) = 0;
    // Another sort order was chosen; `group` is a copy of the row's condition with it.
    virtual void updateGroup(const QXGroupData &group, QXGroupSettingCollectionItem *from) = 0;
    // `with` was chosen in the row's menu in place of the row's condition `group`.
    virtual void replaceGroup(const QXGroupData &group, const QXGroupData &with,
                              QXGroupSettingCollectionItem *from) = 0;
};
