// The themed image table: the naming rules give the texts callers and theme files depend on.
#include "ui/appearance/QXImagesTable.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

namespace qx_images_table_test {

using QXImagesTable::Names;
using QXImagesTable::Rule;

TEST(QXImagesTable, RulesGiveTheNamedTexts) {
    struct Case {
        Rule rule;
        const char *accessor;
        const char *folder;
        Names expected;
    };
    const Case cases[] = {
        {Rule::State, "closeNormalImage", "general", {"dark_close_n", "images/general/close_n"}},
        {Rule::State, "triangleDownDisabledImage", "general", {"dark_triangleDown_d", "images/general/triangleDown_d"}},
        {Rule::State, "titleLeftDisableImage", "general", {"dark_titleLeft_d", "images/general/titleLeft_d"}},
        {Rule::State, "quantityMenuImage", "trade", {"dark_quantity_m", "images/trade/quantity_m"}},
        {Rule::State, "globalZoomOutHoverImage", "chart", {"dark_globalZoomOut_h", "images/chart/globalZoomOut_h"}},
        {Rule::State, "NBBOHoverImage", "general", {"dark_NBBO_h", "images/general/NBBO_h"}},
        {Rule::TriggerCount, "triggerCount2HoverImage", "Trade", {"dark_trigger_count_2_hover", "images/Trade/trigger_count_2_hover"}},
        {Rule::TriggerCount, "triggerCount3Image", "Trade", {"dark_trigger_count_3", "images/Trade/trigger_count_3"}},
        {Rule::OrderStepper, "orderStepperUpHighlightedImage", "order", {"dark_order_stepperUp_h", "images/order/order_stepperUp_highlighted"}},
        {Rule::OrderStepper, "orderStepperDownNormalImage", "order", {"dark_order_stepperDown_n", "images/order/order_stepperDown_normal"}},
        {Rule::OrderQuick, "orderQuickSubDisabledImage", "order", {"dark_order_quick_sub_disabled", "images/order/order_quick_sub_disabled"}},
        {Rule::OptionMode, "optionModeBookMarkMenuImage", "optionChain", {"dark_option_mode_book_mark_menu", "images/optionChain/option_mode_book_mark_menu"}},
        {Rule::OptionMode, "optionModeListHighlightedImage", "optionChain", {"dark_option_mode_list_h", "images/optionChain/option_mode_list_h"}},
        {Rule::OptionStrategy, "optinonChainStrategyIronCondorImage", "optionChain", {"iron_condor_dark", "images/optionChain/option_strategy_iron_condor"}},
        {Rule::MenuLayout, "menuLayout34MenuImage", "optionChain/menuLayout", {"dark_menuLayout34_m", "images/optionChain/menuLayout/34_m"}},
        {Rule::ChartLayout, "chartLayout21HoverImage", "chart/layout", {"dark_chartLayout21_h", "images/chart/layout/21_h"}},
        {Rule::DrawingToolbox, "drawingToolboxMHeadWBottomHoverImage", "chart/drawingToolbox", {"dark_drawingToolboxMHeadWBottom_h", "images/chart/drawingToolbox/mHeadWBottom_h"}},
        {Rule::ChartSetting, "chartSettingApplyAll", "chart/setting", {"dark_chart_setting_applyAll", "images/chart/setting/applyAll"}},
        {Rule::TradingState, "tradingStateGTHImage", "tradingState", {"dark_trading_state_gth", "images/tradingState/gth"}},
        {Rule::TradingState, "tradingState24hImage", "tradingState", {"dark_trading_state_24h", "images/tradingState/24h"}},
        {Rule::StockMaterial, "stockMaterialMainBusiness", "StockMaterial", {"dark_stockMaterial_mainBusiness", "images/StockMaterial/mainBusiness"}},
        {Rule::RadioButton, "radioButtonUnselectedClickImage", "baseWidgets/radioButton", {"dark_radio_unselected_click", "images/baseWidgets/radioButton/unselected_click"}},
        {Rule::CheckButton, "checkButtonMixedHoverImage", "baseWidgets/checkButton", {"dark_checkbox_mixed_hover", "images/baseWidgets/checkButton/mixed_hover"}},
        {Rule::AccountProgress, "accountProgressThirdImage", "account/noAccount", {"dark_account_progress_third", "images/account/noAccount/account_progress_third"}},
        // Names that do not fit their rule give nothing rather than a made-up text.
        {Rule::State, "closeImage", "general", {}},
        {Rule::ChartLayout, "chartLayout1HoverImage", "chart/layout", {}},
        {Rule::RadioButton, "radioButtonMixedHoverImage", "baseWidgets/radioButton", {}},
        {Rule::StockMaterial, "stockMaterialFinanceImage", "StockMaterial", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXImagesTable::namesByRule(c.rule, QString::fromLatin1(c.accessor), QString::fromLatin1(c.folder)),
                  c.expected)
            << c.accessor;
}

TEST(QXImagesTable, EveryRowResolvesOnceUnderItsFolder) {
    const QMap<QString, int> expectedFolders{
        {"general", 139}, {"trade", 45}, {"Trade", 6}, {"order", 10}, {"optionChain", 40},
        {"optionChain/menuLayout", 4}, {"chart", 51}, {"chart/layout", 40}, {"chart/drawingToolbox", 64},
        {"chart/setting", 5}, {"chart/logo", 1}, {"deprecated", 2}, {"main", 30}, {"setting", 25}, {"export", 3},
        {"indicator", 1}, {"tips", 1}, {"market", 1}, {"tradingState", 11}, {"rightSide", 1}, {"ToolBar", 4},
        {"StockPriceReminder", 3}, {"Component", 1}, {"StockMaterial", 14}, {"flashOrder", 2},
        {"baseWidgets/radioButton", 8}, {"baseWidgets/checkButton", 12}, {"account/noAccount", 4}, {"productImage", 4}};
    QMap<QString, int> folders;
    QSet<QString> accessors;
    QSet<QString> identifiers;
    for (const auto &row : QXImagesTable::rows()) {
        SCOPED_TRACE(row.accessor.toStdString());
        EXPECT_FALSE(row.names.asset.isEmpty());
        EXPECT_TRUE(row.names.identifier.startsWith("images/" + row.folder + "/"));
        EXPECT_FALSE(accessors.contains(row.accessor));
        EXPECT_FALSE(identifiers.contains(row.names.identifier)) << "no two accessors share an identifier";
        accessors.insert(row.accessor);
        identifiers.insert(row.names.identifier);
        ++folders[row.folder];
    }
    EXPECT_EQ(folders, expectedFolders);
}

TEST(QXImagesTable, ListedRowsKeepTheirOddTexts) {
    const auto names = [](const char *accessor) {
        const auto *row = QXImagesTable::rowForAccessor(QString::fromLatin1(accessor));
        return row ? row->names : Names{"<missing>", "<missing>"};
    };
    EXPECT_EQ(names("popUpTempleteImage"), (Names{"dark_popUp_templete_n", "images/general/templete_popUp_n"}));
    EXPECT_EQ(names("mainTabNewsHighlightedImage"), (Names{"btn_consult_h", "images/main/tab_news_hightlighted"}));
    EXPECT_EQ(names("exportDownloadImage"), (Names{"dark_export_downnload", "images/export/export_downnload"}));
    EXPECT_EQ(names("chartSettingResetDefault"), (Names{"dark_chart_setting_resetDefault", "images/chart/setting/reset"}));
    EXPECT_EQ(names("dividerArrowNormalImage").asset, "light_divider_arrow_n");
    // One default asset, two identifiers: a theme can tell them apart.
    EXPECT_EQ(names("editNormalImage"), (Names{"dark_edit_n", "images/general/edit_n"}));
    EXPECT_EQ(names("textEditNormalImage"), (Names{"dark_edit_n", "images/setting/textEdit_n"}));
    // "trade" and "Trade" are different folders.
    EXPECT_EQ(names("triggerCount1Image").identifier, "images/Trade/trigger_count_1");
    EXPECT_EQ(names("addNormalImage").identifier, "images/trade/add_n");
    EXPECT_EQ(QXImagesTable::rowForAccessor(u"noSuchImage"), nullptr);
}

} // namespace qx_images_table_test
