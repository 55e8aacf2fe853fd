// The request engine of the futures contract service ("future-contract"). So far the exchange
// list; answers are key-value values (the model layer maps them).
#pragma once

#include "net/http/QXBaseRequestEngine.h"

#include <memory>

class QXContractEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXContractEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXContractEngine>(); }

    QString className() const override { return QStringLiteral("QXContractEngine"); }
    QString businessName() const override { return QStringLiteral("future-contract"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;

    // GET "/fut/exchange/all": the list of exchange dictionaries (null when the answer holds no
    // list).
    static Ptr fetchAllExchanges(Maker maker = &QXContractEngine::make);
};
