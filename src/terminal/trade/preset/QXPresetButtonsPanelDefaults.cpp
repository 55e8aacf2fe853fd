// The buttons a new panel starts with, and the two sample trade buttons.
#include "core/utilities/QXLanguageUtil.h"
#include "terminal/trade/preset/QXPresetButtonsPanel.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"

namespace {

// The current theme's colour as stored hex text.
QString presetDefaultsHex(const APPColor &color) {
    return QXColorUtil::hexStringValue(color.correctParam());
}

} // namespace

void QXPresetButtonsPanel::addDefaultButtons() {
    QList<std::shared_ptr<PresetButton>> defaults;

    auto fundamentals = std::make_shared<AskForAIButton>(
        localizedString(QStringLiteral("desktop_comm_common_fundamentals"), "基本面"), m_userUUID);
    fundamentals->backgroundColor = presetDefaultsHex(QXPalette::C058());
    fundamentals->message = localizedString(QStringLiteral("desktop_comm_common_fundamentals_question"),
                                            "{symbol}的基本面分析。");
    defaults.append(fundamentals);

    auto positionAnalysis = std::make_shared<AskForAIButton>(
        localizedString(QStringLiteral("desktop_comm_common_position_analysis"), "持仓分析"), m_userUUID);
    positionAnalysis->backgroundColor = presetDefaultsHex(QXPalette::C061());
    positionAnalysis->message =
        localizedString(QStringLiteral("desktop_comm_common_position_analysis_question"),
                        "当前{symbol}的持仓是{position}股，成本价是{cost}，请给我操作建议");
    defaults.append(positionAnalysis);

    auto filled = std::make_shared<QueryButton>(
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.order.closedOrderNameKey"), "已成交"),
        m_userUUID);
    filled->backgroundColor = presetDefaultsHex(QXPalette::C060());
    filled->queryType = QXPresetButtonQueryType::filledOrder;
    defaults.append(filled);

    auto history = std::make_shared<QueryButton>(
        localizedString(QStringLiteral("desktop_comm_common_trade_history"), "交易历史"), m_userUUID);
    history->backgroundColor = presetDefaultsHex(QXPalette::C059());
    history->queryType = QXPresetButtonQueryType::tradeHistory;
    defaults.append(history);

    for (const auto &button : defaults)
        handle(button, ActionType::add);
    floatVisibleButtons.clear();
    for (const auto &button : defaults)
        floatVisibleButtons.append(button->copy());
    addSampleTradeButtons();
}

void QXPresetButtonsPanel::addSampleTradeButtons() {
    auto limitSell = std::make_shared<TradeButton>(
        localizedString(QStringLiteral("desktop_comm_common_preset_order_sample1"), "最新限卖数量10"),
        m_userUUID);
    limitSell->backgroundColor = presetDefaultsHex(QXPalette::C062());
    limitSell->tradeData.setAction(QXTradeActionSell);
    limitSell->tradeData.setOrderType(QXOrderTypeLMT);
    QXTradePriceModel price; // last price, spread, "0", positive
    limitSell->tradeData.setLimitPrice(price);
    limitSell->tradeData.quantity().value = QStringLiteral("10");

    auto marketBuy = std::make_shared<TradeButton>(
        localizedString(QStringLiteral("desktop_comm_common_preset_order_sample2"), "市价买金额10万"),
        m_userUUID);
    marketBuy->backgroundColor = presetDefaultsHex(QXPalette::C064());
    marketBuy->tradeData.setAction(QXTradeActionBuy);
    marketBuy->tradeData.setOrderType(QXOrderTypeMKT);
    marketBuy->tradeData.quantity().type = QXTradeQuantityModel::QuantityType::amount;
    marketBuy->tradeData.quantity().value = QStringLiteral("100000");

    for (const auto &button :
         {std::shared_ptr<PresetButton>(limitSell), std::shared_ptr<PresetButton>(marketBuy)}) {
        handle(button, ActionType::add);
        floatVisibleButtons.append(button->copy());
    }
}

void QXPresetButtonsPanel::upgradeRestoredPanel() {
    if (ver != 0) return;
    ver = 2;
    if (m_buttonList.size() <= kMaxButtons - 2) addSampleTradeButtons();
}
