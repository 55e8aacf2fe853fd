// Answers that are not JSON, as a proxy or a misconfigured host in front of a service gives
// them: GET "/_plain" under every service answers status 200 with an HTML page in a content
// type the JSON clients accept ("text/html"), so clients must fail on the body itself.
//   type=<text/plain|text/html|application/json>  the content type (default text/html)
#include "sandbox.h"

namespace sandbox {
namespace {

void installPlainAnswers(Context &ctx) {
    handleEverywhere(ctx, "GET", "/_plain", [](const httplib::Request &req, httplib::Response &res) {
        std::string type = req.has_param("type") ? req.get_param_value("type") : "text/html";
        if (type != "text/plain" && type != "text/html" && type != "application/json") type = "text/html";
        res.status = 200;
        res.set_content("<html><body><h1>502 Bad Gateway</h1></body></html>\n", type);
    });
}

const RegisterRoutes registeredPlainAnswers("plain_answers", installPlainAnswers);

} // namespace
} // namespace sandbox
