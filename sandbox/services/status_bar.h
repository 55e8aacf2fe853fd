// What the quote service's list module asks of the status bar's answers (see status_bar.cpp).
#pragma once

#include "sandbox.h"

#include <string>

namespace sandbox {

// The market-status answers of "/market/v1/ALL/indices" and "/market/<code>/indices" with
// "configIndices"; false (nothing sent) for a market code it does not know.
bool answerStatusBarIndices(const httplib::Request &req, httplib::Response &res, const std::string &code);
// One page of a package's intraday activities (discovery envelope).
void answerPackageActivities(const httplib::Request &req, httplib::Response &res);

} // namespace sandbox
