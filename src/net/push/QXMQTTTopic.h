// One push topic (text, category, quality of service) and the builders of every topic text.
//
// Texts are plain concatenations; nothing is escaped. A part (symbol, uuid, edition, type,
// portfolio key or value) holding "+", "#" or "/" would change which topics the filter
// matches or make it invalid, and a broker disconnects a client that sends an invalid one:
// such a part is refused with a warning, and its builder gives the empty text (single forms),
// leaves it out (list forms) or gives none (deep ask/bid).
#pragma once

#include "net/push/QXMQ.h"
#include "net/push/QXMQTTTopicCategory.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QXMQTTTopic {
public:
    QXMQTTTopic(QString topic, QXMQTTTopicCategory category, QXMQTTQoS qos)
        : m_topic(std::move(topic))
        , m_category(category)
        , m_qos(qos) {}

    const QString &topic() const { return m_topic; }
    QXMQTTTopicCategory category() const { return m_category; }
    QXMQTTQoS qos() const { return m_qos; }
    void setQos(QXMQTTQoS qos) { m_qos = qos; }

    // Whether a text may stand as one part of a topic (no "+", "#" or "/"); logs a refusal.
    static bool isValidTopicPart(const QString &part);

    // ---- quote topics per symbol --------------------------------------------------------
    static QString quoteDetailTopicWithSymbol(const QString &symbol, QXMQTTLanguage language,
                                              QXMQTTDataType dataType = QXMQTTDataType::pb);
    static QStringList quoteDetailTopicsWithSymbols(const QStringList &symbols, QXMQTTLanguage language,
                                                    QXMQTTDataType dataType = QXMQTTDataType::pb);
    static QString askBidTopicWithSymbol(const QString &symbol, QXMQTTLanguage language,
                                         QXMQTTDataType dataType = QXMQTTDataType::pb);
    static QStringList askBidTopicsWithSymbols(const QStringList &symbols, QXMQTTLanguage language,
                                               QXMQTTDataType dataType = QXMQTTDataType::pb);
    // None when the market has no depth topic (or a US symbol comes without a type).
    static std::optional<QString> deepAskBidTopicWithType(const std::optional<QString> &type,
                                                          const QString &market, const QString &symbol,
                                                          const QString &secType, bool isMerge,
                                                          QXMQTTLanguage language,
                                                          QXMQTTDataType dataType = QXMQTTDataType::pb);
    static QString simpleQuoteTopicWithSymbol(const QString &symbol, QXMQTTLanguage language,
                                              QXMQTTDataType dataType = QXMQTTDataType::pb);
    static QStringList simpleQuoteTopicsWithSymbols(const QStringList &symbols, QXMQTTLanguage language,
                                                    QXMQTTDataType dataType = QXMQTTDataType::pb);
    static QString tradeTickTopicWithSymbol(const QString &symbol, const QString &secType,
                                            QXMQTTLanguage language,
                                            QXMQTTDataType dataType = QXMQTTDataType::pb);
    static QString optionChainTopicWithSymbol(const QString &symbol, QXMQTTLanguage language,
                                              QXMQTTDataType dataType = QXMQTTDataType::pb);
    static QString greyQuoteDetailTopicWithSymbol(const QString &symbol, QXMQTTLanguage language,
                                                  QXMQTTDataType dataType = QXMQTTDataType::pb);
    static QStringList greyQuoteDetailTopicsWithSymbols(const QStringList &symbols, QXMQTTLanguage language,
                                                        QXMQTTDataType dataType = QXMQTTDataType::pb);
    static QString brokerQuoteHkTopicWithSymbol(const QString &symbol, QXMQTTLanguage language,
                                                QXMQTTDataType dataType = QXMQTTDataType::pb);
    static QString oddDeepAskBidSiTopicWithSymbol(const QString &symbol, bool isMerge,
                                                  QXMQTTLanguage language,
                                                  QXMQTTDataType dataType = QXMQTTDataType::pb);

    // ---- market and per-user topics -----------------------------------------------------
    static QString stockIndicesTopicWithLanguage(QXMQTTLanguage language,
                                                 QXMQTTDataType dataType = QXMQTTDataType::json);
    static QString pushDomainTopicWithLanguage(QXMQTTLanguage language,
                                               QXMQTTDataType dataType = QXMQTTDataType::pb);
    static QString quotePermissionTopicWithUuid(const QString &uuid, QXMQTTLanguage language,
                                                QXMQTTDataType dataType = QXMQTTDataType::pb);
    static QString otherDeviceSignTopicWithUuid(const QString &uuid,
                                                QXMQTTDataType dataType = QXMQTTDataType::pb);
    static QString masterDeviceChangedTopicWithUuid(const QString &uuid,
                                                    QXMQTTDataType dataType = QXMQTTDataType::pb);
    static QString newsTopicWithUuid(const QString &uuid, const QString &edition, QXMQTTLanguage language,
                                     QXMQTTDataType dataType = QXMQTTDataType::pb);
    static QString ipoTopicWithUuid(const QString &uuid, QXMQTTLanguage language,
                                    QXMQTTDataType dataType = QXMQTTDataType::pb);
    static QString logUploadTopicWithUuid(const QString &uuid, QXMQTTLanguage language,
                                          QXMQTTDataType dataType = QXMQTTDataType::json);
    static QString appConfigTopicWithUuid(const QString &uuid, QXMQTTLanguage language,
                                          QXMQTTDataType dataType = QXMQTTDataType::json);
    // The uuid is accepted and not used.
    static QString appBroadCastTopicWithUuid(const QString &uuid, QXMQTTLanguage language,
                                             QXMQTTDataType dataType = QXMQTTDataType::json);
    static QString quoteNotifyTopicWithUuid(const QString &uuid, QXMQTTLanguage language,
                                            QXMQTTDataType dataType = QXMQTTDataType::json);
    // "api/portfolios/push/?lang=…&format=…" then "key=value" for each parameter by key.
    static QString portfolioUnifyPushTopicWithLanguage(QXMQTTLanguage language, QXMQTTDataType dataType,
                                                       const QVariantMap &params);

    // ---- fixed account topics -----------------------------------------------------------
    static QString assetTopic() { return QStringLiteral("asset"); }
    static QString positionAllTopic() { return QStringLiteral("position/+"); }
    static QString orderStatusTopic() { return QStringLiteral("orderstatus/+"); }
    static QString fundsTransferTopic() { return QStringLiteral("segmentfundstransfer"); }
    static QString stockAlertTopic() { return QStringLiteral("alert"); }

private:
    const QString m_topic;
    const QXMQTTTopicCategory m_category;
    QXMQTTQoS m_qos;
};

using QXMQTTTopicPtr = std::shared_ptr<QXMQTTTopic>;
