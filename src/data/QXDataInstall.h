// The data area's start-up wiring (see QXCoreInstall.h for the order):
//   QXServerTimestampHook, QXHTTPProviders::serverTimestamp → the server time of
//     QXTimeManager::shared() (models stamp themselves and signed requests carry it);
//   QXSecurityRegistryHook → the current user's quotes core's record (a plain record while no
//     application core or user core exists; asking never makes the application core).
//   QXI18nItemsHook → the regional switches of the current user's record (nothing without a
//     user core).
//   installModelWorkHooks() (data/loop/QXModelWorkHooks.h): the futures exchanges' hourly
//     refresh and the batch detail fetcher's detail requests.
//   QXQuotePermissionsHook, QXOptionQuoteDelayHook → the user core's sign-in record (Hong Kong
//     real time and option delay, A-share and Australian levels) and the account record
//     (institution login, broker-linked, virtual and contra accounts); other levels keep their
//     defaults until the record carries them.
//   QXTools::isContraNatureAccount, QXTradingHooks::currentTradeAccountType/currentAccountId,
//     QXServiceProviders::currentAccountID → the account record (QXAccountUserInfo::current()).
//   QXServiceProviders::marketBond → the regional item "marketBond".
//   QXMarketPanelStateHook, QXTradingSessionMonitor::panelStatusOfSecurity → the user core's
//     market status records (none for a market whose status was never set).
//   QXTradingHooks::securityWithStock/isTradeUnsupported,
//     QXServiceProviders::needsManualRefresh → the quotes core's records.
//   installTradeTickWorks() (data/loop/QXTradeTickWork.h): the full and brief tick works made
//     by the quotes core, and the withdrawal of tick requests routed to them.
// Idempotent.
#pragma once

void installDataHooks();
