// The warning record of the signed account service: method by state, the symbol sent as one
// percent-encoded path segment, and the parameter failure for a blank symbol or another state.
#include "net/http/QXRequestHeader.h"
#include "net/services/QXOAuthEngine.h"
#include "net/services/engine_request_support.h"

#include <gtest/gtest.h>

namespace {

using qx::test::buildRequest;
using qx::test::EngineRequest;

} // namespace

TEST(OAuthEngineTest, StockAlertRequests) {
    const auto engine = QXOAuthEngine::make();
    EXPECT_EQ(engine->businessName(), QStringLiteral("oauthlist"));
    EXPECT_TRUE(engine->isNeedSignaure());
    EXPECT_EQ(engine->defaultHeader(), QXRequestHeader::authorizationHeader());

    struct Case {
        QString symbol;
        int state;
        const char *method;
        const char *path; // as sent
    };
    const Case cases[] = {
        {QStringLiteral("13445"), 0, "GET", "/base/api/v1/stock/alert/13445"},
        {QStringLiteral("13445"), 1, "POST", "/base/api/v1/stock/alert/13445"},
        // A symbol cannot step out of its segment or add a query.
        {QStringLiteral("../x/y?z#w"), 0, "GET", "/base/api/v1/stock/alert/..%2Fx%2Fy%3Fz%23w"},
        {QStringLiteral("BRK.B"), 1, "POST", "/base/api/v1/stock/alert/BRK.B"},
    };
    for (const Case &c : cases) {
        const EngineRequest built = buildRequest(QXOAuthEngine::stockAlertSymbol(c.symbol, c.state));
        EXPECT_EQ(built.failure, 0) << c.path;
        EXPECT_EQ(built.method, QByteArray(c.method)) << c.path;
        EXPECT_EQ(built.path, QString::fromLatin1(c.path));
    }
    for (const auto &[symbol, state] : {std::pair{QString(), 0}, std::pair{QStringLiteral("  "), 1},
                                        std::pair{QStringLiteral("AAPL"), 2}, std::pair{QStringLiteral("AAPL"), -1}})
        EXPECT_NE(buildRequest(QXOAuthEngine::stockAlertSymbol(symbol, state)).failure, 0) << state;
}
