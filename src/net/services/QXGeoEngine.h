// The request engine of the IP location service ("ipip"): the user's location as the server
// sees it. Every request is signed with the gateway signature. Judged by the default
// inspector (the answer's "data").
#pragma once

#include "net/http/QXBaseRequestEngine.h"

#include <memory>

class QXGeoEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXGeoEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXGeoEngine>(); }

    QString className() const override { return QStringLiteral("QXGeoEngine"); }
    QString businessName() const override { return QStringLiteral("ipip"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    bool isNeedSignaure() const override { return true; }

    // GET "/api/v1/ip/location".
    static Ptr fetchUserLocation(Maker maker = &QXGeoEngine::make);
};
