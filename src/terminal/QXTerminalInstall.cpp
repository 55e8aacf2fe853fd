#include "terminal/QXTerminalInstall.h"

#include "core/QXCoreInstall.h"
#include "data/QXDataInstall.h"
#include "diagnostics/QXDiagnosticsInstall.h"
#include "net/QXNetInstall.h"
#include "terminal/account/QXAccountFeatureWorksInstall.h"
#include "terminal/app/shell/QXAppShellInstall.h"
#include "terminal/quote/name_price/QXStockNamePriceQuotesInstall.h"
#include "terminal/watchlist/data/QXStockNoteStore.h"
#include "ui/QXUiInstall.h"

void installApplicationHooks() {
    installCoreHooks();
    installNetHooks();
    installDataHooks();
    installDiagnosticsHooks();
    installUiHooks();
    installStockNoteHooks();
    installAppShellHooks();
    installAccountFeatureWorks();
    installStockNamePriceQuotes();
}
