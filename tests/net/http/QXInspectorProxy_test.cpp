// Inspectors: (status, body, transport error) -> (result, error, failure record).
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXInspectorProxy.h"
#include "net/http/QXTransport.h"
#include "platform/json.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *name;
    const QXInspectorProxy *inspector;
    int status; // 0: no HTTP answer
    const char *body; // JSON; nullptr: no body
    bool transportError;
    const char *expectedResult; // JSON of the result; nullptr: null
    std::optional<qint64> errorCode; // nothing: no error
    std::optional<qint64> recordCode; // nothing: no record
    const char *recordMessage = "";
};

qx::Value json(const char *text) {
    return text ? qx::parseJson(QByteArray(text)).value_or(qx::Value()) : qx::Value();
}

TEST(QXInspectorProxyTest, Table) {
    const auto &deflt = QXDefaultInspectorProxy::shared();
    const auto &quote = QXStockEngineInspectorProxy::shared();
    const auto &eps = QXEPSInspectorProxy::shared();
    const auto &futures = QXFuturesEngineInspectorProxy::shared();
    const auto &trade = QXStockTradeEngineInspectorProxy::shared();
    const auto &omnibus = QXOminibusTradeEngineInspectorProxy::shared();
    const auto &payment = QXPaymentInspectorProxy::shared();
    const auto &message = QXMessageServiceProxy::shared();
    const auto &theme = QXStockThemeEngineInspectorProxy::shared();
    const auto &raw = QXRawInspectorProxy::shared();
    const auto &discovery = QXStockDiscoveryInspectorProxy::shared();
    const auto &community = QXCommunityServiceEngineInspectorProxy::shared();
    const auto &fa = QXFAEngineInspectorProxy::shared();
    const std::vector<Case> cases = {
        {"default ok", &deflt, 200, R"({"is_succ":true,"data":[1,2]})", false, "[1,2]", {}, {}},
        {"default failure", &deflt, 200,
         R"({"is_succ":false,"data":{"error_code":1001,"error_message":"bad"}})", false,
         R"({"error_code":1001,"error_message":"bad"})", -1, 1001, "bad"},
        {"default no body", &deflt, 200, nullptr, false, nullptr, {}, {}},
        {"default list", &deflt, 200, "[3]", false, "[3]", {}, {}},
        {"default transport", &deflt, 0, nullptr, true, nullptr, QXURLErrorTimedOut, {}},
        {"raw passes", &raw, 500, R"({"x":1})", false, R"({"x":1})", {}, {}},
        {"quote ok", &quote, 200, R"({"ret":0,"items":[]})", false, R"({"ret":0,"items":[]})", {}, {}},
        {"quote ok on 500", &quote, 500, R"({"ret":0})", false, R"({"ret":0})", -1, 0},
        {"quote text ret", &quote, 200, R"({"ret":"0"})", false, R"({"ret":"0"})", -1, -1},
        {"quote failure", &quote, 200, R"({"ret":7,"error":"e","error_description":"d"})", false,
         R"({"ret":7,"error":"e","error_description":"d"})", -1, 7, "d"},
        {"discovery ok", &discovery, 200, R"({"code":200,"data":1})", false, R"({"code":200,"data":1})", {}, {}},
        {"discovery failure", &discovery, 200, R"({"code":9,"message":"m"})", false, R"({"code":9,"message":"m"})",
         -1, 9, "m"},
        {"eps ok", &eps, 200, R"({"ret":0,"data":{"a":1}})", false, R"({"a":1})", {}, {}},
        {"eps 403", &eps, 200, R"({"ret":403,"error":"f","msg":"no"})", false, R"({"ret":403,"error":"f","msg":"no"})",
         -1, 403, "no"},
        // Any other ret is a failure, not a success without error.
        {"eps other ret", &eps, 200, R"({"ret":12,"msg":"x"})", false, R"({"ret":12,"msg":"x"})", -1, 12, "x"},
        {"eps transport", &eps, 0, nullptr, true, nullptr, QXURLErrorTimedOut, {}},
        {"futures ok", &futures, 200, R"({"data":{"a":1}})", false, R"({"a":1})", {}, {}},
        {"futures 400", &futures, 400, R"({"code":3,"message":"m","description":"d"})", true,
         R"({"code":3,"message":"m","description":"d"})", QXURLErrorTimedOut, 3, "d"},
        // A failure code without data is not a success.
        {"futures code", &futures, 200, R"({"code":3,"message":"m","description":"d"})", false,
         R"({"code":3,"message":"m","description":"d"})", -1, 3, "d"},
        {"apilist ok", &trade, 200, R"({"ret":0,"items":[]})", false, R"({"ret":0,"items":[]})", {}, {}},
        {"apilist failure", &trade, 200, R"({"ret":5,"msg":"m"})", false, R"({"ret":5,"msg":"m"})", -1, 5, "m"},
        // Without "ret", an error text is still a failure.
        {"apilist no ret", &trade, 200, R"({"error":"e","code":401})", false, R"({"error":"e","code":401})", -1, 401,
         "e"},
        {"apilist plain", &trade, 200, R"({"x":1})", false, R"({"x":1})", {}, {}},
        {"omnibus code", &omnibus, 200, R"({"code":200,"x":1})", false, R"({"code":200,"x":1})", {}, {}},
        {"omnibus ok", &omnibus, 200, R"({"status":"ok","data":[1]})", false, "[1]", {}, {}},
        // The service's own code survives in the record.
        {"omnibus failure", &omnibus, 200, R"({"status":"error","code":4001,"msg":"m"})", false,
         R"({"status":"error","code":4001,"msg":"m"})", -1, 4001, "m"},
        {"payment ok", &payment, 200, R"({"code":200,"data":2})", false, "2", {}, {}},
        {"payment failure", &payment, 200, R"({"code":"51","message":"m"})", false, nullptr, -1, 51, "m"},
        {"message ok", &message, 200, R"({"data":3})", false, "3", {}, {}},
        {"message failure", &message, 400, R"({"error":"e","error_description":"d"})", false,
         R"({"error":"e","error_description":"d"})", -1, 400, "d"},
        {"community ok", &community, 200, R"({"data":4})", false, "4", {}, {}},
        {"community failure", &community, 400, R"({"status":"S","message":"m","code":8})", false,
         R"({"status":"S","message":"m","code":8})", -1, 8, "m"},
        {"theme failure no data", &theme, 200, R"({"is_succ":false,"error_msg":"t"})", false, nullptr, -1, 0, "t"},
        {"fa ok", &fa, 200, R"({"status":"ok"})", false, R"({"status":"ok"})", {}, {}},
        {"fa failure", &fa, 200, R"({"status":"no","msg":"m"})", false, R"({"status":"no","msg":"m"})", -1, 0, "m"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QUrl url(QStringLiteral("http://h/x"));
        const QXURLResponsePtr response =
            c.status ? std::make_shared<const QXURLResponse>(url, c.status, QXURLResponse::HeaderFields{}) : nullptr;
        std::optional<qx::Error> transport;
        if (c.transportError) transport = QXURLError(QXURLErrorTimedOut, QStringLiteral("timed out"), url, response);
        int calls = 0;
        qx::Value result;
        std::optional<qx::Error> error;
        c.inspector->inspectorForURLResponse(response, json(c.body), transport,
                                             [&](const qx::Value &r, const std::optional<qx::Error> &e) {
                                                 ++calls;
                                                 result = r;
                                                 error = e;
                                             });
        ASSERT_EQ(calls, 1);
        EXPECT_EQ(qx::toJson(result), qx::toJson(json(c.expectedResult)));
        ASSERT_EQ(error.has_value(), c.errorCode.has_value());
        if (!error) continue;
        EXPECT_EQ(error->code, *c.errorCode);
        const auto record = QXErrorConstructor::HTTPFailedMessage(*error);
        ASSERT_EQ(record.has_value(), c.recordCode.has_value());
        if (record) {
            EXPECT_EQ(record->error_code(), *c.recordCode);
            EXPECT_EQ(record->error_message(), QString::fromUtf8(c.recordMessage));
        }
    }
}

TEST(QXInspectorProxyTest, FailureRecordTextsFallBackOnEachOther) {
    QXHTTPFailedInfoModel record;
    record.setError(QStringLiteral("only"));
    EXPECT_EQ(record.error_message(), QStringLiteral("only"));
    EXPECT_EQ(record.error_description(), QStringLiteral("only"));
    record.setError_description(QStringLiteral("d"));
    EXPECT_EQ(record.error_message(), QStringLiteral("d"));
    const qx::Error plain = QXErrorConstructor::errorWithDomain(QXHTTPErrorDomain, -5, QStringLiteral("x"));
    EXPECT_EQ(QXErrorConstructor::messageForBridge(plain).value(QStringLiteral("code")).toLongLong(), -5);
    const auto redirect = std::make_shared<const QXURLResponse>(QUrl(QStringLiteral("http://h")), 361,
                                                                QXURLResponse::HeaderFields{});
    EXPECT_TRUE(QXErrorConstructor::isRedirect(QXURLError(-1011, QStringLiteral("r"), QUrl(), redirect)));
    const auto found = std::make_shared<const QXURLResponse>(QUrl(QStringLiteral("http://h")), 302,
                                                             QXURLResponse::HeaderFields{});
    EXPECT_FALSE(QXErrorConstructor::isRedirect(QXURLError(-1011, QStringLiteral("r"), QUrl(), found)));
}

TEST(QXInspectorProxyTest, ModalErrorShowsTheMessageWithOneConfirmButton) {
    QString message, button;
    int width = 0;
    QXHookOverride alert =
        QXHTTPProviders::showModalAlert().override([&](const QString &m, const QString &b, int w) {
            message = m;
            button = b;
            width = w;
        });
    QXHTTPFailedInfoModel record;
    record.setError_description(QStringLiteral("余额不足"));
    record.modalError(); // on the main thread: shown at once
    alert.release();
    EXPECT_EQ(message, QStringLiteral("余额不足"));
    EXPECT_EQ(width, 200);
    EXPECT_FALSE(button.isEmpty());
    EXPECT_FALSE(button.contains(QStringLiteral("sureNameKey")));
}

} // namespace
