// Labels and text fields: the plain label in its styles, the thin scroll bar, the terminal's
// labels and its text fields.
#include "gallery.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXLabel.h"
#include "ui/controls/QXRangeTextField.h"
#include "ui/controls/QXSystemButton.h"
#include "ui/controls/QXTextField.h"
#include "ui/controls/QXTextFieldWithImage.h"
#include "ui/controls/QXVerticalCenterTextField.h"
#include "ui/controls/QXXLabel.h"
#include "ui/controls/QXXScroller.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPixmap>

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
     {QStringLiteral("plain"), QStringLiteral("clickable"), QStringLiteral("link"),
      QStringLiteral("link_hover")},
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
         return onBackdrop({vertical, horizontal}, true);
     }}};

// The vertically centred field on the terminal's form look (clear background, C013 border):
// empty with its placeholder, with text, with a wide inset, and read-only in the label look.
const Registration galleryVerticalCenterField{
    {QStringLiteral("vertical_center_field"),
     {QStringLiteral("placeholder"), QStringLiteral("text"), QStringLiteral("inset_12"),
      QStringLiteral("tall"), QStringLiteral("label_style")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *field = new QXVerticalCenterTextField;
         field->setFrame(false);
         field->setFont(QXDigitFont(12));
         setApp_textColor(field, QXPalette::C101());
         setApp_borderColor(field, QXPalette::C013());
         field->qxLayer().borderWidth = 1;
         field->qxLayer().cornerRadius = 3;
         field->setFixedSize(160, context.state == u"tall" ? 48 : 30);
         if (context.state == u"placeholder") field->setPlaceholderString(QStringLiteral("Price 价格"));
         if (context.state != u"placeholder") field->setText(QStringLiteral("123.45"));
         if (context.state == u"inset_12") field->setHorizontalInset(12);
         if (context.state == u"label_style") {
             qx_labelStyle(field);
             field->setText(QStringLiteral("Read only 只读"));
         }
         return onBackdrop({field}, true);
     }}};

// The terminal's labels: plain, hover-underlined link (hovered), underlined link, clickable
// text, the settings row label and the label factories.
const Registration galleryLabels{
    {QStringLiteral("label"),
     {QStringLiteral("types"), QStringLiteral("set_label"), QStringLiteral("factories"),
      QStringLiteral("html")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         if (context.state == u"types") {
             QList<QWidget *> labels;
             for (qint64 type : {0, 1, 2, 3}) {
                 auto *label = new QXLabel(type);
                 label->setStringValue(QStringLiteral("Type %1 类型").arg(type));
                 label->adjustSize();
                 if (type == 1) fieldsGalleryEnter(label);
                 labels.append(label);
             }
             return onBackdrop(labels);
         }
         if (context.state == u"set_label") {
             auto *label = new QXSetLabel;
             label->addAttributes();
             label->setStringValue(QStringLiteral("Sound on fill 成交提示音"));
             label->setFixedSize(140, 14);
             return onBackdrop({label});
         }
         if (context.state == u"html") {
             auto *label = new QXHTMLLabel;
             label->setHtmlString(
                 QStringLiteral("Plain <b>bold</b> <a href=\"https://example.com\">link</a>"));
             label->adjustSize();
             return onBackdrop({label});
         }
         auto *primary = QXHelper::label();
         primary->setText(QStringLiteral("Primary 主要"));
         auto *secondary = QXHelper::secondaryLabel();
         secondary->setText(QStringLiteral("Secondary 次要"));
         auto *wrapping = QXHelper::wrappingLabel();
         wrapping->setText(QStringLiteral("A wrapping label breaks its words onto a second line"));
         wrapping->setFixedWidth(140);
         for (QLabel *label : {primary, secondary})
             label->adjustSize();
         wrapping->setFixedHeight(wrapping->heightForWidth(140));
         return onBackdrop({primary, secondary, wrapping});
     }}};

// The range input: empty with its drop-down, with both bounds, and without the drop-down.
const Registration galleryRangeField{
    {QStringLiteral("range_text_field"),
     {QStringLiteral("empty"), QStringLiteral("values"), QStringLiteral("no_drop_down")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         context.uses(QXImages::triangleDownNormalImage());
         auto *range = new QXRangeTextField;
         range->setFixedSize(200, 24);
         if (context.state != u"empty") {
             range->setMinValue(QStringLiteral("10.5"));
             range->setMaxValue(QStringLiteral("200"));
         }
         range->setIsHiddenDownListView(context.state == u"no_drop_down");
         return onBackdrop({range}, true);
     }}};

// The input with an image button: an account name, a hidden and a shown password, focused,
// and without border.
const Registration galleryTextFieldWithImage{
    {QStringLiteral("text_field_with_image"),
     {QStringLiteral("plain"), QStringLiteral("password_hidden"), QStringLiteral("password_shown"),
      QStringLiteral("focused"), QStringLiteral("borderless")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         context.followsThemeSwitch = false; // the eye images are handed over as plain icons
         const QIcon closed(QPixmap::fromImage(context.uses(QXImages::eyeCloseNormalImage())));
         const QIcon open(QPixmap::fromImage(context.uses(QXImages::eyeOpenNormalImage())));
         auto *input = new QXTextFieldWithImage(closed, open);
         input->setFixedSize(240, 32);
         input->setRightImageSize(QSizeF(32, 32));
         input->setInputFont(QXDigitFont(13));
         input->setPlaceholderString(QStringLiteral("Password 密码"));
         if (context.state != u"plain") input->setCiphertext(true);
         input->textField()->setText(context.state == u"plain" ? QString() : QStringLiteral("s3cret-42"));
         if (context.state == u"password_shown") input->imageButton()->click();
         if (context.state == u"focused") input->updateBorderColorFocused(true);
         if (context.state == u"borderless") input->setBorderLess(true);
         return onBackdrop({input}, true);
     }}};

} // namespace
