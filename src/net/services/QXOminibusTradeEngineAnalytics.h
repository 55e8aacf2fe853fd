// The account-analytics requests of the omnibus trading service: asset and P&L histories over
// a period, an account segment's trade history, the accumulated P&L of fund holdings, the dates
// for which analytics exist, the trade-fee report's period options and the rate-of-return types.
//
// Every builder makes an unexecuted GET engine of the maker's class (paper accounts pass the
// paper-trading engine's maker). Unlike the other builders of the engine they refuse unusable
// arguments with a QXHTTPError (invalidParams) instead of a failing engine: a CUSTOM period
// without both dates, and a trade history list without an account or a segment with a code.
// Answers of the wrong shape reach the caller as nothing, never as a failure.
#pragma once

#include "net/http/QXHTTPConfigs.h"
#include "net/services/QXOminibusTradeEngine.h"

#include <optional>

// The period of an analytics request, sent as its name.
enum class QXAssetsAnalyticPeriod : quint64 {
    TODAY = 0,
    FIVE_DAYS = 1,
    ONE_MONTH = 2,
    THREE_MONTH = 3,
    SIX_MONTH = 4,
    ONE_YEAR = 5,
    THIS_YEAR = 6,
    ALL = 7,
    CUSTOM = 8,
};

// A built request, or why none could be built.
struct QXOminibusAnalyticsRequest {
    QXOminibusTradeEngine::Ptr engine;
    std::optional<QXHTTPError> error;
    explicit operator bool() const { return engine != nullptr; }
};

// The dates for which an account has analytics: with the first date asked for, {"since", "to"};
// otherwise the latest date alone ("yyyy-MM-dd", in the local time zone). The back-end's dates
// come as milliseconds since the epoch or as "yyyy-MM-dd" texts.
struct QXAnalyticAssetDateRange {
    QString since; // empty unless the first date was asked for
    QString to;
    // Nothing when the answer holds no readable date.
    static std::optional<QXAnalyticAssetDateRange> fromAnswer(const qx::Value &answer, bool needFirstDate);
    // {"since", "to"} with the first date, else the date text.
    qx::Value toValue() const;
};

class QXOminibusTradeEngineAnalytics {
public:
    using Maker = QXOminibusTradeEngine::Maker;
    using Request = QXOminibusAnalyticsRequest;
    // Segments: 1 "SEC", 2 "FUT", 4 "DIGI", 8 "FUND", 0xFFFFFFFF "ALL"; others send no "seg_type".
    using Segment = std::optional<quint64>;

    // Dates are texts as the caller formats them; a null text is not sent.
    static Request fetchAnalyticAssetV2(QXAssetsAnalyticPeriod period, const QString &since,
                                        const QString &to, const QString &currency, const QString &rorType,
                                        std::optional<qint64> accountID, Segment segType,
                                        Maker maker = &QXOminibusTradeEngine::make);
    static Request fetchAnalyticAsset(const QString &since, const QString &to, const QString &currency,
                                      const QString &rorType, std::optional<qint64> accountID,
                                      Segment segType, Maker maker = &QXOminibusTradeEngine::make);
    static Request fetchAnalyticPnl(const QString &since, const QString &to, std::optional<qint64> accountID,
                                    Segment segType, Maker maker = &QXOminibusTradeEngine::make);
    static Request fetchAnalyticPnlV2(QXAssetsAnalyticPeriod period, const QString &rorType,
                                      const QString &since, const QString &to,
                                      std::optional<qint64> accountID, Segment segType,
                                      Maker maker = &QXOminibusTradeEngine::make);
    // costAlgorithm: 1 "AVERAGE", 2 "FIFO", 4 "DIMINISH", others an empty text.
    static Request fetchTradeHistoryList(quint64 costAlgorithm, std::optional<qint64> accountID,
                                         Segment segType, Maker maker = &QXOminibusTradeEngine::make);
    // currency: "USD" when null or empty.
    static Request fetchFundAccumulativePnl(qint64 start, qint64 limit, const QString &currency,
                                            std::optional<qint64> accountID,
                                            Maker maker = &QXOminibusTradeEngine::make);
    // Answers the date range's value (QXAnalyticAssetDateRange::toValue), or nothing.
    static Request fetchAnalyticDateRange(qint64 accountID, Segment segType, bool needFirstDate,
                                          Maker maker = &QXOminibusTradeEngine::make);
    // The same request answering the raw answer.
    static Request analyticDateRangeRequest(qint64 accountID, Segment segType, bool needFirstDate,
                                            Maker maker = &QXOminibusTradeEngine::make);
    // Answers the period options dictionary when it has the expected shape, else nothing.
    static Request fetchTradeHistoryPeriodOptions(const QString &accountID,
                                                  Maker maker = &QXOminibusTradeEngine::make);
    static Request fetchRorTypes(Maker maker = &QXOminibusTradeEngine::make);

    // The sent texts of periods and segments (null for a segment without a code).
    static QString periodText(QXAssetsAnalyticPeriod period);
    static QString segmentText(Segment segment);
};
