#include "net/push/QXMQTTTopics.h"

#include <mutex>

namespace {

QList<QXMQTTTopicPtr> topicRecordsOf(const QStringList &texts, QXMQTTTopicCategory category) {
    QList<QXMQTTTopicPtr> records;
    for (const QString &text : texts) {
        if (!text.isEmpty())
            records.append(std::make_shared<QXMQTTTopic>(text, category, QXMQTTQoS::atLeastOnce));
    }
    return records;
}

// One account set: made on first read, replaceable.
struct PushAccountSet {
    QString topic;
    QXMQTTTopicCategory category;
    std::mutex mutex;
    QXMQTTTopicsPtr set;

    QXMQTTTopicsPtr get() {
        std::lock_guard lock(mutex);
        if (!set) set = std::make_shared<QXMQTTTopics>(topic, category);
        return set;
    }
    void replace(QXMQTTTopicsPtr replacement) {
        std::lock_guard lock(mutex);
        set = std::move(replacement);
    }
};

PushAccountSet &pushAssetSet() {
    static PushAccountSet s{QXMQTTTopic::assetTopic(), QXMQTTTopicCategory::asset, {}, {}};
    return s;
}
PushAccountSet &pushPositionAllSet() {
    static PushAccountSet s{QXMQTTTopic::positionAllTopic(), QXMQTTTopicCategory::position, {}, {}};
    return s;
}
PushAccountSet &pushOrderStatusSet() {
    static PushAccountSet s{QXMQTTTopic::orderStatusTopic(), QXMQTTTopicCategory::orderStatus, {}, {}};
    return s;
}
PushAccountSet &pushFundsTransferSet() {
    static PushAccountSet s{QXMQTTTopic::fundsTransferTopic(), QXMQTTTopicCategory::fundsTransfer, {}, {}};
    return s;
}
PushAccountSet &pushStockAlertSet() {
    static PushAccountSet s{QXMQTTTopic::stockAlertTopic(), QXMQTTTopicCategory::stockAlert, {}, {}};
    return s;
}

} // namespace

QXMQTTTopicCategory QXMQTTTopics::Creator::categoryOf(Kind kind) {
    using C = QXMQTTTopicCategory;
    switch (kind) {
    case Kind::QuoteDetail:
        return C::quoteDetail;
    case Kind::AskBid:
        return C::quoteTrade;
    case Kind::DeepAskBid:
        return C::quoteDeepAskBid;
    case Kind::OtherDeviceSign:
        return C::otherDeviceSignin;
    case Kind::StockIndics:
        return C::stockIndice;
    case Kind::QuotePermission:
        return C::quotePermission;
    case Kind::SimpleQuote:
        return C::simpleQuote;
    case Kind::TradeTick:
        return C::tradeTick;
    case Kind::OptionChain:
        return C::optionChain;
    case Kind::News:
        return C::news;
    case Kind::IPO:
        return C::ipo;
    case Kind::MasterDeviceChange:
        return C::masterDeviceChange;
    case Kind::PushDomain:
        return C::pushDomain;
    case Kind::LogUpload:
        return C::logUpload;
    case Kind::GreyQuoteDetail:
        return C::greyQuoteDetail;
    case Kind::AppConfig:
        return C::unifyPushAppConfig;
    case Kind::AppConfigBroadCast:
        return C::appConfigBroadCastPush;
    case Kind::BrokerQuoteHk:
        return C::brokerQuoteHk;
    case Kind::QuoteNotify:
        return C::quoteNotify;
    case Kind::OddDeepAskBidSi:
        return C::oddDeepAskBidSi;
    }
    return C::unknown;
}

QList<QXMQTTTopicPtr> QXMQTTTopics::Creator::createTopics(QXMQTTLanguage language, QXMQTTDataType dataType,
                                                          QXMQTTTopicCategory) const {
    using T = QXMQTTTopic;
    const QXMQTTTopicCategory own = categoryOf(kind);
    QStringList texts;
    switch (kind) {
    case Kind::QuoteDetail:
        texts = T::quoteDetailTopicsWithSymbols(symbols, language, dataType);
        break;
    case Kind::AskBid:
        texts = T::askBidTopicsWithSymbols(symbols, language, dataType);
        break;
    case Kind::DeepAskBid:
        if (auto text =
                T::deepAskBidTopicWithType(type, market, symbol, secType, isMerge, language, dataType))
            texts.append(*text);
        break;
    case Kind::OtherDeviceSign:
        texts.append(T::otherDeviceSignTopicWithUuid(uuid, dataType));
        break;
    case Kind::StockIndics:
        texts.append(T::stockIndicesTopicWithLanguage(language, dataType));
        break;
    case Kind::QuotePermission:
        texts.append(T::quotePermissionTopicWithUuid(uuid, language, dataType));
        break;
    case Kind::SimpleQuote:
        texts = T::simpleQuoteTopicsWithSymbols(symbols, language, dataType);
        break;
    case Kind::TradeTick:
        texts.append(T::tradeTickTopicWithSymbol(symbol, secType, language, dataType));
        break;
    case Kind::OptionChain:
        for (const QString &s : symbols)
            texts.append(T::optionChainTopicWithSymbol(s, language, dataType));
        break;
    case Kind::News:
        texts.append(T::newsTopicWithUuid(uuid, edition, language, dataType));
        break;
    case Kind::IPO:
        texts.append(T::ipoTopicWithUuid(uuid, language, dataType));
        break;
    case Kind::MasterDeviceChange:
        texts.append(T::masterDeviceChangedTopicWithUuid(uuid, dataType));
        break;
    case Kind::PushDomain:
        texts.append(T::pushDomainTopicWithLanguage(language, dataType));
        break;
    case Kind::LogUpload:
        texts.append(T::logUploadTopicWithUuid(uuid, language, dataType));
        break;
    case Kind::GreyQuoteDetail:
        texts = T::greyQuoteDetailTopicsWithSymbols(symbols, language, dataType);
        break;
    case Kind::AppConfig:
        texts.append(T::appConfigTopicWithUuid(uuid, language, dataType));
        break;
    case Kind::AppConfigBroadCast:
        texts.append(T::appBroadCastTopicWithUuid(uuid, language, dataType));
        break;
    case Kind::BrokerQuoteHk:
        texts.append(T::brokerQuoteHkTopicWithSymbol(symbol, language, dataType));
        break;
    case Kind::QuoteNotify:
        texts.append(T::quoteNotifyTopicWithUuid(uuid, language, dataType));
        break;
    case Kind::OddDeepAskBidSi:
        texts.append(T::oddDeepAskBidSiTopicWithSymbol(symbol, isMerge, language, dataType));
        break;
    }
    return topicRecordsOf(texts, own);
}

QXMQTTTopics::QXMQTTTopics(std::shared_ptr<const QXMQTTTopicCreatorProtocol> creator,
                           QXMQTTTopicCategory category, QXMQTTDataType dataType)
    : m_creator(std::move(creator))
    , m_dataType(dataType)
    , m_category(category) {}

QXMQTTTopics::QXMQTTTopics(const QStringList &topics, QXMQTTTopicCategory category)
    : m_cachedTopics(topicRecordsOf(topics, category))
    , m_category(category) {}

QXMQTTTopics::QXMQTTTopics(const QString &topic, QXMQTTTopicCategory category)
    : QXMQTTTopics(QStringList{topic}, category) {}

QList<QXMQTTTopicPtr> QXMQTTTopics::topics(QXMQTTLanguage language) const {
    if (m_cachedTopics) return *m_cachedTopics;
    if (m_creator) return m_creator->createTopics(language, m_dataType, m_category);
    return {};
}

QXMQTTTopicsPtr QXMQTTTopics::dataType(QXMQTTDataType dataType) {
    m_dataType = dataType;
    return shared_from_this();
}

QXMQTTTopicsPtr QXMQTTTopics::make(Creator creator, QXMQTTDataType dataType) {
    const QXMQTTTopicCategory category = Creator::categoryOf(creator.kind);
    return std::make_shared<QXMQTTTopics>(std::make_shared<const Creator>(std::move(creator)), category,
                                          dataType);
}

QXMQTTTopicsPtr QXMQTTTopics::quoteDetailWithSymbols(const QStringList &symbols) {
    Creator c;
    c.kind = Creator::Kind::QuoteDetail;
    c.symbols = symbols;
    return make(std::move(c));
}

QXMQTTTopicsPtr QXMQTTTopics::askBidWithSymbols(const QStringList &symbols) {
    Creator c;
    c.kind = Creator::Kind::AskBid;
    c.symbols = symbols;
    return make(std::move(c));
}

QXMQTTTopicsPtr QXMQTTTopics::deepAskBidWithType(const std::optional<QString> &type, const QString &market,
                                                 const QString &symbol, const QString &secType,
                                                 bool isMerge) {
    Creator c;
    c.kind = Creator::Kind::DeepAskBid;
    c.type = type;
    c.market = market;
    c.symbol = symbol;
    c.secType = secType;
    c.isMerge = isMerge;
    return make(std::move(c));
}

QXMQTTTopicsPtr QXMQTTTopics::stockIndics() {
    Creator c;
    c.kind = Creator::Kind::StockIndics;
    return make(std::move(c), QXMQTTDataType::json);
}

QXMQTTTopicsPtr QXMQTTTopics::quotePermissionWithUuid(const QString &uuid) {
    Creator c;
    c.kind = Creator::Kind::QuotePermission;
    c.uuid = uuid;
    return make(std::move(c));
}

QXMQTTTopicsPtr QXMQTTTopics::simpleQuoteWithSymbols(const QStringList &symbols) {
    Creator c;
    c.kind = Creator::Kind::SimpleQuote;
    c.symbols = symbols;
    return make(std::move(c));
}

QXMQTTTopicsPtr QXMQTTTopics::tradeTickWithSymbol(const QString &symbol, const QString &secType) {
    Creator c;
    c.kind = Creator::Kind::TradeTick;
    c.symbol = symbol;
    c.secType = secType;
    return make(std::move(c));
}

QXMQTTTopicsPtr QXMQTTTopics::optionChainWithSymbols(const QStringList &symbols) {
    Creator c;
    c.kind = Creator::Kind::OptionChain;
    c.symbols = symbols;
    return make(std::move(c));
}

QXMQTTTopicsPtr QXMQTTTopics::newsWithUuid(const QString &uuid, const QString &edition) {
    Creator c;
    c.kind = Creator::Kind::News;
    c.uuid = uuid;
    c.edition = edition;
    return make(std::move(c));
}

QXMQTTTopicsPtr QXMQTTTopics::ipoWithUuid(const QString &uuid) {
    Creator c;
    c.kind = Creator::Kind::IPO;
    c.uuid = uuid;
    return make(std::move(c));
}

QXMQTTTopicsPtr QXMQTTTopics::otherDeviceSignWithUuid(const QString &uuid) {
    Creator c;
    c.kind = Creator::Kind::OtherDeviceSign;
    c.uuid = uuid;
    return make(std::move(c));
}

QXMQTTTopicsPtr QXMQTTTopics::masterDeviceChangedWithUuid(const QString &uuid) {
    Creator c;
    c.kind = Creator::Kind::MasterDeviceChange;
    c.uuid = uuid;
    return make(std::move(c));
}

QXMQTTTopicsPtr QXMQTTTopics::pushDomain() {
    Creator c;
    c.kind = Creator::Kind::PushDomain;
    return make(std::move(c));
}

QXMQTTTopicsPtr QXMQTTTopics::logUploadWithUuid(const QString &uuid) {
    Creator c;
    c.kind = Creator::Kind::LogUpload;
    c.uuid = uuid;
    // Log-upload pushes are JSON and decoded as JSON: the topic asks for that format.
    return make(std::move(c))->dataType(QXMQTTDataType::json);
}

QXMQTTTopicsPtr QXMQTTTopics::greyQuoteDetailWithSymbols(const QStringList &symbols) {
    Creator c;
    c.kind = Creator::Kind::GreyQuoteDetail;
    c.symbols = symbols;
    return make(std::move(c));
}

QXMQTTTopicsPtr QXMQTTTopics::appConfigWithUuid(const QString &uuid) {
    Creator c;
    c.kind = Creator::Kind::AppConfig;
    c.uuid = uuid;
    return make(std::move(c));
}

QXMQTTTopicsPtr QXMQTTTopics::appConfigBroadCastWithUuid(const QString &uuid) {
    Creator c;
    c.kind = Creator::Kind::AppConfigBroadCast;
    c.uuid = uuid;
    return make(std::move(c));
}

QXMQTTTopicsPtr QXMQTTTopics::brokerQuoteHkWithSymbol(const QString &symbol) {
    Creator c;
    c.kind = Creator::Kind::BrokerQuoteHk;
    c.symbol = symbol;
    return make(std::move(c));
}

QXMQTTTopicsPtr QXMQTTTopics::quoteNotifyWithUuid(const QString &uuid) {
    Creator c;
    c.kind = Creator::Kind::QuoteNotify;
    c.uuid = uuid;
    return make(std::move(c), QXMQTTDataType::json);
}

QXMQTTTopicsPtr QXMQTTTopics::oddDeepAskBidSiWithSymbol(const QString &symbol, bool isMerge) {
    Creator c;
    c.kind = Creator::Kind::OddDeepAskBidSi;
    c.symbol = symbol;
    c.isMerge = isMerge;
    return make(std::move(c));
}

QString QXMQTTTopics::portfolioUnifyPushTopicWithLanguage(QXMQTTLanguage language, QXMQTTDataType dataType,
                                                          const QVariantMap &params) {
    return QXMQTTTopic::portfolioUnifyPushTopicWithLanguage(language, dataType, params);
}

QXMQTTTopicsPtr QXMQTTTopics::asset() {
    return pushAssetSet().get();
}
void QXMQTTTopics::setAsset(QXMQTTTopicsPtr set) {
    pushAssetSet().replace(std::move(set));
}
QXMQTTTopicsPtr QXMQTTTopics::positionAll() {
    return pushPositionAllSet().get();
}
void QXMQTTTopics::setPositionAll(QXMQTTTopicsPtr set) {
    pushPositionAllSet().replace(std::move(set));
}
QXMQTTTopicsPtr QXMQTTTopics::orderStatus() {
    return pushOrderStatusSet().get();
}
void QXMQTTTopics::setOrderStatus(QXMQTTTopicsPtr set) {
    pushOrderStatusSet().replace(std::move(set));
}
QXMQTTTopicsPtr QXMQTTTopics::fundsTransfer() {
    return pushFundsTransferSet().get();
}
void QXMQTTTopics::setFundsTransfer(QXMQTTTopicsPtr set) {
    pushFundsTransferSet().replace(std::move(set));
}
QXMQTTTopicsPtr QXMQTTTopics::stockAlert() {
    return pushStockAlertSet().get();
}
void QXMQTTTopics::setStockAlert(QXMQTTTopicsPtr set) {
    pushStockAlertSet().replace(std::move(set));
}
