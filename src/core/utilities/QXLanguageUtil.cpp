#include "core/utilities/QXLanguageUtil.h"

#include "core/persistence/QXMultTarget.h"
#include "core/utilities/QXStringTable.h"
#include "core/utilities/QXStringUtil.h"
#include "core/utilities/QXXTools.h"
#include "platform/number.h"
#include "platform/user_defaults.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace QXLanguageUtilDetail {

std::atomic<quint64> g_appLanguage{QXLanguageTypeNone};

QString shortestDouble(double d) {
    if (std::isnan(d)) return QStringLiteral("nan");
    if (std::isinf(d)) return d < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// A value as string interpolation writes it: texts as they are, integers in decimal,
// floating-point numbers with at least one decimal ("100.0"), Booleans as true/false.
QString interpolated(const QVariant &value, bool quoteTexts = false) {
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return QStringLiteral("nil");
    case QMetaType::QString:
        return quoteTexts ? u'"' + value.toString() + u'"' : value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float: {
        QString text = shortestDouble(value.toDouble());
        const bool plain = !text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n');
        if (plain) text += QStringLiteral(".0");
        return text;
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant &item : value.toList())
            parts.append(interpolated(item, true));
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        if (map.isEmpty()) return QStringLiteral("[:]");
        QStringList parts;
        for (auto it = map.begin(); it != map.end(); ++it)
            parts.append(u'"' + it.key() + QStringLiteral("\": ") + interpolated(it.value(), true));
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }
    default:
        // Decimals and number objects write their exact digits.
        if (const auto number = qx::Number::fromValue(value)) return number->toString();
        if (value.metaType() == QMetaType::fromType<qx::Number>())
            return value.value<qx::Number>().toString();
        return value.toString();
    }
}

// A value as the "%@" of a format writes an object: numbers in their shortest form
// (100.0 -> "100"), Booleans as 1/0.
QString objectDescription(const QVariant &value) {
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return QStringLiteral("<null>");
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        return shortestDouble(value.toDouble());
    default:
        if (const auto number = qx::Number::fromValue(value)) return number->toString();
        if (value.metaType() == QMetaType::fromType<qx::Number>())
            return value.value<qx::Number>().toString();
        return value.toString();
    }
}

QXLanguageType effective(QXLanguageType type) {
    return type == QXLanguageTypeSimplifiedChinese || type == QXLanguageTypeTraditionalChinese
               ? type
               : QXLanguageTypeEnglish;
}

} // namespace QXLanguageUtilDetail

const QString &QXLanguageUtil::appleLanguagesKey() {
    static const QString key = QStringLiteral("AppleLanguages");
    return key;
}

void QXLanguageUtil::load() {
    QXLanguageUtilDetail::g_appLanguage.store(currentDeviceLanguageType(), std::memory_order_release);
}

QXLanguageType QXLanguageUtil::currentAPPLanguageType() {
    quint64 type = QXLanguageUtilDetail::g_appLanguage.load(std::memory_order_acquire);
    if (type != QXLanguageTypeNone) return static_cast<QXLanguageType>(type);
    // Not loaded yet: decide once; whoever decides first wins.
    quint64 expected = QXLanguageTypeNone;
    const quint64 decided = currentDeviceLanguageType();
    if (QXLanguageUtilDetail::g_appLanguage.compare_exchange_strong(expected, decided,
                                                                    std::memory_order_acq_rel))
        return static_cast<QXLanguageType>(decided);
    return static_cast<QXLanguageType>(expected);
}

QString QXLanguageUtil::currentLanguageAbbreviationForWeb() {
    switch (QXLanguageUtilDetail::effective(currentAPPLanguageType())) {
    case QXLanguageTypeSimplifiedChinese:
        return QStringLiteral("zh_CN");
    case QXLanguageTypeTraditionalChinese:
        return QStringLiteral("zh_TW");
    default:
        return QStringLiteral("en_US");
    }
}

QString QXLanguageUtil::currentLanguageAbbreviationForWebShorten() {
    switch (QXLanguageUtilDetail::effective(currentAPPLanguageType())) {
    case QXLanguageTypeSimplifiedChinese:
        return QStringLiteral("zh");
    case QXLanguageTypeTraditionalChinese:
        return QStringLiteral("zh_TW");
    default:
        return QStringLiteral("en");
    }
}

qint64 QXLanguageUtil::MQTTLang() {
    switch (QXLanguageUtilDetail::effective(currentAPPLanguageType())) {
    case QXLanguageTypeSimplifiedChinese:
        return 0;
    case QXLanguageTypeTraditionalChinese:
        return 1;
    default:
        return 2;
    }
}

QString QXLanguageUtil::languageSystemNameWithLanguageType(QXLanguageType type) {
    switch (QXLanguageUtilDetail::effective(type)) {
    case QXLanguageTypeSimplifiedChinese:
        return QStringLiteral("zh-Hans-CN");
    case QXLanguageTypeTraditionalChinese:
        return QStringLiteral("zh-Hant-CN");
    default:
        return QStringLiteral("en");
    }
}

QString QXLanguageUtil::localizedLanguageForType(QXLanguageType type) {
    switch (QXLanguageUtilDetail::effective(type)) {
    case QXLanguageTypeSimplifiedChinese:
        return QStringLiteral("简体中文");
    case QXLanguageTypeTraditionalChinese:
        return QStringLiteral("繁體中文");
    default:
        return QStringLiteral("English");
    }
}

QList<QXLanguageType> QXLanguageUtil::availableLanguages() {
    return {QXLanguageTypeEnglish, QXLanguageTypeSimplifiedChinese, QXLanguageTypeTraditionalChinese};
}

QString QXLanguageUtil::currentDeviceLanguageAbbreviation() {
    return abbreviationFromPreferredLanguages(preferredLanguages());
}

QXLanguageType QXLanguageUtil::typeWithLanguageAbbreviation(const QString &abbreviation) {
    if (!QXXIsLegalString(abbreviation)) return QXLanguageTypeNone;
    if (abbreviation.startsWith(QStringLiteral("en"))) return QXLanguageTypeEnglish;
    if (abbreviation.startsWith(QStringLiteral("zh-Hans"))) return QXLanguageTypeSimplifiedChinese;
    if (abbreviation.startsWith(QStringLiteral("zh-Hant"))) return QXLanguageTypeTraditionalChinese;
    return QXLanguageTypeNone;
}

QXLanguageType QXLanguageUtil::currentDeviceLanguageType() {
    return typeWithLanguageAbbreviation(currentDeviceLanguageAbbreviation());
}

void QXLanguageUtil::updateAppleLanguages(const QString &identifier) {
    if (identifier.isEmpty()) return;
    qx::UserDefaults &defaults = qx::UserDefaults::standard();
    defaults.setValue(appleLanguagesKey(), QStringList{identifier});
    defaults.synchronize();
}

void QXLanguageUtil::updateAppleLanguageWithType(QXLanguageType type) {
    updateAppleLanguages(languageSystemNameWithLanguageType(type));
}

QString QXLanguageUtil::localizedWithKey(const QString &key, const QVariantMap &valuesMap) {
    QString text = lookup(key);
    if (valuesMap.isEmpty()) return text;
    if (!QXIsNonEmptyString(text)) return key;
    for (auto it = valuesMap.begin(); it != valuesMap.end(); ++it)
        text.replace(u'{' + it.key() + u'}', QXLanguageUtilDetail::objectDescription(it.value()),
                     Qt::CaseSensitive);
    return text;
}

QString QXLanguageUtil::localizedProductNameWithKey(const QString &key, bool needLocalized) {
    return formatWithObject(lookup(key), needLocalized ? QXMultTarget::displayLocalizedAppName()
                                                       : QXMultTarget::displayAPPName());
}

QStringList QXLanguageUtil::preferredLanguages() {
    // Only a list made of texts counts, as a list of anything else is no language list.
    QStringList stored;
    for (const qx::Value &entry : qx::UserDefaults::standard().list(appleLanguagesKey())) {
        if (entry.metaType().id() != QMetaType::QString) {
            stored.clear();
            break;
        }
        stored.append(entry.toString());
    }
    if (!stored.isEmpty()) return stored;
    QStringList desktop;
    for (const QString &language : QLocale::system().uiLanguages()) {
        const QString normalized = normalizedLanguageIdentifier(language);
        if (!normalized.isEmpty()) desktop.append(normalized);
    }
    return desktop;
}

QString QXLanguageUtil::abbreviationFromPreferredLanguages(const QStringList &languages) {
    const QString first = languages.value(0);
    if (first.startsWith(QStringLiteral("zh-Hant"))) return QStringLiteral("zh-Hant");
    if (first.startsWith(QStringLiteral("en"))) return QStringLiteral("en");
    if (first.startsWith(QStringLiteral("zh-Hans"))) return QStringLiteral("zh-Hans");
    return QStringLiteral("en");
}

QString QXLanguageUtil::normalizedLanguageIdentifier(const QString &identifier) {
    QString id = identifier.trimmed();
    // POSIX locale names carry a code set and a modifier: zh_TW.UTF-8@variant.
    const qsizetype cut = id.indexOf(QRegularExpression(QStringLiteral("[.@]")));
    if (cut >= 0) id.truncate(cut);
    id.replace(u'_', u'-');
    const QStringList parts = id.split(u'-', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return {};
    const QString language = parts.first().toLower();
    QString script;
    QString region;
    QStringList rest;
    auto allLetters = [](const QString &s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c.isLetter() && c.unicode() < 0x80; });
    };
    auto allDigits = [](const QString &s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit() && c.unicode() < 0x80; });
    };
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &p = parts.at(i);
        if (script.isEmpty() && region.isEmpty() && p.size() == 4 && allLetters(p))
            script = p.left(1).toUpper() + p.mid(1).toLower();
        else if (region.isEmpty() && ((p.size() == 2 && allLetters(p)) || (p.size() == 3 && allDigits(p))))
            region = p.toUpper();
        else
            rest.append(p);
    }
    if (language == QStringLiteral("zh") && script.isEmpty()) {
        const bool traditional = region == QStringLiteral("TW") || region == QStringLiteral("HK") ||
                                 region == QStringLiteral("MO");
        script = traditional ? QStringLiteral("Hant") : QStringLiteral("Hans");
    }
    QStringList out{language};
    if (!script.isEmpty()) out.append(script);
    if (!region.isEmpty()) out.append(region);
    out.append(rest);
    return out.join(u'-');
}

QString QXLanguageUtil::lookup(const QString &key) {
    const QString text = QXStringTable::shared().text(key, currentAPPLanguageType());
    return text.isNull() ? key : text;
}

QString QXLanguageUtil::fillPlaceholders(QString text, const QVariantMap &valuesMap) {
    for (auto it = valuesMap.begin(); it != valuesMap.end(); ++it)
        text.replace(u'{' + it.key() + u'}', QXLanguageUtilDetail::interpolated(it.value()),
                     Qt::CaseInsensitive);
    return text;
}

QString QXLanguageUtil::formatWithObject(const QString &format, const QString &argument) {
    QString out;
    out.reserve(format.size() + argument.size());
    bool filled = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'%' && i + 1 < format.size()) {
            const QChar n = format.at(i + 1);
            if (n == u'%') {
                out.append(u'%');
                ++i;
                continue;
            }
            if (n == u'@' && !filled) {
                out.append(argument);
                filled = true;
                ++i;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

void QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageType type) {
    QXLanguageUtilDetail::g_appLanguage.store(type, std::memory_order_release);
}

QString localizedString(const QString &key, const char *) {
    return QXLanguageUtil::lookup(key);
}

QString localizedString(const QString &key, const QVariantMap &valuesMap, const char *) {
    const QString text = QXLanguageUtil::lookup(key);
    if (valuesMap.isEmpty()) return text;
    return QXLanguageUtil::fillPlaceholders(text, valuesMap);
}

QString localizedStringWithAppName(const QString &key, const char *, bool localizedAppName) {
    return QXLanguageUtil::localizedProductNameWithKey(key, localizedAppName);
}
