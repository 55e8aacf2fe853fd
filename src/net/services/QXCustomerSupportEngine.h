// The request engine of the customer support service ("customerSupport"): the user's saved
// stock strategies and the list of extended agreements. Judged by the default inspector;
// answers arrive as they stand. Every builder returns a new, unexecuted engine made by
// `maker`, or the parameter-failure engine (-999, nothing sent) for unusable arguments.
#pragma once

#include "net/http/QXBaseRequestEngine.h"

#include <memory>

class QXCustomerSupportEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXCustomerSupportEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXCustomerSupportEngine>(); }

    QString className() const override { return QStringLiteral("QXCustomerSupportEngine"); }
    QString businessName() const override { return QStringLiteral("customerSupport"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;

    // "api/v1/stock/strategy": GET {"page": 1, "per_page": 200}, POST {"name", "strategy"},
    // DELETE {"id"}, PUT {"id", "name", "strategy"}; names and ids legal texts, strategies
    // non-empty maps.
    static Ptr fetchStockStrategyList(Maker maker = &QXCustomerSupportEngine::make);
    static Ptr addStockStrategyWithName(const QString &name, const qx::ValueMap &strategy,
                                        Maker maker = &QXCustomerSupportEngine::make);
    static Ptr deleteStockStrategyWithStrategyId(const QString &strategyId,
                                                 Maker maker = &QXCustomerSupportEngine::make);
    static Ptr updateStockStrategyWithStrategyId(const QString &strategyId, const QString &name,
                                                 const qx::ValueMap &strategy,
                                                 Maker maker = &QXCustomerSupportEngine::make);
    // GET "/api/v1/forapp/agreements".
    static Ptr fetchExtendProtocol(Maker maker = &QXCustomerSupportEngine::make);
};
