// The model layer's workers reach the polling loop and the quotes core here:
//   QXFUTExchangesLoopHook → a loop work of QXLoop::defaultLoop() that lives with its target;
//   QXBatchDetailRequestHook → a QXQuoteDetailRequest registered with the current user's quotes
//     core (get), withdrawn by the answered function (remove).
// Called by installDataHooks(); idempotent.
#pragma once

void installModelWorkHooks();
