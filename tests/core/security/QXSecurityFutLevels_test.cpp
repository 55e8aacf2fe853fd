// The futures levels of a contract's exchange decide its order book, ticks, price points and
// delayed mark through one rule.
#include "core/security/QXSecurity.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/security/QXSecurityTestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace security_fut_levels_test {

struct FutLevels : testing::Test {
    QXQuotePermissions permissions;
    const QXHookOverride permissionsHook = QXQuotePermissionsHook().override([this] { return permissions; });
};

using qx::test::record;

// One rule for the futures levels: the order book goes by any of the exchange's levels; ticks,
// price points and the delayed mark go by its one (first) level, so that a contract is never
// both undelayed and without real-time ticks.
TEST_F(FutLevels, DecideBookTicksPricePointsAndDelay) {
    const auto future = record("FUT", "CL2403", "FUT");
    const struct {
        std::optional<QList<qint64>> levels; // nothing: no contract model
        bool book, ticks, pricePoints, delayed;
    } cases[] = {
        {std::nullopt, false, false, false, false},
        {QList<qint64>{}, false, false, false, true}, // no levels is level 3
        {QList<qint64>{1}, true, true, true, false},
        {QList<qint64>{4}, true, true, true, false},
        {QList<qint64>{3}, false, false, false, true},
        {QList<qint64>{6}, false, false, false, true},
        {QList<qint64>{4, 6}, true, true, true, false},
        {QList<qint64>{2, 4}, true, false, false, true}, // level 1 limited on the exchange
    };
    for (const auto &c : cases) {
        future->future().setContractModel(c.levels ? std::make_shared<QXFuturesContractModel>() : nullptr);
        const QList<qint64> levels = c.levels.value_or(QList<qint64>{});
        permissions.futQuoteLevels = [levels](const QString &) { return levels; };
        QStringList texts;
        for (qint64 level : levels)
            texts << QString::number(level);
        const QString name =
            c.levels ? QStringLiteral("[") + texts.join(',') + ']' : QStringLiteral("no contract");
        EXPECT_EQ(future->isAskBidEnable(), c.book) << qPrintable(name);
        EXPECT_EQ(future->isHaveBriefTickQuotesLevel(), c.ticks) << qPrintable(name);
        EXPECT_EQ(future->isHavePricePointQuotesLevel(), c.pricePoints) << qPrintable(name);
        EXPECT_EQ(future->isDelayQuote(), c.delayed) << qPrintable(name);
    }
}

} // namespace security_fut_levels_test
