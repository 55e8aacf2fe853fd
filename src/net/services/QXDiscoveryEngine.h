// The request engine of the activity feed: a market's activities or those of given symbols.
// Its business name is the quote service's, so its hosts follow the quote service. Answers
// are key-value values; a bad argument gives the parameter-failure engine (-999, nothing sent).
#pragma once

#include "core/utilities/QXMarketType.h"
#include "net/http/QXBaseRequestEngine.h"

#include <QStringList>

#include <memory>

class QXDiscoveryEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXDiscoveryEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXDiscoveryEngine>(); }

    QString className() const override { return QStringLiteral("QXDiscoveryEngine"); }
    QString businessName() const override { return QStringLiteral("hqlist"); }
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;

    // GET "/api/v2/activities/market/list" {"market": "US" for US, "HK" otherwise, "pageSize"
    // 50}: the answer's "data".
    static Ptr fetchActivitiesWithMarket(QXMarketType marketType, Maker maker = &QXDiscoveryEngine::make);
    // GET "/api/v2/activities/symbols/list" {"usSymbols" or "hkSymbols" joined by ",",
    // "pageSize" 50}: the answer's "data". US and HK only, with a non-empty list.
    static Ptr fetchActivitiesWithMarketSymbols(QXMarketType marketType, const QStringList &symbols,
                                                Maker maker = &QXDiscoveryEngine::make);
};
