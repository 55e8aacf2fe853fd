// Localised texts and the interface language.
//
// Every user-visible text is looked up by key in the string tables (QXStringTable) of the
// interface language. A key missing from the table shows as the key itself. The interface
// language is fixed once per process, at start-up (load()), from the first entry of the
// preferred-language list "AppleLanguages" in the user defaults, or, when that list is
// empty, from the desktop's locale. Switching the language stores a new list; the running
// process keeps its language until the application restarts.
#pragma once

#include "core/utilities/QXLanguageType.h"
#include "platform/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QXLanguageUtil {
public:
    // User-defaults key of the preferred-language list.
    static const QString &appleLanguagesKey();

    // Fixes the interface language of the process (utilitiesInit() calls it first thing).
    static void load();
    // The interface language: 1, 2 or 3.
    static QXLanguageType currentAPPLanguageType();

    // Request parameter "lang": "zh_CN", "zh_TW" or "en_US".
    static QString currentLanguageAbbreviationForWeb();
    // "zh", "zh_TW" or "en".
    static QString currentLanguageAbbreviationForWebShorten();
    // Push-topic language: 0, 1 or 2.
    static qint64 MQTTLang();

    // "zh-Hans-CN", "zh-Hant-CN" or "en" (any other type: "en").
    static QString languageSystemNameWithLanguageType(QXLanguageType type);
    // The language's name in its own script: "简体中文", "繁體中文" or "English".
    static QString localizedLanguageForType(QXLanguageType type);
    // The types offered for selection: English, simplified, traditional.
    static QList<QXLanguageType> availableLanguages();

    // "zh-Hant", "en" or "zh-Hans" from the preferred languages (anything else: "en").
    static QString currentDeviceLanguageAbbreviation();
    // 3 for an "en…" identifier, 1 for "zh-Hans…", 2 for "zh-Hant…", 0 otherwise (also for
    // a null or blank text).
    static QXLanguageType typeWithLanguageAbbreviation(const QString &abbreviation);
    static QXLanguageType currentDeviceLanguageType();

    // Stores the identifier as the only preferred language and writes the defaults at once;
    // a null or empty identifier stores nothing. Takes effect at the next start.
    static void updateAppleLanguages(const QString &identifier);
    static void updateAppleLanguageWithType(QXLanguageType type);

    // The key's text with "{name}" placeholders filled from the map, matching case exactly;
    // the key itself when the map is not empty and the text is blank.
    static QString localizedWithKey(const QString &key, const QVariantMap &valuesMap);
    // The key's text with its one "%@" filled by the product's name (localised or not).
    static QString localizedProductNameWithKey(const QString &key, bool needLocalized);

    // --- Linux ---

    // The stored preferred languages, or when none are stored the desktop's UI languages
    // in script form (zh-TW becomes zh-Hant-TW, zh-CN zh-Hans-CN).
    static QStringList preferredLanguages();
    // The abbreviation the first entry stands for (see currentDeviceLanguageAbbreviation).
    static QString abbreviationFromPreferredLanguages(const QStringList &languages);
    // A locale or language identifier in BCP 47 script form: "zh_TW.UTF-8" -> "zh-Hant-TW",
    // "zh" -> "zh-Hans", "en_US" -> "en-US".
    static QString normalizedLanguageIdentifier(const QString &identifier);

    // The key's text in the interface language; the key itself when missing.
    static QString lookup(const QString &key);
    // Fills "{name}" placeholders entry by entry, ignoring case; values are written as plain
    // string interpolation writes them: integer 100 -> "100", floating-point 100 -> "100.0",
    // 1.5 -> "1.5", Booleans true/false.
    static QString fillPlaceholders(QString text, const QVariantMap &valuesMap);
    // Fills the first "%@" with `argument` ("%%" gives "%"); never a printf format.
    static QString formatWithObject(const QString &format, const QString &argument);

    // Sets the process's interface language (tests only: the product never changes it
    // while running).
    static void resetAPPLanguageTypeForTesting(QXLanguageType type);
};

// The text of `key` in the interface language. `value` is the Simplified Chinese wording
// written beside the key for the translators; it is never shown: a missing key shows the key.
QString localizedString(const QString &key, const char *value = nullptr);
// The same with "{name}" placeholders filled from the map (names ignore case).
QString localizedString(const QString &key, const QVariantMap &valuesMap, const char *value = nullptr);
// The text used as a format whose one "%@" takes the product's name.
QString localizedStringWithAppName(const QString &key, const char *value, bool localizedAppName);
