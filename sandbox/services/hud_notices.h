// What the terminal's recurring notices ask of the sandbox (see hud_notices.cpp).
#pragma once

#include "sandbox.h"

#include <string>

namespace sandbox {

// True for the sandbox's risky ("penny") symbols: a listed security priced below 1.
bool isRiskySymbol(const std::string &symbol);
// Answers a set account-status fault and returns true; false when none is set.
bool answerAccountStatusFault(httplib::Response &res);
// Whether the guardian lists "quote:subscribe" among the institution's permissions.
bool hudQuoteSubscribePermitted();

} // namespace sandbox
