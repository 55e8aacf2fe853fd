#include "core/models/QXHKStockModel.h"
#include "core/models/QXUSStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/security/QXSecurityPropertyCache.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/security/QXSecurityTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct DisplayPreferences : testing::Test {
    qint64 quoteColor = 2;
    bool grouping = true;
    const QXHookOverride quoteColorHook =
        QXQuoteColorPreferenceHook().override([this] { return quoteColor; });
    const QXHookOverride groupingHook =
        QXGroupingSeparatorPreferenceHook().override([this] { return grouping; });
};

using qx::test::record;

} // namespace

TEST_F(DisplayPreferences, CachedValuesCountOnlyUnderTheSameGroupingAndKind) {
    QXSecurityPropertyCacheModel cache;
    EXPECT_EQ(cache.stringValue(), "--");
    cache.setValue1(qx::decimalValue(qx::Decimal::fromString("1.5")));
    cache.setValue2(qx::Value(qint64(1)));
    cache.setStringValue("1.50");
    EXPECT_TRUE(cache.isEqualToCacheValue(qx::Value(1.5)));
    EXPECT_TRUE(cache.isEqualToCacheValue(qx::Value(1.5), qx::Value(1.0)));
    EXPECT_FALSE(cache.isEqualToCacheValue(qx::Value(1.6)));
    EXPECT_FALSE(cache.isEqualToCacheValue(qx::Value(QStringLiteral("1.5"))));
    EXPECT_FALSE(cache.isEqualToCacheValue(qx::Value()));
    grouping = false; // a text made under the other grouping is stale
    EXPECT_FALSE(cache.isEqualToCacheValue(qx::Value(1.5)));

    cache.clearCache();
    EXPECT_EQ(cache.stringValue(), "--");
    EXPECT_FALSE(cache.value1().isValid());
    EXPECT_EQ(cache.cacheType(), 0u);
}

TEST_F(DisplayPreferences, AttributedTextsFollowTheRedGreenConvention) {
    QXSecurityPropertyCacheModel cache;
    cache.setStringValue("+1.00");
    cache.setTextColorState(1);
    cache.setAttributedStringValue(QXAttributedText("+1.00"));
    EXPECT_EQ(cache.textColor(), QXQuoteColorRole::rise);
    EXPECT_FALSE(cache.isRedGreenChanged());
    quoteColor = 1;
    EXPECT_TRUE(cache.isRedGreenChanged());
    const auto rebuilt = cache.attributedStringValue();
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->text(), "+1.00");
    EXPECT_FALSE(cache.isRedGreenChanged());

    QXSecurityCacheSlots cacheSlots;
    EXPECT_FALSE(cacheSlots.cache(QXSecurityColumn::LastPrice));
    cacheSlots.slot(QXSecurityColumn::LastPrice).setStringValue("1");
    EXPECT_EQ(cacheSlots.cache(QXSecurityColumn::LastPrice)->stringValue(), "1");
}

TEST_F(DisplayPreferences, StateBadgesAndTipImages) {
    const auto us = record("US", "AAPL", "STK");
    auto hours = std::make_shared<QXHourTradingModel>();
    hours->setTag("盘前");
    us->usStockModel()->setHourTrading(hours);
    QXHookOverride panelState = QXMarketPanelStateHook().override([](QXMarketType) {
        return QXMarketPanelState{true, 1, false};
    });
    EXPECT_EQ(us->adaptor().stateImage(), "images/tradingState/pre");
    us->setDelay(15);
    EXPECT_EQ(us->adaptor().stateImage(), "images/tradingState/delay");

    const auto warrant = record("HK", "12345", "WAR");
    panelState = QXMarketPanelStateHook().override([](QXMarketType) {
        return QXMarketPanelState{true, 3, false};
    });
    EXPECT_TRUE(warrant->adaptor().stateImage().isNull());
    EXPECT_EQ(record("HK", "00700", "STK")->adaptor().stateImage(), "images/tradingState/cas");

    const auto future = record("FUT", "CLmain", "FUT");
    EXPECT_TRUE(future->adaptor().infoTipImageName().isNull());
}
