// The "baas-trade" engine: every request of the omnibus trade engine, sent to the baas trading
// service with the authorization header (no trade token) and judged by its own inspector.
// Build its requests with the omnibus builders and this class's maker:
//
//     QXOminibusTradeEngine::placeOrderWithParams(order, &QXBaasTradeEngine::make)->execute(...);
#pragma once

#include "net/services/QXOminibusTradeEngine.h"

class QXBaasTradeEngine : public QXOminibusTradeEngine {
public:
    static QXOminibusTradeEngine::Ptr make() { return std::make_shared<QXBaasTradeEngine>(); }

    QString className() const override { return QStringLiteral("QXBaasTradeEngine"); }
    QString businessName() const override { return QStringLiteral("baas-trade"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;
};
