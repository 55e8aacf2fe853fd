// The regional switch keys, and the one-click-trade switch read through the switches hook.
#include "core/utilities/QXI18nIDKey.h"

#include <gtest/gtest.h>

#include <QSet>

namespace qx_i18n_id_key_test {

TEST(QXI18nIDKey, KeysAreTheBackEndsTexts) {
    const std::pair<QString, const char *> keys[] = {
        {QXI18nIDKey::news(), "i18n_pc_news_v1"},
        {QXI18nIDKey::community(), "i18n_pc_community"},
        {QXI18nIDKey::ipo(), "i18n_pc_ipo"},
        {QXI18nIDKey::quant(), "i18n_pc_quant_v1"},
        {QXI18nIDKey::customerServiceV2(), "i18n_pc_customer_service_V2"},
        {QXI18nIDKey::feedback(), "i18n_pc_feedback"},
        {QXI18nIDKey::pcAtivity(), "i18n_pc_activity"},
        {QXI18nIDKey::marketUS(), "i18n_market_us"},
        {QXI18nIDKey::marketHK(), "i18n_market_hk"},
        {QXI18nIDKey::marketUK(), "i18n_market_uk"},
        {QXI18nIDKey::marketCN(), "i18n_market_cn"},
        {QXI18nIDKey::marketFuture(), "i18n_market_future"},
        {QXI18nIDKey::marketIndex(), "i18n_market_index"},
        {QXI18nIDKey::marketOption(), "i18n_market_option"},
        {QXI18nIDKey::marketHkOption(), "i18n_market_hkoption"},
        {QXI18nIDKey::marketSI(), "i18n_market_si"},
        {QXI18nIDKey::marketAU(), "i18n_market_au"},
        {QXI18nIDKey::marketNZ(), "i18n_market_nz"},
        {QXI18nIDKey::marketCC(), "i18n_market_cc"},
        {QXI18nIDKey::hkNorthBoundSH(), "i18n_pc_hk_north_bound_sh"},
        {QXI18nIDKey::hkNorthBoundSZ(), "i18n_pc_hk_north_bound_sz"},
        {QXI18nIDKey::marketFOREX(), "i18n_market_forex"},
        {QXI18nIDKey::marketBondYield(), "i18n_market_bond_yield"},
        {QXI18nIDKey::marketBond(), "i18n_market_bond_security"},
        {QXI18nIDKey::settingOpenAccountGolobal(), "i18n_pc_settings_open_account_global"},
        {QXI18nIDKey::component(), "i18n_pc_component"},
        {QXI18nIDKey::component6_5(), "i18n_pc_component_ver6.5"},
        {QXI18nIDKey::oneCLickTrade(), "i18n_pc_one_click_trade"},
        {QXI18nIDKey::materialFinance(), "i18n_pc_finance_tab"},
        {QXI18nIDKey::materialShareholderAnalysis(), "i18n_pc_shareholder_analysis_tab"},
        {QXI18nIDKey::optionChainTab(), "i18n_pc_option_chain_tab"},
        {QXI18nIDKey::warrantTab(), "i18n_pc_warrant_tab"},
        {QXI18nIDKey::ipoTab(), "i18n_pc_calendar_ipo"},
        {QXI18nIDKey::ipoFullyTab(), "i18n_pc_calendar_ipo_fully"},
    };
    QSet<QString> distinct;
    for (const auto &[key, text] : keys) {
        EXPECT_EQ(key, text);
        distinct.insert(key);
    }
    EXPECT_EQ(distinct.size(), 34);
}

TEST(QXI18nIDKey, OneClickTradeSwitch) {
    const struct {
        const char *label;
        std::optional<QVariantMap> items;
        bool hidden;
    } cases[] = {
        {"hidden", QVariantMap{{"i18n_pc_one_click_trade", true}}, true},
        {"shown", QVariantMap{{"i18n_pc_one_click_trade", false}}, false},
        {"as a number", QVariantMap{{"i18n_pc_one_click_trade", qint64(1)}}, true},
        {"no entry", QVariantMap{{"i18n_market_us", true}}, false},
        {"empty switches", QVariantMap{}, false},
        {"no switches loaded", std::nullopt, false},
        {"a text is no Boolean", QVariantMap{{"i18n_pc_one_click_trade", "true"}}, false},
        {"null", QVariantMap{{"i18n_pc_one_click_trade", QVariant::fromValue(nullptr)}}, false},
        {"keys differ in case", QVariantMap{{"I18N_PC_ONE_CLICK_TRADE", true}}, false},
    };
    for (const auto &c : cases) {
        const auto items = c.items;
        const QXHookOverride guard = QXI18nItemsHook().override([items] { return items; });
        EXPECT_EQ(QXI18nHelper::isHiddenOneClickTrade(), c.hidden) << c.label;
    }
    // Without the data area (no signed-in user) nothing is hidden.
    const QXHookOverride fallback = QXI18nItemsHook().override({});
    EXPECT_FALSE(QXI18nHelper::isHiddenOneClickTrade());
}

TEST(QXI18nIDKey, SwitchesAreReadAtEveryCall) {
    QVariantMap items{{"i18n_pc_one_click_trade", false}};
    const QXHookOverride guard = QXI18nItemsHook().override([&items] { return std::optional(items); });
    EXPECT_FALSE(QXI18nHelper::isHiddenOneClickTrade());
    items.insert("i18n_pc_one_click_trade", true); // the configuration was reloaded
    EXPECT_TRUE(QXI18nHelper::isHiddenOneClickTrade());
}

} // namespace qx_i18n_id_key_test
