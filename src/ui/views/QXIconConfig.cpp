#include "ui/views/QXIconConfig.h"

#include "core/models/QXQuotesUtil.h"
#include "core/models/QXSimplifyStock.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/views/QXCoordinates.h"

#include <QFontDatabase>
#include <QHash>

#include <cmath>
#include <mutex>

namespace {

// The tag family when the system has it; the digit font of the size otherwise.
QFont iconConfigTagFont(double size) {
    static const bool hasFamily = QFontDatabase::families().contains(QStringLiteral("PingFang SC"));
    if (!hasFamily) return QXDigitFont(size);
    QFont font(QStringLiteral("PingFang SC"));
    font.setPixelSize(int(std::lround(size)));
    font.setWeight(QFont::Normal);
    return font;
}

// The platform grey of tags without a known market.
APPColor iconConfigGrey() {
    return APPColor(QColor(128, 128, 128));
}

struct IconConfigTagCache {
    std::mutex lock;
    QHash<QString, QXIconConfig> configs;
};

IconConfigTagCache &iconConfigTagCache() {
    static IconConfigTagCache cache;
    return cache;
}

} // namespace

QXIconConfig::QXIconConfig(QString name_, QFont font_, std::optional<APPColor> backgroundColor_,
                           APPColor foregroundColor_, std::optional<APPColor> borderColor_,
                           double borderWidth_, double cornerRadius_, double height_,
                           std::optional<double> minWidth_, double horizontalPadding_, double baselineOffset_,
                           std::optional<QXLineBreakMode> lineBreakMode_)
    : identifier(identifierFor(name_, font_, height_))
    , name(std::move(name_))
    , font(std::move(font_))
    , backgroundColor(std::move(backgroundColor_))
    , foregroundColor(std::move(foregroundColor_))
    , borderColor(std::move(borderColor_))
    , borderWidth(borderWidth_)
    , cornerRadius(cornerRadius_)
    , height(height_)
    , minWidth(minWidth_)
    , horizontalPadding(horizontalPadding_)
    , baselineOffset(baselineOffset_)
    , lineBreakMode(lineBreakMode_) {}

QColor QXIconConfig::resolvedForeground() const {
    return foregroundColor.correctParam();
}

QColor QXIconConfig::resolvedBackground() const {
    if (!backgroundColor) return {};
    QColor color = backgroundColor->correctParam();
    if (color.isValid() && backgroundAlpha != 1) color.setAlphaF(float(color.alphaF() * backgroundAlpha));
    return color;
}

QColor QXIconConfig::resolvedBorder() const {
    return borderColor ? borderColor->correctParam() : QColor();
}

double QXIconConfig::fontPointSize(const QFont &font) {
    return font.pixelSize() > 0 ? double(font.pixelSize()) : font.pointSizeF();
}

QString QXIconConfig::identifierNumber(double value) {
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

QString QXIconConfig::identifierFor(const QString &name, const QFont &font, double height) {
    return name + u'_' + identifierNumber(fontPointSize(font)) + u'_' + identifierNumber(height);
}

QXIconConfig::TagChoice QXIconConfig::tagChoice(const std::optional<QString> &market,
                                                const std::optional<QString> &secType,
                                                const std::optional<QString> &secSubType) {
    const QXSecType type = secType ? QXSecTypeFromString(*secType) : QXSecTypeUnknown;
    switch (type) {
    case QXSecTypeFUT:
        return {QStringLiteral("FUT"), QXPalette::C304(), 9};
    case QXSecTypeCC:
        if (QXCurrentTradeAccountHKCryptoQuoteLevelHook()() == 2)
            return {QStringLiteral("VA"), QXPalette::C315(), 10};
        if (QXCryptoQuoteLevelHook()() == 2) return {QStringLiteral("CC"), QXPalette::C315(), 10};
        return {QStringLiteral("?"), iconConfigGrey(), 10};
    case QXSecTypeFUND:
        return {QStringLiteral("MF"), QXPalette::C316(), 10};
    case QXSecTypeFOREX:
        return {QStringLiteral("FX"), QXPalette::C312(), 10};
    case QXSecTypeBOND:
    case QXSecTypeBONDYIELD:
    case QXSecTypeBILL:
        return {QStringLiteral("BD"), QXPalette::C314(), 10};
    case QXSecTypeFCN: {
        const QString sub = secSubType.value_or(QString());
        if (sub.compare(u"SHARKFIN", Qt::CaseInsensitive) == 0)
            return {QStringLiteral("SHF"), QXPalette::C125(), 9};
        if (sub.compare(u"ELN", Qt::CaseInsensitive) == 0)
            return {QStringLiteral("ELN"), QXPalette::C130(), 9};
        const QString abbreviation = QXQuotesUtil::abbreviationFromSubSecType(sub);
        if (sub.compare(u"FCN", Qt::CaseInsensitive) == 0 || abbreviation.isEmpty())
            return {QStringLiteral("FCN"), QXPalette::C135(), 9};
        return {abbreviation, QXPalette::C136(), 9};
    }
    default:
        break;
    }
    const QString code = market.value_or(QString());
    switch (QXMarketTypeFromString(code)) {
    case QXMarketTypeUS:
        return {QStringLiteral("US"), QXPalette::C301(), 10};
    case QXMarketTypeUK:
        return {QStringLiteral("LN"), QXPalette::C305(), 10};
    case QXMarketTypeSH:
    case QXMarketTypeSZ:
    case QXMarketTypeCN:
        return {code == u"SH" ? QStringLiteral("SH") : QStringLiteral("SZ"), QXPalette::C303(), 10};
    case QXMarketTypeHK:
        return {QStringLiteral("HK"), QXPalette::C302(), 10};
    case QXMarketTypeAU:
        return {QStringLiteral("AU"), QXPalette::C310(), 10};
    case QXMarketTypeSI:
        return {QStringLiteral("SG"), QXPalette::C131(), 10};
    case QXMarketTypeNZ:
        return {QStringLiteral("NZ"), QXPalette::C323(), 10};
    case QXMarketTypeFOREX:
        return {QStringLiteral("FX"), QXPalette::C312(), 10};
    case QXMarketTypeBOND:
        return {QStringLiteral("BD"), QXPalette::C314(), 10};
    default:
        return {QStringLiteral("?"), iconConfigGrey(), 10};
    }
}

QXIconConfig QXIconConfig::tagConfigWithMarket(const std::optional<QString> &market,
                                               const std::optional<QString> &secType,
                                               const std::optional<QString> &secSubType) {
    const auto part = [](const std::optional<QString> &text) { return text ? *text : QStringLiteral("nil"); };
    const QString key = part(market) + u'_' + part(secType) + u'_' + part(secSubType);
    IconConfigTagCache &cache = iconConfigTagCache();
    {
        std::lock_guard guard(cache.lock);
        const auto hit = cache.configs.constFind(key);
        if (hit != cache.configs.constEnd()) return *hit;
    }
    const TagChoice choice = tagChoice(market, secType, secSubType);
    QXIconConfig config(choice.name, iconConfigTagFont(choice.fontSize), choice.color, choice.color,
                        std::nullopt, 0, 2, 14, 20.0, 4, 0, std::nullopt);
    config.backgroundAlpha = 0.12;
    std::lock_guard guard(cache.lock);
    cache.configs.insert(key, config);
    return config;
}

QXIconConfig QXIconConfig::tagConfigWithMarketType(std::optional<QXMarketType> market,
                                                   std::optional<QXSecType> secType,
                                                   const std::optional<QString> &secSubType) {
    std::optional<QString> marketCode;
    if (market) {
        // The market code names all three mainland types "CN", which would tag Shanghai as
        // Shenzhen: the two exchanges keep their own codes here.
        const QString code = *market == QXMarketTypeSH   ? QStringLiteral("SH")
                             : *market == QXMarketTypeSZ ? QStringLiteral("SZ")
                                                         : QXMarketTypeString(*market);
        if (!code.isNull()) marketCode = code;
    }
    std::optional<QString> typeCode;
    if (secType) {
        const QString code = QXSecTypeString(*secType);
        typeCode = code.isNull() ? QStringLiteral("") : code;
    }
    return tagConfigWithMarket(marketCode, typeCode, secSubType);
}

QXIconConfig QXIconConfig::textConfigWithText(const QString &text, const APPColor &textColor,
                                              double fontSize) {
    return QXIconConfig(text, QXDigitFont(fontSize), std::nullopt, textColor, std::nullopt, 0, 0, 14,
                        std::nullopt, 4, 0, std::nullopt);
}

void QXIconConfig::clearTagConfigCache() {
    IconConfigTagCache &cache = iconConfigTagCache();
    std::lock_guard guard(cache.lock);
    cache.configs.clear();
}

// ---- layout ----------------------------------------------------------------------------------

QSizeF QXIconLayout::intrinsicSize(const QXIconConfig &config, qreal textWidth) {
    qreal width = std::ceil(textWidth) + config.horizontalPadding;
    if (config.minWidth && *config.minWidth > width) width = *config.minWidth;
    return {width, config.height};
}

QXIconLayout::TextPlacement QXIconLayout::textPlacement(const QXIconConfig &config, const QSizeF &size,
                                                        const QSizeF &textSize, qreal capHeight,
                                                        qreal ascent) {
    TextPlacement placement;
    // The rule is written for the bottom-left origin: y is the bottom of the text's line.
    const qreal y = size.height() * 0.5 + capHeight * 0.5 - ascent + config.baselineOffset;
    qreal x = (size.width() - textSize.width()) * 0.5;
    qreal width = textSize.width();
    const QXLineBreakMode mode = config.lineBreakMode.value_or(QXLineBreakMode::byClipping);
    if (mode == QXLineBreakMode::byTruncatingHead || mode == QXLineBreakMode::byTruncatingTail ||
        mode == QXLineBreakMode::byTruncatingMiddle) {
        const qreal margin = std::max<qreal>(2, config.horizontalPadding * 0.5);
        const qreal available = std::max<qreal>(0, size.width() - 2 * margin);
        if (available == 0) {
            placement.draw = false;
            return placement;
        }
        if (available < textSize.width()) {
            x = margin;
            width = available;
            placement.truncate = true;
        }
    }
    placement.rect = QXCoordinates::flippedRect(QRectF(x, y, width, textSize.height()), size.height());
    return placement;
}

std::optional<QRectF> QXIconLayout::borderRect(const QXIconConfig &config, const QRectF &bounds) {
    if (!config.borderColor || config.borderWidth <= 0) return std::nullopt;
    const qreal half = config.borderWidth / 2;
    return bounds.adjusted(half, half, -half, -half);
}
