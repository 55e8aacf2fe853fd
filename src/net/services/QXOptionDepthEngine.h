// The option depth ladders of the quote service: United States options through the option depth
// engine, Hong Kong options through the option engine (its builder is defined here, beside its
// twin). Both take {"market", "symbol" (the underlying), "strike", "right", "expiry" (the expiry
// in milliseconds)} and answer the whole dictionary {"ret", "serverTime", "data": {"ask", "bid",
// "timestamp"}}.
#pragma once

#include "net/services/QXOptionEngine.h"

class QXOptionDepthEngine : public QXOptionEngine {
public:
    using Ptr = std::shared_ptr<QXOptionDepthEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXOptionDepthEngine>(); }

    QString className() const override { return QStringLiteral("QXOptionDepthEngine"); }

    // GET "/option/depth/<symbol>" with the parameters (the right in upper case). No market or
    // symbol, or a market other than "US", is a parameter failure.
    static Ptr fetchDepthWithParams(const qx::ValueMap &params, Maker maker = &QXOptionDepthEngine::make);
};
