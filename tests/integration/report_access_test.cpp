// The filled-order report gate of the broker-linked service, as the period chooser above the
// order lists asks it: granted to the linked account, refused once the sandbox refuses it.
#include "http_test_support.h"

#include "net/http/QXHTTPProviders.h"
#include "net/services/QXStockTradeEngine.h"
#include "net/services/QXTradeServiceHooks.h"
#include "support/sandbox_fixture.h"

#include <httplib.h>

namespace {

using qx::test::SignedInApplication;

class ReportAccessTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        QXHTTPProviders::setApplication(std::make_shared<SignedInApplication>());
        installTradeServiceHooks();
    }
    void TearDown() override {
        setAccessible(true);
        QXHTTPProviders::setApplication(nullptr);
        SandboxHostsTest::TearDown();
    }
    void setAccessible(bool accessible) {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto answer = client.Post("/_sandbox/report-access",
                                        accessible ? R"({"accessible": true})" : R"({"accessible": false})",
                                        "application/json");
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200);
    }
    qx::Value granted() {
        auto outcome = run(QXStockTradeEngine::fetchReportformPermission());
        EXPECT_FALSE(outcome->error);
        return outcome->result.toMap().value(QStringLiteral("data"));
    }
};

TEST_F(ReportAccessTest, LinkedAccountIsGrantedUntilRefused) {
    const qx::Value first = granted();
    EXPECT_EQ(first.typeId(), QMetaType::Bool);
    EXPECT_TRUE(first.toBool());

    setAccessible(false);
    const qx::Value refused = granted();
    EXPECT_EQ(refused.typeId(), QMetaType::Bool);
    EXPECT_FALSE(refused.toBool());

    // A malformed switch is refused and changes nothing.
    httplib::Client client("127.0.0.1", sandbox().info().httpPort);
    const auto bad = client.Post("/_sandbox/report-access", R"({"accessible": "yes"})", "application/json");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    EXPECT_FALSE(granted().toBool());
}

} // namespace
