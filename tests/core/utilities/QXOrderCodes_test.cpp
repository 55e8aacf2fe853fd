#include "core/utilities/QXOrderCodes.h"

#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/utilities/QXLanguageUtil.h"

#include <gtest/gtest.h>

TEST(QXOrderCodes, OrderTypesAndCombinations) {
    for (qint64 value = 1; value <= 20; ++value) {
        const auto type = static_cast<QXOrderType>(value);
        const QXOrderType back = QXOrderTypeFromString(QXOrderTypeString(type));
        EXPECT_EQ(back, value == 18 || value == 19 ? QXOrderTypeTRAIL : type) << value;
    }
    EXPECT_EQ(QXOrderTypeFromString("TRAIL"), QXOrderTypeTRAIL);
    EXPECT_EQ(QXOrderTypeString(QXOrderTypeTRAILPercent), "TRAIL");
    EXPECT_EQ(QXOrderTypeString(QXOrderTypeTRAILSpread), "TRAIL");
    EXPECT_EQ(QXOrderTypeFromString("STP_LMT"), QXOrderTypeSTPLMT);
    EXPECT_TRUE(QXOrderTypeString(static_cast<QXOrderType>(21)).isNull());
    EXPECT_TRUE(QXOrderTypeString(QXOrderTypeUnknown).isNull());
    EXPECT_EQ(QXOrderTypeFromString("mkt"), QXOrderTypeUnknown);
    EXPECT_EQ(QXOrderTypeFromString(QString()), QXOrderTypeUnknown);

    EXPECT_EQ(QXOrderComboTypeFromString("STRADDLE"), QXOrderComboTypeStraddle);
    EXPECT_EQ(QXOrderComboTypeFromString("straddle"), QXOrderComboTypeUnknown);
    EXPECT_EQ(QXOrderComboTypeString(QXOrderComboTypeSynthetic), "SYNTHETIC");
    EXPECT_TRUE(QXOrderComboTypeString(static_cast<QXOrderComboType>(10)).isNull());
}

TEST(QXOrderCodes, ActionsAndSessions) {
    EXPECT_EQ(QXOrderActionFromString("BUY"), QXTradeActionBuy);
    EXPECT_EQ(QXOrderActionFromString("SELL"), QXTradeActionSell);
    EXPECT_EQ(QXOrderActionFromString("buy"), QXTradeActionNone);
    EXPECT_EQ(QXOrderActionFromString(QString()), QXTradeActionNone);
    EXPECT_EQ(QXOrderActionString(QXTradeActionSell), "SELL");
    EXPECT_TRUE(QXOrderActionString(QXTradeActionNone).isNull());
    EXPECT_EQ(QXOrderActionLocalizedName(QXTradeActionNone), "--");
    EXPECT_TRUE(QXFundActionLocalizedName(QXTradeActionNone).isNull());
    EXPECT_NE(QXCreditDebitLocalizedName(true), QXCreditDebitLocalizedName(false));

    EXPECT_EQ(QXTradingSessionFromString("OVERNIGHT"), QXOrderTimeOfTransactionOvernight);
    EXPECT_EQ(QXTradingSessionFromString("overnight"), QXOrderTimeOfTransactionRTH);
    EXPECT_EQ(QXTradingSessionFromString(""), QXOrderTimeOfTransactionRTH);
    EXPECT_EQ(QXTradingSessionFromString(QString()), QXOrderTimeOfTransactionRTH);
    EXPECT_TRUE(QXIsTradingSessionString("HK_AUC_CTS"));
    EXPECT_FALSE(QXIsTradingSessionString(QString()));
    EXPECT_FALSE(QXIsTradingSessionString("rth"));
    for (qint64 value = 1; value <= 9; ++value) {
        const auto session = static_cast<QXOrderTimeOfTransaction>(value);
        EXPECT_EQ(QXTradingSessionFromString(QXTradingSessionString(session)), session);
    }
    EXPECT_TRUE(QXTradingSessionString(static_cast<QXOrderTimeOfTransaction>(0)).isNull());
}

TEST(QXOrderCodes, SessionNamesOfUSOptions) {
    const auto hkStock = std::make_shared<QXSecurity>("HK", "00700", "STK");
    const auto usOption = std::make_shared<QXSecurity>("US", "AAPL 240119C00150000", "OPT");
    const auto usStock = std::make_shared<QXSecurity>("US", "AAPL", "STK");
    const QString marketHours = QXTradingSessionDisplayName(QXOrderTimeOfTransactionRTH, hkStock);
    EXPECT_EQ(marketHours, localizedString("desktop_comm_common_market_hours_only"));
    EXPECT_EQ(QXTradingSessionDisplayName(QXOrderTimeOfTransactionRTH, usStock), marketHours);
    EXPECT_EQ(QXTradingSessionDisplayName(QXOrderTimeOfTransactionRTH, usOption),
              localizedString("desktop_comm_common_us_option_rth"));
    EXPECT_EQ(QXTradingSessionDisplayName(QXOrderTimeOfTransactionPreRTHPost, usOption),
              localizedString("desktop_comm_common_us_option_eth"));
    const QXStockModel optionModel("US", "AAPL 240119C00150000", "OPT");
    EXPECT_EQ(QXTradingSessionDisplayName(QXOrderTimeOfTransactionRTH, &optionModel),
              localizedString("desktop_comm_common_us_option_rth"));
    EXPECT_EQ(
        QXTradingSessionDisplayName(QXOrderTimeOfTransactionRTH, static_cast<const QXSecurity *>(nullptr)),
        marketHours);
    EXPECT_TRUE(QXTradingSessionDisplayName(static_cast<QXOrderTimeOfTransaction>(10), usOption).isNull());
}

TEST(QXOrderCodes, StatusesAndOtherCodes) {
    EXPECT_EQ(QXOrderStatusFromString("Expired"), QXOrderStatusRejected);
    EXPECT_EQ(QXOrderStatusFromString("Rejected"), QXOrderStatusRejected);
    EXPECT_EQ(QXOrderStatusFromString("Cancelled"), QXOrderStatusUnknown);
    EXPECT_EQ(QXOrderStatusFromString("PendingNew"), QXOrderStatusPendingNew);
    EXPECT_EQ(QXOrderStatusFromString(QString()), QXOrderStatusUnknown);
    EXPECT_EQ(QXOrderStatusLocalizedName(QXOrderStatusCanceled),
              localizedString("desktop_mac_common_com.iquarn.order.status.manualRejectedNameKey"));
    const QString unknown = localizedString("desktop_mac_common_com.iquarn.unknownStatusNameKey");
    EXPECT_EQ(QXOrderStatusLocalizedName(QXOrderStatusNone), unknown);
    EXPECT_EQ(QXOrderStatusLocalizedName(static_cast<QXOrderStatus>(42)), unknown);
    EXPECT_EQ(QXOrderStatusLocalizedName(QXOrderStatusPendingChange),
              QXOrderStatusLocalizedName(QXOrderStatusPendingNew));

    EXPECT_EQ(QXActivationStatusFromString("active"), QXActivationStatusActive);
    EXPECT_EQ(QXActivationStatusFromString(QString::fromUtf16(u"ＦＩＬＬＥＤ")), QXActivationStatusFilled);
    EXPECT_EQ(QXActivationStatusFromString(" "), QXActivationStatusUnknown);
    EXPECT_EQ(QXActivationStatusString(QXActivationStatusInactive), "INACTIVE");
    EXPECT_EQ(QXPriceTypeFromString("BID_PRICE"), QXPriceTypeBid);
    EXPECT_EQ(QXPriceTypeFromString("bid_price"), QXPriceTypeUnknown);
    EXPECT_EQ(QXRefPriceTypeFromString("LATEST_PRICE"), QXRefPriceTypeLatestPrice);
    EXPECT_EQ(QXRefPriceTypeString(QXRefPriceTypeAskPrice), "ASK_PRICE");
    EXPECT_TRUE(QXRefPriceTypeString(QXRefPriceTypeUnknown).isNull());
    EXPECT_EQ(QXUrgencyFromString("PASSIVE"), QXOrderUrgencyTypePassive);
    EXPECT_EQ(QXUrgencyString(QXOrderUrgencyTypeNeutral), "NEUTRAL");
    EXPECT_TRUE(QXUrgencyLocalizedName(QXOrderUrgencyTypeUnknown).isNull());
    EXPECT_FALSE(QXUrgencyLocalizedName(QXOrderUrgencyTypeAggressive).isEmpty());
    EXPECT_EQ(QXFutTradingSessionFromString("night"), QXFutTradingSessionNight);
    EXPECT_EQ(QXFutTradingSessionFromString("day"), QXFutTradingSessionDay);
    EXPECT_EQ(QXFutTradingSessionFromString("NIGHT"), QXFutTradingSessionNone);
    EXPECT_EQ(QXFutTradingSessionFromString(QString()), QXFutTradingSessionNone);
}
