// The group setting panel of the positions view and its rows: the panel with no, one, two,
// three and four conditions and in the middle of a drag; a row with each sort order, without
// sort orders, before its condition arrives and while it is dragged.
#include "gallery.h"

#include "ui/controls/QXGroupSettingCollectionItem.h"
#include "ui/controls/QXGroupSettingViewController.h"

#include <QVBoxLayout>

#include <memory>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

struct GroupGallerySortOrder : QXGroupItemSortTypeProtocol {
    QString name;
    bool ascending;
    GroupGallerySortOrder(QString n, bool asc)
        : name(std::move(n))
        , ascending(asc) {}
    QString title() const override { return name; }
    bool isAscending() const override { return ascending; }
    bool isSame(const QXGroupItemSortTypeProtocol *other) const override {
        return other && other->isAscending() == ascending && other->title() == name;
    }
};

struct GroupGalleryKind : QXGroupItemSortableTypeProtocol {
    QString name;
    QList<QXGroupItemSortType> sorts;
    QString title() const override { return name; }
    QList<QXGroupItemSortType> sortTypes() const override { return sorts; }
};

struct GroupGalleryCondition : QXGroupDataProtocol {
    std::shared_ptr<const GroupGalleryKind> kind;
    QXGroupItemSortType sort;
    const QXGroupItemSortableTypeProtocol &groupType() const override { return *kind; }
    QXGroupItemSortType sortValue() const override { return sort; }
    void setSortValue(QXGroupItemSortType value) override { sort = std::move(value); }
    bool isSame(const QXGroupDataProtocol *other) const override {
        return other && other->groupType().title() == kind->name;
    }
    std::unique_ptr<QXGroupDataProtocol> copy() const override {
        return std::make_unique<GroupGalleryCondition>(*this);
    }
};

// A condition with the sort order at `sortIndex` (the kind "现金" has none).
QXGroupData groupCondition(const QString &name, int sortIndex) {
    auto kind = std::make_shared<GroupGalleryKind>();
    kind->name = name;
    if (name != u"现金")
        kind->sorts = {std::make_shared<GroupGallerySortOrder>(QStringLiteral("升序"), true),
                       std::make_shared<GroupGallerySortOrder>(QStringLiteral("降序"), false)};
    auto data = std::make_shared<GroupGalleryCondition>();
    data->kind = kind;
    if (sortIndex >= 0 && sortIndex < kind->sorts.size()) data->sort = kind->sorts[sortIndex];
    return data;
}

struct GalleryGroupOwner : QObject, QXGroupSettingDelegate {
    QList<QXGroupData> shown;
    QList<QXGroupData> allGroupItems() const override {
        return {groupCondition(QStringLiteral("市场"), -1), groupCondition(QStringLiteral("币种"), -1),
                groupCondition(QStringLiteral("账户"), -1), groupCondition(QStringLiteral("证券类型"), -1)};
    }
    QList<QXGroupData> displayGroupItems() const override { return shown; }
    QString groupSettingTitle() const override { return QStringLiteral("分组条件"); }
    QString groupSettingTip() const override { return QStringLiteral("最多选择三个分组条件"); }
    void groupSetting(QXGroupSettingViewController *, const QXGroupItemChange &,
                      const QList<QXGroupData> &) override {}
};

const Registration galleryGroupSettingPanel{
    {QStringLiteral("group_setting_panel"),
     {QStringLiteral("empty"), QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
      QStringLiteral("four"), QStringLiteral("dragging")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         static const QStringList names{QStringLiteral("市场"), QStringLiteral("币种"),
                                        QStringLiteral("账户"), QStringLiteral("证券类型")};
         const qsizetype count = context.state == u"empty"  ? 0
                                 : context.state == u"one"  ? 1
                                 : context.state == u"two"  ? 2
                                 : context.state == u"four" ? 4
                                                            : 3;
         auto host = std::make_unique<QWidget>();
         host->setFixedSize(400, 327);
         auto *owner = new GalleryGroupOwner();
         owner->setParent(host.get());
         for (qsizetype i = 0; i < count; ++i)
             owner->shown << groupCondition(names[i], int(i % 2));
         auto *panel = new QXGroupSettingViewController(owner, host.get());
         auto *layout = new QVBoxLayout(host.get());
         layout->setContentsMargins(0, 0, 0, 0);
         layout->addWidget(panel->view());
         host->resize(400, 327);
         layout->activate();
         if (context.state == u"dragging") {
             // The first row taken to the second place, the pointer still down.
             panel->beginDrag(0);
             panel->validateDrop(1);
         }
         return host;
     }}};

const Registration galleryGroupSettingRow{
    {QStringLiteral("group_setting_row"),
     {QStringLiteral("ascending"), QStringLiteral("descending"), QStringLiteral("no_sort_orders"),
      QStringLiteral("before_data"), QStringLiteral("dragging")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *row = new QXGroupSettingCollectionItem();
         QWidget *view = row->view();
         row->setParent(view);
         view->setFixedSize(380, 30);
         if (context.state == u"descending")
             row->setData(groupCondition(QStringLiteral("证券类型"), 1));
         else if (context.state == u"no_sort_orders")
             row->setData(groupCondition(QStringLiteral("现金"), -1));
         else if (context.state != u"before_data")
             row->setData(groupCondition(QStringLiteral("市场"), 0));
         if (context.state == u"dragging") row->setDragging(true);
         return onBackdrop({view}, true);
     }}};

} // namespace
