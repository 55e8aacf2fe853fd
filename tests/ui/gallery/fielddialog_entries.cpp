// The field setting dialog (empty, with selections and a tip, with fixed columns), its fixed
// column count stepper, the drag list (plain, with a selection, in the middle of a drag) and the
// settings page outline (plain, with a hovered cell).
#include "gallery.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/tables/QXDragListView.h"
#include "ui/tables/QXFieldSettingBaseViewController.h"
#include "ui/tables/QXSettingPageOutlineView.h"

#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

class GalleryField : public QXMutiSelectOutlineItemProtocol {
public:
    GalleryField(QString name, bool visible, bool canbeHidden = true)
        : m_name(std::move(name))
        , m_visible(visible)
        , m_canbeHidden(canbeHidden) {}
    QString name() const override { return m_name; }
    QString identifier() const override { return m_name; }
    bool isVisible() const override { return m_visible; }
    void setIsVisible(bool visible) override { m_visible = visible; }
    bool canbeHidden() const override { return m_canbeHidden; }

private:
    QString m_name;
    bool m_visible, m_canbeHidden;
};

class GalleryColumn : public QXFixSortTableModelProtocol {
public:
    explicit GalleryColumn(QString name)
        : m_name(std::move(name)) {}
    QString name() const override { return m_name; }
    QString identifier() const override { return m_name; }
    bool isFixed() const override { return m_fixed; }
    void setIsFixed(bool fixed) override { m_fixed = fixed; }
    bool isVisible() const override { return true; }
    void setIsVisible(bool) override {}
    bool canbeHidden() const override { return true; }

private:
    QString m_name;
    bool m_fixed = false;
};

class GalleryFieldDialog : public QXFieldSettingBaseViewController {
public:
    QList<QXMutiSelectOutlineField> fields;
    QList<QXFixSortTableItem> selected;
    qint64 fixed = 0;
    std::optional<QString> tip;

    QList<QXMutiSelectOutlineField> optionalItems() override { return fields; }
    QList<QXFixSortTableItem> selectedItems() override { return selected; }
    qint64 fixedColumnCount() override { return fixed; }
    std::optional<QString> optionalFieldsTip() override { return tip; }
};

const Registration galleryFieldSettingDialog{
    {QStringLiteral("field_setting_dialog"),
     {QStringLiteral("default"), QStringLiteral("selections"), QStringLiteral("fixed_count")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto host = std::make_unique<QWidget>();
         auto *dialog = new GalleryFieldDialog();
         dialog->setParent(host.get());
         if (context.state != u"default") {
             const QStringList names = {QStringLiteral("代码"),   QStringLiteral("名称"),
                                        QStringLiteral("最新价"), QStringLiteral("涨跌幅"),
                                        QStringLiteral("成交量"), QStringLiteral("市值")};
             for (qsizetype i = 0; i < names.size(); ++i) {
                 const bool shown = i != 3 && i != 5;
                 dialog->fields.append(std::make_shared<GalleryField>(names.at(i), shown, i > 0));
                 if (shown) dialog->selected.append(std::make_shared<GalleryColumn>(names.at(i)));
             }
             dialog->tip = QStringLiteral("勾选后显示在列表中");
         }
         if (context.state == u"fixed_count") dialog->fixed = 2;
         auto *layout = new QVBoxLayout(host.get());
         layout->setContentsMargins(0, 0, 0, 0);
         layout->addWidget(dialog->view());
         host->setFixedSize(600, 538);
         layout->activate();
         return host;
     }}};

const Registration galleryFixColumnView{{QStringLiteral("fix_column_view"),
                                         {QStringLiteral("zero"), QStringLiteral("five")},
                                         [](Context &context) -> std::unique_ptr<QWidget> {
                                             auto *view = QXView::make<QXFixColumnView>();
                                             view->value().storeCurrentVal(context.state == u"five" ? 5 : 0);
                                             view->refreshValue();
                                             view->qxLayer().borderWidth = 1;
                                             view->qxLayer().cornerRadius = 2;
                                             setApp_borderColor(view, QXPalette::C042());
                                             setApp_backgroundColor(view, QXPalette::C025());
                                             view->placeParts();
                                             view->setFixedSize(48, 24);
                                             return onBackdrop({view}, true);
                                         }}};

// Items painted as the tab settings lists paint theirs: a box with the title, lit when selected.
class GalleryDragItem : public QXDragListItem {
public:
    void paint(QPainter *painter, const QRectF &rect) const override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(isSelected() ? QXPalette::C032().correctParam() : QXPalette::C042().correctParam());
        painter->setBrush(QXPalette::C013().correctParam());
        painter->drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter->restore();
        QXDragListItem::paint(painter, rect);
    }
};

class GalleryDragList : public QXDragListView {
public:
    QStringList titles = {QStringLiteral("报价"), QStringLiteral("资讯"), QStringLiteral("财务"),
                          QStringLiteral("公告"), QStringLiteral("简况"), QStringLiteral("股东")};
    qsizetype numberOfItems(qsizetype) const override { return titles.size(); }
    std::unique_ptr<QXDragListItem> makeItemObject() override { return std::make_unique<GalleryDragItem>(); }
    void configureItem(QXDragListItem &item, qsizetype index) override { item.setTitle(titles.at(index)); }
};

const Registration galleryDragList{
    {QStringLiteral("drag_list"),
     {QStringLiteral("normal"), QStringLiteral("selected"), QStringLiteral("dragging")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *list = QXView::make<GalleryDragList>();
         list->setFixedSize(420, 150);
         list->reloadData();
         if (context.state == u"selected") list->selectItem(1);
         if (context.state == u"dragging") {
             // The first item carried to the fourth place, the pointer still down.
             QMimeData *data = list->makeDragData(0);
             data->setParent(list);
             list->draggingSessionWillBegin(0);
             list->validateDrop(data, 3);
         }
         return onBackdrop({list}, true);
     }}};

// Cells painted as the settings pages paint theirs: the hovered one lit with C040.
class GalleryOutlineDelegate : public QStyledItemDelegate {
public:
    explicit GalleryOutlineDelegate(QXSettingPageOutlineView *outline)
        : QStyledItemDelegate(outline)
        , m_outline(outline) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        if (index == m_outline->hoveredIndex())
            painter->fillRect(option.rect, QXPalette::C040().correctParam());
        painter->save();
        painter->setPen(QXPalette::C101().correctParam());
        painter->drawText(option.rect.adjusted(index.parent().isValid() ? 20 : 8, 0, 0, 0),
                          int(Qt::AlignLeft | Qt::AlignVCenter), index.data().toString());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
        return QSize(200, 30);
    }

private:
    QXSettingPageOutlineView *m_outline;
};

const Registration gallerySettingPageOutline{
    {QStringLiteral("setting_page_outline"),
     {QStringLiteral("normal"), QStringLiteral("hovered")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *outline = new QXSettingPageOutlineView();
         auto *model = new QStandardItemModel(outline);
         for (const QString &group : {QStringLiteral("下单"), QStringLiteral("撤单")}) {
             auto *parent = new QStandardItem(group);
             for (const QString &name : {QStringLiteral("买入"), QStringLiteral("卖出")})
                 parent->appendRow(new QStandardItem(name));
             model->appendRow(parent);
         }
         outline->setModel(model);
         outline->setItemDelegate(new GalleryOutlineDelegate(outline));
         outline->setHeaderHidden(true);
         outline->expandAll();
         outline->setFixedSize(240, 184);
         if (context.state == u"hovered") {
             const QModelIndex second = model->index(1, 0, model->index(0, 0));
             // Once laid out, the pointer over the second row.
             QTimer::singleShot(0, outline, [outline, second = QPersistentModelIndex(second)] {
                 outline->handleMouseAt(outline->visualRect(second).center(), true);
             });
         }
         return onBackdrop({outline}, true);
     }}};

} // namespace
