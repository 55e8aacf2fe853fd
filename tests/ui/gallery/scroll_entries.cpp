// Scrolling views and the segment control: the overlay scroller in its looks, the general and
// table scroll views with one or both scrollers (the corner fill), a page holding a bounded list,
// the scrollable container, the scroller-less strip, the separator box and the smooth segment
// control.
#include "gallery.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXSmoothSegmentControl.h"
#include "ui/views/QXBox.h"
#include "ui/views/QXOverlapScrollView.h"
#include "ui/views/QXScrollView.h"
#include "ui/views/QXScrollableContainer.h"
#include "ui/views/QXScroller.h"
#include "ui/views/QXView.h"
#include "ui/views/QXViewExtensions.h"

#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using qx::gallery::Context;

// Scrolls once the sheet has shown and laid out the view (its ranges come with the layout).
void scrollWhenShown(QAbstractScrollArea *view, int x, int y) {
    QTimer::singleShot(0, view, [view, x, y] {
        view->horizontalScrollBar()->setValue(x);
        view->verticalScrollBar()->setValue(y);
    });
}

using qx::gallery::onBackdrop;
using qx::gallery::Registration;

// A document of numbered rows on the panel colour.
QWidget *scrollRows(QSize size, int rows) {
    auto *document = QXView::instanceWithFrame(QRect(QPoint(0, 0), size));
    setApp_backgroundColor(document, QXPalette::C004());
    const int rowHeight = size.height() / std::max(1, rows);
    for (int i = 0; i < rows; ++i) {
        auto *label = new QLabel(QStringLiteral("Row %1  AAPL  189.25  +1.32%").arg(i + 1), document);
        setApp_textColor(label, QXPalette::C101());
        label->setGeometry(8, i * rowHeight, size.width() - 16, rowHeight);
    }
    return document;
}

const Registration galleryScroller{
    {QStringLiteral("scroller"),
     {QStringLiteral("vertical"), QStringLiteral("horizontal"), QStringLiteral("slot_color"),
      QStringLiteral("knob_color"), QStringLiteral("hidden_knob")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         const bool horizontal = context.state == u"horizontal";
         auto *scroller = new QXScroller(horizontal ? Qt::Horizontal : Qt::Vertical);
         scroller->setFixedSize(horizontal ? QSize(160, 10) : QSize(10, 160));
         scroller->setRange(0, 300);
         scroller->setPageStep(100);
         scroller->setValue(100);
         // The hidden knob shows on a slot: only the slot remains.
         if (context.state == u"slot_color" || context.state == u"hidden_knob")
             scroller->setScrollBackgroundColor(QXPalette::C016());
         if (context.state == u"knob_color") scroller->setKnobColor(QXPalette::C002());
         if (context.state == u"hidden_knob") scroller->setHideKnob(true);
         return onBackdrop({scroller}, true);
     }}};

const Registration galleryScrollView{
    {QStringLiteral("scroll_view"),
     {QStringLiteral("vertical"), QStringLiteral("both"), QStringLiteral("table_corner")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         QXScrollAreaBase *view = nullptr;
         if (context.state == u"table_corner")
             view = new QXCustomScrollView;
         else
             view = new QXScrollView;
         view->setFixedSize(220, 140);
         const bool wide = context.state != u"vertical";
         view->setDocumentView(scrollRows(QSize(wide ? 420 : 220, 400), 16));
         scrollWhenShown(view, wide ? 60 : 0, 90);
         return onBackdrop({view});
     }}};

const Registration galleryOverlapScrollView{{QStringLiteral("overlap_scroll_view"),
                                             {QStringLiteral("nested")},
                                             [](Context &) -> std::unique_ptr<QWidget> {
                                                 auto *page = new QXOverlapScrollView(false);
                                                 page->setFixedSize(240, 180);
                                                 auto *content =
                                                     QXView::instanceWithFrame(QRect(0, 0, 240, 400));
                                                 setApp_backgroundColor(content, QXPalette::C001());
                                                 auto *title = new QLabel(QStringLiteral("Account"), content);
                                                 setApp_textColor(title, QXPalette::C101());
                                                 title->setGeometry(8, 4, 200, 24);
                                                 auto *list = new QXOverlapScrollView(true, content);
                                                 list->setGeometry(8, 32, 224, 120);
                                                 list->setDocumentView(scrollRows(QSize(224, 300), 12));
                                                 page->setDocumentView(content);
                                                 return onBackdrop({page});
                                             }}};

const Registration galleryScrollableContainer{{QStringLiteral("scrollable_container"),
                                               {QStringLiteral("vertical")},
                                               [](Context &) -> std::unique_ptr<QWidget> {
                                                   auto *content = new QWidget;
                                                   auto *layout = new QVBoxLayout(content);
                                                   for (int i = 0; i < 10; ++i) {
                                                       auto *label = new QLabel(
                                                           QStringLiteral("Parameter %1").arg(i + 1));
                                                       setApp_textColor(label, QXPalette::C101());
                                                       layout->addWidget(label);
                                                   }
                                                   setApp_backgroundColor(content, QXPalette::C004());
                                                   auto *container = new QXScrollableContainer(content, true);
                                                   container->setFixedSize(200, 150);
                                                   return onBackdrop({container});
                                               }}};

const Registration galleryNoScrollerStrip{{QStringLiteral("no_scroller_strip"),
                                           {QStringLiteral("scrolled")},
                                           [](Context &) -> std::unique_ptr<QWidget> {
                                               auto *strip = new QXNoScrollerScrollView;
                                               strip->setFixedSize(220, 32);
                                               auto *cards = QXView::instanceWithFrame(QRect(0, 0, 600, 32));
                                               setApp_backgroundColor(cards, QXPalette::C004());
                                               for (int i = 0; i < 8; ++i) {
                                                   auto *card =
                                                       new QLabel(QStringLiteral("Tab %1").arg(i + 1), cards);
                                                   setApp_textColor(card, QXPalette::C101());
                                                   card->setGeometry(8 + i * 74, 4, 66, 24);
                                               }
                                               strip->setDocumentView(cards);
                                               scrollWhenShown(strip, 40, 0);
                                               return onBackdrop({strip});
                                           }}};

const Registration gallerySeparatorBox{{QStringLiteral("separator_box"),
                                        {QStringLiteral("horizontal")},
                                        [](Context &) -> std::unique_ptr<QWidget> {
                                            QXBox *separator = qx_makeSeparatorBox();
                                            separator->setFixedSize(160, 1);
                                            return onBackdrop({separator}, true);
                                        }}};

const Registration gallerySmoothSegmentControl{
    {QStringLiteral("smooth_segment_control"),
     {QStringLiteral("no_selection"), QStringLiteral("selected"), QStringLiteral("frozen"),
      QStringLiteral("height")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *control = new QXSmoothSegmentControl({QStringLiteral("Day"), QStringLiteral("Week"),
                                                     QStringLiteral("Month"), QStringLiteral("Year")});
         control->setFixedSize(control->sizeHint().width() + 24, 28);
         if (context.state != u"no_selection") control->setSelectedIndex(1);
         if (context.state == u"frozen") control->setIsForbiddenSwitch(true);
         if (context.state == u"height") control->setHeight(24);
         control->displayIfNeeded();
         return onBackdrop({control});
     }}};

} // namespace
