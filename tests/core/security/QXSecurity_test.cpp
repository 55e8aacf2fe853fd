#include "core/models/QXHKStockModel.h"
#include "core/models/QXMarketStockModels.h"
#include "core/models/QXStockBriefModel.h"
#include "core/models/QXUSOptionModel.h"
#include "core/models/QXUSStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "support/decimal_text.h"
#include "core/security/QXSecurityTestSupport.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

using qx::test::dec;

using qx::test::record;

QXSecurityPtr optionRecord(const char *origin) {
    auto stock = std::make_shared<QXStockModel>();
    stock->setMarket("US");
    stock->setSecType("OPT");
    stock->setOriginSymbol(origin);
    stock->manualCompile();
    return QXSecurity::securityWithStock(stock);
}

} // namespace

TEST(QXSecurityTest, StockModelClassFollowsTypeAndMarket) {
    struct Case {
        const char *market, *symbol, *secType;
        const std::type_info &type;
    };
    const Case cases[] = {
        {"US", "AAPL", "STK", typeid(QXUSStockModel)},
        {"US", "AAPL 20240119 150 CALL", "OPT", typeid(QXUSOptionModel)},
        {"HK", "00700", "STK", typeid(QXHKStockModel)},
        {"CN", "600519", "STK", typeid(QXAStockModel)},
        {"SI", "D05", "STK", typeid(QXSIStockModel)},
        {"VA", "BTC.USD", "CC", typeid(QXCCStockModel)},
        {"FUT", "ESmain", "FUT", typeid(QXBaseStock)},
    };
    for (const Case &c : cases) {
        const auto s = record(c.market, c.symbol, c.secType);
        ASSERT_TRUE(s->stockModel()) << c.symbol;
        EXPECT_EQ(typeid(*s->stockModel()), c.type) << c.symbol;
    }
    // A known market without a quote record class gives none.
    EXPECT_FALSE(record("FOREX", "EURUSD", "STK")->stockModel());

    const auto hk = record("HK", "00700", "STK");
    hk->setStockModel(std::make_shared<QXUSStockModel>()); // refused
    EXPECT_EQ(typeid(*hk->stockModel()), typeid(QXHKStockModel));
    EXPECT_FALSE(hk->isDetailReady());
    const auto detail = std::make_shared<QXHKStockModel>();
    detail->setLatestPrice(dec("320.2"));
    hk->setStockModel(detail);
    EXPECT_EQ(hk->stockModel(), detail);
    EXPECT_TRUE(hk->isDetailReady());
    const auto va = record("VA", "XYZ", "STK");
    va->setStockModel(std::make_shared<QXUSStockModel>()); // nothing expected: accepted
    EXPECT_EQ(typeid(*va->stockModel()), typeid(QXUSStockModel));
}

TEST(QXSecurityTest, IdentityStringsEqualityAndHashAgree) {
    const auto option = optionRecord("AAPL 20240119 150 CALL");
    EXPECT_EQ(option->symbol(), "AAPL");
    EXPECT_EQ(option->symbolIdentifier(), "AAPL_20240119_150_CALL");
    EXPECT_EQ(option->mqttSymbol(), "AAPL_20240119_150_CALL");
    EXPECT_EQ(option->identifier(), "AAPL 20240119 150 CALL");
    EXPECT_TRUE(QXSecurity().identifier().isNull());

    const auto same = optionRecord("AAPL 20240119 150.0 CALL");
    EXPECT_TRUE(option->isEqualTo(*same));
    EXPECT_EQ(option->identityHash(), same->identityHash());
    std::unordered_set<QXSecurityPtr, QXSecurityIdentityHash, QXSecurityIdentityEqual> set{
        option, same, record("US", "AAPL", "STK")};
    EXPECT_EQ(set.size(), 2u);

    const auto mleg = QXSecurity::securityWithStock(QXStockModel::mlegStockWithCombinedSymbol(
        "SPY|SPY 20240119 400 CALL B 1|SPY 20240119 410 CALL S 1", "US"));
    EXPECT_EQ(mleg->symbolIdentifier(), "SPY 20240119 400 C B 1|SPY 20240119 410 C S 1");
    EXPECT_TRUE(mleg->mqttSymbol().startsWith("SPY|"));
}

TEST(QXSecurityTest, WarrantTermsComeFromTheMarketModel) {
    const auto warrant = record("HK", "12345", "WAR");
    const auto model = std::dynamic_pointer_cast<QXHKStockModel>(warrant->stockModel());
    ASSERT_TRUE(model);
    model->setType(3);
    model->setStrike("18000.000");
    EXPECT_EQ(warrant->right(), "CALL");
    EXPECT_EQ(warrant->strike(), "18000.000");
    const auto put = record("HK", "54321", "WAR");
    std::dynamic_pointer_cast<QXHKStockModel>(put->stockModel())->setType(4);
    EXPECT_EQ(put->right(), "PUT");
    EXPECT_TRUE(record("HK", "11111", "WAR")->right().isNull());
    const auto au = record("AU", "XYZ", "WAR");
    std::dynamic_pointer_cast<QXAUStockModel>(au->stockModel())
        ->setExpireDate(qx::Decimal(qint64(1718928000000)));
    EXPECT_FALSE(au->expiry().isEmpty());
    EXPECT_EQ(au->expiryInterval(), 0);
}

TEST(QXSecurityTest, ClassificationDecimalsAndTypeNames) {
    const auto us = record("US", "AAPL", "STK");
    EXPECT_EQ(us->decimalsOfPrice(dec("0.5")), 4u);
    EXPECT_EQ(us->decimalsOfPrice(dec("1.0")), 2u);
    EXPECT_EQ(us->decimalsOfPrice(std::nullopt), 4u);
    EXPECT_EQ(us->decimalsOfPrice(dec("0")), 2u);
    EXPECT_EQ(us->changeDecimalsWith(dec("0")), 4);
    const auto hkFopt = record("HK", "HSI", "FOPT");
    const auto usFopt = record("US", "ES", "FOPT");
    EXPECT_EQ(hkFopt->changeDecimalsWith(dec("1")), 1);
    EXPECT_EQ(usFopt->changeDecimalsWith(dec("1")), 2);
    EXPECT_EQ(hkFopt->decimalsOfPrice(dec("1")), 1u);
    EXPECT_EQ(record("CN", "510300", "STK")->decimalsOfPrice(dec("3")), 3u);

    EXPECT_TRUE(record("US", ".SPX", "STK")->hasOption());
    const auto otherIndex = record("US", "NDXE", "STK");
    otherIndex->stockModel()->setSymbolType("index");
    EXPECT_FALSE(otherIndex->hasOption());
    EXPECT_FALSE(record("US", "XYZW", "WAR")->hasOption());
    EXPECT_TRUE(record("HK", "00700", "STK")->hasWarrant());

    const auto option = record("US", "AAPL", "OPT");
    option->stock()->setExpiryInterval(1000000);
    EXPECT_FALSE(option->isDerivativeExpired(1000000 + 86400000));
    EXPECT_TRUE(option->isDerivativeExpired(1000000 + 86400001));
    EXPECT_FALSE(record("US", "AAPL", "OPT")->isDerivativeExpired(1e13));

    EXPECT_EQ(QXSecTypeName(QXSecTypeMLEG), "UNKNOWN");
    EXPECT_EQ(QXSecTypeName(QXSecTypeFOREX), "FOX");
    EXPECT_EQ(QXSecTypeQuoteSortOrder(QXSecTypeFUT), 7);
    EXPECT_EQ(QXSecTypesOfAssetGroup(2), QList<QXSecType>({QXSecTypeFUT, QXSecTypeFOPT}));
    EXPECT_EQ(us->tradeCurrency(), "USD");
    EXPECT_EQ(record("HK", "00700", "STK")->tradeCurrency(), "HKD");
    EXPECT_TRUE(us->isTradable());
    EXPECT_FALSE(record("US", ".SPX", "STK")->isTradable());
    EXPECT_TRUE(record("FUT", "CL2403", "FUT")->isSupportNegativePrice());
}
