// A sortable table under its themed header: unsorted, sorted each way (indicator after the
// title), with a selected and a hovered row and odd-row colours, the grid under the rows only
// with the line after the last column, and an empty table.
#include "gallery.h"

#include "ui/appearance/QXPalette.h"
#include "ui/tables/QXTableLogicViewController.h"
#include "ui/tables/QXTableView.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>

namespace {

using qx::gallery::Context;
using qx::gallery::Registration;

// The table keeps its controller alive.
class GalleryTable : public QXXTableView {
public:
    GalleryTable() { setMouseTrackable(true); }
    QXTableLogicViewController controller;
};

QXTableRow galleryRow(const QString &name, const qx::Value &price, const qx::Value &change) {
    qx::ValueMap values{{QStringLiteral("name"), name}, {QStringLiteral("price"), price}};
    if (change.isValid()) values.insert(QStringLiteral("change"), change);
    return QXTableDictionaryRow::make(values);
}

const Registration galleryTable{
    {QStringLiteral("table_sortable"),
     {QStringLiteral("unsorted"), QStringLiteral("descending"), QStringLiteral("ascending"),
      QStringLiteral("selected_hover"), QStringLiteral("empty")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto table = std::make_unique<GalleryTable>();
         QXTableLogicViewController &controller = table->controller;
         auto name = QXTableColumn::columnWithIdentifier(QStringLiteral("name"), QStringLiteral("Name"), 110);
         name->setSortKey(QStringLiteral("name"));
         auto price = QXTableColumn::columnWithIdentifier(QStringLiteral("price"), QStringLiteral("Price"), 90);
         price->setSortKey(QStringLiteral("price"));
         price->headerCell().setAlignment(Qt::AlignRight);
         price->headerCell().setRightPadding(10);
         auto change = QXTableColumn::columnWithIdentifier(QStringLiteral("change"), QStringLiteral("Change %"), 100);
         change->setSortKey(QStringLiteral("change"));
         for (const auto &column : {name, price, change}) controller.addTableColumn(column);
         controller.registerCellClass([](const auto &) { return std::make_unique<QXTableTextCellRenderer>(); });
         controller.registerCellClass(
             [](const auto &) {
                 return std::make_unique<QXTableTextCellRenderer>(Qt::AlignRight | Qt::AlignVCenter);
             },
             QStringLiteral("price"));
         controller.registerRowViewClass([] { return std::make_unique<QXTableRowView>(); });
         controller.setOddRowColor(QXPalette::C004());
         if (context.state != u"empty") {
             controller.resetDatas({galleryRow(QStringLiteral("Alpha"), qx::decimalValue(qx::Decimal::fromString("12.50")), 1.2),
                                    galleryRow(QStringLiteral("Bravo"), qx::decimalValue(qx::Decimal::fromString("8.05")), -0.4),
                                    galleryRow(QStringLiteral("Charlie"), QStringLiteral("--"), {}),
                                    galleryRow(QStringLiteral("Delta"), qx::decimalValue(qx::Decimal::fromString("103.00")), 3.75),
                                    galleryRow(QStringLiteral("Echo"), qx::decimalValue(qx::Decimal::fromString("0.98")), 0.0)});
         }
         controller.reloadData();
         controller.setupTableView(table.get());
         table->setGridStyleMask(3);
         table->setFixedSize(320, 190);
         if (context.state == u"descending" || context.state == u"ascending") {
             controller.tableViewDidClickTableColumn(price);
             if (context.state == u"ascending") controller.tableViewDidClickTableColumn(price);
         }
         if (context.state == u"selected_hover") {
             table->selectRow(1);
             QMouseEvent move(QEvent::MouseMove, QPointF(40, 26 * 3 + 10), QPointF(40, 26 * 3 + 10), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
             table->show();
             QCoreApplication::sendEvent(table->viewport(), &move);
         }
         return table;
     }}};

} // namespace
