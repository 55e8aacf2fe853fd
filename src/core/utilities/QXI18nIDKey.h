// The keys of the regional feature switches.
//
// The back-end's regional configuration of the signed-in user (the brokerage entity and region
// that serve the account) carries switches, its items, that hide the features, markets and tabs
// the region does not offer: a true value hides the area, false or no entry shows it. Every
// place that may hide something asks under one of these keys, so no caller spells a key itself.
// Keys are compared exactly.
#pragma once

#include "core/utilities/QXHook.h"

#include <QString>
#include <QVariantMap>

#include <optional>

class QXI18nIDKey {
public:
    QXI18nIDKey() = delete;
    // The method names keep their historical spellings (pcAtivity, oneCLickTrade,
    // settingOpenAccountGolobal): callers across the terminal use them.
    static QString news() { return QStringLiteral("i18n_pc_news_v1"); }
    static QString community() { return QStringLiteral("i18n_pc_community"); }
    static QString ipo() { return QStringLiteral("i18n_pc_ipo"); }
    static QString quant() { return QStringLiteral("i18n_pc_quant_v1"); }
    static QString customerServiceV2() { return QStringLiteral("i18n_pc_customer_service_V2"); }
    static QString feedback() { return QStringLiteral("i18n_pc_feedback"); }
    static QString pcAtivity() { return QStringLiteral("i18n_pc_activity"); }
    // US market (market pages, market display settings, search filters).
    static QString marketUS() { return QStringLiteral("i18n_market_us"); }
    // Hong Kong market (the same places).
    static QString marketHK() { return QStringLiteral("i18n_market_hk"); }
    static QString marketUK() { return QStringLiteral("i18n_market_uk"); }
    // Mainland China markets.
    static QString marketCN() { return QStringLiteral("i18n_market_cn"); }
    static QString marketFuture() { return QStringLiteral("i18n_market_future"); }
    // Indices of the market page.
    static QString marketIndex() { return QStringLiteral("i18n_market_index"); }
    // Options of the market page.
    static QString marketOption() { return QStringLiteral("i18n_market_option"); }
    static QString marketHkOption() { return QStringLiteral("i18n_market_hkoption"); }
    static QString marketSI() { return QStringLiteral("i18n_market_si"); }
    static QString marketAU() { return QStringLiteral("i18n_market_au"); }
    static QString marketNZ() { return QStringLiteral("i18n_market_nz"); }
    // Crypto currencies.
    static QString marketCC() { return QStringLiteral("i18n_market_cc"); }
    // Northbound trading through the Shanghai connect.
    static QString hkNorthBoundSH() { return QStringLiteral("i18n_pc_hk_north_bound_sh"); }
    // Northbound trading through the Shenzhen connect.
    static QString hkNorthBoundSZ() { return QStringLiteral("i18n_pc_hk_north_bound_sz"); }
    static QString marketFOREX() { return QStringLiteral("i18n_market_forex"); }
    static QString marketBondYield() { return QStringLiteral("i18n_market_bond_yield"); }
    // Bonds.
    static QString marketBond() { return QStringLiteral("i18n_market_bond_security"); }
    // Global account opening (settings).
    static QString settingOpenAccountGolobal() {
        return QStringLiteral("i18n_pc_settings_open_account_global");
    }
    static QString component() { return QStringLiteral("i18n_pc_component"); }
    static QString component6_5() { return QStringLiteral("i18n_pc_component_ver6.5"); }
    static QString oneCLickTrade() { return QStringLiteral("i18n_pc_one_click_trade"); }
    // Finance tab of the security material.
    static QString materialFinance() { return QStringLiteral("i18n_pc_finance_tab"); }
    // Shareholder-analysis tab of the security material.
    static QString materialShareholderAnalysis() {
        return QStringLiteral("i18n_pc_shareholder_analysis_tab");
    }
    static QString optionChainTab() { return QStringLiteral("i18n_pc_option_chain_tab"); }
    static QString warrantTab() { return QStringLiteral("i18n_pc_warrant_tab"); }
    // IPO calendar tab.
    static QString ipoTab() { return QStringLiteral("i18n_pc_calendar_ipo"); }
    // Full IPO calendar tab.
    static QString ipoFullyTab() { return QStringLiteral("i18n_pc_calendar_ipo_fully"); }
};

class QXI18nHelper {
public:
    QXI18nHelper() = delete;
    // Whether one-click trading is hidden for the signed-in user's region: the switch's value when
    // it is a Boolean (or a 0/1 number), else false, also without a signed-in user or switches.
    // The switches are read afresh at every call, so a reloaded configuration shows at once.
    static bool isHiddenOneClickTrade();
};

// The signed-in user's regional switches (key to Boolean, true hiding the area); nothing without
// a signed-in user or before the configuration was loaded. The data area installs it
// (installDataHooks()).
QXHook<std::optional<QVariantMap>()> &QXI18nItemsHook();
