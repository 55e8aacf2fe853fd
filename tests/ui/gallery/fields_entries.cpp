// Labels and text fields: the plain label in its styles, the thin scroll bar, the terminal's
// labels and its text fields.
#include "gallery.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXXLabel.h"
#include "ui/controls/QXXScroller.h"

#include <QEnterEvent>
#include <QApplication>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

void fieldsGalleryEnter(QWidget *widget) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(widget, &event);
}

// The plain label in each style; "link_hover" shows the link while the mouse is inside.
const Registration galleryXLabel{
    {QStringLiteral("xlabel"),
     {QStringLiteral("plain"), QStringLiteral("clickable"), QStringLiteral("link"), QStringLiteral("link_hover")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         const unsigned style = context.state == u"plain" ? 0 : context.state == u"clickable" ? 1 : 2;
         auto *label = new QXXLabel(style);
         label->setText(QStringLiteral("Order details 订单详情"));
         label->setFont(QXDigitFont(14));
         setApp_textColor(label, style == 0 ? QXPalette::C101() : QXPalette::C002());
         label->adjustSize();
         if (context.state == u"link_hover") fieldsGalleryEnter(label);
         return onBackdrop({label});
     }}};

// The thin scroll bar: knob only, on a slot colour, and with the knob hidden.
const Registration galleryXScroller{
    {QStringLiteral("xscroller"),
     {QStringLiteral("knob"), QStringLiteral("slot_and_knob"), QStringLiteral("hidden_knob")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *vertical = new QXXScroller(Qt::Vertical);
         auto *horizontal = new QXXScroller(Qt::Horizontal);
         for (QXXScroller *bar : {vertical, horizontal}) {
             bar->setRange(0, 100);
             bar->setPageStep(30);
             bar->setValue(40);
             if (context.state != u"knob") bar->setScrollBackgroundColor(QColor(0x33, 0x36, 0x48));
             bar->setHideKnob(context.state == u"hidden_knob");
         }
         vertical->setFixedSize(12, 160);
         horizontal->setFixedSize(160, 12);
         context.followsThemeSwitch = true;
         return onBackdrop({vertical, horizontal}, true);
     }}};

} // namespace
