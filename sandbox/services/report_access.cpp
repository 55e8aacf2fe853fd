// Whether the broker-linked login may export its filled-order report ("apilist"):
//   GET /apilist/report/filled_order_report_accessible  ->  {"ret": 0, "data": true | false}
// The broker-linked service stands for the demo broker-routed account 2000001, which is granted
// the report; any other caller of the service (a client that does not speak the linked
// service's "X-API-Version: v5") is not. A missing or refused access token answers HTTP 401
// {"ret": 401, "msg"} as the rest of the service does.
//
// Test helper: POST "/_sandbox/report-access" {"accessible": false} refuses the report to the
// linked account too (true grants it again); the answer carries the setting.
#include "sandbox.h"

#include <atomic>

namespace sandbox {
namespace {

std::atomic<bool> g_reportAccessible{true};

void installReportAccess(Context &ctx) {
    ctx.server.Get("/apilist/report/filled_order_report_accessible",
                   [](const httplib::Request &req, httplib::Response &res) {
                       const TokenCheck token = checkAccessToken(req);
                       if (!token.ok()) return sendJson(res, {{"ret", 401}, {"msg", token.reason()}}, 401);
                       const bool linked = req.get_header_value("X-API-Version") == "v5";
                       sendJson(res, {{"ret", 0}, {"data", linked && g_reportAccessible.load()}});
                   });
    ctx.server.Post("/_sandbox/report-access", [](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.contains("accessible") ||
            !body["accessible"].is_boolean())
            return sendJson(res, {{"error", "expected {\"accessible\": true | false}"}}, 400);
        g_reportAccessible = body["accessible"].get<bool>();
        sendJson(res, {{"accessible", g_reportAccessible.load()}});
    });
}

const RegisterRoutes registeredReportAccess("report-access", installReportAccess);

} // namespace
} // namespace sandbox
