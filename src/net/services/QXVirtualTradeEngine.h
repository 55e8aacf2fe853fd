// The paper-trading engine ("virtual-trade"): every request of the omnibus trade engine, sent to
// the paper-trading service for the user's virtual account. Build its requests with the omnibus
// builders and this class's maker:
//
//     QXOminibusTradeEngine::placeOrderWithParams(order, &QXVirtualTradeEngine::make)->execute(...);
//
// Every request carries the query item "__v_account__" with the user's virtual account code as
// it is when the request is built for sending (left out while the user has none); per-account
// routing never applies, so no "license" is ever added.
#pragma once

#include "core/utilities/QXHook.h"
#include "net/services/QXOminibusTradeEngine.h"

class QXVirtualTradeEngine : public QXOminibusTradeEngine {
public:
    static QXOminibusTradeEngine::Ptr make() { return std::make_shared<QXVirtualTradeEngine>(); }

    QString className() const override { return QStringLiteral("QXVirtualTradeEngine"); }
    QString businessName() const override { return QStringLiteral("virtual-trade"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;
    bool shouldDependenOnAccessToken() const override { return true; }
    bool isVirtualTrade() const override { return true; }

    // A copy of the stored query with "__v_account__" added when the user has a virtual account.
    std::optional<qx::ValueMap> query() const override;

    // The signed-in user's current virtual account code; a null text without one.
    static QXHook<QString()> &currentTradeVirtualAccountCode();
};
