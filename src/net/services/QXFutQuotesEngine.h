// The request engine of the futures quote service ("future-quote"): the service's clock, which
// the terminal's server time follows, and the market prices of futures contracts. Answers come
// in the service's envelope, which the futures inspector unwraps.
//
// Every builder returns a new, unexecuted engine made by `maker`, or the parameter-failure
// engine (nothing sent) when an argument is missing or unusable.
#pragma once

#include "net/http/QXBaseRequestEngine.h"

#include <QStringList>

#include <memory>
#include <optional>

class QXFutQuotesEngine : public QXBaseRequestEngine {
public:
    using Ptr = std::shared_ptr<QXFutQuotesEngine>;
    using Maker = Ptr (*)();
    static Ptr make() { return std::make_shared<QXFutQuotesEngine>(); }

    QString className() const override { return QStringLiteral("QXFutQuotesEngine"); }
    QString businessName() const override;
    QString baseURLString() const override;
    std::optional<QXHTTPHeaderMap> defaultHeader() const override;
    const QXInspectorProxy *defaultInspectorProxy() const override;

    // GET "/time", not logged: the payload's "time" in milliseconds (null when unusable).
    static Ptr fetchSystemTime(Maker maker = &QXFutQuotesEngine::make);
    // POST "/fut/marketprice" {"contractCodeList"}: the payload ({"serverTime", "items"}) as
    // it came; the list must be non-empty.
    static Ptr fetchMarketPriceWithContractCodes(const QStringList &contractCodes,
                                                 Maker maker = &QXFutQuotesEngine::make);
    // POST "/fut/marketpricebrief" {"contractCodeList"}: the payload ({"items"}) as it came.
    static Ptr fetchMarketBriefPriceWithContractCodes(const QStringList &contractCodes,
                                                      Maker maker = &QXFutQuotesEngine::make);
    // GET "/fut/tick/<contract code>" {"tid", "count", "pageDirection"}: a page of ticks from
    // the tick id (-1: the latest), newest first (-1) or oldest first (1); the payload ({"items"
    // with "id", "price", "mergedVols", "mergeTimes"; "priceOffset"}) as it came.
    static Ptr fetchTickDataWithContractCodeTidCountPageDirection(const QString &contractCode, qint64 tid,
                                                                  qint64 count, qint64 pageDirection,
                                                                  Maker maker = &QXFutQuotesEngine::make);

    // "time" of a payload as a non-negative whole number of milliseconds (numbers or number
    // texts).
    static std::optional<quint64> timeFromAnswer(const qx::Value &payload);
};
