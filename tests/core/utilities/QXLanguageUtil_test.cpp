#include "QXUtilitiesTestDefaults.h"
#include "core/utilities/QXLanguageUtil.h"
#include "platform/number.h"

#include <gtest/gtest.h>

namespace QXLanguageUtilTest {

// Runs each test with no stored language list and gives the process language back afterwards.
class QXLanguageUtilFixture : public ::testing::Test {
protected:
    void SetUp() override { m_saved = QXLanguageUtil::currentAPPLanguageType(); }
    void TearDown() override { QXLanguageUtil::resetAPPLanguageTypeForTesting(m_saved); }

    qx::UserDefaults &defaults = QXUtilitiesTestDefaults({QXLanguageUtil::appleLanguagesKey()});

private:
    QXLanguageType m_saved = QXLanguageTypeNone;
};

TEST_F(QXLanguageUtilFixture, LanguageChoiceFromPreferredLanguages) {
    const struct {
        QStringList preferred;
        const char *abbreviation;
        QXLanguageType type;
    } cases[] = {
        {{"zh-Hant-TW"}, "zh-Hant", QXLanguageTypeTraditionalChinese},
        {{"zh-Hant-HK", "en"}, "zh-Hant", QXLanguageTypeTraditionalChinese},
        {{"en-GB"}, "en", QXLanguageTypeEnglish},
        {{"en-AU", "zh-Hans"}, "en", QXLanguageTypeEnglish},
        {{"zh-Hans-CN"}, "zh-Hans", QXLanguageTypeSimplifiedChinese},
        {{"ja-JP", "zh-Hans-CN"}, "en", QXLanguageTypeEnglish}, // only the first entry counts
        {{"zh-HK"}, "en", QXLanguageTypeEnglish},               // stored lists are taken as written
        {{"fr-FR"}, "en", QXLanguageTypeEnglish},
        {{}, "en", QXLanguageTypeEnglish},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.preferred.join(',').toStdString());
        EXPECT_EQ(QXLanguageUtil::abbreviationFromPreferredLanguages(c.preferred), c.abbreviation);
        if (c.preferred.isEmpty()) continue; // an empty stored list falls back to the desktop
        defaults.setValue(QXLanguageUtil::appleLanguagesKey(), c.preferred);
        EXPECT_EQ(QXLanguageUtil::currentDeviceLanguageAbbreviation(), c.abbreviation);
        EXPECT_EQ(QXLanguageUtil::currentDeviceLanguageType(), c.type);
    }
}

TEST_F(QXLanguageUtilFixture, DesktopLocalesBecomeScriptForms) {
    const struct {
        const char *locale;
        const char *normalized;
    } cases[] = {
        {"zh_TW.UTF-8", "zh-Hant-TW"},
        {"zh-HK", "zh-Hant-HK"},
        {"zh_MO", "zh-Hant-MO"},
        {"zh_CN.UTF-8", "zh-Hans-CN"},
        {"zh-SG", "zh-Hans-SG"},
        {"zh", "zh-Hans"},
        {"zh-hant-tw", "zh-Hant-TW"},
        {"zh-Hant", "zh-Hant"},
        {"en_US", "en-US"},
        {"en-Latn-GB", "en-Latn-GB"},
        {"de_DE@euro", "de-DE"},
        {"C", "c"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(QXLanguageUtil::normalizedLanguageIdentifier(c.locale), c.normalized);
    }
    // With nothing stored, the desktop's first language decides.
    EXPECT_EQ(QXLanguageUtil::abbreviationFromPreferredLanguages(
                  {QXLanguageUtil::normalizedLanguageIdentifier("zh-TW"), "zh-Hant-TW"}),
              "zh-Hant");
    EXPECT_EQ(QXLanguageUtil::preferredLanguages().isEmpty(), false);
}

TEST_F(QXLanguageUtilFixture, AbbreviationToType) {
    const struct {
        QString abbreviation;
        QXLanguageType type;
    } cases[] = {
        {"en", QXLanguageTypeEnglish},
        {"en-AU", QXLanguageTypeEnglish},
        {"zh-Hans", QXLanguageTypeSimplifiedChinese},
        {"zh-Hant-CN", QXLanguageTypeTraditionalChinese},
        {"fr", QXLanguageTypeNone},
        {"zh", QXLanguageTypeNone},
        {QString(), QXLanguageTypeNone},
        {"", QXLanguageTypeNone},
        {" \t", QXLanguageTypeNone},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.abbreviation.toStdString());
        EXPECT_EQ(QXLanguageUtil::typeWithLanguageAbbreviation(c.abbreviation), c.type);
    }
}

TEST_F(QXLanguageUtilFixture, CodesPerLanguage) {
    const struct {
        QXLanguageType type;
        const char *web;
        const char *shortWeb;
        const char *system;
        qint64 mqtt;
        const char *display;
    } cases[] = {
        {QXLanguageTypeSimplifiedChinese, "zh_CN", "zh", "zh-Hans-CN", 0, "简体中文"},
        {QXLanguageTypeTraditionalChinese, "zh_TW", "zh_TW", "zh-Hant-CN", 1, "繁體中文"},
        {QXLanguageTypeEnglish, "en_US", "en", "en", 2, "English"},
        {static_cast<QXLanguageType>(99), "en_US", "en", "en", 2, "English"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.type));
        QXLanguageUtil::resetAPPLanguageTypeForTesting(c.type);
        EXPECT_EQ(QXLanguageUtil::currentLanguageAbbreviationForWeb(), c.web);
        EXPECT_EQ(QXLanguageUtil::currentLanguageAbbreviationForWebShorten(), c.shortWeb);
        EXPECT_EQ(QXLanguageUtil::MQTTLang(), c.mqtt);
        EXPECT_EQ(QXLanguageUtil::languageSystemNameWithLanguageType(c.type), c.system);
        EXPECT_EQ(QXLanguageUtil::localizedLanguageForType(c.type), QString::fromUtf8(c.display));
    }
    EXPECT_EQ(QXLanguageUtil::availableLanguages(),
              (QList<QXLanguageType>{QXLanguageTypeEnglish, QXLanguageTypeSimplifiedChinese,
                                     QXLanguageTypeTraditionalChinese}));
}

TEST_F(QXLanguageUtilFixture, SwitchStoresTheChoiceForTheNextStartOnly) {
    QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeEnglish);
    QXLanguageUtil::updateAppleLanguageWithType(QXLanguageTypeTraditionalChinese);
    // Written to the file at once, so a restart right after the switch finds it.
    EXPECT_EQ(qx::UserDefaults(defaults.filePath()).value(QXLanguageUtil::appleLanguagesKey()).toStringList(),
              QStringList{"zh-Hant-CN"});
    EXPECT_EQ(QXLanguageUtil::currentAPPLanguageType(), QXLanguageTypeEnglish);

    // The next start reads it.
    QXLanguageUtil::load();
    EXPECT_EQ(QXLanguageUtil::currentAPPLanguageType(), QXLanguageTypeTraditionalChinese);

    QXLanguageUtil::updateAppleLanguages(QString());
    QXLanguageUtil::updateAppleLanguages("");
    EXPECT_EQ(defaults.value(QXLanguageUtil::appleLanguagesKey()).toStringList(), QStringList{"zh-Hant-CN"});

    // A stored list that is not made of texts is no language list.
    defaults.setValue(QXLanguageUtil::appleLanguagesKey(), QVariantList{1, "zh-Hant"});
    EXPECT_NE(QXLanguageUtil::preferredLanguages().value(0), "zh-Hant");
}

TEST_F(QXLanguageUtilFixture, LookupShowsTheKeyWhenMissing) {
    const QString crypto = "desktop_comm_common_crypto";
    const struct {
        QXLanguageType type;
        const char *text;
    } cases[] = {{QXLanguageTypeSimplifiedChinese, "加密货币"},
                 {QXLanguageTypeTraditionalChinese, "加密貨幣"},
                 {QXLanguageTypeEnglish, "Crypto"}};
    for (const auto &c : cases) {
        QXLanguageUtil::resetAPPLanguageTypeForTesting(c.type);
        EXPECT_EQ(localizedString(crypto, "加密货币"), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(localizedString("desktop_comm_common_no_such_key", "不存在"),
              "desktop_comm_common_no_such_key");
    EXPECT_EQ(localizedString("desktop_comm_common_no_such_key", QVariantMap{{"a", 1}}),
              "desktop_comm_common_no_such_key");
}

TEST(QXLanguageUtilPlaceholders, FilledEntryByEntryIgnoringCase) {
    const struct {
        const char *text;
        QVariantMap values;
        const char *filled;
    } cases[] = {
        {"to {currency}", {{"currency", "USD"}}, "to USD"},
        {"to {currency}", {{"CURRENCY", "USD"}}, "to USD"},
        {"{a} and {a}", {{"a", "x"}}, "x and x"},
        {"{a} and {b}", {{"a", "x"}}, "x and {b}"}, // no entry: stays visible
        {"plain", {{"a", "x"}}, "plain"},
        {"{n}", {{"n", 100}}, "100"},
        {"{n}", {{"n", qint64(-7)}}, "-7"},
        {"{n}", {{"n", 1.5}}, "1.5"},
        {"{n}", {{"n", 100.0}}, "100.0"},
        {"{n}", {{"n", true}}, "true"},
        {"{n}", {{"n", QVariant::fromValue(qx::Decimal::fromString("0.10"))}}, "0.1"},
        {"{a}{b}", {{"a", "{b}"}, {"b", "2"}}, "22"}, // one entry's result is the next one's input
        {"{a}", {}, "{a}"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QXLanguageUtil::fillPlaceholders(c.text, c.values), QString::fromUtf8(c.filled));
    }
}

TEST_F(QXLanguageUtilFixture, TableTextsWithPlaceholdersAndProductName) {
    const QString brackets = "desktop_comm_common_brackets";
    QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeEnglish);
    EXPECT_EQ(localizedString(brackets, {{"something", "Ctrl+K"}}), "(Ctrl+K)");
    EXPECT_EQ(localizedString(brackets, {{"SOMETHING", "Ctrl+K"}}), "(Ctrl+K)");
    EXPECT_EQ(localizedString(brackets, QVariantMap{}), "({something})");
    // The class method matches case exactly and writes numbers as objects.
    EXPECT_EQ(QXLanguageUtil::localizedWithKey(brackets, {{"SOMETHING", "x"}}), "({something})");
    EXPECT_EQ(QXLanguageUtil::localizedWithKey(brackets, {{"something", 100.0}}), "(100)");
    QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeSimplifiedChinese);
    EXPECT_EQ(localizedString(brackets, {{"something", "K"}}), QString::fromUtf8("（K）"));

    EXPECT_EQ(QXLanguageUtil::formatWithObject("Welcome to %@", "Quarn Trade"), "Welcome to Quarn Trade");
    EXPECT_EQ(QXLanguageUtil::formatWithObject("100%% %@ %@", "X"), "100% X %@");
    EXPECT_EQ(QXLanguageUtil::formatWithObject("no object", "X"), "no object");
    EXPECT_EQ(QXLanguageUtil::formatWithObject("%d %s", "X"), "%d %s"); // never a printf format
    EXPECT_EQ(localizedStringWithAppName("desktop_comm_common_no_such_key", "", true),
              "desktop_comm_common_no_such_key");
}

} // namespace QXLanguageUtilTest
