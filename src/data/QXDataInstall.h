// The data area's start-up wiring (see QXCoreInstall.h for the order):
//   QXServerTimestampHook, QXHTTPProviders::serverTimestamp → the server time of
//     QXTimeManager::shared() (models stamp themselves and signed requests carry it);
//   QXSecurityRegistryHook → the current user's quotes core's record (a plain record while no
//     application core or user core exists; asking never makes the application core).
//   QXI18nItemsHook → the regional switches of the current user's record (nothing without a
//     user core).
//   installModelWorkHooks() (data/loop/QXModelWorkHooks.h): the futures exchanges' hourly
//     refresh and the batch detail fetcher's detail requests.
// Idempotent.
#pragma once

void installDataHooks();
