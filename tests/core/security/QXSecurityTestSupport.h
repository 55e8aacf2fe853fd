// Shared by the security record's tests: a fresh record of a market, symbol and type.
#pragma once

#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"

#include <memory>

namespace qx::test {

inline QXSecurityPtr record(const char *market, const char *symbol, const char *secType) {
    return QXSecurity::securityWithStock(std::make_shared<QXStockModel>(market, symbol, secType));
}

} // namespace qx::test
