// The HUD window manager's rules: periods and token codes that give a notice, argument order,
// substitution that never treats a text as a format, the HUD text's link, the standalone
// windows' frames and addresses, and the rating window's analytics.
#include "ui/popups/QXPopUpHUDWindowManagerRules.h"

#include <gtest/gtest.h>

namespace hud = QXPopUpHUDWindowRules;

TEST(PopUpHUDWindowRulesTest, PeriodsAndTokenCodes) {
    const std::pair<int, const char *> periods[] = {
        {1440, "desktop_mac_common_com.iquarn.localized.period.1dPeriodNameKey"},
        {10080, "desktop_mac_common_com.iquarn.localized.period.1weekKPeriodNameKey"},
        {43200, "desktop_mac_common_com.iquarn.localized.period.1monthKPeriodNameKey"},
        {60, nullptr},
        {0, nullptr},
        {-1440, nullptr},
        {1441, nullptr}};
    for (const auto &[minutes, key] : periods) {
        const std::optional<QString> word = hud::periodWordKey(minutes);
        if (key)
            EXPECT_EQ(word, QString::fromLatin1(key)) << minutes;
        else
            EXPECT_FALSE(word) << minutes;
    }

    const QString described = QStringLiteral("token expired");
    for (qint64 code : {10501, 10502, 10503, 10508}) {
        EXPECT_TRUE(hud::isTokenInvalidCode(code, described)) << code;
        EXPECT_FALSE(hud::isTokenInvalidCode(code, QString())) << code;
        EXPECT_FALSE(hud::isTokenInvalidCode(code, QStringLiteral("  "))) << code;
    }
    for (qint64 code : {10504, 10500, 10509, 401, 0})
        EXPECT_FALSE(hud::isTokenInvalidCode(code, described)) << code;
}

TEST(PopUpHUDWindowRulesTest, ArgumentOrderAndDatePattern) {
    EXPECT_EQ(hud::otherDeviceArguments(3, "Mac", "2026/01/02 03:04:05"),
              QStringList({"Mac", "2026/01/02 03:04:05"}));
    for (int language : {1, 2, 0})
        EXPECT_EQ(hud::otherDeviceArguments(language, "Mac", "T"), QStringList({"T", "Mac"})) << language;

    EXPECT_EQ(hud::signinTimePattern(QString()), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    EXPECT_EQ(hud::signinTimePattern(QStringLiteral(" ")), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    EXPECT_EQ(hud::signinTimePattern(QStringLiteral("dd-MM-yyyy")), QStringLiteral("dd-MM-yyyy HH:mm:ss"));
}

// Server texts (account titles, device names) land in table texts: "%" sequences stay plain
// text and placeholders an argument brings in are never filled.
TEST(PopUpHUDWindowRulesTest, SubstitutionNeverFormats) {
    struct Case {
        QString text;
        QStringList arguments;
        QString expected;
    };
    const Case cases[] = {
        {"{1} has no {0} candles", {"weekly", "AAPL"}, "AAPL has no weekly candles"},
        {"{0}/{0}", {"x"}, "x/x"},
        {"{0} and {1}", {"%s%n%@", "{0}"}, "%s%n%@ and {0}"},
        {"{2} {x} {} {-0} {+1} {", {"a", "b"}, "{2} {x} {} {-0} {+1} {"},
        {"100% {0}", {"%1"}, "100% %1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hud::substitutePositional(c.text, c.arguments), c.expected) << c.text.toStdString();

    EXPECT_EQ(hud::substituteNamed(QStringLiteral("only under {name} ({name})"), QStringLiteral("name"),
                                   QStringLiteral("%@ {name} %d")),
              QStringLiteral("only under %@ {name} %d (%@ {name} %d)"));
    EXPECT_EQ(
        hud::substituteNamed(QStringLiteral("{Name} {names}"), QStringLiteral("name"), QStringLiteral("x")),
        QStringLiteral("{Name} {names}"));
}

TEST(PopUpHUDWindowRulesTest, TradePermissionAlerts) {
    using P = hud::TradePermission;
    struct Case {
        P permission;
        bool institution;
        const char *message;
        const char *page;
    };
    const Case cases[] = {
        {P::overTheCounter, true, "desktop_mac_common_com.iquarn.localized.OnlySuperAdminOpenOTCTradeNameKey",
         "institutionOTCOpenStringKey"},
        {P::overTheCounter, false, "desktop_mac_common_com.iquarn.localized.openOTCTradeNameKey",
         "OTCOpenStringKey"},
        {P::australianStocks, true,
         "desktop_mac_common_com.iquarn.localization.austockTradePremissionTipsNameKey",
         "AUStockTradePremissionURLStringKey"},
        {P::australianStocks, false,
         "desktop_mac_common_com.iquarn.localization.austockTradePremissionTipsNameKey",
         "AUStockTradePremissionURLStringKey"},
        {P::digitalAssetFutures, true,
         "desktop_mac_common_com.iquarn.reminder.onlySuperAdminOpenDigiFuturesTradeNameKey",
         "DigiFuturesTradePermissionURLStringKey"},
        {P::digitalAssetFutures, false,
         "desktop_mac_common_com.iquarn.reminder.hasNotOpeneDigiFuturesTradeNameKey",
         "DigiFuturesTradePermissionURLStringKey"},
    };
    for (const Case &c : cases) {
        const hud::TradePermissionAlert alert = hud::tradePermissionAlert(c.permission, c.institution);
        EXPECT_EQ(alert.messageKey, QString::fromLatin1(c.message)) << int(c.permission) << c.institution;
        EXPECT_EQ(alert.pageKey, QString::fromLatin1(c.page)) << int(c.permission) << c.institution;
    }
}

TEST(PopUpHUDWindowRulesTest, HighlightAndFractionalNotice) {
    using Range = std::pair<qsizetype, qsizetype>;
    EXPECT_EQ(
        hud::highlightedRange(QStringLiteral("open settings, then settings"), QStringLiteral("settings")),
        Range(20, 8));
    EXPECT_FALSE(hud::highlightedRange(QStringLiteral("no phrase here"), QStringLiteral("settings")));
    EXPECT_FALSE(hud::highlightedRange(QStringLiteral("text"), QString()));

    EXPECT_TRUE(hud::isFractionalShareNoticeDue(2, false));
    EXPECT_TRUE(hud::isFractionalShareNoticeDue(3 | 8, false));
    EXPECT_FALSE(hud::isFractionalShareNoticeDue(2, true));
    EXPECT_FALSE(hud::isFractionalShareNoticeDue(1 | 4, false));
}

// Frames in bottom-left terms: the main window at (100, 50) sized 1200 x 700.
TEST(PopUpHUDWindowRulesTest, StandaloneWindowFrames) {
    const QRectF main(100, 50, 1200, 700);
    EXPECT_EQ(hud::besideMainWindowFrame(main, hud::kServiceWindowSize), QRectF(890, 80, 410, 500));
    EXPECT_EQ(hud::gptWindowFrame(QRectF(), main), QRectF(820, 80, 480, 560));
    EXPECT_EQ(hud::gptWindowFrame(QRectF(5, 6, 300, 200), main), QRectF(5, 6, 300, 200));
    EXPECT_EQ(hud::gptWindowFrame(QRectF(), QRectF()), QRectF(-480, 30, 480, 560));
    // Top 100 below the visible frame's top (0, 0, 1280, 775): y = 775 - 100 - 400.
    EXPECT_EQ(hud::rateWindowFrame(QRectF(300, 10, 500, 400), QRectF(0, 0, 1280, 775)),
              QRectF(300, 275, 500, 400));

    EXPECT_EQ(hud::stockNoteWindowIdentifier(QStringLiteral("10001")),
              QStringLiteral("com.iquarn.stockNote.windowIdentifier_10001"));
}

TEST(PopUpHUDWindowRulesTest, WebWindowsLoadOnlyWebAddresses) {
    const std::pair<const char *, bool> cases[] = {
        {"https://pages.example/release?x=1#f", true},
        {"HTTPS://pages.example/", true},
        {"http://127.0.0.1:8080/page", true},
        {"http://localhost/page", true},
        {"http://pages.example/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://pages.example/x", false},
        {"https://", false},
        {"", false},
        {"not a url", false},
    };
    for (const auto &[text, allowed] : cases)
        EXPECT_EQ(hud::webWindowURL(QString::fromLatin1(text)).has_value(), allowed) << text;
}

TEST(PopUpHUDWindowRulesTest, RateAnalytics) {
    const hud::RateEvent close = hud::rateCloseEvent();
    EXPECT_EQ(close.model, QStringLiteral("通用"));
    EXPECT_EQ(close.type, QStringLiteral("NPS弹窗"));
    EXPECT_EQ(close.name, QStringLiteral("PC-NPS弹窗-点击关闭按钮"));
    EXPECT_EQ(close.sign, QStringLiteral("zuzezureduzi.c17603.d17608.behavior.pcBehavior"));
    EXPECT_EQ(close.requirement, 805);

    EXPECT_FALSE(hud::rateExposureEvent(0));
    EXPECT_FALSE(hud::rateExposureEvent(7));
    const std::optional<hud::RateEvent> exposure = hud::rateExposureEvent(-1);
    ASSERT_TRUE(exposure);
    EXPECT_EQ(exposure->name, QStringLiteral("PC-NPS弹窗曝光"));
    EXPECT_EQ(exposure->sign, QStringLiteral("zuzezureduzi.c17603.d17609.behavior.pcBehavior"));
}

// An allocation's parent order is found by its group, every other order by its account; a
// missing id finds nothing rather than some other account.
TEST(PopUpHUDWindowRulesTest, SwitchContextLookup) {
    struct Case {
        bool superOrder;
        std::optional<qint64> groupId;
        std::optional<QString> accountId;
        QString id;
        bool isGroup;
    };
    const Case cases[] = {
        {true, 42, QStringLiteral("U1"), QStringLiteral("42"), true},
        {false, 42, QStringLiteral("U1"), QStringLiteral("U1"), false},
        {true, std::nullopt, QStringLiteral("U1"), QString(), true},
        {false, 42, std::nullopt, QString(), false},
    };
    for (const Case &c : cases) {
        const hud::SwitchContextLookup lookup =
            hud::switchContextLookup(c.superOrder, c.groupId, c.accountId);
        EXPECT_EQ(lookup.underlyingId, c.id) << c.superOrder;
        EXPECT_EQ(lookup.isGroup, c.isGroup) << c.superOrder;
    }
    EXPECT_EQ(hud::kSwitchContextAccountType, QStringLiteral("bs"));
}

// The guardian's answer: only a dictionary element with the exact code allows; an answer that
// is no dictionary answers nothing at all (the window then does nothing).
TEST(PopUpHUDWindowRulesTest, QuoteSubscribePermissionAndParameters) {
    const QVariantMap subscribe{{QStringLiteral("permissionCode"), QStringLiteral("quote:subscribe")}};
    const QVariantMap view{{QStringLiteral("permissionCode"), QStringLiteral("quote:view")}};
    const auto answer = [](const QVariant &list) {
        return QVariant(QVariantMap{{QStringLiteral("permission"), list}});
    };
    const std::pair<QVariant, std::optional<bool>> cases[] = {
        {answer(QVariantList{view, subscribe}), true},
        {answer(QVariantList{QStringLiteral("quote:subscribe"), 7, subscribe}), true},
        {answer(QVariantList{view}), false},
        {answer(QVariantList{QStringLiteral("quote:subscribe")}), false},
        {answer(QVariantList{
             QVariantMap{{QStringLiteral("permissionCode"), QStringLiteral("QUOTE:SUBSCRIBE")}}}),
         false},
        {answer(QStringLiteral("quote:subscribe")), false},
        {QVariant(QVariantMap{}), false},
        {QVariant(QVariantList{subscribe}), std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(hud::hasQuoteSubscribePermission(cases[i].first), cases[i].second) << i;

    EXPECT_EQ(hud::quoteLevelParams(QStringLiteral("HK"), QStringLiteral("WAR")),
              QVariantMap({{QStringLiteral("market"), QStringLiteral("HK")},
                           {QStringLiteral("secType"), QStringLiteral("WAR")}}));
    EXPECT_EQ(hud::quoteLevelParams(QString(), QStringLiteral("STK")),
              QVariantMap({{QStringLiteral("secType"), QStringLiteral("STK")}}));
    EXPECT_TRUE(hud::quoteLevelParams(QString(), QString()).isEmpty());
}
