// Trading contracts of an omnibus account: coalesced batches of at most 20, one fetch per
// security in flight, answers and failures reaching the requests of that security, and main
// futures contracts that refer to themselves.
#include "QXAccountTestSupport.h"

#include "core/security/QXSecurityRecords.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/trading/QXTradeContract.h"

namespace qx_accounts_test {

struct ContractViews : QXContractResponseDelegate {
    QMap<QString, std::pair<std::shared_ptr<QXTradeContractDelegate>, std::optional<qx::Error>>> answers;
    void contractOfContext(const QString &, const std::shared_ptr<QXTradeContractDelegate> &contract,
                           const std::optional<qx::Error> &error, const QXContractRequest &request,
                           bool) override {
        answers.insert(request.security()->identifier(), {contract, error});
    }
};

std::shared_ptr<QXSecurity> stock(const QString &symbol) {
    return QXSecurity::securityWithStock(
        std::make_shared<QXStockModel>(QStringLiteral("US"), symbol, QStringLiteral("STK")));
}

qx::Value contractsOf(const QStringList &identifiers) {
    QVariantList responses;
    for (const QString &id : identifiers)
        responses.append(QVariantMap{
            {"symbol", id}, {"uniqueSymbol", id}, {"market", "US"}, {"secType", "STK"}, {"lotSize", 1}});
    return QVariantMap{{"responses", responses}};
}

TEST_F(AccountCoreTest, ContractsAreFetchedInCoalescedBatchesAndReachTheirRequests) {
    auto views = std::make_shared<ContractViews>();
    std::vector<std::shared_ptr<QXContractRequest>> requests;
    for (int i = 0; i < 45; ++i) {
        auto request = std::make_shared<QXContractRequest>(views);
        request->setSecurity(stock(QStringLiteral("S%1").arg(i)));
        requests.push_back(request);
        core->fetchContractWithRequest(request);
    }
    core->fetchContractWithRequest(requests[0]); // in flight: nothing more
    delays.advance(QXTradingContractWork::kCoalesceMs);
    ASSERT_EQ(services->count("contracts"), 3);
    EXPECT_EQ(services->count("contracts", "20"), 2);
    EXPECT_EQ(services->count("contracts", "5"), 1);
    EXPECT_EQ(requests[0]->contextID(), core->defaultContext()->contextIdentifier());

    QStringList first = services->calls.front().identifiers;
    const QString missing = first.takeLast();
    ASSERT_TRUE(services->answer("contracts", contractsOf(first)));
    EXPECT_TRUE(views->answers.value(first[0]).first);
    EXPECT_FALSE(views->answers.value(first[0]).second);
    EXPECT_FALSE(views->answers.value(missing).first);
    EXPECT_EQ(views->answers.value(missing).second, QXTradingContractWork::missingContractError());
    EXPECT_TRUE(core->contractOfSecurity(requests[0]->security()));

    const QString failing = services->calls.front().identifiers.front();
    ASSERT_TRUE(services->answer("contracts", qx::Value(), kServerErrorOf()));
    EXPECT_EQ(views->answers.value(failing).second, kServerErrorOf());
    // A failed security may be asked for again at once.
    core->fetchContractWithRequest(requests[20]);
    delays.advance(QXTradingContractWork::kCoalesceMs);
    EXPECT_EQ(services->count("contracts", "1"), 1);
}

TEST_F(AccountCoreTest, AMainFuturesContractThatRefersToItselfEndsAfterOneStep) {
    auto main = QXSecurity::securityWithStock(std::make_shared<QXStockModel>(
        QStringLiteral("FUT"), QStringLiteral("ESmain"), QStringLiteral("FUT")));
    main->future().setContractModel(JSONObject::modelFromJSON<QXFuturesContractModel>(
        QVariantMap{{"contractCode", "ESmain"}, {"isMain", true}}));
    main->future().setReferContractCode(QStringLiteral("ESmain"));
    EXPECT_FALSE(core->contractOfSecurity(main)); // returns: the reference is followed once at most
    delays.advance(QXTradingContractWork::kCoalesceMs);
    EXPECT_LE(services->count("contracts"), 1);
    services->calls.clear();

    main->future().setReferContractCode(QStringLiteral("ESZ6"));
    EXPECT_FALSE(core->contractOfSecurity(main));
    delays.advance(QXTradingContractWork::kCoalesceMs);
    ASSERT_EQ(services->count("contracts", "1"), 1);
    EXPECT_TRUE(services->calls.front().identifiers.front().contains(QStringLiteral("ESZ6")));
}

} // namespace qx_accounts_test
