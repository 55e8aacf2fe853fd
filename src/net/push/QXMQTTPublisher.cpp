#include "net/push/QXMQTTPublisher.h"

#include "net/push/MQTTManager.h"
#include "platform/dispatch.h"
#include "platform/json.h"

#include "auth.pb.h"
#include "bff_push.pb.h"
#include "community_push.pb.h"
#include "crypto_currency_depth.pb.h"
#include "futures_depth.pb.h"
#include "hk_grey.pb.h"
#include "hk_option_depth.pb.h"
#include "hk_quote_broker.pb.h"
#include "hk_quote_depth.pb.h"
#include "ipopush.pb.h"
#include "option_depth.pb.h"
#include "push_domain.pb.h"
#include "quote.pb.h"
#include "quote_depth.pb.h"
#include "quote_permissin_change.pb.h"
#include "quote_tick.pb.h"
#include "unified_asset_snapshot.pb.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

using Decoder = QXMQTTProtoMessage (*)(const QByteArray &);

template <class M> QXMQTTProtoMessage publisherDecode(const QByteArray &bytes) {
    auto message = std::make_shared<M>();
    if (!message->ParseFromArray(bytes.constData(), int(bytes.size()))) return nullptr;
    return message;
}

// Protobuf decoders by message name.
const QHash<QString, Decoder> &publisherDecoders() {
    namespace q = com::quarnhold::quote;
    static const QHash<QString, Decoder> decoders = {
        {QStringLiteral("Quote"), &publisherDecode<q::Quote>},
        {QStringLiteral("QuoteTick"), &publisherDecode<q::QuoteTick>},
        {QStringLiteral("QuoteDepth"), &publisherDecode<q::QuoteDepth>},
        {QStringLiteral("HkQuoteDepth"), &publisherDecode<q::HkQuoteDepth>},
        {QStringLiteral("OptionDepth"), &publisherDecode<q::OptionDepth>},
        {QStringLiteral("HkOptionDepth"), &publisherDecode<q::HkOptionDepth>},
        {QStringLiteral("FuturesDepth"), &publisherDecode<q::FuturesDepth>},
        {QStringLiteral("CryptoCurrencyDepth"), &publisherDecode<q::CryptoCurrencyDepth>},
        {QStringLiteral("HkQuoteBroker"), &publisherDecode<q::HkQuoteBroker>},
        {QStringLiteral("HkGrey"), &publisherDecode<q::HkGrey>},
        {QStringLiteral("QuotePermissionChange"), &publisherDecode<QuotePermissionChange>},
        {QStringLiteral("PcPushMsg"), &publisherDecode<PcPushMsg>},
        {QStringLiteral("EpsPcPushProtoBuf"), &publisherDecode<EpsPcPushProtoBuf>},
        {QStringLiteral("DeviceSignin"), &publisherDecode<ams::push::DeviceSignin>},
        {QStringLiteral("QuotePermissionPreemption"), &publisherDecode<ams::push::QuotePermissionPreemption>},
        {QStringLiteral("DomainConfigNotification"), &publisherDecode<DomainConfigNotification>},
        {QStringLiteral("UnifiedAssetSnapshot"), &publisherDecode<com::quarnhold::alpha::asset::UnifiedAssetSnapshot>},
        {QStringLiteral("AppConfigNotification"), &publisherDecode<AppConfigNotification>},
    };
    return decoders;
}

// The message name of a protobuf category; none for the JSON categories (and depth, which the
// topic decides).
std::optional<QString> publisherMessageName(QXMQTTTopicCategory category) {
    using C = QXMQTTTopicCategory;
    switch (category) {
    case C::quoteDetail:
    case C::quoteTrade:
    case C::simpleQuote:
    case C::optionChain:
        return QStringLiteral("Quote");
    case C::quotePermission:
        return QStringLiteral("QuotePermissionChange");
    case C::tradeTick:
        return QStringLiteral("QuoteTick");
    case C::news:
        return QStringLiteral("PcPushMsg");
    case C::ipo:
        return QStringLiteral("EpsPcPushProtoBuf");
    case C::otherDeviceSignin:
        return QStringLiteral("DeviceSignin");
    case C::masterDeviceChange:
        return QStringLiteral("QuotePermissionPreemption");
    case C::pushDomain:
        return QStringLiteral("DomainConfigNotification");
    case C::greyQuoteDetail:
        return QStringLiteral("HkGrey");
    case C::portfolioUnifyPush:
        return QStringLiteral("UnifiedAssetSnapshot");
    case C::unifyPushAppConfig:
    case C::appConfigBroadCastPush:
        return QStringLiteral("AppConfigNotification");
    case C::brokerQuoteHk:
        return QStringLiteral("HkQuoteBroker");
    case C::oddDeepAskBidSi:
        return QStringLiteral("QuoteDepth");
    default:
        return std::nullopt;
    }
}

// A text field of a decoded message by name ("symbol"); empty when it has none.
QString publisherStringField(const google::protobuf::Message &message, const char *name) {
    const auto *field = message.GetDescriptor()->FindFieldByName(name);
    if (!field || field->is_repeated() || field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_STRING)
        return {};
    return QString::fromStdString(message.GetReflection()->GetString(message, field));
}

std::optional<qint64> publisherIntField(const google::protobuf::Message &message, const char *name) {
    const auto *field = message.GetDescriptor()->FindFieldByName(name);
    if (!field || field->is_repeated()) return std::nullopt;
    const auto *reflection = message.GetReflection();
    switch (field->cpp_type()) {
    case google::protobuf::FieldDescriptor::CPPTYPE_INT64:
        return reflection->GetInt64(message, field);
    case google::protobuf::FieldDescriptor::CPPTYPE_INT32:
        return reflection->GetInt32(message, field);
    case google::protobuf::FieldDescriptor::CPPTYPE_UINT32:
        return reflection->GetUInt32(message, field);
    case google::protobuf::FieldDescriptor::CPPTYPE_UINT64:
        return qint64(reflection->GetUInt64(message, field));
    default:
        return std::nullopt;
    }
}

// The symbol key of a quote object: a symbol of the form A_B_C_D is keyed as "A B C D".
QString publisherSymbolKey(const QVariant &object) {
    QString symbol;
    if (const auto message = object.value<QXMQTTProtoMessage>())
        symbol = publisherStringField(*message, "symbol");
    else
        symbol = object.toMap().value(QStringLiteral("symbol")).toString();
    if (symbol.split(QLatin1Char('_')).size() == 4) symbol.replace(QLatin1Char('_'), QLatin1Char(' '));
    return symbol;
}

const QMap<QString, QString> &shortKeys() {
    static const QMap<QString, QString> map = {
        {"lp", "latestPrice"}, {"lt", "latestTime"}, {"pc", "preClose"}, {"sy", "symbol"},  {"ti", "timestamp"},
        {"ty", "type"},        {"ps", "preSettlement"}, {"of", "offset"}, {"am", "amount"},  {"op", "open"},
        {"cl", "close"},       {"hi", "high"},        {"lo", "low"},     {"bs", "bidSize"}, {"bp", "bidPrice"},
        {"as", "askSize"},     {"ap", "askPrice"},    {"vo", "volume"},
    };
    return map;
}

// Source keys in a fixed order, so that of two keys of one value the later one wins.
const QList<std::pair<QString, QString>> &hourTradingKeys() {
    static const QList<std::pair<QString, QString>> keys = {
        {"hourTradingTag", "tag"},        {"htt", "tag"},        {"hourTradingLatestPrice", "latestPrice"},
        {"htlp", "latestPrice"},          {"htlt", "latestTime"}, {"hourTradingPreClose", "preClose"},
        {"htpc", "preClose"},             {"hourTradingVolume", "volume"}, {"htv", "volume"},
    };
    return keys;
}

const QMap<QString, QString> &minuteKeys() {
    static const QMap<QString, QString> map = {{"t", "time"}, {"vo", "volume"}, {"a", "avgPrice"}, {"p", "price"}};
    return map;
}

void postToManager(QXMQTTTopicCategory category, const qx::Value &object) {
    qx::dispatch::postToMain([category, object] { MQTTManager::shared().postNotificationOf(category, object); });
}

} // namespace

std::optional<QString> QXMQTTPublisher::depthMessageNameForTopic(const QString &topic) {
    // Tested on the trimmed topic: the received one ends in its query part.
    const QString trimmed = QXMQTTTrimTopic(topic).value_or(QString());
    if (trimmed.contains(QLatin1String("option-depth")))
        return trimmed.endsWith(QLatin1String("option-depth-hk")) ? QStringLiteral("HkOptionDepth")
                                                                   : QStringLiteral("OptionDepth");
    if (trimmed.endsWith(QLatin1String("quote-fut-lv2"))) return QStringLiteral("FuturesDepth");
    static const QRegularExpression depth(QStringLiteral("^(?:.*?/)?quote/.*?/quote-.*$"));
    if (depth.match(trimmed).hasMatch()) {
        if (trimmed.endsWith(QLatin1String("quote-depth-hk"))) return QStringLiteral("HkQuoteDepth");
        if (trimmed.endsWith(QLatin1String("quote-cc-lv2"))) return QStringLiteral("CryptoCurrencyDepth");
        return QStringLiteral("QuoteDepth");
    }
    return std::nullopt;
}

qx::Value QXMQTTPublisher::convertMessageToMQObject(const QXMQTTMessage &message) {
    std::optional<QString> name = message.category() == QXMQTTTopicCategory::quoteDeepAskBid
                                      ? depthMessageNameForTopic(message.topic())
                                      : publisherMessageName(message.category());
    if (name) {
        const Decoder decoder = publisherDecoders().value(*name);
        if (!decoder) return {};
        const QXMQTTProtoMessage decoded = decoder(message.payload());
        return decoded ? QVariant::fromValue(decoded) : qx::Value();
    }
    const auto parsed = qx::parseJson(message.payload());
    if (!parsed) return {};
    if (parsed->typeId() == QMetaType::QVariantList)
        return message.category() == QXMQTTTopicCategory::stockIndice ? *parsed : qx::Value();
    if (parsed->typeId() == QMetaType::QVariantMap) return convertMQObject(parsed->toMap());
    return {};
}

std::optional<QVariantMap> QXMQTTPublisher::convertMappingKeys(const QMap<QString, QString> &mapping,
                                                               const QVariantMap &source) {
    if (source.isEmpty()) return std::nullopt;
    QVariantMap out;
    for (auto it = mapping.cbegin(); it != mapping.cend(); ++it) {
        const auto found = source.constFind(it.key());
        if (found != source.cend() && !found->isNull()) out.insert(it.value(), found.value());
    }
    if (out.isEmpty()) return std::nullopt;
    return out;
}

QVariantMap QXMQTTPublisher::convertMQObject(const QVariantMap &object) {
    QVariantMap c = object;
    const QMap<QString, QString> &keys = shortKeys();
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const auto found = c.find(it.key());
        if (found == c.end()) continue;
        const QVariant value = found.value();
        c.erase(found);
        if (!value.isNull()) c.insert(it.value(), value);
    }
    QVariantMap hourTrading;
    for (const auto &[from, to] : hourTradingKeys()) {
        const auto found = c.find(from);
        if (found == c.end()) continue;
        if (!found->isNull()) hourTrading.insert(to, found.value());
        c.erase(found);
    }
    if (!hourTrading.isEmpty()) c.insert(QStringLiteral("hourTrading"), hourTrading);
    const QVariant minuteSource = object.value(QStringLiteral("mi"));
    c.remove(QStringLiteral("mi"));
    if (minuteSource.typeId() == QMetaType::QVariantMap) {
        if (const auto minute = convertMappingKeys(minuteKeys(), minuteSource.toMap()))
            c.insert(QStringLiteral("minute"), *minute);
    }
    return c;
}

void QXMQTTPublisher::publishResponses(const QList<QXMQTTMessagePtr> &messages, bool isCrypto, const Poster &poster) {
    Q_UNUSED(isCrypto);
    if (messages.isEmpty()) return;
    QList<QXMQTTMessagePtr> sorted = messages;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QXMQTTMessagePtr &a, const QXMQTTMessagePtr &b) {
        return a && b && a->timestamp() < b->timestamp();
    });
    QMap<int, QVariantList> collection;
    for (const QXMQTTMessagePtr &message : sorted) {
        if (!message || message->category() == QXMQTTTopicCategory::unknown) continue;
        QVariantList &list = collection[int(message->category())];
        const qx::Value object = convertMessageToMQObject(*message);
        if (object.isValid() && !object.isNull()) list.append(object);
    }
    publishCollection(collection, poster);
}

void QXMQTTPublisher::publishCollection(const QMap<int, QVariantList> &collection, const Poster &poster) {
    using C = QXMQTTTopicCategory;
    for (auto it = collection.cbegin(); it != collection.cend(); ++it) {
        const auto category = QXMQTTTopicCategoryFromRaw(it.key());
        const QVariantList &list = it.value();
        if (!category || *category == C::unknown || list.isEmpty()) continue;
        qx::Value object;
        switch (*category) {
        case C::quoteDetail:
        case C::quoteTrade:
        case C::simpleQuote:
        case C::greyQuoteDetail: {
            QVariantMap bySymbol;
            for (const QVariant &item : list)
                bySymbol.insert(publisherSymbolKey(item), item);
            object = bySymbol;
            break;
        }
        case C::asset:
        case C::quotePermission:
        case C::otherDeviceSignin:
        case C::masterDeviceChange:
        case C::pushDomain:
            object = list.last();
            break;
        case C::stockIndice: {
            QVariantMap byMarket;
            for (const QVariant &element : list) {
                if (element.typeId() != QMetaType::QVariantList) continue;
                for (const QVariant &entry : element.toList()) {
                    if (entry.typeId() != QMetaType::QVariantMap) continue;
                    const QVariant market = entry.toMap().value(QStringLiteral("market"));
                    if (market.isValid() && !market.isNull()) byMarket.insert(market.toString(), entry);
                }
            }
            if (byMarket.isEmpty()) continue;
            object = byMarket;
            break;
        }
        case C::tradeTick: {
            QMap<QString, QVariantList> bySymbol;
            QMap<QString, QSet<qint64>> seen;
            for (const QVariant &item : list) {
                const auto message = item.value<QXMQTTProtoMessage>();
                if (!message) continue;
                const QString symbol = publisherStringField(*message, "symbol");
                const qint64 sn = publisherIntField(*message, "sn").value_or(0);
                QVariantList &ticks = bySymbol[symbol];
                if (seen[symbol].contains(sn)) continue;
                seen[symbol].insert(sn);
                ticks.append(item);
            }
            QVariantMap map;
            for (auto s = bySymbol.cbegin(); s != bySymbol.cend(); ++s)
                map.insert(s.key(), s.value());
            object = map;
            break;
        }
        default:
            object = list;
            break;
        }
        if (poster)
            poster(*category, object);
        else
            postToManager(*category, object);
    }
}
