#include "ui/appearance/QXPalette.h"

#include "core/persistence/QXPreference.h"
#include "core/utilities/QXStringUtil.h"
#include "platform/decimal.h"

#include <QFontDatabase>
#include <QRegularExpression>

#include <cmath>
#include <mutex>

namespace {

constexpr QXPaletteEntry kPaletteEntries[] = {
#define QX_PALETTE_ENTRY(code, rgb, alpha) {#code, rgb, alpha},
    QX_PALETTE_TABLE(QX_PALETTE_ENTRY)
#undef QX_PALETTE_ENTRY
};

std::mutex &paletteProviderLock() {
    static std::mutex lock;
    return lock;
}
std::function<qint64()> &paletteQuoteColorProvider() {
    static std::function<qint64()> provider;
    return provider;
}

QColor paletteDefault(quint32 rgb, double alpha) {
    QColor color = QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    if (alpha != 1.0) color.setAlphaF(float(alpha));
    return color;
}

// The value of a number or a legal price text; none for anything else.
std::optional<double> paletteSignValue(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        const double number = value.toDouble();
        return std::isnan(number) ? 0.0 : number;
    }
    case QMetaType::QString: {
        const QString text = value.toString();
        if (!QXStringUtil::isLegalFuturesPrice(text)) return std::nullopt;
        const double number = qx::Decimal::fromString(text).toDouble();
        return std::isnan(number) ? 0.0 : number;
    }
    default:
        if (value.metaType() == QMetaType::fromType<qx::Decimal>()) {
            const double number = value.value<qx::Decimal>().toDouble();
            return std::isnan(number) ? 0.0 : number;
        }
        return std::nullopt;
    }
}

} // namespace

std::span<const QXPaletteEntry> QXPalette::table() {
    return kPaletteEntries;
}

QString QXPalette::identifierForCode(const QString &code) {
    static const QRegularExpression shape(QStringLiteral("^C\\d{3}$"));
    if (!shape.match(code).hasMatch()) return {};
    return QStringLiteral("colors/") + code.left(2) + QLatin1Char('/') + code;
}

std::optional<QColor> QXPalette::defaultColor(const QString &code) {
    for (const QXPaletteEntry &entry : kPaletteEntries)
        if (code == QLatin1String(entry.code)) return paletteDefault(entry.rgb, entry.alpha);
    return std::nullopt;
}

APPColor QXPalette::color(const QString &code) {
    const auto fallback = defaultColor(code);
    if (!fallback) return APPColor();
    return APPAppearanceManager::sharedManager().objectWithAppearanceIdentifier(identifierForCode(code),
                                                                                *fallback);
}

APPColor QXPalette::colorForReference(const QXColorRef &reference) {
    if (!reference.isThemed()) return APPColor(QColor::fromRgba(reference.argb));
    if (!identifierForCode(reference.themeIdentifier).isEmpty()) return color(reference.themeIdentifier);
    return APPAppearanceManager::sharedManager().objectWithAppearanceIdentifier(reference.themeIdentifier,
                                                                                QColor());
}

APPColor QXPalette::hex(quint32 rgb, const QString &identifier) {
    return hex(rgb, 1.0, identifier);
}

APPColor QXPalette::hex(quint32 rgb, double alpha, const QString &identifier) {
    return APPAppearanceManager::sharedManager().objectWithAppearanceIdentifier(identifier,
                                                                                paletteDefault(rgb, alpha));
}

#define QX_PALETTE_DEFINE(code, rgb, alpha)                                                                  \
    APPColor QXPalette::code() {                                                                             \
        return hex(rgb, alpha,                                                                               \
                   QStringLiteral("colors/") + QStringLiteral(#code).left(2) + QStringLiteral("/" #code));   \
    }
QX_PALETTE_TABLE(QX_PALETTE_DEFINE)
#undef QX_PALETTE_DEFINE

// ---- the up/down convention -------------------------------------------------------------------

void QXPalette::setQuoteColorProvider(std::function<qint64()> provider) {
    std::lock_guard<std::mutex> locker(paletteProviderLock());
    paletteQuoteColorProvider() = std::move(provider);
}

bool QXPalette::redRises() {
    std::function<qint64()> provider;
    {
        std::lock_guard<std::mutex> locker(paletteProviderLock());
        provider = paletteQuoteColorProvider();
    }
    return (provider ? provider() : QXPreference::shared().quoteColor()) == 1;
}

#define QX_PALETTE_DIRECTION(name, red, green)                                                               \
    APPColor QXPalette::name() {                                                                             \
        return redRises() ? red() : green();                                                                 \
    }
QX_PALETTE_DIRECTION(riseColor, C203, C204)
QX_PALETTE_DIRECTION(fallColor, C204, C203)
QX_PALETTE_DIRECTION(riseBlockColor, C201, C202)
QX_PALETTE_DIRECTION(fallBlockColor, C202, C201)
QX_PALETTE_DIRECTION(riseFocusColor, C205, C208)
QX_PALETTE_DIRECTION(fallFocusColor, C208, C205)
QX_PALETTE_DIRECTION(riseDisableColor, C519, C520)
QX_PALETTE_DIRECTION(fallDisableColor, C520, C519)
QX_PALETTE_DIRECTION(riseTextDisableColor, C114, C115)
QX_PALETTE_DIRECTION(fallTextDisableColor, C115, C114)
QX_PALETTE_DIRECTION(chainAskColor, C218, C219)
QX_PALETTE_DIRECTION(chainBidColor, C219, C218)
QX_PALETTE_DIRECTION(chainAskHoverColor, C220, C221)
QX_PALETTE_DIRECTION(chainBidHoverColor, C221, C220)
QX_PALETTE_DIRECTION(portfolioBidColumnColor, C224, C225)
QX_PALETTE_DIRECTION(portfolioAskColumnColor, C225, C224)
QX_PALETTE_DIRECTION(portfolioBuyRowColor, C211, C212)
QX_PALETTE_DIRECTION(portfolioSellRowColor, C212, C211)
QX_PALETTE_DIRECTION(portfolioBuyRowSelectionColor, C222, C223)
QX_PALETTE_DIRECTION(portfolioSellRowSelectionColor, C223, C222)
#undef QX_PALETTE_DIRECTION

namespace {
QColor paletteRgba(int red, int green, int blue, double alpha) {
    QColor color(red, green, blue);
    color.setAlphaF(float(alpha));
    return color;
}
} // namespace

QColor QXPalette::riseHoverColor() {
    return QColor::fromRgb(redRises() ? 0xFF6565 : 0x59D07B);
}
QColor QXPalette::fallHoverColor() {
    return QColor::fromRgb(redRises() ? 0x59D07B : 0xFF6565);
}
QColor QXPalette::multipleAskColor() {
    return redRises() ? paletteRgba(60, 200, 100, 0.1) : paletteRgba(255, 77, 77, 0.1);
}
QColor QXPalette::multipleBidColor() {
    return redRises() ? paletteRgba(255, 77, 77, 0.1) : paletteRgba(60, 200, 100, 0.1);
}
QColor QXPalette::askColor() {
    return redRises() ? paletteRgba(60, 200, 100, 0.15) : paletteRgba(255, 74, 74, 0.15);
}
QColor QXPalette::bidColor() {
    return redRises() ? paletteRgba(255, 74, 74, 0.15) : paletteRgba(60, 200, 100, 0.15);
}

QColor QXPalette::normalFontColor() {
    return QColor::fromRgb(0x3D464D);
}
QColor QXPalette::textFieldPlaceHolderColor() {
    return QColor::fromRgb(0x9CA2AD);
}
QColor QXPalette::loginRegisterBgColor() {
    return QColor::fromRgb(0xF3F5FA);
}
QColor QXPalette::alertModalBgColor() {
    return QColor::fromRgb(0xFFFFFF);
}
APPColor QXPalette::watchlistPinnedRow() {
    return C055();
}

QString QXPalette::toRGBHexStringValueWithAlpha(const QColor &color, double *alpha) {
    const QColor rgb = color.toRgb();
    if (alpha) *alpha = rgb.alphaF();
    return QString::asprintf("#%02x%02x%02x", int(rgb.redF() * 255), int(rgb.greenF() * 255),
                             int(rgb.blueF() * 255));
}

QString QXPalette::toRGBHexStringValue(const QColor &color) {
    return toRGBHexStringValueWithAlpha(color, nullptr);
}

// ---- sign colours -----------------------------------------------------------------------------

APPColor QXPalette::colorWithNumber(const QVariant &value) {
    const auto number = paletteSignValue(value);
    if (!number) return C101();
    if (*number > 0) return riseColor();
    if (*number < 0) return fallColor();
    return C101();
}

APPColor QXPalette::blockColorWithNumber(const QVariant &value) {
    if (!value.isValid() || value.isNull()) return APPColor(QColor(Qt::transparent));
    const auto number = paletteSignValue(value);
    if (!number) return C101();
    if (*number > 0) return riseBlockColor();
    if (*number < 0) return fallBlockColor();
    return C701();
}

APPColor QXPalette::colorWithNumber(const QVariant &value, int precision) {
    if (!value.isValid() || value.isNull()) return C101();
    if (precision < 0) return colorWithNumber(value);
    const auto number = paletteSignValue(value);
    if (!number) return C101();
    const double scale = std::pow(10.0, std::min(precision, 300));
    const double truncated = std::trunc(*number * scale);
    if (truncated > 0) return riseColor();
    if (truncated < 0) return fallColor();
    return C101();
}

// ---- monospaced fonts -------------------------------------------------------------------------

QFont QXPalette::monospacedWithSize(double size, int weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(qRound(size == 0 ? 12.0 : size));
    font.setWeight(weight == 0 ? QFont::Medium : QFont::Weight(weight));
    return font;
}

QFont QXPalette::monospaced() {
    return monospacedWithSize(12, QFont::Medium);
}
