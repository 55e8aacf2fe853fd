#include "core/utilities/QXCodePredicates.h"

#include <gtest/gtest.h>

namespace QXCodePredicatesTest {

using P = QXCodePredicates;

struct Case {
    bool (*test)(QStringView);
    const char *name;
    QString code;
    bool expected;
};

#define QX_CASE(fn, code, expected)                                                                          \
    { &P::fn, #fn, code, expected }

TEST(QXCodePredicates, CodesAreComparedAsEachTestSays) {
    const QString fullWidthUS = QString::fromUtf8("ＵＳ");
    const Case cases[] = {
        // loose: case and width do not matter, blanks do
        QX_CASE(isUSMarketType, "US", true),
        QX_CASE(isUSMarketType, "us", true),
        QX_CASE(isUSMarketType, "Us", true),
        QX_CASE(isUSMarketType, fullWidthUS, true),
        QX_CASE(isUSMarketType, " US", false),
        QX_CASE(isUSMarketType, "", false),
        QX_CASE(isUSMarketType, QString(), false),
        QX_CASE(isHKMarketType, QString::fromUtf8("ｈｋ"), true),
        // exact
        QX_CASE(isAMarketType, "SH", true),
        QX_CASE(isAMarketType, "sh", false),
        QX_CASE(isAMarketType, "CN", true),
        QX_CASE(isSHMarketType, "sh", true),
        QX_CASE(isSingaporeMarketType, "sg", true),
        QX_CASE(isSingaporeMarketType, "SI", true),
        QX_CASE(isSIMarketType, "si", true),
        QX_CASE(isSIMarketType, "SG", false),
        QX_CASE(isDerivativeType, "FUT", false),
        QX_CASE(isDerivativeType, "CC", false),
        QX_CASE(isDerivativeType, "war", true),
        QX_CASE(isDerivativeType, "FOPT", true),
        QX_CASE(isOptionSecType, "FOPT", true),
        QX_CASE(isFutureSecType, "fopt", true),
        QX_CASE(isOptionSecType, "FUT", false),
        QX_CASE(isFutureSecType, "OPT", false),
        QX_CASE(isBONDYIELDSecType, "bond_yield", true),
        QX_CASE(isCallType, "CALL", true),
        QX_CASE(isPutType, "call", false),
        // prefix / suffix, case-sensitive
        QX_CASE(isIBAccountType, "ib123", true),
        QX_CASE(isIBAccountType, "nd", true),
        QX_CASE(isIBAccountType, "fd", true),
        QX_CASE(isIBAccountType, "IB123", false),
        QX_CASE(isIBAccountType, "ND", false),
        QX_CASE(isOminibusAccountType, "bs01", true),
        QX_CASE(hasBSAccountPrefix, "BS01", false),
        QX_CASE(isFUTMainContract, "CLmain", true),
        QX_CASE(isFUTMainContract, "CLMAIN", false),
        QX_CASE(isSZMarketStock, "000001", true),
        QX_CASE(isSZMarketStock, "ABC.SZ", true),
        QX_CASE(isSZMarketStock, "sz000001", false),
        QX_CASE(isSHMarketStock, "510300", true),
        QX_CASE(isSHMarketStock, "SH600000", true),
        QX_CASE(isSHMarketStock, "000001", false),
        // accounts
        QX_CASE(isVirtualAccountType, "VIRTUAL", true),
        QX_CASE(isCashAccountType, "cash", true),
        QX_CASE(isMarginSecurityAccount, "Margin", true),
        QX_CASE(isSpendraSecurityAccount, "spendra", true),
        QX_CASE(isDIGIAccountSegment, "digi", true),
        QX_CASE(isSECAccountSegment, "SECS", false),
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "(" + c.code.toStdString() + ")");
        EXPECT_EQ(c.test(c.code), c.expected);
    }
}

TEST(QXCodePredicates, PollingIdentifiersNameTheMarket) {
    EXPECT_EQ(P::loopWorkPatternWithMarket("sh"), "__SHmarket_.*");
    EXPECT_EQ(P::loopWorkPatternWithMarket("SH"), "__CNmarket_.*");
    EXPECT_EQ(P::loopWorkPatternWithMarket(" hk"), "__ HKmarket_.*"); // upper-cased, not trimmed
    EXPECT_EQ(P::loopWorkIdentifierWithMarket(QString(), "quote"), "__market_quote");
    EXPECT_EQ(P::loopWorkIdentifierWithMarket("  ", "quote"), "__market_quote");
    EXPECT_EQ(P::loopWorkIdentifierWithMarket("us", "quote_%1_%2", "AAPL", 5), "__USmarket_quote_AAPL_5");
    EXPECT_EQ(P::USMarketLoopWorkIdentifierWithFormat("quote_%1", "X"), "__USmarket_quote_X");
    EXPECT_EQ(P::USMarketInMarketLoopWorkIdentifierWithFormat("q"), "__InMarketUSmarket_q");
    EXPECT_EQ(P::FUTMarketLevelLoopWorkIdentifierWithFormat("q"), "__levelWorkFUTmarket_q");
    // A text holding %1 stays as it is when no argument comes.
    EXPECT_EQ(P::HKMarketLoopWorkIdentifierWithFormat("100%1"), "__HKmarket_100%1");
}

} // namespace QXCodePredicatesTest
