// The appearance layer: palette, themed properties, icons in every tint state, the themed image
// table, the loading frames, the view layer and the fonts.
#include "gallery.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXImagesManifest.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXLayer.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using qx::gallery::Context;
using qx::gallery::Registration;

QString appearanceTone(const Context &context) {
    return context.theme == u"light" ? QStringLiteral("light") : QStringLiteral("dark");
}

// Every palette code as a swatch on the theme's window colour, code written beside it.
const Registration galleryPalette{
    {QStringLiteral("palette"), {QStringLiteral("swatches")}, [](Context &) -> std::unique_ptr<QWidget> {
         auto sheet = std::make_unique<QWidget>();
         setApp_backgroundColor(sheet.get(), QXPalette::C001());
         auto *grid = new QGridLayout(sheet.get());
         grid->setSpacing(2);
         int index = 0;
         for (const QXPaletteEntry &entry : QXPalette::table()) {
             const QString code = QString::fromLatin1(entry.code);
             auto *swatch = new QLabel(code, sheet.get());
             swatch->setFixedSize(64, 22);
             swatch->setAlignment(Qt::AlignCenter);
             QFont font = swatch->font();
             font.setPixelSize(10);
             swatch->setFont(font);
             setApp_backgroundColor(swatch, QXPalette::color(code));
             setApp_textColor(swatch, QXPalette::C101());
             grid->addWidget(swatch, index / 16, index % 16);
             ++index;
         }
         return sheet;
     }}};

// The themed setters on stock widgets: background, text and caret colours, enabled or not.
const Registration galleryThemedProperties{
    {QStringLiteral("themed_properties"),
     {QStringLiteral("enabled"), QStringLiteral("disabled"), QStringLiteral("plain_override")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto panel = std::make_unique<QWidget>();
         panel->setFixedSize(320, 120);
         setApp_backgroundColor(panel.get(), QXPalette::C004());
         auto *layout = new QVBoxLayout(panel.get());
         auto *title = new QLabel(QStringLiteral("Themed text C101 on C004"), panel.get());
         setApp_textColor(title, QXPalette::C101());
         auto *secondary = new QLabel(QStringLiteral("Secondary text C103"), panel.get());
         setApp_textColor(secondary, QXPalette::C103());
         auto *field = new QLineEdit(QStringLiteral("12,345.67"), panel.get());
         setApp_backgroundColor(field, QXPalette::C003());
         setApp_textColor(field, QXPalette::C101());
         setApp_insertionPointColor(field, QXPalette::C102());
         layout->addWidget(title);
         layout->addWidget(secondary);
         layout->addWidget(field);
         if (context.state == u"disabled") panel->setEnabled(false);
         // A plain colour replaces the themed record: the same in both themes.
         if (context.state == u"plain_override")
             setApp_backgroundColor(panel.get(), QColor(0x21, 0x8D, 0xF2));
         return panel;
     }}};

// Every glyph of our icon set in one tint state, as drawn for the current theme's tone (states
// the tone lacks show the other tone's glyphs).
const Registration galleryIcons{
    {QStringLiteral("icons"),
     {QStringLiteral("normal"), QStringLiteral("hover"), QStringLiteral("highlighted"),
      QStringLiteral("selected"), QStringLiteral("click"), QStringLiteral("disabled"), QStringLiteral("menu"),
      QStringLiteral("warning"), QStringLiteral("up"), QStringLiteral("down")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         const QXImagesManifest &manifest = QXImagesManifest::current();
         QStringList names = manifest.assetNames();
         std::sort(names.begin(), names.end());
         const auto pick = [&](bool ownTone) {
             QList<QPair<QString, QImage>> out;
             for (const QString &name : names) {
                 const QXImagesManifest::Entry *entry = manifest.entry(name);
                 if (!entry || entry->state != context.state) continue;
                 if (ownTone && entry->tone != appearanceTone(context)) continue;
                 out.append({name, QXImages::safeImageNamed(name)});
             }
             return out;
         };
         QList<QPair<QString, QImage>> images = pick(true);
         if (images.isEmpty()) images = pick(false);
         auto grid = qx::gallery::imageGrid(context, images, 24, false);
         setApp_backgroundColor(grid.get(), QXPalette::C001());
         // Asset names of one tone: the same glyphs whatever the theme.
         context.followsThemeSwitch = false;
         return grid;
     }}};

// Every themed accessor as the current theme resolves it: a theme naming an asset we do not
// ship shows up here as the caution image.
const Registration galleryThemedImages{{QStringLiteral("themed_images"),
                                        {QStringLiteral("table")},
                                        [](Context &context) -> std::unique_ptr<QWidget> {
                                            QList<QPair<QString, QImage>> images;
#define QX_GALLERY_RULE(accessor, rule, folder)                                                              \
    images.append({QStringLiteral(#accessor), QXImages::imageForAccessor(u"" #accessor)});
#define QX_GALLERY_ROW(accessor, asset, identifier) QX_GALLERY_RULE(accessor, , )
                                            QX_IMAGES_TABLE(QX_GALLERY_RULE, QX_GALLERY_ROW)
#undef QX_GALLERY_ROW
#undef QX_GALLERY_RULE
                                            auto grid =
                                                qx::gallery::imageGrid(context, images, 32, false, true);
                                            setApp_backgroundColor(grid.get(), QXPalette::C001());
                                            return grid;
                                        }}};

const Registration galleryLoading{
    {QStringLiteral("loading"), {QStringLiteral("frames")}, [](Context &context) -> std::unique_ptr<QWidget> {
         QList<QPair<QString, QImage>> images;
         const QList<QImage> frames = QXImages::quarnLoadingImages();
         for (int i = 0; i < frames.size(); ++i)
             images.append({QString::number(i), frames[i]});
         auto grid = qx::gallery::imageGrid(context, images, 13, true, true);
         setApp_backgroundColor(grid.get(), QXPalette::C001());
         return grid;
     }}};

// A view with our backing layer, painted first in its paint event.
class GalleryLayerView : public QWidget, public QXLayerHost {
public:
    QXLayer &qxLayer() override { return m_layer; }
    QWidget *qxLayerWidget() override { return this; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        m_layer.paint(painter, QRectF(rect()));
    }

private:
    QXLayer m_layer;
};

const Registration galleryLayer{{QStringLiteral("layer"),
                                 {QStringLiteral("fill"), QStringLiteral("border"), QStringLiteral("rounded"),
                                  QStringLiteral("rounded_border")},
                                 [](Context &context) -> std::unique_ptr<QWidget> {
                                     auto backdrop = std::make_unique<QWidget>();
                                     backdrop->setFixedSize(160, 100);
                                     setApp_backgroundColor(backdrop.get(), QXPalette::C001());
                                     auto *view = new GalleryLayerView;
                                     view->setParent(backdrop.get());
                                     view->setGeometry(20, 20, 120, 60);
                                     const bool border = context.state.endsWith(u"border");
                                     if (context.state.startsWith(u"rounded"))
                                         view->qxLayer().cornerRadius = 8;
                                     if (border) view->qxLayer().borderWidth = 2;
                                     setApp_backgroundColor(
                                         view, context.state == u"border" ? APPColor() : QXPalette::C004());
                                     if (border) setApp_borderColor(view, QXPalette::C102());
                                     return backdrop;
                                 }}};

// The digit fonts and the CJK fallback, in the theme's text colour.
const Registration galleryFonts{
    {QStringLiteral("fonts"),
     {QStringLiteral("digits"), QStringLiteral("bold_digits"), QStringLiteral("adaptive_digits"),
      QStringLiteral("cjk")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto panel = std::make_unique<QWidget>();
         setApp_backgroundColor(panel.get(), QXPalette::C001());
         auto *layout = new QVBoxLayout(panel.get());
         for (const double size : {12.0, 14.0, 20.0}) {
             QLabel *label = nullptr;
             if (context.state == u"cjk") {
                 if (size == 12.0 && QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
                     context.fail(QStringLiteral(
                         "no installed font has Chinese glyphs (the CJK font package is missing)"));
                 label = new QLabel(QStringLiteral("行情 交易 自选股 简体 繁體 0123456789"), panel.get());
                 QFont font = label->font();
                 font.setPixelSize(int(size));
                 label->setFont(font);
             } else {
                 label = new QLabel(QStringLiteral("0123456789  +1,234.50  -0.75%  11:11:11"), panel.get());
                 label->setFont(context.state == u"bold_digits"       ? QXBoldDigitFont(size)
                                : context.state == u"adaptive_digits" ? QXAdaptiveDigitFont(size)
                                                                      : QXDigitFont(size));
             }
             setApp_textColor(label, QXPalette::C101());
             layout->addWidget(label);
         }
         return panel;
     }}};

} // namespace
