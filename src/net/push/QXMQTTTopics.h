// Topic sets: ready-made topic records, or a creator that makes them for the application
// language of the moment. The connector asks a set for its topics when it subscribes it and
// again when it unsubscribes it; a creator makes the same texts for the same language.
#pragma once

#include "net/push/QXMQTTTopic.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class QXMQTTTopicCreatorProtocol {
public:
    virtual ~QXMQTTTopicCreatorProtocol() = default;
    virtual QList<QXMQTTTopicPtr> createTopics(QXMQTTLanguage language, QXMQTTDataType dataType,
                                               QXMQTTTopicCategory category) const = 0;
};

class QXMQTTTopics;
using QXMQTTTopicsPtr = std::shared_ptr<QXMQTTTopics>;

class QXMQTTTopics : public std::enable_shared_from_this<QXMQTTTopics> {
public:
    // The creators of each kind of data; each stamps its own category and QoS 1.
    struct Creator final : QXMQTTTopicCreatorProtocol {
        enum class Kind {
            QuoteDetail,
            AskBid,
            DeepAskBid,
            OtherDeviceSign,
            StockIndics,
            QuotePermission,
            SimpleQuote,
            TradeTick,
            OptionChain,
            News,
            IPO,
            MasterDeviceChange,
            PushDomain,
            LogUpload,
            GreyQuoteDetail,
            AppConfig,
            AppConfigBroadCast,
            BrokerQuoteHk,
            QuoteNotify,
            OddDeepAskBidSi,
        };
        Kind kind = Kind::QuoteDetail;
        QStringList symbols;
        QString symbol;
        QString uuid;
        QString edition;
        std::optional<QString> type;
        QString market;
        QString secType;
        bool isMerge = false;

        // The category each kind stamps on its records.
        static QXMQTTTopicCategory categoryOf(Kind kind);
        QList<QXMQTTTopicPtr> createTopics(QXMQTTLanguage language, QXMQTTDataType dataType,
                                           QXMQTTTopicCategory category) const override;
    };

    QXMQTTTopics(std::shared_ptr<const QXMQTTTopicCreatorProtocol> creator, QXMQTTTopicCategory category,
                 QXMQTTDataType dataType);
    QXMQTTTopics(const QStringList &topics, QXMQTTTopicCategory category);
    QXMQTTTopics(const QString &topic, QXMQTTTopicCategory category);

    // The cached topics, else new records from the creator for `language`, else nothing.
    QList<QXMQTTTopicPtr> topics(QXMQTTLanguage language) const;
    // Replaces the data type given to the creator; returns this set.
    QXMQTTTopicsPtr dataType(QXMQTTDataType dataType);

    QXMQTTDataType currentDataType() const { return m_dataType; }
    QXMQTTTopicCategory category() const { return m_category; }
    const std::shared_ptr<const QXMQTTTopicCreatorProtocol> &creator() const { return m_creator; }
    const std::optional<QList<QXMQTTTopicPtr>> &cachedTopics() const { return m_cachedTopics; }

    // ---- factories ----------------------------------------------------------------------
    static QXMQTTTopicsPtr quoteDetailWithSymbols(const QStringList &symbols);
    static QXMQTTTopicsPtr askBidWithSymbols(const QStringList &symbols);
    static QXMQTTTopicsPtr deepAskBidWithType(const std::optional<QString> &type, const QString &market,
                                              const QString &symbol, const QString &secType,
                                              bool isMerge = false);
    static QXMQTTTopicsPtr stockIndics();
    static QXMQTTTopicsPtr quotePermissionWithUuid(const QString &uuid);
    static QXMQTTTopicsPtr simpleQuoteWithSymbols(const QStringList &symbols);
    static QXMQTTTopicsPtr tradeTickWithSymbol(const QString &symbol, const QString &secType);
    static QXMQTTTopicsPtr optionChainWithSymbols(const QStringList &symbols);
    static QXMQTTTopicsPtr newsWithUuid(const QString &uuid, const QString &edition);
    static QXMQTTTopicsPtr ipoWithUuid(const QString &uuid);
    static QXMQTTTopicsPtr otherDeviceSignWithUuid(const QString &uuid);
    static QXMQTTTopicsPtr masterDeviceChangedWithUuid(const QString &uuid);
    static QXMQTTTopicsPtr pushDomain();
    static QXMQTTTopicsPtr logUploadWithUuid(const QString &uuid);
    static QXMQTTTopicsPtr greyQuoteDetailWithSymbols(const QStringList &symbols);
    static QXMQTTTopicsPtr appConfigWithUuid(const QString &uuid);
    static QXMQTTTopicsPtr appConfigBroadCastWithUuid(const QString &uuid);
    static QXMQTTTopicsPtr brokerQuoteHkWithSymbol(const QString &symbol);
    static QXMQTTTopicsPtr quoteNotifyWithUuid(const QString &uuid);
    static QXMQTTTopicsPtr oddDeepAskBidSiWithSymbol(const QString &symbol, bool isMerge = false);
    // The portfolio topic text (not a set).
    static QString portfolioUnifyPushTopicWithLanguage(QXMQTTLanguage language, QXMQTTDataType dataType,
                                                       const QVariantMap &params);

    // ---- the account sets, made once and replaceable ------------------------------------
    static QXMQTTTopicsPtr asset();
    static void setAsset(QXMQTTTopicsPtr set);
    static QXMQTTTopicsPtr positionAll();
    static void setPositionAll(QXMQTTTopicsPtr set);
    static QXMQTTTopicsPtr orderStatus();
    static void setOrderStatus(QXMQTTTopicsPtr set);
    static QXMQTTTopicsPtr fundsTransfer();
    static void setFundsTransfer(QXMQTTTopicsPtr set);
    static QXMQTTTopicsPtr stockAlert();
    static void setStockAlert(QXMQTTTopicsPtr set);

private:
    static QXMQTTTopicsPtr make(Creator creator, QXMQTTDataType dataType = QXMQTTDataType::pb);

    std::shared_ptr<const QXMQTTTopicCreatorProtocol> m_creator;
    std::optional<QList<QXMQTTTopicPtr>> m_cachedTopics;
    QXMQTTDataType m_dataType = QXMQTTDataType::pb;
    QXMQTTTopicCategory m_category = QXMQTTTopicCategory::unknown;
};
