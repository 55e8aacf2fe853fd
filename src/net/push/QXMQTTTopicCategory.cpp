#include "net/push/QXMQTTTopicCategory.h"

#include "net/push/QXMQ.h"

#include <QRegularExpression>

std::optional<QXMQTTQoS> QXMQTTQoSFromRaw(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<QXMQTTQoS>(raw);
}

std::optional<QXMQTTTopicCategory> QXMQTTTopicCategoryFromRaw(int raw) {
    if (raw < 0 || raw > 26) return std::nullopt;
    return static_cast<QXMQTTTopicCategory>(raw);
}

const QList<QXMQTTTopicCategory> &QXMQTTTopicCategoryAllCases() {
    static const QList<QXMQTTTopicCategory> all = [] {
        QList<QXMQTTTopicCategory> list;
        for (int raw = 0; raw <= 26; ++raw)
            list.append(static_cast<QXMQTTTopicCategory>(raw));
        return list;
    }();
    return all;
}

std::optional<QString> QXMQTTTopicCategoryNotificationText(QXMQTTTopicCategory category) {
    const char *word = nullptr;
    switch (category) {
    case QXMQTTTopicCategory::unknown:
        return std::nullopt;
    case QXMQTTTopicCategory::quoteDetail:
        word = "quoteDetail";
        break;
    case QXMQTTTopicCategory::quoteTrade:
        word = "quoteTrade";
        break;
    case QXMQTTTopicCategory::quoteDeepAskBid:
        word = "quoteDeepAskBid";
        break;
    case QXMQTTTopicCategory::asset:
        word = "asset";
        break;
    case QXMQTTTopicCategory::position:
        word = "position";
        break;
    case QXMQTTTopicCategory::orderStatus:
        word = "orderStatus";
        break;
    case QXMQTTTopicCategory::fundsTransfer:
        word = "segmentfundstransfer";
        break;
    case QXMQTTTopicCategory::stockAlert:
        word = "stockAlert";
        break;
    case QXMQTTTopicCategory::stockIndice:
        word = "stockIndice";
        break;
    case QXMQTTTopicCategory::quotePermission:
        word = "quotePermission";
        break;
    case QXMQTTTopicCategory::simpleQuote:
        word = "simpleQuote";
        break;
    case QXMQTTTopicCategory::tradeTick:
        word = "tradeTick";
        break;
    case QXMQTTTopicCategory::optionChain:
        word = "optionChain";
        break;
    case QXMQTTTopicCategory::news:
        word = "news";
        break;
    case QXMQTTTopicCategory::ipo:
        word = "ipo";
        break;
    case QXMQTTTopicCategory::otherDeviceSignin:
        word = "otherDeviceSignin";
        break;
    case QXMQTTTopicCategory::masterDeviceChange:
        word = "masterDeviceChange";
        break;
    case QXMQTTTopicCategory::pushDomain:
        word = "pushDomain";
        break;
    case QXMQTTTopicCategory::logUpload:
        word = "logUpload";
        break;
    case QXMQTTTopicCategory::greyQuoteDetail:
        word = "greyQuoteDetail";
        break;
    case QXMQTTTopicCategory::portfolioUnifyPush:
        word = "portfolioUnifyPush";
        break;
    case QXMQTTTopicCategory::unifyPushAppConfig:
        word = "unifyPushAppConfig";
        break;
    case QXMQTTTopicCategory::appConfigBroadCastPush:
        word = "appConfigBroadCastPush";
        break;
    case QXMQTTTopicCategory::quoteNotify:
        word = "quoteNotify";
        break;
    case QXMQTTTopicCategory::brokerQuoteHk:
        word = "brokerQuoteHk";
        break;
    case QXMQTTTopicCategory::oddDeepAskBidSi:
        word = "oddDeepAskBidSi";
        break;
    }
    if (!word) return std::nullopt;
    return QStringLiteral("com.iquarn.mqtt.category.") + QLatin1String(word);
}

std::optional<QString> QXMQTTTopicCategoryNotificationName(QXMQTTTopicCategory category) {
    // Made once per category and shared by every caller, whatever its thread.
    static const QList<std::optional<QString>> names = [] {
        QList<std::optional<QString>> list;
        for (QXMQTTTopicCategory c : QXMQTTTopicCategoryAllCases())
            list.append(QXMQTTTopicCategoryNotificationText(c));
        return list;
    }();
    const int raw = static_cast<int>(category);
    return raw >= 0 && raw < names.size() ? names[raw] : std::nullopt;
}

std::optional<QString> QXMQTTTrimTopic(const QString &topic) {
    if (topic.isEmpty()) return std::nullopt;
    qsizetype start = 0;
    if (topic.startsWith(QLatin1String("delayed/")))
        start = 8;
    else if (topic.startsWith(QLatin1String("realtime/")))
        start = 9;
    qsizetype end = topic.indexOf(QLatin1Char('?'));
    if (end < 0) end = topic.size();
    if (end == 0) return std::nullopt;
    if (topic[end - 1] == QLatin1Char('+') || topic[end - 1] == QLatin1Char('#')) --end;
    if (end == 0) return std::nullopt;
    if (topic[end - 1] == QLatin1Char('/')) --end;
    if (start >= end) return std::nullopt;
    return topic.mid(start, end - start);
}

std::optional<QXMQTTTopicCategory>
QXMQTTTopicCategoryWithTrimmedTopic(const std::optional<QString> &trimmedTopic) {
    if (!trimmedTopic) return std::nullopt;
    const QString &t = *trimmedTopic;
    using C = QXMQTTTopicCategory;
    const auto starts = [&t](const char *prefix) { return t.startsWith(QLatin1String(prefix)); };
    const auto ends = [&t](const char *suffix) { return t.endsWith(QLatin1String(suffix)); };
    const auto has = [&t](const char *part) { return t.contains(QLatin1String(part)); };

    if (starts("quote")) {
        // A lazy then possessive repetition: "quote/", the shortest run up to "/quote-", then the rest.
        static const QRegularExpression depthPattern(QStringLiteral("quote/.*?/quote-.*+"));
        if (ends("detail")) return C::quoteDetail;
        if (ends("trade")) return C::quoteTrade;
        if (has("option-depth") || ends("quote-fut-lv2")) return C::quoteDeepAskBid;
        if (ends("quote-broker-hk")) return C::brokerQuoteHk;
        if (has("quote-odd-depth-si")) return C::oddDeepAskBidSi;
        if (depthPattern.match(t).hasMatch()) return C::quoteDeepAskBid;
        if (ends("simple")) return C::simpleQuote;
        if (has("tick")) return C::tradeTick;
        if (ends("option-chain")) return C::optionChain;
        if (ends("quote-grey-hk")) return C::greyQuoteDetail;
        return std::nullopt;
    }
    if (starts("api/unify_push/domain")) return C::pushDomain;
    if (starts("api/auth/preempt_quote_permission")) return C::masterDeviceChange;
    if (starts("api/quote/quote_permission_change")) return C::quotePermission;
    if (starts("api/community/pc_push")) return C::news;
    if (starts("api/eps/push/pc/user")) return C::ipo;
    if (starts("api/auth/other_device_signin")) return C::otherDeviceSignin;
    if (starts("asset")) return C::asset;
    if (starts("position/")) return C::position;
    if (starts("orderstatus/")) return C::orderStatus;
    if (starts("segmentfundstransfer")) return C::fundsTransfer;
    if (starts("alert")) return C::stockAlert;
    if (starts("api/quote/market")) return C::stockIndice;
    if (starts("api/app/log/upload")) return C::logUpload;
    if (starts("api/portfolios/push")) return C::portfolioUnifyPush;
    if (ends("api/unify_push/app_config_sync")) return C::unifyPushAppConfig;
    if (ends("api/unify_push/app_config_delay")) return C::appConfigBroadCastPush;
    if (starts("api/quote/notify")) return C::quoteNotify;
    QXMQ::shared().log(QXMQTTLogLevel::warning, QStringLiteral("Received unknown topic: ") + t, std::nullopt,
                       std::nullopt, std::source_location::current());
    return std::nullopt;
}
