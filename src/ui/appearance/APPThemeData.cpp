#include "ui/appearance/APPThemeData.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// The characters between the first "<" and the next ">".
const QString &appInnerTextPattern() {
    static const QString pattern = QStringLiteral("(?<=<).*?(?=>)");
    return pattern;
}

// Scans an unsigned 32-bit hex number from the start: leading white space and "0x" are
// accepted, the scan stops at the first non-digit, no digit reads 0, overflow saturates.
quint32 appScanHex32(const QString &text) {
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i + 1 < text.size() && text.at(i) == QLatin1Char('0') &&
        (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X')))
        i += 2;
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = int(c - u'0');
        else if (c >= u'a' && c <= u'f')
            digit = int(c - u'a' + 10);
        else if (c >= u'A' && c <= u'F')
            digit = int(c - u'A' + 10);
        if (digit < 0) break;
        value = value * 16 + quint64(digit);
        if (value > 0xFFFFFFFFull) return 0xFFFFFFFFu;
    }
    return quint32(value);
}

// A number at the start of the text (as a C scanner reads it); 0 when none.
double appLeadingDouble(const QString &text) {
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const auto match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

} // namespace

QVariant appearanceInfoWithPathComponents(const QVariant &node, const QStringList &components,
                                          int activeIndex) {
    if (activeIndex < 0 || activeIndex >= components.size()) return {};
    if (node.typeId() != QMetaType::QVariantMap) return {};
    const QVariantMap map = node.toMap();
    const auto found = map.constFind(components.at(activeIndex));
    if (found == map.constEnd()) return {};
    if (activeIndex == components.size() - 1) return found.value();
    return appearanceInfoWithPathComponents(found.value(), components, activeIndex + 1);
}

QVariant appearanceInfoWithIdentifier(const QVariantMap &theme, const QString &identifier) {
    if (!identifier.contains(QLatin1Char('/'))) return theme.value(identifier);
    return appearanceInfoWithPathComponents(theme, identifier.split(QLatin1Char('/')), 0);
}

std::optional<QString> substringWithRegularExpression(const QString &text, const QString &pattern) {
    const QRegularExpression expression(pattern);
    const auto match = expression.match(text);
    if (!match.hasMatch()) return std::nullopt;
    QString result = match.captured(0);
    result.remove(QLatin1Char(' '));
    return result;
}

QColor app_colorWithRed(double red, double green, double blue, double alpha) {
    // Out-of-range values are clamped: a plain RGB colour has no room for them.
    const auto unit = [](double v) { return float(std::clamp(v, 0.0, 1.0)); };
    QColor color;
    color.setRgbF(unit(red / 255.0), unit(green / 255.0), unit(blue / 255.0), unit(alpha));
    return color;
}

QColor app_colorWithHex(quint32 hex) {
    return app_colorWithRed((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF, 1.0);
}

QColor app_randomColor() {
    auto *random = QRandomGenerator::global();
    return app_colorWithRed(random->bounded(256), random->bounded(256), random->bounded(256), 1.0);
}

std::optional<QColor> app_colorWithHexString(const QString &text) {
    if (text.isEmpty()) return std::nullopt;
    return app_colorWithHex(appScanHex32(text));
}

std::optional<QColor> app_colorWithHexAString(const QString &text) {
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() > 1) {
        auto color = app_colorWithHexString(parts.first());
        if (!color) return std::nullopt;
        const double alpha = appLeadingDouble(parts.last());
        if (alpha != 1.0) color->setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
        return color;
    }
    return app_colorWithHexString(text);
}

std::optional<QColor> colorWithStringValue(const QString &text) {
    if (text == QLatin1String("random")) return app_randomColor();
    if (text.startsWith(QLatin1String("rgba"))) {
        const auto inner = substringWithRegularExpression(text, appInnerTextPattern());
        if (!inner || inner->isEmpty()) return std::nullopt;
        const QStringList parts = inner->split(QLatin1Char(','));
        if (parts.size() != 4) return std::nullopt;
        return app_colorWithRed(appLeadingDouble(parts.at(0)), appLeadingDouble(parts.at(1)),
                                appLeadingDouble(parts.at(2)), appLeadingDouble(parts.at(3)));
    }
    if (text.startsWith(QLatin1String("hex"))) {
        const auto inner = substringWithRegularExpression(text, appInnerTextPattern());
        if (!inner || inner->isEmpty()) return std::nullopt;
        return app_colorWithHexAString(*inner);
    }
    return app_colorWithHexAString(text);
}
