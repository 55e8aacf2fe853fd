// A grid table with one frozen column: at rest with a selected row, and scrolled sideways with
// the scrolling columns passing under the frozen one.
#include "gallery.h"

#include "ui/appearance/QXPalette.h"
#include "ui/tables/QXGridTableViewController.h"
#include "ui/tables/QXTableView.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace {

using qx::gallery::Context;
using qx::gallery::Registration;

// The widget keeps its controller alive.
class GalleryGridTable : public QWidget {
public:
    GalleryGridTable() {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(controller.view());
    }
    QXGridTableViewController controller;
};

const Registration galleryGridTable{
    {QStringLiteral("grid_table_frozen"),
     {QStringLiteral("selected"), QStringLiteral("scrolled")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto widget = std::make_unique<GalleryGridTable>();
         QXGridTableViewController &controller = widget->controller;
         controller.addFixableTableColumn(
             QXTableColumn::columnWithIdentifier(QStringLiteral("name"), QStringLiteral("Name"), 96));
         const QStringList scrolling = {QStringLiteral("Price"), QStringLiteral("Change %"), QStringLiteral("Volume"),
                                        QStringLiteral("Turnover"), QStringLiteral("High"), QStringLiteral("Low")};
         for (const QString &title : scrolling)
             controller.addSlideableTableColumn(QXTableColumn::columnWithIdentifier(title.toLower(), title, 84));
         controller.registerCellClass([](const auto &) { return std::make_unique<QXTableTextCellRenderer>(); });
         controller.setOddRowColor(QXPalette::C004());
         QList<QXTableRow> rows;
         const QStringList names = {QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie"),
                                    QStringLiteral("Delta"), QStringLiteral("Echo"), QStringLiteral("Foxtrot")};
         for (int i = 0; i < names.size(); ++i) {
             qx::ValueMap values{{QStringLiteral("name"), names.at(i)}};
             for (int c = 0; c < scrolling.size(); ++c)
                 values.insert(scrolling.at(c).toLower(), QStringLiteral("%1.%2").arg(10 + i * 3 + c).arg(i * 7 % 10));
             rows.append(QXTableDictionaryRow::make(values));
         }
         controller.resetDatas(rows);
         controller.reloadData();
         widget->resize(420, 220);
         controller.slideableTableView()->selectRow(2);
         if (context.state == u"scrolled") {
             widget->show();
             QScrollBar *bar = controller.slideableTableView()->horizontalScrollBar();
             bar->setValue(bar->maximum());
         }
         return widget;
     }}};

} // namespace
