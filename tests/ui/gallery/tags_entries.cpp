// Tags and small generated images: the live tag view, the demo-account mark, the icon factory's
// images, the price flash and the rise/fall bar, the hover image view, the diagonal resize
// cursors, and the view helpers' separator, custom border and focus ring.
#include "gallery.h"

#include "ui/appearance/QXIcon.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXKeyView.h"
#include "ui/views/QXCursors.h"
#include "ui/views/QXGradientView.h"
#include "ui/views/QXHoverImageView.h"
#include "ui/views/QXIconView.h"
#include "ui/views/QXView.h"
#include "ui/views/QXViewHelpers.h"

#include <QApplication>
#include <QEnterEvent>
#include <QVariantAnimation>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

QXIconConfig tagsBordered() {
    return QXIconConfig(QStringLiteral("Pre"), QXPalette::monospacedWithSize(10, QFont::Normal), std::nullopt,
                        QXPalette::C101(), QXPalette::C101(), 1, 2, 16, 30.0, 8, 0, std::nullopt);
}

QXIconConfig tagsTruncated() {
    return QXIconConfig(QStringLiteral("Auto exchange"), QXPalette::monospacedWithSize(10, QFont::Normal),
                        QXPalette::C013(), QXPalette::C101(), std::nullopt, 0, 2, 16, std::nullopt, 8, 0,
                        QXLineBreakMode::byTruncatingTail);
}

const Registration galleryIconView{
    {QStringLiteral("icon_view"),
     {QStringLiteral("tags"), QStringLiteral("bordered"), QStringLiteral("truncated")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         QList<QWidget *> views;
         if (context.state == u"tags") {
             const QList<QPair<const char *, const char *>> tags = {{"US", "STK"},  {"HK", "STK"},
                                                                    {"SH", "STK"},  {"US", "FUT"},
                                                                    {"US", "FUND"}, {"MARS", nullptr}};
             for (const auto &[market, secType] : tags) {
                 const auto type =
                     secType ? std::optional<QString>(QString::fromLatin1(secType)) : std::nullopt;
                 auto *view = new QXIconView(
                     QXIconConfig::tagConfigWithMarket(QString::fromLatin1(market), type, std::nullopt));
                 views.append(view);
             }
         } else if (context.state == u"bordered") {
             views.append(new QXIconView(tagsBordered()));
         } else {
             auto *view = new QXIconView(tagsTruncated());
             view->setFixedSize(50, 16); // narrower than its text
             views.append(view);
         }
         return onBackdrop(views);
     }}};

const Registration galleryDemoTag{{QStringLiteral("demo_tag"),
                                   {QStringLiteral("normal"), QStringLiteral("radius_4")},
                                   [](Context &context) -> std::unique_ptr<QWidget> {
                                       auto *tag =
                                           QXImageDrawing::virtualTag(context.state == u"radius_4" ? 4 : 2);
                                       tag->setFixedSize(40, 16);
                                       // Painted from the theme at each redraw.
                                       context.followsThemeSwitch = false;
                                       return onBackdrop({tag});
                                   }}};

const Registration galleryIconImages{
    {QStringLiteral("icon_images"),
     {QStringLiteral("normal")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         QXIcon::clearIconCache();
         QList<QPair<QString, QImage>> images;
         images.append(
             {QStringLiteral("US"), QXIcon::imageOfMarket(QStringLiteral("US"), std::nullopt, std::nullopt)});
         images.append(
             {QStringLiteral("HK"), QXIcon::imageOfMarketType(QXMarketTypeHK, QXSecTypeSTK, std::nullopt)});
         images.append({QStringLiteral("FUT"),
                        QXIcon::imageOfMarket(QStringLiteral("US"), QStringLiteral("FUT"), std::nullopt)});
         images.append(
             {QStringLiteral("text"), QXIcon::imageWithText(QStringLiteral("T+1"), QXPalette::C101())});
         images.append({QStringLiteral("dot"), QXIcon::dotWith(QSizeF(8, 8), QXPalette::C002())});
         images.append(
             {QStringLiteral("badge"),
              QXIcon::customImageWithSize(QSizeF(0, 0), QColor(0x21, 0x8D, 0xF2), QStringLiteral("HK"))});
         images.append(
             {QStringLiteral("badge40"),
              QXIcon::customImageWithSize(QSizeF(40, 16), QColor(0xFF, 0x68, 0x25), QStringLiteral("PRE"))});
         images.append({QStringLiteral("cut out"), QXIcon::customIconWithBackgroundColor(
                                                       QColor(0x30, 0xBF, 0xA7), 10, QStringLiteral("DLC"))});
         for (const quint64 market : {1, 2, 3, 8, 9, 10, 14})
             images.append({QStringLiteral("market %1").arg(market), QXIcon::countryImageForMarket(market)});
         for (const auto &image : images)
             context.uses(image.second);
         // Drawn in the theme's colours of the moment: a switch draws them again.
         context.followsThemeSwitch = false;
         return qx::gallery::imageGrid(context, images, 5);
     }}};

const Registration galleryPriceFlash{{QStringLiteral("price_flash"),
                                      {QStringLiteral("rise"), QStringLiteral("fall")},
                                      [](Context &context) -> std::unique_ptr<QWidget> {
                                          auto *flash = new QXGradientView(QRect(0, 0, 120, 24));
                                          flash->setFixedSize(120, 24);
                                          // At rest it shows nothing; here held at the end of the fade-in.
                                          const APPColor color = context.state == u"rise"
                                                                     ? QXPalette::riseColor()
                                                                     : QXPalette::fallColor();
                                          flash->startAnimationWithColor(color.correctParam());
                                          if (QVariantAnimation *fade = flash->runningAnimation()) {
                                              fade->setCurrentTime(fade->duration() - 1);
                                              fade->pause();
                                          }
                                          context.followsThemeSwitch = false;
                                          return onBackdrop({flash}, true);
                                      }}};

const Registration galleryPercentView{
    {QStringLiteral("percent_view"),
     {QStringLiteral("even"), QStringLiteral("quarter"), QStringLiteral("all_rise")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *bar = new QXPercentView;
         bar->setFixedSize(160, 6);
         if (context.state == u"quarter") bar->setRisePercent(0.25);
         if (context.state == u"all_rise") bar->setRisePercent(1.5); // clamped
         return onBackdrop({bar});
     }}};

const Registration galleryHoverImage{
    {QStringLiteral("hover_image"),
     {QStringLiteral("normal"), QStringLiteral("hover")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         const QImage normal = context.uses(QXImages::safeImageNamed(QStringLiteral("dark_sort_n")));
         const QImage hover = context.uses(QXImages::safeImageNamed(QStringLiteral("dark_sort_h")));
         auto *view = new QXHoverImageView(normal, hover);
         view->setFixedSize(24, 24);
         if (context.state == u"hover") {
             QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
             QApplication::sendEvent(view, &enter);
         }
         context.followsThemeSwitch = false;
         return onBackdrop({view});
     }}};

const Registration galleryCursors{
    {QStringLiteral("resize_cursors"),
     {QStringLiteral("normal")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         const QList<QPair<QString, QImage>> images = {
             {QStringLiteral("135"), QXCursor::cursorImage(QStringLiteral("resizeAngle135Cursor"))},
             {QStringLiteral("45"), QXCursor::cursorImage(QStringLiteral("resizeAngle45Cursor"))},
         };
         for (const auto &image : images)
             context.uses(image.second);
         context.followsThemeSwitch = false;
         return qx::gallery::imageGrid(context, images, 2);
     }}};

const Registration galleryViewHelpers{
    {QStringLiteral("view_helpers"), {QStringLiteral("normal")}, [](Context &) -> std::unique_ptr<QWidget> {
         auto *line = separator();
         line->setFixedSize(80, 1);
         auto *box = new QXView;
         box->setFixedSize(80, 30);
         customBorderStyle(box);
         // A focus ring around a box inside a holder (the ring lives beside the view).
         auto *holder = new QWidget;
         holder->setFixedSize(96, 40);
         auto *focused = new QXView(holder);
         focused->setGeometry(8, 8, 80, 24);
         setApp_backgroundColor(focused, QXPalette::C004());
         becomeKeyView(focused);
         return onBackdrop({line, box, holder});
     }}};

} // namespace
