// The fixable outline: two frozen columns over a scrolling part, as laid out, with a selected
// and a hovered row and an expanded group, and scrolled sideways (the scrolling columns pass
// under the fixed part).
#include "gallery.h"

#include "ui/tables/QXFixableOutlineView.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>

namespace {

using qx::gallery::Context;
using qx::gallery::Registration;

// The outline keeps its model alive.
class GalleryFixableOutline : public QXFixableOutlineView {
public:
    GalleryFixableOutline() {
        model.setHorizontalHeaderLabels({QStringLiteral("Symbol"), QStringLiteral("Name"), QStringLiteral("Qty"),
                                         QStringLiteral("Price"), QStringLiteral("Value"), QStringLiteral("P/L")});
        const QStringList symbols{QStringLiteral("AAA"), QStringLiteral("BBB"), QStringLiteral("CCC"),
                                  QStringLiteral("DDD"), QStringLiteral("EEE")};
        for (int row = 0; row < symbols.size(); ++row) {
            QList<QStandardItem *> items{new QStandardItem(symbols[row]),
                                         new QStandardItem(QStringLiteral("Company %1").arg(row + 1)),
                                         new QStandardItem(QString::number((row + 1) * 100)),
                                         new QStandardItem(QString::number(10.5 + row, 'f', 2)),
                                         new QStandardItem(QString::number((row + 1) * 1050)),
                                         new QStandardItem(row % 2 ? QStringLiteral("-12.40") : QStringLiteral("+8.10"))};
            if (row == 1)
                for (int lot = 0; lot < 2; ++lot)
                    items[0]->appendRow({new QStandardItem(QStringLiteral("Lot %1").arg(lot + 1)),
                                         new QStandardItem(QStringLiteral("Lot")), new QStandardItem(QStringLiteral("50")),
                                         new QStandardItem(QStringLiteral("11.50")), new QStandardItem(QStringLiteral("575")),
                                         new QStandardItem(QStringLiteral("+1.00"))});
            model.appendRow(items);
        }
        setModel(&model);
        setFixedColumnCount(2);
        setRowHeight(26);
        setGridStyleMask(2);
        const int widths[] = {70, 100, 70, 80, 90, 80};
        for (int column = 0; column < 6; ++column) setColumnWidth(column, widths[column]);
    }
    QStandardItemModel model;
};

const Registration galleryFixableOutline{
    {QStringLiteral("fixable_outline"),
     {QStringLiteral("normal"), QStringLiteral("selected_hover"), QStringLiteral("scrolled")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto outline = std::make_unique<GalleryFixableOutline>();
         outline->resize(360, 240);
         if (context.state == u"selected_hover") {
             outline->expandItem(outline->model.index(1, 0));
             outline->selectRows({outline->model.index(0, 0)});
             outline->updateHover(outline->model.index(3, 0));
         }
         if (context.state == u"scrolled") {
             outline->show();
             QCoreApplication::processEvents();
             QScrollBar *bar = outline->slideableOutlineView()->horizontalScrollBar();
             bar->setValue(bar->maximum());
         }
         return outline;
     }}};

} // namespace
