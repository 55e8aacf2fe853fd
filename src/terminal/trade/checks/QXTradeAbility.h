// What a trade ability tells an order about its security: the security itself and the default
// trading session of its trading details.
#pragma once

#include "core/security/QXSecurity.h"

#include <memory>
#include <optional>

class QXTradeAbility {
public:
    virtual ~QXTradeAbility() = default;

    std::shared_ptr<QXSecurity> security;
    std::optional<qint64> defaultTimeOfTransaction;

    // Whether an order of this type may choose its trading session.
    virtual bool supportDisplayTimeOfTransaction(qint64 orderType) const {
        return security && security->supportDisplayTimeOfTransactionWithOrderType(orderType, false, 0);
    }
};
