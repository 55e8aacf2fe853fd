#include "net/services/QXOminibusTradeEngineAnalytics.h"

#include "net/services/QXServiceEngineKit.h"

#include <QDate>
#include <QDateTime>

namespace {

using AnalyticsRequest = QXOminibusAnalyticsRequest;
using AnalyticsMaker = QXOminibusTradeEngine::Maker;
using qx_services::put;

const QString kCustomDatesMessage =
    QStringLiteral("当请求参数为CUSTOM的时候，必须传入开始时间(fdate)和结束时间(fdate)");
const QString kSegmentMessage = QStringLiteral("segment无效");

AnalyticsRequest refused(const QString &message) {
    AnalyticsRequest request;
    request.error = QXHTTPError{QXHTTPError::Code::invalidParams, message};
    return request;
}

bool present(const QString &text) {
    return !text.isEmpty();
}

void putText(qx::ValueMap &map, const QString &key, const QString &text) {
    if (present(text)) map.insert(key, text);
}

// "seg_type" (when the segment has a code) then "account_id", only with an account.
void putAccount(qx::ValueMap &map, std::optional<qint64> accountID,
                QXOminibusTradeEngineAnalytics::Segment segment) {
    if (!accountID) return;
    putText(map, QStringLiteral("seg_type"), QXOminibusTradeEngineAnalytics::segmentText(segment));
    map.insert(QStringLiteral("account_id"), *accountID);
}

// "period", and for CUSTOM both dates; false when a CUSTOM date is missing.
bool putPeriod(qx::ValueMap &map, QXAssetsAnalyticPeriod period, const QString &since, const QString &to) {
    map.insert(QStringLiteral("period"), QXOminibusTradeEngineAnalytics::periodText(period));
    if (period != QXAssetsAnalyticPeriod::CUSTOM) return true;
    if (!present(since) || !present(to)) return false;
    map.insert(QStringLiteral("since_date"), since);
    map.insert(QStringLiteral("to_date"), to);
    return true;
}

QString pnlQuoteType() {
    return QXOminibusTradeEngine::configureParamsForPnlCalculation()
        .value(QStringLiteral("quote_type"))
        .toString();
}

bool isListOfMaps(const qx::Value &value) {
    if (!qx_services::isList(value)) return false;
    const qx::ValueList items = value.toList();
    return std::all_of(items.begin(), items.end(),
                       [](const qx::Value &item) { return qx_services::isMap(item); });
}

bool isInteger(const qx::Value &value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

enum class AnswerShape { asAnswered, map, listOfMaps };

AnalyticsRequest get(AnalyticsMaker maker, const QString &path, const qx::ValueMap &params,
                     const qx::ValueMap &query, AnswerShape shape) {
    AnalyticsRequest request;
    request.engine = qx_services::endpoint<QXOminibusTradeEngine>(maker, QXRequestHTTPMethodGET, path);
    if (!params.isEmpty()) request.engine->appendParams(params);
    if (!query.isEmpty()) request.engine->appendQuery(query);
    if (shape == AnswerShape::map)
        request.engine->successed(
            [](const QXURLResponsePtr &, const qx::Value &answer) { return qx_services::mapOrNull(answer); });
    if (shape == AnswerShape::listOfMaps)
        request.engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) {
            return isListOfMaps(answer) ? answer : qx::Value();
        });
    return request;
}

// A date of the back-end: milliseconds since the epoch, or a "yyyy-MM-dd" text.
QString dateText(const qx::Value &value) {
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        return QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid() ? text : QString();
    }
    if (isInteger(value) && value.toLongLong() > 0)
        return QDateTime::fromMSecsSinceEpoch(value.toLongLong()).toString(QStringLiteral("yyyy-MM-dd"));
    return {};
}

} // namespace

QString QXOminibusTradeEngineAnalytics::periodText(QXAssetsAnalyticPeriod period) {
    switch (period) {
    case QXAssetsAnalyticPeriod::TODAY:
        return QStringLiteral("TODAY");
    case QXAssetsAnalyticPeriod::FIVE_DAYS:
        return QStringLiteral("FIVE_DAYS");
    case QXAssetsAnalyticPeriod::ONE_MONTH:
        return QStringLiteral("ONE_MONTH");
    case QXAssetsAnalyticPeriod::THREE_MONTH:
        return QStringLiteral("THREE_MONTH");
    case QXAssetsAnalyticPeriod::SIX_MONTH:
        return QStringLiteral("SIX_MONTH");
    case QXAssetsAnalyticPeriod::ONE_YEAR:
        return QStringLiteral("ONE_YEAR");
    case QXAssetsAnalyticPeriod::THIS_YEAR:
        return QStringLiteral("THIS_YEAR");
    case QXAssetsAnalyticPeriod::ALL:
        return QStringLiteral("ALL");
    case QXAssetsAnalyticPeriod::CUSTOM:
        return QStringLiteral("CUSTOM");
    }
    return {};
}

QString QXOminibusTradeEngineAnalytics::segmentText(Segment segment) {
    if (!segment) return {};
    switch (*segment) {
    case 1:
        return QStringLiteral("SEC");
    case 2:
        return QStringLiteral("FUT");
    case 4:
        return QStringLiteral("DIGI");
    case 8:
        return QStringLiteral("FUND");
    case 0xFFFFFFFFu:
        return QStringLiteral("ALL");
    default:
        return {};
    }
}

std::optional<QXAnalyticAssetDateRange> QXAnalyticAssetDateRange::fromAnswer(const qx::Value &answer,
                                                                             bool needFirstDate) {
    QXAnalyticAssetDateRange range;
    if (qx_services::isMap(answer)) {
        range.to = dateText(qx_services::at(answer, {"latestDate"}));
        if (needFirstDate) range.since = dateText(qx_services::at(answer, {"firstDate"}));
    } else if (!needFirstDate) {
        range.to = dateText(answer);
    }
    if (range.to.isEmpty() || (needFirstDate && range.since.isEmpty())) return std::nullopt;
    return range;
}

qx::Value QXAnalyticAssetDateRange::toValue() const {
    if (since.isEmpty()) return to;
    return qx::ValueMap{{QStringLiteral("since"), since}, {QStringLiteral("to"), to}};
}

AnalyticsRequest QXOminibusTradeEngineAnalytics::fetchAnalyticAssetV2(
    QXAssetsAnalyticPeriod period, const QString &since, const QString &to, const QString &currency,
    const QString &rorType, std::optional<qint64> accountID, Segment segType, Maker maker) {
    qx::ValueMap params;
    if (!putPeriod(params, period, since, to)) return refused(kCustomDatesMessage);
    putText(params, QStringLiteral("base_currency"), currency);
    putText(params, QStringLiteral("ror_type"), rorType);
    putAccount(params, accountID, segType);
    return get(maker, QStringLiteral("/analytics/asset/v2"), params, {}, AnswerShape::map);
}

AnalyticsRequest QXOminibusTradeEngineAnalytics::fetchAnalyticAsset(const QString &since, const QString &to,
                                                                    const QString &currency,
                                                                    const QString &rorType,
                                                                    std::optional<qint64> accountID,
                                                                    Segment segType, Maker maker) {
    qx::ValueMap params{{QStringLiteral("since_date"), since}, {QStringLiteral("to_date"), to}};
    putText(params, QStringLiteral("base_currency"), currency);
    putText(params, QStringLiteral("ror_type"), rorType);
    putAccount(params, accountID, segType);
    return get(maker, QStringLiteral("/analytics/asset"), params, {}, AnswerShape::map);
}

AnalyticsRequest QXOminibusTradeEngineAnalytics::fetchAnalyticPnl(const QString &since, const QString &to,
                                                                  std::optional<qint64> accountID,
                                                                  Segment segType, Maker maker) {
    qx::ValueMap params{{QStringLiteral("since_date"), since}, {QStringLiteral("to_date"), to}};
    putText(params, QStringLiteral("quote_type"), pnlQuoteType());
    putAccount(params, accountID, segType);
    return get(maker, QStringLiteral("/analytics/pnl"), params, {}, AnswerShape::map);
}

AnalyticsRequest QXOminibusTradeEngineAnalytics::fetchAnalyticPnlV2(QXAssetsAnalyticPeriod period,
                                                                    const QString &rorType,
                                                                    const QString &since, const QString &to,
                                                                    std::optional<qint64> accountID,
                                                                    Segment segType, Maker maker) {
    qx::ValueMap params;
    if (!putPeriod(params, period, since, to)) return refused(kCustomDatesMessage);
    putText(params, QStringLiteral("quote_type"), pnlQuoteType());
    putAccount(params, accountID, segType);
    putText(params, QStringLiteral("ror_type"), rorType);
    return get(maker, QStringLiteral("/analytics/pnl/v2"), params, {}, AnswerShape::map);
}

AnalyticsRequest QXOminibusTradeEngineAnalytics::fetchTradeHistoryList(quint64 costAlgorithm,
                                                                       std::optional<qint64> accountID,
                                                                       Segment segType, Maker maker) {
    const QString segment = segmentText(segType);
    if (!accountID || segment.isEmpty()) return refused(kSegmentMessage);
    QString cost;
    if (costAlgorithm == 4) cost = QStringLiteral("DIMINISH");
    if (costAlgorithm == 1) cost = QStringLiteral("AVERAGE");
    if (costAlgorithm == 2) cost = QStringLiteral("FIFO");
    qx::ValueMap params{{QStringLiteral("seg_type"), segment}, {QStringLiteral("position_cost_type"), cost}};
    const qx::ValueMap pnl = QXOminibusTradeEngine::configureParamsForPnlCalculation();
    for (auto it = pnl.constBegin(); it != pnl.constEnd(); ++it)
        params.insert(it.key(), it.value());
    params.insert(QStringLiteral("account_id"), *accountID);
    return get(maker, QStringLiteral("/analytics/trade/list"), params, {}, AnswerShape::listOfMaps);
}

AnalyticsRequest QXOminibusTradeEngineAnalytics::fetchFundAccumulativePnl(qint64 start, qint64 limit,
                                                                          const QString &currency,
                                                                          std::optional<qint64> accountID,
                                                                          Maker maker) {
    qx::ValueMap query{{QStringLiteral("seg_type"), QStringLiteral("FUND")},
                       {QStringLiteral("currency"), present(currency) ? currency : QStringLiteral("USD")},
                       {QStringLiteral("start"), start},
                       {QStringLiteral("limit"), limit}};
    if (accountID) query.insert(QStringLiteral("account_id"), *accountID);
    return get(maker, QStringLiteral("/analytics/accumulative_pnl"), {}, query, AnswerShape::map);
}

AnalyticsRequest QXOminibusTradeEngineAnalytics::analyticDateRangeRequest(qint64 accountID, Segment segType,
                                                                          bool needFirstDate, Maker maker) {
    qx::ValueMap query{{QStringLiteral("need_first_date"), needFirstDate}};
    putText(query, QStringLiteral("seg_type"), segmentText(segType));
    query.insert(QStringLiteral("account_id"), accountID);
    return get(maker, QStringLiteral("/analytics/asset/latestDate"), {}, query, AnswerShape::asAnswered);
}

AnalyticsRequest QXOminibusTradeEngineAnalytics::fetchAnalyticDateRange(qint64 accountID, Segment segType,
                                                                        bool needFirstDate, Maker maker) {
    AnalyticsRequest request = analyticDateRangeRequest(accountID, segType, needFirstDate, maker);
    request.engine->successed([needFirstDate](const QXURLResponsePtr &, const qx::Value &answer) {
        const auto range = QXAnalyticAssetDateRange::fromAnswer(answer, needFirstDate);
        return range ? range->toValue() : qx::Value();
    });
    return request;
}

AnalyticsRequest QXOminibusTradeEngineAnalytics::fetchTradeHistoryPeriodOptions(const QString &accountID,
                                                                                Maker maker) {
    qx::ValueMap params;
    put(params, QStringLiteral("account_id"), accountID);
    AnalyticsRequest request = get(maker, QStringLiteral("/analytics/trades/fee_details/period_options"),
                                   params, {}, AnswerShape::asAnswered);
    // {"period_options": [{"option_type": non-empty text, "option_range_days": integer}...],
    //  "max_range_days": positive integer}, else nothing.
    request.engine->successed([](const QXURLResponsePtr &, const qx::Value &answer) -> qx::Value {
        const qx::Value options = qx_services::at(answer, {"period_options"});
        const qx::Value maxDays = qx_services::at(answer, {"max_range_days"});
        if (!isListOfMaps(options) || !isInteger(maxDays) || maxDays.toLongLong() <= 0) return {};
        for (const qx::Value &option : options.toList()) {
            const qx::Value type = qx_services::at(option, {"option_type"});
            if (type.typeId() != QMetaType::QString || type.toString().isEmpty()) return {};
            if (!isInteger(qx_services::at(option, {"option_range_days"}))) return {};
        }
        return answer;
    });
    return request;
}

AnalyticsRequest QXOminibusTradeEngineAnalytics::fetchRorTypes(Maker maker) {
    return get(maker, QStringLiteral("/analytics/common/rate_of_return_type"), {}, {},
               AnswerShape::listOfMaps);
}
