// Endpoints every client needs before anything else: server time and the live host table.
#include "sandbox.h"

namespace sandbox {
namespace {

void install(Context &ctx) {
    // The clock of the futures quote service, in that service's envelope: {"data": {"time": ms}}.
    handleEverywhere(ctx, "GET", "/time", [](const httplib::Request &, httplib::Response &res) {
        sendJson(res, {{"data", {{"time", nowMs()}}}});
    });
    // No envelope: the document itself, as the configuration service answers it.
    ctx.server.Get("/tenant/config", [&ctx](const httplib::Request &, httplib::Response &res) {
        sendJson(res, {{"serverTime", nowMs()}, {"data", {{"items", configItems(ctx)}}}});
    });
}

const RegisterRoutes registered("basics", install);

} // namespace
} // namespace sandbox
