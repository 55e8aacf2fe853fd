#include "ui/appearance/QXImages.h"

#include "platform/log.h"
#include "ui/appearance/APPThemeData.h"
#include "ui/appearance/QXImagesManifest.h"

#include <QFile>
#include <QHash>
#include <QIcon>
#include <QJsonDocument>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <cmath>
#include <mutex>

namespace {

constexpr qreal kImagesPixelRatio = 2.0;
const char *const kImagesIdentifierKey = "appearanceIdentifier";
const char *const kImagesCautionKey = "caution";

QXImages::ThemeLookup &imagesThemeLookup() {
    static QXImages::ThemeLookup lookup;
    return lookup;
}

QXImages::TintLookup &imagesTintLookup() {
    static QXImages::TintLookup lookup;
    return lookup;
}

// Our own state colours for the glyphs until a theme supplies its palette's.
QColor imagesBuiltInTint(const QString &tone, const QString &state) {
    struct Tint {
        QRgb dark;
        QRgb light;
    };
    static const QHash<QString, Tint> table{
        {QStringLiteral("normal"), {qRgb(0xA0, 0xA6, 0xB3), qRgb(0x5C, 0x62, 0x70)}},
        {QStringLiteral("hover"), {qRgb(0xFF, 0xFF, 0xFF), qRgb(0x1A, 0x1D, 0x24)}},
        {QStringLiteral("highlighted"), {qRgb(0xFF, 0x7A, 0x1A), qRgb(0xFF, 0x7A, 0x1A)}},
        {QStringLiteral("selected"), {qRgb(0xFF, 0x7A, 0x1A), qRgb(0xFF, 0x7A, 0x1A)}},
        {QStringLiteral("click"), {qRgb(0xD0, 0xD4, 0xDC), qRgb(0x33, 0x37, 0x40)}},
        {QStringLiteral("disabled"), {qRgb(0x4E, 0x53, 0x5C), qRgb(0xB8, 0xBC, 0xC4)}},
        {QStringLiteral("menu"), {qRgb(0xD0, 0xD4, 0xDC), qRgb(0x33, 0x37, 0x40)}},
        {QStringLiteral("warning"), {qRgb(0xF5, 0xB0, 0x1E), qRgb(0xE0, 0x9A, 0x00)}},
        {QStringLiteral("up"), {qRgb(0x24, 0xB3, 0x6B), qRgb(0x24, 0xB3, 0x6B)}},
        {QStringLiteral("down"), {qRgb(0xF2, 0x45, 0x45), qRgb(0xF2, 0x45, 0x45)}},
    };
    const Tint t = table.value(state, table.value(QStringLiteral("normal")));
    return QColor(tone == u"light" ? t.light : t.dark);
}

// A state's colour in the palette of the theme a glyph was drawn for (the tone): the shipped
// theme file's colour of the state's code, else the built-in table.
QColor imagesThemeTint(const QString &tone, const QString &state) {
    static const QHash<QString, QString> codes{
        {QStringLiteral("normal"), QStringLiteral("C103")},      {QStringLiteral("hover"), QStringLiteral("C101")},
        {QStringLiteral("highlighted"), QStringLiteral("C102")}, {QStringLiteral("selected"), QStringLiteral("C102")},
        {QStringLiteral("click"), QStringLiteral("C101")},       {QStringLiteral("disabled"), QStringLiteral("C107")},
        {QStringLiteral("menu"), QStringLiteral("C101")},        {QStringLiteral("warning"), QStringLiteral("C129")},
        {QStringLiteral("up"), QStringLiteral("C136")},          {QStringLiteral("down"), QStringLiteral("C133")},
    };
    static const QHash<QString, QVariantMap> themes = [] {
        QHash<QString, QVariantMap> out;
        for (const char *name : {"dark", "light"}) {
            QFile file(QStringLiteral(":/themes/appearance_%1.json").arg(QLatin1String(name)));
            if (file.open(QIODevice::ReadOnly))
                out.insert(QLatin1String(name), QJsonDocument::fromJson(file.readAll()).toVariant().toMap());
        }
        return out;
    }();
    const QString code = codes.value(state, codes.value(QStringLiteral("normal")));
    const QVariant text = appearanceInfoWithIdentifier(themes.value(tone == u"light" ? QStringLiteral("light") : QStringLiteral("dark")),
                                                       QStringLiteral("colors/") + code.left(2) + u'/' + code);
    if (text.typeId() == QMetaType::QString) {
        if (const std::optional<QColor> c = colorWithStringValue(text.toString()))
            return *c;
    }
    return imagesBuiltInTint(tone, state);
}

// Draws one manifest entry: the SVG at device pixel ratio 2, turned when asked, then filled with
// the state's colour wherever the glyph is opaque. `sizeInvalid` is set when the drawing exists
// but has no area.
QImage imagesRender(const QXImagesManifest::Entry &entry, bool &sizeInvalid) {
    sizeInvalid = false;
    if (!QFile::exists(entry.glyphPath))
        return {};
    QSvgRenderer renderer(entry.glyphPath);
    if (!renderer.isValid())
        return {};
    const QSize logical = entry.size.isValid() ? entry.size : renderer.defaultSize();
    if (logical.width() <= 0 || logical.height() <= 0) {
        sizeInvalid = true;
        return {};
    }
    QImage image(logical * kImagesPixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        if (entry.rotate != 0) {
            const QPointF c(image.width() / 2.0, image.height() / 2.0);
            p.translate(c);
            p.rotate(entry.rotate);
            p.translate(-c);
        }
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(image.size())));
        p.resetTransform();
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), QXImages::tintColor(entry.tone, entry.state));
    }
    image.setDevicePixelRatio(kImagesPixelRatio);
    return image;
}

void imagesEnsureInstalled() {
    static std::once_flag once;
    std::call_once(once, [] { QXImages::installInto(APPAppearanceManager::sharedManager()); });
}

// The shared engine's image of an identifier as an asset name: a text names an asset, a
// dictionary its "name"; "file://…" texts are the engine's own files (handled by the caller).
QString imagesEngineAssetName(const QString &identifier) {
    const QVariant raw = APPAppearanceManager::sharedManager().appearanceInfoWithIdentifier(identifier);
    if (raw.typeId() == QMetaType::QString)
        return raw.toString();
    if (raw.typeId() == QMetaType::QVariantMap)
        return raw.toMap().value(QStringLiteral("name")).toString();
    return {};
}

QImage imagesThemedFrom(const QImage &fallback, bool haveFallback, const QString &identifier) {
    imagesEnsureInstalled();
    QImage out;
    const auto &lookup = imagesThemeLookup();
    const QString asset = lookup ? lookup(identifier) : imagesEngineAssetName(identifier);
    if (asset.startsWith(u"file://")) {
        const QIcon icon = APPAppearanceManager::sharedManager().app_imageWithFileName(asset.mid(7));
        if (!icon.isNull()) {
            const QList<QSize> sizes = icon.availableSizes();
            out = icon.pixmap(sizes.isEmpty() ? QSize(16, 16) : sizes.first()).toImage();
        }
    } else if (!asset.isEmpty()) {
        out = QXImages::imageNamed(asset);
    }
    if (out.isNull()) {
        if (!haveFallback)
            return {};
        out = fallback;
    }
    return QXImages::withAppearanceIdentifier(out, identifier);
}

} // namespace

QImage QXImages::imageNamed(const QString &name) {
    const QXImagesManifest &manifest = QXImagesManifest::current();
    const QXImagesManifest::Entry *entry = manifest.entry(name);
    if (!entry)
        return {};
    // Drawn images are kept like the platform keeps named images: per manifest, name and tint.
    struct Cache {
        std::mutex lock;
        quint64 generation = 0;
        QHash<QString, QImage> images;
    };
    static Cache cache;
    const QString key = name + u'|' + QString::number(tintColor(entry->tone, entry->state).rgba(), 16);
    {
        std::lock_guard guard(cache.lock);
        if (cache.generation != manifest.generation()) {
            cache.generation = manifest.generation();
            cache.images.clear();
        }
        const auto hit = cache.images.constFind(key);
        if (hit != cache.images.constEnd())
            return *hit;
    }
    bool sizeInvalid = false;
    const QImage image = imagesRender(*entry, sizeInvalid);
    if (!image.isNull()) {
        std::lock_guard guard(cache.lock);
        if (cache.generation == manifest.generation())
            cache.images.insert(key, image);
    }
    return image;
}

QImage QXImages::safeImageNamed(const QString &name) {
    const QXImagesManifest::Entry *entry = QXImagesManifest::current().entry(name);
    bool sizeInvalid = false;
    QImage image = entry ? imagesRender(*entry, sizeInvalid) : QImage();
    if (!image.isNull())
        return image;
    if (sizeInvalid)
        qx::log::error("Error：图片加载失败: %1 尺寸无效，请检查图片名称和资源文件", name);
    else
        qx::log::error("Error：图片加载失败: %1 无效，请检查图片名称和资源文件", name);
    return cautionImage();
}

QImage QXImages::cautionImage() {
    QXImagesManifest::Entry entry;
    entry.glyphPath = QStringLiteral(":/icons/caution.svg");
    entry.state = QStringLiteral("warning");
    entry.tone = QStringLiteral("dark");
    bool sizeInvalid = false;
    QImage image = imagesRender(entry, sizeInvalid);
    if (image.isNull())
        return QImage();
    image.setText(QString::fromLatin1(kImagesCautionKey), QStringLiteral("1"));
    return image;
}

bool QXImages::isCautionImage(const QImage &image) {
    return !image.isNull() && image.text(QString::fromLatin1(kImagesCautionKey)) == u"1";
}

QString QXImages::appearanceIdentifier(const QImage &image) {
    return image.isNull() ? QString() : image.text(QString::fromLatin1(kImagesIdentifierKey));
}

QImage QXImages::withAppearanceIdentifier(QImage image, const QString &identifier) {
    if (!image.isNull())
        image.setText(QString::fromLatin1(kImagesIdentifierKey), identifier);
    return image;
}

QImage QXImages::themedImage(const QString &asset, const QString &identifier) {
    return imagesThemedFrom(safeImageNamed(asset), true, identifier);
}

QImage QXImages::imageForAccessor(QStringView accessor) {
    const QXImagesTable::Row *row = QXImagesTable::rowForAccessor(accessor);
    if (!row)
        return {};
    if (row->accessor == u"textEditNormalImage") {
        // The raw lookup: no default asset means no image, whatever the theme says.
        const QImage fallback = imageNamed(row->names.asset);
        return fallback.isNull() ? QImage() : imagesThemedFrom(fallback, true, row->names.identifier);
    }
    return themedImage(row->names.asset, row->names.identifier);
}

QImage QXImages::imageForIdentifier(const QString &identifier) {
    static const QHash<QString, QString> byIdentifier = [] {
        QHash<QString, QString> h;
        for (const auto &row : QXImagesTable::rows())
            h.insert(row.names.identifier, row.accessor);
        return h;
    }();
    const auto it = byIdentifier.constFind(identifier);
    if (it != byIdentifier.constEnd())
        return imageForAccessor(*it);
    static const QString frame = QStringLiteral("images/animation/loading_quarn_");
    if (identifier.startsWith(frame)) {
        bool ok = false;
        const int i = identifier.mid(frame.size()).toInt(&ok);
        if (ok && i >= 0 && i < 25 && QString::number(i) == identifier.mid(frame.size()))
            return themedImage(QStringLiteral("dark_loading_quarn_%1").arg(i), identifier);
    }
    return {};
}

QImage QXImages::imageForReference(const QString &reference) {
    if (reference.startsWith(u"images/")) {
        const QImage themed = imageForIdentifier(reference);
        if (!themed.isNull())
            return themed;
    }
    return safeImageNamed(reference);
}

APPImage QXImages::appImage(const QImage &image) {
    const QIcon icon = image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
    const QString identifier = appearanceIdentifier(image);
    return identifier.isEmpty() ? APPImage(icon) : APPImage(identifier, icon);
}

void QXImages::installInto(APPAppearanceManager &engine) {
    engine.setNamedImageProvider([](const QString &name) {
        const QImage image = QXImages::imageNamed(name);
        return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
    });
}

void QXImages::setThemeLookup(ThemeLookup lookup) {
    imagesThemeLookup() = std::move(lookup);
}

void QXImages::setTintLookup(TintLookup lookup) {
    imagesTintLookup() = std::move(lookup);
}

QColor QXImages::tintColor(const QString &tone, const QString &state) {
    if (const auto &lookup = imagesTintLookup()) {
        const QColor c = lookup(tone, state);
        if (c.isValid())
            return c;
    }
    return imagesThemeTint(tone, state);
}

QList<QImage> QXImages::quarnLoadingImages() {
    QList<QImage> frames;
    for (int i = 0; i < 25; ++i) {
        const QImage frame = themedImage(QStringLiteral("dark_loading_quarn_%1").arg(i),
                                         QStringLiteral("images/animation/loading_quarn_%1").arg(i));
        if (!frame.isNull())
            frames.append(frame);
    }
    return frames;
}

QImage QXImages::closeMiniNormalImage() { return safeImageNamed(QStringLiteral("closeMini_n")); }
QImage QXImages::orderTipsWarningImage() { return safeImageNamed(QStringLiteral("order_tips_warning")); }
QImage QXImages::indexManagerColorSelectImage() { return safeImageNamed(QStringLiteral("index_manager_color_select")); }
QImage QXImages::chartAnalysisExpiryLine() { return safeImageNamed(QStringLiteral("chart_analysis_expiry_line")); }
QImage QXImages::addLinkImage() { return safeImageNamed(QStringLiteral("add_link")); }
QImage QXImages::greenCandleIcon() { return imageNamed(QStringLiteral("candle_kline_legend_green")); }
QImage QXImages::redCandleIcon() { return imageNamed(QStringLiteral("candle_kline_legend_red")); }
QImage QXImages::pnlLineIcon() { return imageNamed(QStringLiteral("option_backtest_legend")); }

#define QX_IMAGES_DEFINE_RULE(accessor, rule, folder)                                                         \
    QImage QXImages::accessor() { return imageForAccessor(u"" #accessor); }
#define QX_IMAGES_DEFINE_ROW(accessor, asset, identifier)                                                     \
    QImage QXImages::accessor() { return imageForAccessor(u"" #accessor); }
QX_IMAGES_TABLE(QX_IMAGES_DEFINE_RULE, QX_IMAGES_DEFINE_ROW)
#undef QX_IMAGES_DEFINE_RULE
#undef QX_IMAGES_DEFINE_ROW
