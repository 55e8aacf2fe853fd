// The preset buttons a panel starts with and the two sample trade buttons (their order, kinds,
// colours of the current theme, contents and floating copies), the upgrade of a stored
// version-0 panel within the 30-button limit, and the buttons' shortcut keys and binder.
#include "core/utilities/QXLanguageUtil.h"
#include "terminal/trade/preset/QXPresetButtonsPanel.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"

#include <gtest/gtest.h>

namespace preset_buttons_panel_test {

using Panel = QXPresetButtonsPanel;

class QXPresetButtonsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel.addListener([this](const std::shared_ptr<Panel::PresetButton> &, Panel::ActionType action) {
            actions << action;
        });
    }

    static QString hex(const APPColor &color) { return QXColorUtil::hexStringValue(color.correctParam()); }

    Panel panel{QStringLiteral("U1")};
    QList<Panel::ActionType> actions;
};

TEST_F(QXPresetButtonsPanelTest, firstRunGivesSixButtonsAndTheirFloatingCopiesInOrder) {
    panel.addDefaultButtons();
    const auto &list = panel.buttonList();
    ASSERT_EQ(list.size(), 6);
    ASSERT_EQ(panel.floatVisibleButtons.size(), 6);
    EXPECT_EQ(actions, QList<Panel::ActionType>(6, Panel::ActionType::add));

    const struct {
        Panel::ButtonType type;
        const char *key;
        const char *name;
        APPColor color;
    } rows[] = {
        {Panel::ButtonType::askForAI, "desktop_comm_common_fundamentals", "基本面", QXPalette::C058()},
        {Panel::ButtonType::askForAI, "desktop_comm_common_position_analysis", "持仓分析", QXPalette::C061()},
        {Panel::ButtonType::query, "desktop_mac_common_com.iquarn.order.closedOrderNameKey", "已成交",
         QXPalette::C060()},
        {Panel::ButtonType::query, "desktop_comm_common_trade_history", "交易历史", QXPalette::C059()},
        {Panel::ButtonType::trade, "desktop_comm_common_preset_order_sample1", "最新限卖数量10",
         QXPalette::C062()},
        {Panel::ButtonType::trade, "desktop_comm_common_preset_order_sample2", "市价买金额10万",
         QXPalette::C064()},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.at(i)->type(), rows[i].type);
        EXPECT_EQ(list.at(i)->name, localizedString(QString::fromLatin1(rows[i].key), rows[i].name));
        EXPECT_EQ(list.at(i)->backgroundColor, hex(rows[i].color));
        EXPECT_TRUE(list.at(i)->backgroundColor->startsWith(QStringLiteral("0x")));
        EXPECT_EQ(panel.floatVisibleButtons.at(i)->uniqueId(), list.at(i)->uniqueId());
        EXPECT_NE(panel.floatVisibleButtons.at(i), list.at(i));
        EXPECT_EQ(panel.button(list.at(i)->uniqueId()), list.at(i));
    }

    const auto positions = std::dynamic_pointer_cast<Panel::AskForAIButton>(list.at(1));
    ASSERT_TRUE(positions && positions->message);
    for (const char *placeholder : {"{symbol}", "{position}", "{cost}"})
        EXPECT_TRUE(positions->message->contains(QLatin1String(placeholder))) << placeholder;
    EXPECT_EQ(std::dynamic_pointer_cast<Panel::QueryButton>(list.at(2))->queryType,
              QXPresetButtonQueryType::filledOrder);
    EXPECT_EQ(std::dynamic_pointer_cast<Panel::QueryButton>(list.at(3))->queryType,
              QXPresetButtonQueryType::tradeHistory);

    const QXOrderInfoModel &limitSell = std::dynamic_pointer_cast<Panel::TradeButton>(list.at(4))->tradeData;
    EXPECT_EQ(limitSell.action(), QXTradeActionSell);
    EXPECT_EQ(limitSell.orderType(), QXOrderTypeLMT);
    ASSERT_TRUE(limitSell.limitPrice());
    EXPECT_EQ(limitSell.limitPrice()->type, QXTradePriceModel::ReferenceType::last);
    EXPECT_EQ(limitSell.limitPrice()->floatingType, QXTradePriceModel::FloatingType::spread);
    EXPECT_EQ(limitSell.limitPrice()->value, QStringLiteral("0"));
    EXPECT_TRUE(limitSell.limitPrice()->isPositive);
    EXPECT_EQ(limitSell.quantity().type, QXTradeQuantityModel::QuantityType::quantity);
    EXPECT_EQ(limitSell.quantity().value, QStringLiteral("10"));

    const QXOrderInfoModel &marketBuy = std::dynamic_pointer_cast<Panel::TradeButton>(list.at(5))->tradeData;
    EXPECT_EQ(marketBuy.action(), QXTradeActionBuy);
    EXPECT_EQ(marketBuy.orderType(), QXOrderTypeMKT);
    EXPECT_FALSE(marketBuy.limitPrice());
    EXPECT_EQ(marketBuy.quantity().type, QXTradeQuantityModel::QuantityType::amount);
    EXPECT_EQ(marketBuy.quantity().value, QStringLiteral("100000"));
    EXPECT_EQ(std::dynamic_pointer_cast<Panel::TradeButton>(panel.floatVisibleButtons.at(5))->tradeData,
              marketBuy);
}

TEST_F(QXPresetButtonsPanelTest, versionZeroPanelGainsTheSamplesOnlyWithinThirtyButtons) {
    const struct {
        int stored;
        qint64 version;
        int expected;
    } rows[] = {{28, 0, 30}, {29, 0, 29}, {0, 0, 2}, {0, 2, 0}};
    for (const auto &row : rows) {
        Panel stored(QStringLiteral("U1"));
        for (int i = 0; i < row.stored; ++i)
            stored.handle(std::make_shared<Panel::QueryButton>(QStringLiteral("q"), QStringLiteral("U1")),
                          Panel::ActionType::add);
        stored.ver = row.version;
        stored.upgradeRestoredPanel();
        EXPECT_EQ(stored.buttonList().size(), row.expected) << row.stored << " v" << row.version;
        EXPECT_EQ(stored.ver, 2);
        EXPECT_EQ(stored.floatVisibleButtons.size(), row.expected - row.stored);
    }
}

TEST_F(QXPresetButtonsPanelTest, shortcutKeysAndTheSharedBinder) {
    EXPECT_EQ(QString::fromLatin1(Panel::Shortcut::keyPrefix),
              QStringLiteral("QXPresetButtonShortCut_button_"));
    EXPECT_EQ(std::char_traits<char>::length(Panel::Shortcut::keyPrefix), 30u);

    auto button = std::make_shared<Panel::QueryButton>(QStringLiteral("q"), QStringLiteral("U1"));
    EXPECT_EQ(button->shortcutKey(),
              QStringLiteral("QXPresetButtonShortCut_button_") + button->uniqueId() + "_U1");
    const QString built = button->shortcutKey();
    button->restoreShortcutKey(QStringLiteral("someOtherKey"));
    EXPECT_EQ(button->shortcutKey(), built);
    button->restoreShortcutKey(QString());
    EXPECT_EQ(button->shortcutKey(), built);
    button->restoreShortcutKey(QStringLiteral("old_QXPresetButtonShortCut_button_X_U0"));
    EXPECT_EQ(button->shortcutKey(), QStringLiteral("old_QXPresetButtonShortCut_button_X_U0"));

    Panel other(QStringLiteral("U2"));
    EXPECT_EQ(panel.shortcutManager().binder, other.shortcutManager().binder);
    EXPECT_EQ(panel.shortcutManager().binder, &WZKShortcutBinder::sharedBinder());

    // adding binds the key; its hot key presses the button; removing unbinds it
    panel.handle(button, Panel::ActionType::add);
    panel.handle(button, Panel::ActionType::add); // a known id changes nothing
    EXPECT_EQ(panel.buttonList().size(), 1);
    EXPECT_TRUE(panel.shortcutManager().shortcutBindings.contains(button->shortcutKey()));
    EXPECT_TRUE(WZKShortcutBinder::sharedBinder().trigger(button->shortcutKey()));
    EXPECT_EQ(actions, (QList<Panel::ActionType>{Panel::ActionType::add, Panel::ActionType::triggle}));
    panel.handle(button, Panel::ActionType::remove);
    EXPECT_TRUE(panel.buttonList().isEmpty());
    EXPECT_FALSE(WZKShortcutBinder::sharedBinder().isBound(button->shortcutKey()));
}

} // namespace preset_buttons_panel_test
