// The new header over a small table: each preset style (grid, inset grid, bordered, plain,
// underlined), leading and trailing separators, a sortable column sorted each way and unsorted,
// the pointer over an active sort indicator (the header has no hover look of its own: only the
// cursor turns into a pointing hand, which a grab does not show), a column dragged half-way and
// a hidden column.
#include "gallery.h"

#include "ui/appearance/QXPalette.h"
#include "ui/tables/QXNewHeaderDefaultCell.h"
#include "ui/tables/QXNewHeaderView.h"
#include "ui/tables/QXTableLogicViewController.h"
#include "ui/tables/QXTableView.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

using qx::gallery::Context;
using qx::gallery::Registration;

// The table keeps its controller alive.
class NewHeaderGalleryTable : public QXXTableView {
public:
    QXTableLogicViewController controller;
};

QXTableRow newHeaderGalleryRow(const QString &currency, const char *rate, const char *amount) {
    return QXTableDictionaryRow::make(
        {{QStringLiteral("currency"), currency},
         {QStringLiteral("rate"), qx::decimalValue(qx::Decimal::fromString(rate))},
         {QStringLiteral("amount"), qx::decimalValue(qx::Decimal::fromString(amount))}});
}

QXNewHeaderStyle newHeaderGalleryStyle(const QString &state) {
    if (state == u"inset_grid") return QXNewHeaderStyle::insetGrid();
    if (state == u"bordered") return QXNewHeaderStyle::bordered();
    if (state == u"plain") return QXNewHeaderStyle::plain();
    if (state == u"underlined") return QXNewHeaderStyle::underlined();
    QXNewHeaderStyle style = QXNewHeaderStyle::grid();
    if (state == u"leading_trailing") {
        style.showsLeadingSeparator = true;
        style.showsTrailingSeparator = true;
    }
    return style;
}

void newHeaderGalleryMove(QWidget *viewport, QEvent::Type type, double x, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(x, 15), viewport->mapToGlobal(QPointF(x, 15)), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
}

const Registration galleryNewHeader{
    {QStringLiteral("new_header"),
     {QStringLiteral("grid"), QStringLiteral("inset_grid"), QStringLiteral("bordered"),
      QStringLiteral("plain"), QStringLiteral("underlined"), QStringLiteral("leading_trailing"),
      QStringLiteral("sortable_unsorted"), QStringLiteral("sorted_descending"),
      QStringLiteral("sorted_ascending"), QStringLiteral("hover_indicator"), QStringLiteral("dragging"),
      QStringLiteral("hidden_column")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         const QString &state = context.state;
         auto table = std::make_unique<NewHeaderGalleryTable>();
         QXTableLogicViewController &controller = table->controller;
         auto currency =
             QXTableColumn::columnWithIdentifier(QStringLiteral("currency"), QStringLiteral("Currency"), 110);
         auto rate = QXTableColumn::columnWithIdentifier(QStringLiteral("rate"),
                                                         QStringLiteral("Exchange rate"), 120);
         rate->headerCell().setAlignment(Qt::AlignRight);
         auto amount =
             QXTableColumn::columnWithIdentifier(QStringLiteral("amount"), QStringLiteral("Amount"), 100);
         amount->headerCell().setAlignment(Qt::AlignRight);
         for (const auto &column : {currency, rate, amount})
             controller.addTableColumn(column);
         controller.registerCellClass(
             [](const auto &) { return std::make_unique<QXTableTextCellRenderer>(); });
         for (const QString &right : {QStringLiteral("rate"), QStringLiteral("amount")})
             controller.registerCellClass(
                 [](const auto &) {
                     return std::make_unique<QXTableTextCellRenderer>(Qt::AlignRight | Qt::AlignVCenter);
                 },
                 right);
         controller.resetDatas({newHeaderGalleryRow(QStringLiteral("HKD"), "1.0000", "12800.00"),
                                newHeaderGalleryRow(QStringLiteral("USD"), "7.8123", "1638.44"),
                                newHeaderGalleryRow(QStringLiteral("CNH"), "1.0871", "11774.43")});
         controller.reloadData();
         controller.setupTableView(table.get());

         auto *header = new QXNewHeaderView(newHeaderGalleryStyle(state));
         table->setHorizontalHeader(header);
         // The owner gives the columns their widths.
         for (int i = 0; i < 3; ++i)
             header->resizeSection(
                 i, int(controller.tableColumnWithIdentifier(QStringList{"currency", "rate", "amount"}.at(i))
                            ->width()));
         const bool sortable = state.startsWith(u"sort") || state == u"hover_indicator";
         if (sortable) {
             header->setSortable(true, QStringLiteral("rate"));
             header->setSortable(true, QStringLiteral("amount"));
             if (state == u"sorted_ascending")
                 header->setSortState(QXSortTypeAscending, QStringLiteral("rate"));
             else if (state != u"sortable_unsorted")
                 header->setSortState(QXSortTypeDescending, QStringLiteral("rate"));
         }
         if (state == u"hidden_column") header->setSectionHidden(1, true);
         header->reloadData();
         table->setGridStyleMask(3);
         table->setFixedSize(350, 30 + 3 * 26 + 4);
         table->show();

         QWidget *viewport = header->viewport();
         if (state == u"hover_indicator") {
             const QWidget *indicator = QXNewHeaderView::sortIndicator(header->cellForIdentifier("rate"));
             newHeaderGalleryMove(viewport, QEvent::MouseMove,
                                  indicator->mapTo(viewport, indicator->rect().center()).x(), Qt::NoButton);
         }
         if (state == u"dragging") {
             // The first column half-way over the second, the button still down. The image Qt
             // moves with the pointer is taken at the press: it is not made again on a switch.
             context.followsThemeSwitch = false;
             newHeaderGalleryMove(viewport, QEvent::MouseButtonPress, 40, Qt::LeftButton);
             for (double x = 40; x <= 100; x += 15)
                 newHeaderGalleryMove(viewport, QEvent::MouseMove, x, Qt::LeftButton);
         }
         return table;
     }}};

} // namespace
