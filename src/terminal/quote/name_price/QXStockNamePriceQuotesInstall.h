// The quotes core the one-line stock views (QXStockNamePriceView) file their detail requests
// with: the signed-in user's. Called by installApplicationHooks(); idempotent.
#pragma once

void installStockNamePriceQuotes();
