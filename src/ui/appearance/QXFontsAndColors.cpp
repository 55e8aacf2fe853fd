#include "ui/appearance/QXFontsAndColors.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <cmath>

QStringList QXDigitFontFamilies() {
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("Noto Sans CJK TC")};
}

QFont QXDigitFontWithWeight(double size, QFont::Weight weight) {
    QFont font;
    font.setFamilies(QXDigitFontFamilies());
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(weight);
    return font;
}

QFont QXDigitFont(double size) {
    return QXDigitFontWithWeight(size, QFont::Normal);
}
QFont QXBoldDigitFont(double size) {
    return QXDigitFontWithWeight(size, QFont::Bold);
}

QFont QXAdaptiveDigitFontForRatio(double size, double devicePixelRatio) {
    return QXDigitFontWithWeight(size, devicePixelRatio >= 2.0 ? QFont::Normal : QFont::Light);
}

QFont QXAdaptiveDigitFont(double size) {
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return QXAdaptiveDigitFontForRatio(size, screen ? screen->devicePixelRatio() : 1.0);
}

QFont QXFontFromDescriptor(const QXFontDescriptor &descriptor) {
    using Weight = QXFontDescriptor::Weight;
    QFont::Weight weight = QFont::Normal;
    switch (descriptor.weight) {
    case Weight::regular:
        weight = QFont::Normal;
        break;
    case Weight::medium:
        weight = QFont::Medium;
        break;
    case Weight::semibold:
        weight = QFont::DemiBold;
        break;
    case Weight::bold:
        weight = QFont::Bold;
        break;
    case Weight::ultralight:
        weight = QFont::ExtraLight;
        break;
    case Weight::thin:
        weight = QFont::Thin;
        break;
    case Weight::light:
        weight = QFont::Light;
        break;
    case Weight::heavy:
        weight = QFont::ExtraBold;
        break;
    case Weight::black:
        weight = QFont::Black;
        break;
    }
    QFont font = QXDigitFontWithWeight(descriptor.pointSize, weight);
    if (!descriptor.family.isEmpty()) {
        QStringList families = QXDigitFontFamilies();
        families.prepend(descriptor.family);
        font.setFamilies(families);
    }
    font.setItalic(descriptor.italic);
    return font;
}

QColor QXColorRGBA(double red, double green, double blue, double alpha) {
    const auto unit = [](double v) { return float(std::clamp(v, 0.0, 1.0)); };
    QColor color;
    color.setRgbF(unit(red / 255.0), unit(green / 255.0), unit(blue / 255.0), unit(alpha));
    return color;
}

QColor QXColorRGB(double red, double green, double blue) {
    return QXColorRGBA(red, green, blue, 1.0);
}
QColor QXColorHex(quint64 hex) {
    return QXColorUtil::colorWithHex(hex);
}

QColor QXColorUtil::colorWithHex(quint64 hex) {
    const quint32 value = quint32(hex & 0xFFFFFFFFu);
    const quint32 alphaByte = value >> 24;
    return QXColorRGBA((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF,
                       alphaByte == 0 ? 1.0 : alphaByte / 255.0);
}

QColor QXColorUtil::colorWithHexAlpha(quint64 hex, double alpha) {
    QColor color = colorWithHex(hex);
    if (alpha != 1.0) color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

std::optional<QColor> QXColorUtil::colorWithHexString(const QString &text) {
    static const QRegularExpression pattern(
        QStringLiteral("((?<=0[xX])[0-9a-fA-F]{6,8})|((?<=#)[0-9a-fA-F]{6,8})|(^[0-9a-fA-F]{6,8})"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const QString digits = match.captured(0);
    const quint32 number = digits.toUInt(nullptr, 16);
    if (digits.size() < 7) return colorWithHex(number);
    return colorWithHexAlpha(number & 0xFFFFFF, (number >> 24) / 255.0);
}

QString QXColorUtil::hexStringValue(const QColor &color) {
    const QColor rgb = color.toRgb();
    const auto byte = [](float component) { return int(component * 255); };
    if (rgb.alphaF() == 1.0f)
        return QString::asprintf("0x%02x%02x%02x", byte(rgb.redF()), byte(rgb.greenF()), byte(rgb.blueF()));
    return QString::asprintf("0x%02x%02x%02x%02x", byte(rgb.alphaF()), byte(rgb.redF()), byte(rgb.greenF()),
                             byte(rgb.blueF()));
}

QColor QXColorUtil::random() {
    auto *generator = QRandomGenerator::global();
    return QXColorRGB(generator->bounded(256), generator->bounded(256), generator->bounded(256));
}

QString QXColorText::colorStringWithOutAlpha(const QString &text) {
    if (text.size() < 7) return text;
    if (text.startsWith(QLatin1String("0x"))) return QStringLiteral("0x") + text.right(6);
    if (text.startsWith(QLatin1Char('#'))) return QStringLiteral("#") + text.right(6);
    return text;
}

int QXColorText::colorAlpha(const QString &text) {
    QString digits;
    if (text.startsWith(QLatin1String("0x")))
        digits = text.mid(2);
    else if (text.startsWith(QLatin1Char('#')))
        digits = text.mid(1);
    else
        return 255;
    if (digits.size() != 8) return 255;
    bool ok = false;
    const quint32 number = digits.toUInt(&ok, 16);
    return ok ? int(number >> 24) : 255;
}

QString QXColorText::colorStringAppendAlpha(const QString &text, double percent) {
    if ((text.startsWith(QLatin1String("0x")) && text.size() == 10) ||
        (text.startsWith(QLatin1Char('#')) && text.size() == 9))
        return text;
    // Without six colour digits there is no place for the alpha.
    if (text.size() < 6) return text;
    const int byte = std::clamp(int(std::trunc(percent * 255 / 100)), 0, 255);
    return text.left(text.size() - 6) + QString::asprintf("%02x", byte) + text.right(6);
}
