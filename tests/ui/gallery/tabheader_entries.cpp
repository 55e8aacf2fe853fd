// The tab header strip in each of its looks and item positions, with an item under the
// pointer and with no item selected.
#include "gallery.h"

#include "ui/tables/QXTabHeaderView.h"

#include <QApplication>
#include <QEnterEvent>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

QStringList tabHeaderStripStates() {
    QStringList states;
    for (const char *level : {"level_0", "level_1", "level_2", "level_other"})
        for (const char *position : {"leading", "centre", "trailing"})
            states << QStringLiteral("%1_%2").arg(QLatin1String(level), QLatin1String(position));
    states << QStringLiteral("level_0_hover") << QStringLiteral("level_1_hover") << QStringLiteral("level_2_hover")
           << QStringLiteral("level_2_none_selected") << QStringLiteral("level_0_truncated");
    return states;
}

const Registration galleryTabHeaderStrip{
    {QStringLiteral("tab_header_strip"), tabHeaderStripStates(),
     [](Context &context) -> std::unique_ptr<QWidget> {
         const QString &state = context.state;
         const quint64 level = state.startsWith(u"level_0")   ? 0
                               : state.startsWith(u"level_1") ? 1
                               : state.startsWith(u"level_2") ? 2
                                                              : 3;
         const quint64 position = state.endsWith(u"centre") ? 1 : state.endsWith(u"trailing") ? 2 : 0;
         auto *header = QXTabHeaderView::viewWithItemPosition(position, level);
         for (const QString &title : {QStringLiteral("持仓"), QStringLiteral("Orders"),
                                      QStringLiteral("Deals today"), QStringLiteral("Funds")})
             header->addItemWithTitle(title);
         header->setCurrentSelectedIndex(state.endsWith(u"none_selected") ? -1 : 1);
         const bool truncated = state.endsWith(u"truncated");
         if (truncated) header->itemAtIndex(2)->compressFirst();
         header->setFixedSize(truncated ? 300 : 420, level == 2 ? 40 : 30);
         if (state.endsWith(u"hover")) {
             QWidget *item = header->itemAtIndex(2);
             QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
             QApplication::sendEvent(item, &enter);
         }
         return onBackdrop({header});
     }}};

} // namespace
