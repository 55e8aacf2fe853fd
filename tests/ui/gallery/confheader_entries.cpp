// The column-configuration header over a small table (all columns, and with columns hidden
// through its menu), the header with widget cells in each separator style (with the grid
// rectangles, and as a typical list sets it up), and the account segments strip with each
// selection, an item under the pointer, a two-segment account and no bottom line.
#include "gallery.h"

#include "data/accounts/QXAccountUserInfo.h"
#include "ui/appearance/QXPalette.h"
#include "ui/tables/QXConfigColumnTableHeaderView.h"
#include "ui/tables/QXCustomHeaderView.h"
#include "ui/tables/QXSegmentsHeader.h"
#include "ui/tables/QXTableColumn.h"
#include "ui/tables/QXTableLogicModel.h"
#include "ui/tables/QXTableView.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QTableView>

#include <memory>
#include <tuple>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

QList<std::shared_ptr<QXTableColumn>> galleryHeaderColumns() {
    QList<std::shared_ptr<QXTableColumn>> columns;
    for (const auto &[id, title, width] :
         {std::tuple{"symbol", "Symbol", 90}, std::tuple{"name", "名称", 110}, std::tuple{"price", "Price", 80},
          std::tuple{"change", "Change %", 90}, std::tuple{"volume", "Volume", 80}})
        columns.append(QXTableColumn::columnWithIdentifier(QString::fromLatin1(id), QString::fromUtf8(title), width));
    return columns;
}

// A table that owns its model.
class GalleryConfigTable : public QXTableView {
public:
    QXTableLogicModel model;
};

const Registration galleryConfigColumnHeader{
    {QStringLiteral("config_column_header"), {QStringLiteral("normal"), QStringLiteral("columns_hidden")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto table = std::make_unique<GalleryConfigTable>();
         for (const auto &column : galleryHeaderColumns()) table->model.addColumn(column);
         auto *header = new QXConfigColumnTableHeaderView(table.get());
         table->setHorizontalHeader(header);
         table->setModel(&table->model);
         for (int i = 0; i < table->model.columnCount(); ++i)
             header->resizeSection(i, int(table->model.tableColumnAtIndex(i)->width()));
         table->setFixedSize(460, 60);
         if (context.state == u"columns_hidden") {
             // Hidden through the menu as a user would: the name, then the volume.
             for (const char *id : {"name", "volume"}) {
                 const int logical = table->model.indexOfColumn(QString::fromLatin1(id));
                 std::unique_ptr<QMenu> menu(
                     header->menuForEvent(QPoint(header->sectionViewportPosition(logical) + 5, 5)));
                 if (menu) menu->actions().first()->trigger();
             }
         }
         return table;
     }}};

// A cell that shows its column's title, left-aligned, in C103.
class GalleryHeaderCell : public QWidget, public QXCustomHeaderViewCell {
public:
    void setTableColumn(const std::shared_ptr<QXTableColumn> &column) override {
        QXCustomHeaderViewCell::setTableColumn(column);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        QFont font = painter.font();
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(QXPalette::C103().correctParam());
        const auto column = tableColumn();
        painter.drawText(rect().adjusted(8, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         column ? column->title() : QString());
    }
};

class GalleryCellHeaderTable : public QTableView {
public:
    QXTableLogicModel model;
};

const Registration galleryCustomHeaderView{
    {QStringLiteral("custom_header_view"),
     {QStringLiteral("default"), QStringLiteral("default_grid_lines"), QStringLiteral("divider"),
      QStringLiteral("divider_width_line"), QStringLiteral("typical_list")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         const QString &state = context.state;
         auto table = std::make_unique<GalleryCellHeaderTable>();
         for (const auto &column : galleryHeaderColumns()) table->model.addColumn(column);
         auto *header = new QXCustomHeaderView<GalleryHeaderCell>(table.get());
         header->setHeaderHeight(state == u"typical_list" ? 30 : 24);
         if (state.startsWith(u"divider") || state == u"typical_list")
             header->setSeperateStyle(state == u"divider_width_line" ? QXCutsomHeaderSeperateStyle::dividerWidthLine
                                                                     : QXCutsomHeaderSeperateStyle::divider);
         if (state == u"default_grid_lines") {
             header->setFirstGridLineEnabled(true);
             header->setLastGridLineEnabled(true);
         }
         if (state == u"typical_list") {
             header->setSeperatColor(QXPalette::C119());
             header->setBackgroundColor(QXPalette::C013());
         }
         table->setHorizontalHeader(header);
         table->setModel(&table->model);
         table->verticalHeader()->hide();
         table->setFrameShape(QFrame::NoFrame);
         for (int i = 0; i < table->model.columnCount(); ++i)
             header->resizeSection(i, int(table->model.tableColumnAtIndex(i)->width()));
         table->setFixedSize(470, header->sizeHint().height());
         return onBackdrop({table.release()});
     }}};

const Registration gallerySegmentsHeader{
    {QStringLiteral("segments_header"),
     {QStringLiteral("sec_selected"), QStringLiteral("fut_selected"), QStringLiteral("hover"),
      QStringLiteral("two_segments"), QStringLiteral("no_separator")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         const QString &state = context.state;
         // The signed-in account the strip reads, only while it is made.
         const auto previous = QXAccountUserInfo::current();
         auto account = std::make_shared<QXAccountUserRecord>();
         if (state == u"two_segments") account->segments = {QXAccountSegmentSEC, QXAccountSegmentFUND};
         QXAccountUserInfo::setCurrent(account);
         auto *header = new QXSegmentsHeader(nullptr, std::shared_ptr<QXAccountCore>());
         if (state == u"fut_selected" || state == u"hover") header->selectSegment(QXAccountSegmentFUT);
         if (state == u"no_separator") header->setIsSeparatorVisible(false);
         header->setFixedSize(360, 30);
         if (state == u"hover") {
             QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
             QApplication::sendEvent(header->segmentItem(QXAccountSegmentDIGI), &enter);
         }
         QXAccountUserInfo::setCurrent(previous);
         return onBackdrop({header});
     }}};

} // namespace
