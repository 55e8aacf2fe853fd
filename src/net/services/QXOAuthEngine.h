// The request engine of the signed account service ("oauthlist"), as far as the notices need
// it: the user's penny-stock warning record. Every request carries the gateway signature and
// the access token; answers are judged by the default inspector (the answer's "data").
#pragma once

#include "net/http/QXBaseRequestEngine.h"

#include <memory>

class QXOAuthEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXOAuthEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXOAuthEngine>(); }

    QString className() const override { return QStringLiteral("QXOAuthEngine"); }
    QString businessName() const override { return QStringLiteral("oauthlist"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    bool isNeedSignaure() const override { return true; }

    // "/api/v1/stock/alert/<symbol>" (the symbol percent-encoded as one segment): state 0 reads
    // (GET) whether the user was warned for the symbol, state 1 records it (POST). Answers the
    // "data" dictionary ({"has_alerted": bool, ...}); a blank symbol or another state fails at
    // once.
    static Ptr stockAlertSymbol(const QString &symbol, int state, Maker maker = &QXOAuthEngine::make);
    // POST "/api/v2/device/switch" with a form body: gives the user's advanced quotes to this
    // computer. The answer is not read.
    static Ptr switchDevice(Maker maker = &QXOAuthEngine::make);
};
