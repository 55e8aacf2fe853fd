// Form text fields: the padded field and its password twin, the password fields of the sign-in
// forms, the common field in its states, the number field with a suffix, and the plain box and
// collection view.
#include "gallery.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXCommonTextField.h"
#include "ui/controls/QXTextFieldWithExtensionString.h"
#include "ui/controls/QXVerticalCenterSecureTextField.h"
#include "ui/controls/QXXTextField.h"
#include "ui/views/QXXView.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QStringListModel>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

// Focus as the field hears it, without taking the keyboard from anything.
void fields2GalleryFocus(QWidget *widget) {
    QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &event);
}

void fields2GalleryEnter(QWidget *widget) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(widget, &event);
}

// The padded form field: its placeholder, text, the focus border and the password twin.
const Registration galleryXTextField{{QStringLiteral("xtext_field"),
                                      {QStringLiteral("placeholder"), QStringLiteral("text"),
                                       QStringLiteral("focused"), QStringLiteral("secure")},
                                      [](Context &context) -> std::unique_ptr<QWidget> {
                                          context.followsThemeSwitch =
                                              false; // the form field keeps the colours it was given
                                          QLineEdit *shown = nullptr;
                                          if (context.state == u"secure") {
                                              auto *secure = new QXXSecureTextField;
                                              secure->setText(QStringLiteral("s3cret"));
                                              shown = secure;
                                          } else {
                                              auto *field = new QXXTextField;
                                              field->setHighlightedBorderColor(QXPalette::C032());
                                              field->setPlaceholderColor(QXPalette::C120());
                                              field->setPlaceholderString(QStringLiteral("Quantity 数量"));
                                              if (context.state != u"placeholder")
                                                  field->setText(QStringLiteral("1200"));
                                              if (context.state == u"focused") fields2GalleryFocus(field);
                                              shown = field;
                                          }
                                          shown->setFixedSize(160, 28);
                                          return onBackdrop({shown}, true);
                                      }}};

// The sign-in password fields: the framed one with its request, and the centred one typed in.
const Registration gallerySecureTextField{{QStringLiteral("secure_text_field"),
                                           {QStringLiteral("placeholder"), QStringLiteral("centred_text")},
                                           [](Context &context) -> std::unique_ptr<QWidget> {
                                               QLineEdit *field = nullptr;
                                               if (context.state == u"placeholder") {
                                                   field = new QXSecureTextField;
                                               } else {
                                                   auto *centred = new QXVerticalCenterSecureTextField;
                                                   centred->setText(QStringLiteral("s3cret-42"));
                                                   field = centred;
                                               }
                                               field->setFixedSize(200, 34);
                                               return onBackdrop({field}, true);
                                           }}};

// The common field: resting, under the pointer, editing, read-only, with prefix and suffix
// strips, and its placeholder.
const Registration galleryCommonTextField{
    {QStringLiteral("common_text_field"),
     {QStringLiteral("normal"), QStringLiteral("highlighted"), QStringLiteral("editing"),
      QStringLiteral("read_only"), QStringLiteral("prefix_suffix"), QStringLiteral("placeholder")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *field = new QXCommonTextField;
         field->setFont(QXDigitFont(12));
         field->setFixedSize(180, 26);
         field->setEdgesInsets({0, 5, 0, 5});
         if (context.state == u"placeholder")
             field->setPlaceholderString(QStringLiteral("Group name 分组名称"));
         else
             field->setText(QStringLiteral("Tech stocks 科技股"));
         if (context.state == u"highlighted") fields2GalleryEnter(field);
         if (context.state == u"editing") fields2GalleryFocus(field);
         if (context.state == u"read_only") field->setEditable(false);
         if (context.state == u"prefix_suffix") {
             auto *prefix = new QLabel(QStringLiteral("$"));
             prefix->setFont(QXDigitFont(12));
             setApp_textColor(prefix, QXPalette::C103());
             prefix->setFixedSize(10, 16);
             field->setPrefixView(prefix);
             auto *suffix = new QLabel(QStringLiteral("USD"));
             suffix->setFont(QXDigitFont(12));
             setApp_textColor(suffix, QXPalette::C103());
             suffix->setFixedSize(26, 16);
             field->setSuffixView(suffix);
             field->setText(QStringLiteral("1,200.00"));
         }
         return onBackdrop({field}, true);
     }}};

// The amount with its currency: resting with the suffix, editing the bare number, and empty.
const Registration galleryExtensionTextField{
    {QStringLiteral("extension_text_field"),
     {QStringLiteral("resting"), QStringLiteral("editing"), QStringLiteral("empty")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *field = new QXTextFieldWithExtensionString(QXAttributedText(QStringLiteral(" USD")),
                                                          QXTradeInputType::price,
                                                          QXNumberFormatter::formateWithDecimals(2));
         field->setFont(QXDigitFont(12));
         field->setFixedSize(160, 26);
         field->setEdgesInsets({0, 5, 0, 5});
         field->setPlaceholderString(QStringLiteral("Amount 金额"));
         if (context.state != u"empty") field->setText(QXAttributedText(QStringLiteral("1200")));
         if (context.state == u"editing") fields2GalleryFocus(field);
         return onBackdrop({field}, true);
     }}};

// The plain box filled by its owner, and the collection view with a selected row.
const Registration galleryXBoxAndCollection{
    {QStringLiteral("xbox_collection"),
     {QStringLiteral("box"), QStringLiteral("collection")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         if (context.state == u"box") {
             auto *box = new QXXBox;
             setApp_fillColor(box, QXPalette::C015());
             box->setFixedSize(120, 60);
             return onBackdrop({box});
         }
         auto *view = new QXXCollectionView;
         auto *model = new QStringListModel({QStringLiteral("Watchlist 自选"),
                                             QStringLiteral("Positions 持仓"), QStringLiteral("Orders 订单")},
                                            view);
         view->setModel(model);
         setApp_textColor(view, QXPalette::C101());
         view->setFont(QXDigitFont(12));
         view->setCurrentIndex(model->index(1, 0));
         view->setFixedSize(160, 80);
         return onBackdrop({view}, true);
     }}};

} // namespace
