// Drafts from imported order rows, per import type: order type codes, prices, trailing
// parameters, algorithmic parameters and times, quantity, validity and the trading session.
#include "terminal/portfolio/batch/QXPortfolioTemplateModel.h"

#include "core/security/QXSecurity.h"
#include "platform/clock.h"
#include "terminal/trade/advanced/QXAdvanceOrderModel.h"
#include "terminal/trade/checks/QXTradeAbility.h"

#include <gtest/gtest.h>

namespace singles_import_draft_test {

using T = QXPortfolioImportOrderType;

struct FixedAbility final : QXTradeAbility {
    bool supports = false;
    bool supportDisplayTimeOfTransaction(qint64) const override { return supports; }
};

QXPortfolioTemplateModel row(const QString &market = QStringLiteral("US"), bool supportsSession = false) {
    auto ability = std::make_shared<FixedAbility>();
    ability->security = std::make_shared<QXSecurity>(market, QStringLiteral("AAPL"), QStringLiteral("STK"));
    ability->supports = supportsSession;
    ability->defaultTimeOfTransaction = QXOrderTimeOfTransactionRTH;
    QXPortfolioTemplateModel model;
    model.tradeAbility = ability;
    model.availebleQuantity = qx::Decimal(300);
    model.tradeLimitPrice = QStringLiteral("12.5");
    model.validStopPrice = qx::Decimal::fromString("11.25");
    model.tradeAction = QXTradeActionBuy;
    model.orderTimeInForce = QStringLiteral("GTC");
    return model;
}

TEST(QXPortfolioTemplateDraft, OrderTypeCodesAndPriceFields) {
    const struct {
        T type;
        qint64 code;
        bool limit;
        bool stop;
    } rows[] = {
        {T::MKT, 1, false, false},   {T::LMT, 2, true, false},         {T::STP, 3, false, true},
        {T::STP_LMT, 4, true, true}, {T::TRAIL, 5, false, false},      {T::TWAP, 6, false, false},
        {T::VWAP, 7, false, false},  {T::AL, 9, true, false},          {T::AM, 10, false, false},
        {T::MOC, 11, false, false},  {T::TRAIL_LMT, 12, false, false}, {T::MOO, 20, false, false},
    };
    const auto model = row();
    for (const auto &r : rows) {
        const auto draft = model.draftOrder(r.type);
        ASSERT_TRUE(draft) << r.code;
        EXPECT_EQ(draft->orderType, r.code);
        EXPECT_EQ(draft->limitPrice.has_value(), r.limit) << r.code;
        EXPECT_EQ(draft->stopPrice.has_value(), r.stop) << r.code;
        if (r.limit) {
            EXPECT_EQ(*draft->limitPrice, QStringLiteral("12.5"));
        }
        if (r.stop) {
            EXPECT_EQ(*draft->stopPrice, QStringLiteral("11.25"));
        }
        EXPECT_EQ(draft->totalQuantity, QStringLiteral("300"));
        EXPECT_EQ(draft->timeInForce, QStringLiteral("GTC"));
        EXPECT_EQ(draft->action, QXTradeActionBuy);
        EXPECT_EQ(draft->tradeAbility, model.tradeAbility);
    }
}

TEST(QXPortfolioTemplateDraft, RowsWithoutAbilityOrQuantityGiveNone) {
    auto noAbility = row();
    noAbility.tradeAbility = nullptr;
    EXPECT_FALSE(noAbility.draftOrder(T::LMT));
    auto noQuantity = row();
    noQuantity.availebleQuantity.reset();
    EXPECT_FALSE(noQuantity.draftOrder(T::LMT));
}

TEST(QXPortfolioTemplateDraft, TrailingParameters) {
    const struct {
        const char *ratio;
        const char *percent;
    } ratios[] = {{"0.05", "5.00"},         {"", "0.00"},         {nullptr, "0.00"},
                  {"1,000.5", "100050.00"}, {"0.12345", "12.35"}, {"abc", "0.00"}};
    for (const auto &r : ratios) {
        auto model = row();
        if (r.ratio) model.validTrailRatio = QString::fromUtf8(r.ratio);
        const auto draft = model.draftOrder(T::TRAIL);
        EXPECT_EQ(draft->trailingPercent, QString::fromUtf8(r.percent)) << (r.ratio ? r.ratio : "none");
        EXPECT_EQ(draft->trackingTypeIsPercent, true);
    }

    auto spread = row();
    spread.isSpreadTrail = true;
    spread.validTrailAmount = qx::Decimal::fromString("0.3");
    const auto bySpread = spread.draftOrder(T::TRAIL);
    EXPECT_EQ(bySpread->trackingTypeIsPercent, false);
    EXPECT_EQ(bySpread->trailSpreadPrice, QStringLiteral("0.3"));
    EXPECT_FALSE(bySpread->trailingPercent);

    auto withOffset = row();
    withOffset.validTrailRatio = QStringLiteral("0.05");
    withOffset.limitOffset = qx::Decimal::fromString("0.2");
    EXPECT_EQ(withOffset.draftOrder(T::TRAIL_LMT)->trailLimitOffset, QStringLiteral("0.2"));
    EXPECT_FALSE(withOffset.draftOrder(T::TRAIL)->trailLimitOffset); // TRAIL_LMT only
    withOffset.limitOffset = qx::Decimal::fromString("-0.2");
    EXPECT_FALSE(withOffset.draftOrder(T::TRAIL_LMT)->trailLimitOffset);
}

TEST(QXPortfolioTemplateDraft, AlgorithmicParametersAndTimes) {
    qx::ManualClock clock(QDateTime(QDate(2026, 3, 9), QTime(15, 0), Qt::UTC).toMSecsSinceEpoch());
    qx::ScopedClock scoped(clock);

    auto model = row(QStringLiteral("US"));
    model.subOrderType = QStringLiteral("LMT");
    model.validStartTime = QStringLiteral("09:30:00");
    model.validEndTime = QStringLiteral("25:00:00"); // unreadable: no end time
    model.validParticipationRate = 20;
    const auto limit = model.draftOrder(T::TWAP);
    EXPECT_EQ(limit->wapDelegationType, 2);
    EXPECT_EQ(limit->limitPrice, QStringLiteral("12.5"));
    ASSERT_TRUE(limit->wapParams);
    const QDate today = clock.wallTime().toLocalTime().date();
    const double expectedMs = static_cast<double>(
        QDateTime(today, QTime(9, 30), QTimeZone("America/New_York")).toMSecsSinceEpoch());
    EXPECT_EQ(limit->wapParams->startTime, expectedMs);
    EXPECT_FALSE(limit->wapParams->endTime);
    EXPECT_EQ(limit->wapParams->participationRate, QStringLiteral("20"));
    EXPECT_EQ(model.todayTimestamp(QStringLiteral("09:30:00")), expectedMs * 1000);

    model.subOrderType.reset();
    const auto market = model.draftOrder(T::VWAP);
    EXPECT_EQ(market->wapDelegationType, 1);
    EXPECT_FALSE(market->limitPrice);
}

TEST(QXPortfolioTemplateDraft, TradingSession) {
    const struct {
        const char *market;
        bool supports;
        std::optional<qint64> rowSession;
        std::optional<qint64> expected;
    } rows[] = {
        {"HK", true, std::nullopt, QXOrderTimeOfTransactionHKAUCCTS},
        {"HK", true, QXOrderTimeOfTransactionHKCTS, QXOrderTimeOfTransactionHKCTS},
        {"US", true, std::nullopt, QXOrderTimeOfTransactionRTH}, // the trading details' default
        {"US", false, std::nullopt, std::nullopt},
        {"US", false, QXOrderTimeOfTransactionFull, QXOrderTimeOfTransactionFull},
    };
    for (const auto &r : rows) {
        auto model = row(QString::fromUtf8(r.market), r.supports);
        model.orderTimeOfTransaction = r.rowSession;
        EXPECT_EQ(model.draftOrder(T::LMT)->timeOfTransaction, r.expected) << r.market << r.supports;
    }
}

} // namespace singles_import_draft_test
