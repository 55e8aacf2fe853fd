#include "net/push/QXMQTTTopic.h"

#include "net/push/QXMQTTValueText.h"

namespace {

QString topicLang(QXMQTTLanguage language) {
    return QXMQTTLanguageCode(language);
}

QString topicFormat(QXMQTTDataType dataType) {
    return QXMQTTDataTypeText(dataType);
}

// A list form: one text per valid symbol, in order.
template <class Build> QStringList topicForEachSymbol(const QStringList &symbols, Build build) {
    QStringList texts;
    for (const QString &symbol : symbols) {
        QString text = build(symbol);
        if (!text.isEmpty()) texts.append(std::move(text));
    }
    return texts;
}

} // namespace

bool QXMQTTTopic::isValidTopicPart(const QString &part) {
    if (!part.contains(QLatin1Char('+')) && !part.contains(QLatin1Char('#')) &&
        !part.contains(QLatin1Char('/')))
        return true;
    QXMQ::shared().log(QXMQTTLogLevel::warning,
                       QStringLiteral("Refused topic part with '+', '#' or '/': ") + part, std::nullopt,
                       std::nullopt, std::source_location::current());
    return false;
}

QString QXMQTTTopic::quoteDetailTopicWithSymbol(const QString &symbol, QXMQTTLanguage language,
                                                QXMQTTDataType dataType) {
    if (!isValidTopicPart(symbol)) return {};
    return QStringLiteral("quote/") + symbol + QStringLiteral("/detail/?lang=") + topicLang(language) +
           QStringLiteral("&format=") + topicFormat(dataType);
}

QStringList QXMQTTTopic::quoteDetailTopicsWithSymbols(const QStringList &symbols, QXMQTTLanguage language,
                                                      QXMQTTDataType dataType) {
    return topicForEachSymbol(
        symbols, [&](const QString &s) { return quoteDetailTopicWithSymbol(s, language, dataType); });
}

QString QXMQTTTopic::askBidTopicWithSymbol(const QString &symbol, QXMQTTLanguage language,
                                           QXMQTTDataType dataType) {
    if (!isValidTopicPart(symbol)) return {};
    return QStringLiteral("quote/") + symbol + QStringLiteral("/trade/?lang=") + topicLang(language) +
           QStringLiteral("&format=") + topicFormat(dataType);
}

QStringList QXMQTTTopic::askBidTopicsWithSymbols(const QStringList &symbols, QXMQTTLanguage language,
                                                 QXMQTTDataType dataType) {
    return topicForEachSymbol(symbols,
                              [&](const QString &s) { return askBidTopicWithSymbol(s, language, dataType); });
}

std::optional<QString> QXMQTTTopic::deepAskBidTopicWithType(const std::optional<QString> &type,
                                                            const QString &market, const QString &symbol,
                                                            const QString &secType, bool isMerge,
                                                            QXMQTTLanguage language,
                                                            QXMQTTDataType dataType) {
    QString middle;
    if (secType == QLatin1String("CC")) {
        middle = QStringLiteral("/quote-cc-lv2/?lang=");
    } else if (market == QLatin1String("FUT")) {
        middle = QStringLiteral("/quote-fut-lv2/?lang=");
    } else if (market == QLatin1String("US")) {
        if (secType == QLatin1String("OPT")) {
            middle = QStringLiteral("/option-depth/?lang=");
        } else {
            if (!type || !isValidTopicPart(*type)) return std::nullopt;
            middle = QStringLiteral("/quote-") + *type + QStringLiteral("-merge/?lang=");
        }
    } else if (market == QLatin1String("HK")) {
        middle = secType == QLatin1String("OPT") || secType == QLatin1String("FOPT")
                     ? QStringLiteral("/option-depth-hk/?lang=")
                     : QStringLiteral("/quote-depth-hk/?lang=");
    } else if (market == QLatin1String("AU")) {
        middle = QStringLiteral("/quote-depth-au/?lang=");
    } else if (market == QLatin1String("SI")) {
        middle = isMerge ? QStringLiteral("/quote-depth-si-merge/?lang=")
                         : QStringLiteral("/quote-depth-si/?lang=");
    } else {
        return std::nullopt;
    }
    if (!isValidTopicPart(symbol)) return std::nullopt;
    return QStringLiteral("quote/") + symbol + middle + topicLang(language) + QStringLiteral("&format=") +
           topicFormat(dataType);
}

QString QXMQTTTopic::simpleQuoteTopicWithSymbol(const QString &symbol, QXMQTTLanguage language,
                                                QXMQTTDataType dataType) {
    if (!isValidTopicPart(symbol)) return {};
    return QStringLiteral("quote/") + symbol + QStringLiteral("/simple/?format=") + topicFormat(dataType) +
           QStringLiteral("&lang=") + topicLang(language);
}

QStringList QXMQTTTopic::simpleQuoteTopicsWithSymbols(const QStringList &symbols, QXMQTTLanguage language,
                                                      QXMQTTDataType dataType) {
    return topicForEachSymbol(
        symbols, [&](const QString &s) { return simpleQuoteTopicWithSymbol(s, language, dataType); });
}

QString QXMQTTTopic::tradeTickTopicWithSymbol(const QString &symbol, const QString &secType,
                                              QXMQTTLanguage language, QXMQTTDataType dataType) {
    if (!isValidTopicPart(symbol)) return {};
    const QString middle = secType == QLatin1String("FUT") ? QStringLiteral("/fut-tick/?format=")
                                                           : QStringLiteral("/tick-v2/?format=");
    return QStringLiteral("quote/") + symbol + middle + topicFormat(dataType) + QStringLiteral("&lang=") +
           topicLang(language);
}

QString QXMQTTTopic::optionChainTopicWithSymbol(const QString &symbol, QXMQTTLanguage language,
                                                QXMQTTDataType dataType) {
    if (!isValidTopicPart(symbol)) return {};
    return QStringLiteral("quote/") + symbol + QStringLiteral("/option-chain/?format=") +
           topicFormat(dataType) + QStringLiteral("&lang=") + topicLang(language);
}

QString QXMQTTTopic::greyQuoteDetailTopicWithSymbol(const QString &symbol, QXMQTTLanguage language,
                                                    QXMQTTDataType dataType) {
    if (!isValidTopicPart(symbol)) return {};
    return QStringLiteral("quote/") + symbol + QStringLiteral("/quote-grey-hk/?lang=") + topicLang(language) +
           QStringLiteral("&format=") + topicFormat(dataType);
}

QStringList QXMQTTTopic::greyQuoteDetailTopicsWithSymbols(const QStringList &symbols, QXMQTTLanguage language,
                                                          QXMQTTDataType dataType) {
    return topicForEachSymbol(
        symbols, [&](const QString &s) { return greyQuoteDetailTopicWithSymbol(s, language, dataType); });
}

QString QXMQTTTopic::brokerQuoteHkTopicWithSymbol(const QString &symbol, QXMQTTLanguage language,
                                                  QXMQTTDataType dataType) {
    if (!isValidTopicPart(symbol)) return {};
    return QStringLiteral("quote/") + symbol + QStringLiteral("/quote-broker-hk/?lang=") +
           topicLang(language) + QStringLiteral("&format=") + topicFormat(dataType);
}

QString QXMQTTTopic::oddDeepAskBidSiTopicWithSymbol(const QString &symbol, bool isMerge,
                                                    QXMQTTLanguage language, QXMQTTDataType dataType) {
    if (!isValidTopicPart(symbol)) return {};
    const QString middle = isMerge ? QStringLiteral("/quote-odd-depth-si-merge/?lang=")
                                   : QStringLiteral("/quote-odd-depth-si/?lang=");
    return QStringLiteral("quote/") + symbol + middle + topicLang(language) + QStringLiteral("&format=") +
           topicFormat(dataType);
}

QString QXMQTTTopic::stockIndicesTopicWithLanguage(QXMQTTLanguage language, QXMQTTDataType dataType) {
    return QStringLiteral("api/quote/market/ALL/indices/?format=") + topicFormat(dataType) +
           QStringLiteral("&lang=") + topicLang(language);
}

QString QXMQTTTopic::pushDomainTopicWithLanguage(QXMQTTLanguage language, QXMQTTDataType dataType) {
    return QStringLiteral("api/unify_push/domain/?lang=") + topicLang(language) + QStringLiteral("&format=") +
           topicFormat(dataType);
}

QString QXMQTTTopic::quotePermissionTopicWithUuid(const QString &uuid, QXMQTTLanguage language,
                                                  QXMQTTDataType dataType) {
    if (!isValidTopicPart(uuid)) return {};
    return QStringLiteral("api/quote/quote_permission_change/?format=") + topicFormat(dataType) +
           QStringLiteral("&uuid=") + uuid + QStringLiteral("&lang=") + topicLang(language);
}

QString QXMQTTTopic::otherDeviceSignTopicWithUuid(const QString &uuid, QXMQTTDataType dataType) {
    if (!isValidTopicPart(uuid)) return {};
    return QStringLiteral("api/auth/other_device_signin/?format=") + topicFormat(dataType) +
           QStringLiteral("&uuid=") + uuid;
}

QString QXMQTTTopic::masterDeviceChangedTopicWithUuid(const QString &uuid, QXMQTTDataType dataType) {
    if (!isValidTopicPart(uuid)) return {};
    return QStringLiteral("api/auth/preempt_quote_permission/?format=") + topicFormat(dataType) +
           QStringLiteral("&uuid=") + uuid;
}

QString QXMQTTTopic::newsTopicWithUuid(const QString &uuid, const QString &edition, QXMQTTLanguage language,
                                       QXMQTTDataType dataType) {
    if (!isValidTopicPart(uuid) || !isValidTopicPart(edition)) return {};
    return QStringLiteral("api/community/pc_push/?format=") + topicFormat(dataType) +
           QStringLiteral("&lang=") + topicLang(language) + QStringLiteral("&uuid=") + uuid +
           QStringLiteral("&edition=") + edition;
}

QString QXMQTTTopic::ipoTopicWithUuid(const QString &uuid, QXMQTTLanguage language, QXMQTTDataType dataType) {
    if (!isValidTopicPart(uuid)) return {};
    return QStringLiteral("api/eps/push/pc/user/?format=") + topicFormat(dataType) +
           QStringLiteral("&lang=") + topicLang(language) + QStringLiteral("&uuid=") + uuid;
}

QString QXMQTTTopic::logUploadTopicWithUuid(const QString &uuid, QXMQTTLanguage language,
                                            QXMQTTDataType dataType) {
    if (!isValidTopicPart(uuid)) return {};
    return QStringLiteral("api/app/log/upload/") + uuid + QStringLiteral("/?format=") +
           topicFormat(dataType) + QStringLiteral("&lang=") + topicLang(language);
}

QString QXMQTTTopic::appConfigTopicWithUuid(const QString &uuid, QXMQTTLanguage language,
                                            QXMQTTDataType dataType) {
    if (!isValidTopicPart(uuid)) return {};
    return QStringLiteral("api/unify_push/app_config_sync/?format=") + topicFormat(dataType) +
           QStringLiteral("&lang=") + topicLang(language) + QStringLiteral("&uuid=") + uuid;
}

QString QXMQTTTopic::appBroadCastTopicWithUuid(const QString &uuid, QXMQTTLanguage language,
                                               QXMQTTDataType dataType) {
    Q_UNUSED(uuid);
    return QStringLiteral("api/unify_push/app_config_delay/?format=") + topicFormat(dataType) +
           QStringLiteral("&lang=") + topicLang(language);
}

QString QXMQTTTopic::quoteNotifyTopicWithUuid(const QString &uuid, QXMQTTLanguage language,
                                              QXMQTTDataType dataType) {
    if (!isValidTopicPart(uuid)) return {};
    return QStringLiteral("api/quote/notify/?format=") + topicFormat(dataType) + QStringLiteral("&lang=") +
           topicLang(language) + QStringLiteral("&uuid=") + uuid;
}

QString QXMQTTTopic::portfolioUnifyPushTopicWithLanguage(QXMQTTLanguage language, QXMQTTDataType dataType,
                                                         const QVariantMap &params) {
    QStringList parts{QStringLiteral("lang=") + topicLang(language),
                      QStringLiteral("format=") + topicFormat(dataType)};
    // QVariantMap keeps its keys sorted.
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QString value = QXMQTTValueText(it.value());
        if (!isValidTopicPart(it.key()) || !isValidTopicPart(value)) return {};
        parts.append(it.key() + QLatin1Char('=') + value);
    }
    return QStringLiteral("api/portfolios/push/?") + parts.join(QLatin1Char('&'));
}
