#include "net/push/QXPushMessageValues.h"

#include "common.pb.h"
#include "core/models/QXHKAskBidResponse.h"
#include "core/persistence/QXPreference.h"
#include "community_push.pb.h"
#include "crypto_currency_depth.pb.h"
#include "futures_depth.pb.h"
#include "hk_grey.pb.h"
#include "hk_option_depth.pb.h"
#include "hk_quote_broker.pb.h"
#include "hk_quote_depth.pb.h"
#include "ipopush.pb.h"
#include "option_depth.pb.h"
#include "quote.pb.h"
#include "quote_depth.pb.h"

#include <google/protobuf/wrappers.pb.h>

#include <algorithm>
#include <cstdint>

namespace {

namespace pbq = com::quarnhold::quote;

QString pushValuesText(const std::string &utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// v / 10^offset exactly (a negative offset multiplies); nothing when the offset is wider than a
// decimal carries.
std::optional<qx::Decimal> pushValuesScale(std::int64_t v, std::int32_t offset) {
    if (offset > QXPushMessageValues::kMaxOffset || offset < -QXPushMessageValues::kMaxOffset) return std::nullopt;
    const bool negative = v < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    const qx::Decimal result = qx::Decimal::fromParts(magnitude, -offset, negative);
    if (result.isNaN()) return std::nullopt;
    return result;
}

// (v + base) / 10^offset; nothing when the sum leaves 64 bits or the offset is too wide.
std::optional<qx::Decimal> pushValuesScaledSum(std::int64_t v, std::int64_t base, std::int32_t offset) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(v, base, &sum)) return std::nullopt;
    return pushValuesScale(sum, offset);
}

template <class D> std::optional<qx::Value> pushValuesOffsetNumber(const D &value) {
    if (value.offset() <= 0) return qx::Value(qint64(value.longval()));
    const std::optional<qx::Decimal> scaled = pushValuesScale(value.longval(), value.offset());
    if (!scaled) return std::nullopt;
    return qx::decimalValue(*scaled);
}

void pushValuesSet(qx::ValueMap &map, const QString &key, const std::optional<qx::Value> &value) {
    if (value) map.insert(key, *value);
}

void pushValuesSetDecimal(qx::ValueMap &map, const QString &key, const std::optional<qx::Decimal> &value) {
    if (value) map.insert(key, qx::decimalValue(*value));
}

#define QX_PUSH_NUMBER(map, message, field, key)                                                             \
    if ((message).has_##field()) pushValuesSet(map, QStringLiteral(key), QXPushMessageValues::numberValue((message).field()))

std::optional<qx::ValueMap> pushValuesMinuteBar(const pbq::Quote_MinuteBar &bar) {
    qx::ValueMap map;
    QX_PUSH_NUMBER(map, bar, volume, "volume");
    if (bar.has_timestamp()) map.insert(QStringLiteral("timestamp"), qint64(bar.timestamp().value()));
    QX_PUSH_NUMBER(map, bar, avgprice, "avgPrice");
    QX_PUSH_NUMBER(map, bar, price, "price");
    QX_PUSH_NUMBER(map, bar, high, "high");
    QX_PUSH_NUMBER(map, bar, low, "low");
    if (map.isEmpty()) return std::nullopt;
    return map;
}

std::optional<qx::ValueMap> pushValuesAskBid(const pbq::Quote_AskBidData &data) {
    qx::ValueMap map;
    QX_PUSH_NUMBER(map, data, askprice, "askPrice");
    QX_PUSH_NUMBER(map, data, asksize, "askSize");
    QX_PUSH_NUMBER(map, data, bidprice, "bidPrice");
    QX_PUSH_NUMBER(map, data, bidsize, "bidSize");
    if (!data.askpartcode().empty()) map.insert(QStringLiteral("askPartCode"), pushValuesText(data.askpartcode()));
    if (!data.bidpartcode().empty()) map.insert(QStringLiteral("bidPartCode"), pushValuesText(data.bidpartcode()));
    if (map.isEmpty()) return std::nullopt;
    return map;
}

qx::ValueMap pushValuesQuote(const pbq::Quote &q) {
    qx::ValueMap d;
    qx::ValueMap h;
    d.insert(QStringLiteral("type"), pushValuesText(q.type()));
    d.insert(QStringLiteral("symbol"), pushValuesText(q.symbol()));
    d.insert(QStringLiteral("timestamp"), qint64(q.timestamp()));
    QX_PUSH_NUMBER(d, q, latestprice, "latestPrice");
    QX_PUSH_NUMBER(d, q, preclose, "preClose");
    QX_PUSH_NUMBER(d, q, askprice, "askPrice");
    QX_PUSH_NUMBER(d, q, asksize, "askSize");
    QX_PUSH_NUMBER(d, q, bidprice, "bidPrice");
    QX_PUSH_NUMBER(d, q, bidsize, "bidSize");
    if (q.has_minutebar())
        if (const auto bar = pushValuesMinuteBar(q.minutebar())) d.insert(QStringLiteral("minuteBar"), *bar);
    QX_PUSH_NUMBER(d, q, presettlement, "preSettlement");
    QX_PUSH_NUMBER(d, q, volume, "volume");
    QX_PUSH_NUMBER(d, q, amount, "amount");
    QX_PUSH_NUMBER(d, q, open, "open");
    QX_PUSH_NUMBER(d, q, close, "close");
    QX_PUSH_NUMBER(d, q, high, "high");
    QX_PUSH_NUMBER(d, q, low, "low");
    if (q.has_marketstatus()) d.insert(QStringLiteral("marketStatus"), pushValuesText(q.marketstatus().value()));
    if (q.has_hourtradingtag()) h.insert(QStringLiteral("tag"), pushValuesText(q.hourtradingtag().value()));
    QX_PUSH_NUMBER(h, q, hourtradinglatestprice, "latestPrice");
    if (q.has_hourtradinglatesttime())
        h.insert(QStringLiteral("latestTime"), pushValuesText(q.hourtradinglatesttime().value()));
    QX_PUSH_NUMBER(h, q, hourtradingpreclose, "preClose");
    QX_PUSH_NUMBER(h, q, hourtradingvolume, "volume");
    d.insert(QStringLiteral("askPartCode"), pushValuesText(q.askpartcode()));
    d.insert(QStringLiteral("bidPartCode"), pushValuesText(q.bidpartcode()));
    if (!h.isEmpty()) d.insert(QStringLiteral("hourTrading"), h);
    if (q.has_oddlot())
        if (const auto odd = pushValuesAskBid(q.oddlot())) d.insert(QStringLiteral("oddLot"), *odd);
    return d;
}

template <class Prices, class Ints>
qx::ValueList pushValuesDepthSide(const Prices &prices, std::int64_t base, std::int32_t offset, const Ints &volumes,
                                  const Ints &counts,
                                  const google::protobuf::RepeatedPtrField<pbq::QuoteDepth_IntArray> *subVolumes) {
    qx::ValueList levels;
    for (int i = 0; i < prices.size(); ++i) {
        qx::ValueMap level;
        pushValuesSetDecimal(level, QStringLiteral("price"), pushValuesScaledSum(prices.Get(i), base, offset));
        if (i < volumes.size()) level.insert(QStringLiteral("volume"), qint32(volumes.Get(i)));
        if (i < counts.size()) level.insert(QStringLiteral("count"), qint32(counts.Get(i)));
        if (subVolumes && i < subVolumes->size()) {
            qx::ValueList values;
            for (const qint32 v : subVolumes->Get(i).val()) values.append(v);
            level.insert(QStringLiteral("subVolume"), values);
        }
        levels.append(level);
    }
    return levels;
}

qx::ValueMap pushValuesQuoteDepth(const pbq::QuoteDepth &m) {
    qx::ValueMap book;
    book.insert(QStringLiteral("ask"), pushValuesDepthSide(m.askdepthprice(), m.askdepthpricebase(), m.offset(),
                                                           m.askdepthvolume(), m.askdepthcount(),
                                                           &m.askdepthsubvolume()));
    book.insert(QStringLiteral("bid"), pushValuesDepthSide(m.biddepthprice(), m.biddepthpricebase(), m.offset(),
                                                           m.biddepthvolume(), m.biddepthcount(),
                                                           &m.biddepthsubvolume()));
    return {{QStringLiteral("symbol"), pushValuesText(m.symbol())},
            {QStringLiteral("type"), pushValuesText(m.type())},
            {QStringLiteral("timestamp"), qint64(m.timestamp())},
            {QStringLiteral("askBidDepth"), book}};
}

const QStringList &pushValuesOptionExchanges() {
    static const QStringList codes = {
        QStringLiteral("AMEX"), QStringLiteral("BOX"),  QStringLiteral("CBOE"), QStringLiteral("EMLD"),
        QStringLiteral("EDGX"), QStringLiteral("GEM"),  QStringLiteral("ISE"),  QStringLiteral("MCRY"),
        QStringLiteral("MIAX"), QStringLiteral("ARCA"), QStringLiteral("MPRL"), QStringLiteral("NSDQ"),
        QStringLiteral("BX"),   QStringLiteral("C2"),   QStringLiteral("PHLX"), QStringLiteral("BZX"),
        QStringLiteral("MEMX")};
    return codes;
}

// Descending comparison of the keys after the price: size, then timestamp.
int pushValuesCompareSizeTime(const qx::ValueMap &a, const qx::ValueMap &b) {
    const qint64 sa = a.value(QStringLiteral("size")).toLongLong(), sb = b.value(QStringLiteral("size")).toLongLong();
    if (sa != sb) return sa > sb ? -1 : 1;
    const qint64 ta = a.value(QStringLiteral("timestamp")).toLongLong();
    const qint64 tb = b.value(QStringLiteral("timestamp")).toLongLong();
    if (ta != tb) return ta > tb ? -1 : 1;
    return 0;
}

// An exchange's ask price rank: a priced exchange first, then one quoting 0 (no offer), then one
// without a price, so the order is total and every sort is well defined.
int pushValuesAskRank(const qx::ValueMap &level) {
    if (!level.contains(QStringLiteral("price"))) return 2;
    return level.value(QStringLiteral("price")).value<qx::Decimal>().isZero() ? 1 : 0;
}

qx::ValueMap pushValuesOptionDepth(const pbq::OptionDepth &m) {
    std::vector<qx::ValueMap> asks;
    std::vector<qx::ValueMap> bids;
    const QStringList &codes = pushValuesOptionExchanges();
    for (int i = 0; i < codes.size(); ++i) {
        qx::ValueMap ask{{QStringLiteral("code"), codes[i]}};
        qx::ValueMap bid{{QStringLiteral("code"), codes[i]}};
        if (i < m.askdepthprice_size())
            pushValuesSetDecimal(ask, QStringLiteral("price"),
                                 pushValuesScaledSum(m.askdepthprice(i), m.askdepthpricebase(), m.offset()));
        if (i < m.askdepthsize_size()) {
            ask.insert(QStringLiteral("size"), qint32(m.askdepthsize(i)));
            ask.insert(QStringLiteral("volume"), qint32(m.askdepthsize(i)));
        }
        if (i < m.biddepthprice_size())
            pushValuesSetDecimal(bid, QStringLiteral("price"),
                                 pushValuesScaledSum(m.biddepthprice(i), m.biddepthpricebase(), m.offset()));
        if (i < m.biddepthsize_size()) {
            bid.insert(QStringLiteral("size"), qint32(m.biddepthsize(i)));
            bid.insert(QStringLiteral("volume"), qint32(m.biddepthsize(i)));
        }
        if (i < m.time_size()) {
            ask.insert(QStringLiteral("timestamp"), qint64(m.time(i)));
            bid.insert(QStringLiteral("timestamp"), qint64(m.time(i)));
        }
        asks.push_back(ask);
        bids.push_back(bid);
    }
    std::stable_sort(asks.begin(), asks.end(), [](const qx::ValueMap &a, const qx::ValueMap &b) {
        const int ra = pushValuesAskRank(a), rb = pushValuesAskRank(b);
        if (ra != rb) return ra < rb;
        if (ra == 0) {
            const qx::Decimal pa = a.value(QStringLiteral("price")).value<qx::Decimal>();
            const qx::Decimal pb = b.value(QStringLiteral("price")).value<qx::Decimal>();
            if (pa != pb) return pa < pb;
        }
        return pushValuesCompareSizeTime(a, b) < 0;
    });
    std::stable_sort(bids.begin(), bids.end(), [](const qx::ValueMap &a, const qx::ValueMap &b) {
        // A missing price sorts as the lowest bid.
        const bool ha = a.contains(QStringLiteral("price")), hb = b.contains(QStringLiteral("price"));
        if (ha != hb) return ha;
        if (ha) {
            const qx::Decimal pa = a.value(QStringLiteral("price")).value<qx::Decimal>();
            const qx::Decimal pb = b.value(QStringLiteral("price")).value<qx::Decimal>();
            if (pa != pb) return pa > pb;
        }
        return pushValuesCompareSizeTime(a, b) < 0;
    });
    qx::ValueList askList(asks.begin(), asks.end());
    qx::ValueList bidList(bids.begin(), bids.end());
    return {{QStringLiteral("symbol"), pushValuesText(m.symbol())},
            {QStringLiteral("type"), pushValuesText(m.type())},
            {QStringLiteral("serverTime"), qint64(m.timestamp())},
            {QStringLiteral("ret"), qint32(0)},
            {QStringLiteral("data"), qx::ValueMap{{QStringLiteral("ask"), askList},
                                                  {QStringLiteral("bid"), bidList},
                                                  {QStringLiteral("timestamp"), qint64(m.timestamp())}}}};
}

template <class Prices, class Sizes>
qx::ValueList pushValuesFuturesSide(const Prices &prices, std::int64_t base, const Sizes &sizes) {
    qx::ValueList priceList;
    for (const std::int64_t p : prices) {
        std::int64_t sum = 0;
        // A level whose price leaves 64 bits is dropped with its size, so the lists stay parallel.
        if (__builtin_add_overflow(p, base, &sum)) break;
        priceList.append(qint64(sum));
    }
    qx::ValueList sizeList;
    for (const qint32 s : sizes) sizeList.append(s);
    return {priceList, sizeList};
}

qx::ValueMap pushValuesFuturesDepth(const pbq::FuturesDepth &m) {
    qx::ValueMap map{{QStringLiteral("symbol"), pushValuesText(m.symbol())},
                     {QStringLiteral("type"), pushValuesText(m.type())},
                     {QStringLiteral("timestamp"), qint64(m.timestamp())},
                     {QStringLiteral("offset"), qint32(m.offset())}};
    if (m.has_biddepthpricebase())
        map.insert(QStringLiteral("bidDepth"),
                   pushValuesFuturesSide(m.biddepthprice(), m.biddepthpricebase().value(), m.biddepthsize()));
    if (m.has_askdepthpricebase())
        map.insert(QStringLiteral("askDepth"),
                   pushValuesFuturesSide(m.askdepthprice(), m.askdepthpricebase().value(), m.askdepthsize()));
    return map;
}

template <class Ints>
qx::ValueList pushValuesHkLevels(const std::vector<float> &prices, const Ints &volumes, const Ints &counts) {
    qx::ValueList levels;
    for (int k = 0; k < int(prices.size()); ++k) {
        levels.append(qx::ValueMap{
            {QStringLiteral("price"), prices[std::size_t(k)]},
            {QStringLiteral("volume"), qint64(k < volumes.size() ? volumes.Get(k) : 0)},
            {QStringLiteral("count"), qint64(k < counts.size() ? counts.Get(k) : 0)}});
    }
    return levels;
}

template <class Floats> std::vector<float> pushValuesHkPrices(const Floats &given, float direction) {
    if (given.size() != 2) return std::vector<float>(given.begin(), given.end());
    const float a = given.Get(0), s = given.Get(1);
    std::vector<float> prices;
    for (int k = 0; k < 10; ++k) prices.push_back(a + direction * float(k) * s);
    return prices;
}

qx::ValueMap pushValuesHkQuoteDepth(const pbq::HkQuoteDepth &m) {
    qx::ValueMap map{{QStringLiteral("symbol"), pushValuesText(m.symbol())},
                     {QStringLiteral("type"), pushValuesText(m.type())},
                     {QStringLiteral("timestamp"), qint64(m.timestamp())},
                     {QStringLiteral("serverTime"), qint64(m.timestamp())}};
    map.insert(QStringLiteral("bid"),
               pushValuesHkLevels(pushValuesHkPrices(m.bidprice(), -1.0f), m.bidvolume(), m.bidcount()));
    map.insert(QStringLiteral("ask"),
               pushValuesHkLevels(pushValuesHkPrices(m.askprice(), 1.0f), m.askvolume(), m.askcount()));
    map.insert(QStringLiteral("ret"), qint32(0));
    return map;
}

template <class Ints>
qx::ValueList pushValuesHkOptionSide(const Ints &volumes, const Ints &counts, const std::optional<qx::Decimal> &best,
                                     const qx::Decimal &tick, bool bid) {
    qx::ValueList levels;
    for (int k = 0; k < volumes.size(); ++k) {
        qx::ValueMap level{{QStringLiteral("volume"), qint32(volumes.Get(k))}};
        if (k < counts.size()) {
            level.insert(QStringLiteral("count"), qint32(counts.Get(k)));
            if (best) {
                const qx::Decimal step = tick * qx::Decimal(k);
                const qx::Decimal price = bid ? *best - step : *best + step;
                if (bid && price <= qx::Decimal())
                    level.insert(QStringLiteral("price"), qint32(0));
                else
                    level.insert(QStringLiteral("price"), qx::decimalValue(price));
            }
        }
        levels.append(level);
    }
    while (levels.size() < 10) levels.append(qx::ValueMap());
    return levels;
}

std::optional<qx::ValueMap> pushValuesHkOptionDepth(const pbq::HkOptionDepth &m) {
    if (m.biddepthvolume().empty() && m.askdepthvolume().empty()) return std::nullopt;
    // A tick that is no number counts as 0, as a number read from any other text would.
    const std::optional<qx::Decimal> parsed = qx::Decimal::parse(std::string_view(m.mintick()));
    const qx::Decimal tick = parsed && !parsed->isNaN() ? *parsed : qx::Decimal();
    const qx::ValueList bids = pushValuesHkOptionSide(m.biddepthvolume(), m.biddepthcount(),
                                                      pushValuesScale(m.bidprice(), m.offset()), tick, true);
    const qx::ValueList asks = pushValuesHkOptionSide(m.askdepthvolume(), m.askdepthcount(),
                                                      pushValuesScale(m.askprice(), m.offset()), tick, false);
    return qx::ValueMap{{QStringLiteral("symbol"), pushValuesText(m.symbol())},
                        {QStringLiteral("type"), pushValuesText(m.type())},
                        {QStringLiteral("timestamp"), qint64(m.timestamp())},
                        {QStringLiteral("data"), qx::ValueMap{{QStringLiteral("timestamp"), qint64(m.timestamp())},
                                                              {QStringLiteral("ask"), asks},
                                                              {QStringLiteral("bid"), bids}}}};
}

template <class Longs>
qx::ValueList pushValuesCryptoSide(const Longs &prices, std::int64_t base, std::int32_t offset, const Longs &volumes,
                                   std::int32_t volumeOffset) {
    qx::ValueList levels;
    for (int i = 0; i < prices.size(); ++i) {
        qx::ValueMap level;
        pushValuesSetDecimal(level, QStringLiteral("price"), pushValuesScaledSum(prices.Get(i), base, offset));
        if (i < volumes.size())
            pushValuesSetDecimal(level, QStringLiteral("volume"), pushValuesScale(volumes.Get(i), volumeOffset));
        levels.append(level);
    }
    return levels;
}

qx::ValueMap pushValuesCryptoDepth(const pbq::CryptoCurrencyDepth &m) {
    qx::ValueMap book{
        {QStringLiteral("ask"), pushValuesCryptoSide(m.askdepthprice(), m.askdepthpricebase(), m.offset(),
                                                     m.askdepthvolume(), m.volumeoffset())},
        {QStringLiteral("bid"), pushValuesCryptoSide(m.biddepthprice(), m.biddepthpricebase(), m.offset(),
                                                     m.biddepthvolume(), m.volumeoffset())}};
    return {{QStringLiteral("symbol"), pushValuesText(m.symbol())},
            {QStringLiteral("type"), pushValuesText(m.type())},
            {QStringLiteral("timestamp"), qint64(m.timestamp())},
            {QStringLiteral("askBidDepth"), book}};
}

QStringList pushValuesBrokerIds(const pbq::HkQuoteBroker &m) {
    QStringList ids;
    if (!m.brokerids().empty()) {
        for (const std::string &id : m.brokerids()) ids.append(pushValuesText(id));
        return ids;
    }
    // Each entry is the step from the previous identifier; summed in 64 bits, so a hostile list
    // cannot overflow.
    qint64 sum = 0;
    for (const qint32 step : m.compactbrokerids()) {
        sum += step;
        ids.append(QString::asprintf("%04lld", static_cast<long long>(sum)));
    }
    return ids;
}

qx::ValueMap pushValuesBrokerLevel(const pbq::HkQuoteBroker_Brokers &entry, const QStringList &ids,
                                   const pbq::HkQuoteBroker &m) {
    qx::ValueList brokers;
    for (const qint32 x : entry.indices()) {
        if (x < 0) continue;
        qx::ValueMap broker;
        if (x < ids.size()) broker.insert(QStringLiteral("id"), ids[x]);
        if (x < m.brokernames_size()) broker.insert(QStringLiteral("name"), pushValuesText(m.brokernames(x)));
        if (x < m.participantids_size())
            broker.insert(QStringLiteral("participantId"), pushValuesText(m.participantids(x)));
        brokers.append(broker);
    }
    return {{QStringLiteral("level"), qint32(entry.level())},
            {QStringLiteral("price"), entry.price()},
            {QStringLiteral("volume"), qint32(entry.volume())},
            {QStringLiteral("brokerCount"), quint64(entry.indices_size())},
            {QStringLiteral("broker"), brokers}};
}

qx::ValueMap pushValuesHkBroker(const pbq::HkQuoteBroker &m) {
    const QStringList ids = pushValuesBrokerIds(m);
    qx::ValueList asks, bids;
    for (const auto &entry : m.askbrokers()) asks.append(pushValuesBrokerLevel(entry, ids, m));
    for (const auto &entry : m.bidbrokers()) bids.append(pushValuesBrokerLevel(entry, ids, m));
    return {{QStringLiteral("serverTime"), qint64(m.timestamp())},
            {QStringLiteral("askBroker"), asks},
            {QStringLiteral("bidBroker"), bids}};
}

qx::ValueMap pushValuesNewsPush(const PcPushMsg &m) {
    return {{QStringLiteral("title"), pushValuesText(m.title())},
            {QStringLiteral("summary"), pushValuesText(m.summary())},
            {QStringLiteral("linkType"), pushValuesText(m.linktype())},
            {QStringLiteral("linkAddr"), pushValuesText(m.linkaddr())},
            {QStringLiteral("pushId"), pushValuesText(m.pushid())}};
}

qx::ValueMap pushValuesIpoPush(const EpsPcPushProtoBuf &m) {
    // "titleTw" and "contentTW" are spelled as the receivers read them.
    return {{QStringLiteral("type"), pushValuesText(m.type())},
            {QStringLiteral("showType"), pushValuesText(m.showtype())},
            {QStringLiteral("linkType"), pushValuesText(m.linktype())},
            {QStringLiteral("linkAddr"), pushValuesText(m.linkaddr())},
            {QStringLiteral("titleCN"), pushValuesText(m.titlecn())},
            {QStringLiteral("titleTw"), pushValuesText(m.titletw())},
            {QStringLiteral("titleEn"), pushValuesText(m.titleen())},
            {QStringLiteral("contentCN"), pushValuesText(m.contentcn())},
            {QStringLiteral("contentTW"), pushValuesText(m.contenttw())},
            {QStringLiteral("contentEn"), pushValuesText(m.contenten())}};
}

} // namespace

std::optional<qx::Value> QXPushMessageValues::numberValue(const pbq::Quote_OffsetDecimal &value) {
    return pushValuesOffsetNumber(value);
}

std::optional<qx::Value> QXPushMessageValues::numberValue(const pbq::HkGrey_OffsetDecimal &value) {
    return pushValuesOffsetNumber(value);
}

std::optional<qx::Value> QXPushMessageValues::numberValue(const google::protobuf::Message &value) {
    if (const auto *d = dynamic_cast<const pbq::Quote_OffsetDecimal *>(&value)) return numberValue(*d);
    if (const auto *d = dynamic_cast<const pbq::HkGrey_OffsetDecimal *>(&value)) return numberValue(*d);
    if (const auto *w = dynamic_cast<const google::protobuf::DoubleValue *>(&value)) return qx::Value(w->value());
    if (const auto *w = dynamic_cast<const google::protobuf::Int32Value *>(&value))
        return qx::Value(qint32(w->value()));
    if (const auto *w = dynamic_cast<const google::protobuf::Int64Value *>(&value))
        return qx::Value(qint64(w->value()));
    return std::nullopt;
}

std::optional<qx::Decimal> QXPushMessageValues::decimalNumberValue(const google::protobuf::Message &value) {
    const std::optional<qx::Value> number = numberValue(value);
    if (!number) return std::nullopt;
    if (qx::isDecimalValue(*number)) return number->value<qx::Decimal>();
    if (number->typeId() == QMetaType::Double) {
        const qx::Decimal d = qx::Decimal::fromDouble(number->toDouble());
        if (d.isNaN()) return std::nullopt;
        return d;
    }
    return qx::Decimal(number->toLongLong());
}

pbq::Quote_OffsetDecimal QXPushMessageValues::convertToQuoteDecimal(const pbq::HkGrey_OffsetDecimal &value) {
    pbq::Quote_OffsetDecimal result;
    result.set_longval(value.longval());
    result.set_offset(value.offset());
    return result;
}

pbq::Quote_MinuteBar QXPushMessageValues::convertToQuoteBar(const pbq::HkGrey_MinuteBar &bar) {
    pbq::Quote_MinuteBar result;
    result.mutable_timestamp()->set_value(bar.timestamp().value());
    if (bar.has_price()) *result.mutable_price() = convertToQuoteDecimal(bar.price());
    if (bar.has_avgprice()) *result.mutable_avgprice() = convertToQuoteDecimal(bar.avgprice());
    if (bar.has_high()) *result.mutable_high() = convertToQuoteDecimal(bar.high());
    if (bar.has_low()) *result.mutable_low() = convertToQuoteDecimal(bar.low());
    if (bar.has_volume()) *result.mutable_volume() = convertToQuoteDecimal(bar.volume());
    return result;
}

pbq::Quote QXPushMessageValues::convertToQuoteMessage(const pbq::HkGrey &grey) {
    pbq::Quote quote;
    quote.set_timestamp(grey.timestamp());
    if (grey.has_latesttime()) *quote.mutable_latesttime() = grey.latesttime();
    if (grey.has_latestprice()) *quote.mutable_latestprice() = convertToQuoteDecimal(grey.latestprice());
    if (grey.has_minutebar()) *quote.mutable_minutebar() = convertToQuoteBar(grey.minutebar());
    return quote;
}

std::optional<qx::ValueMap> QXPushMessageValues::convertToAskBidKeyValues(const pbq::HkGrey &grey) {
    const qx::ValueList bids = pushValuesDepthSide(grey.biddepthprice(), grey.biddepthpricebase(), grey.offset(),
                                                   grey.biddepthvolume(), grey.biddepthcount(), nullptr);
    const qx::ValueList asks = pushValuesDepthSide(grey.askdepthprice(), grey.askdepthpricebase(), grey.offset(),
                                                   grey.askdepthvolume(), grey.askdepthcount(), nullptr);
    if (bids.isEmpty() || asks.isEmpty()) return std::nullopt;
    return qx::ValueMap{{QStringLiteral("ret"), qint32(0)},
                        {QStringLiteral("serverTime"), qint64(grey.timestamp())},
                        {QStringLiteral("ask"), asks},
                        {QStringLiteral("bid"), bids}};
}

std::shared_ptr<QXHKAskBidResponse> QXPushMessageValues::convertToHKAskBidResponse(const pbq::HkGrey &grey) {
    const std::optional<qx::ValueMap> keyValues = convertToAskBidKeyValues(grey);
    if (!keyValues) return nullptr;
    return JSONObject::modelFromJSON<QXHKAskBidResponse>(*keyValues);
}

qx::ValueList QXPushMessageValues::numbersArray(const com::quarnhold::common::LongArrayPB &longArray) {
    qx::ValueList list;
    for (const std::int64_t v : longArray.list()) list.append(qint64(v));
    return list;
}

std::optional<qx::Value> QXPushMessageValues::presentLatestPrice(const pbq::Quote &quote) {
    if (quote.has_hourtradinglatestprice()) return numberValue(quote.hourtradinglatestprice());
    if (quote.has_latestprice()) return numberValue(quote.latestprice());
    return std::nullopt;
}

std::optional<qx::Value> QXPushMessageValues::latestPriceFromPositionCalculateMode(const pbq::Quote &quote,
                                                                                   qint64 mode) {
    if (mode == 2 && quote.has_overnightlatestprice()) return numberValue(quote.overnightlatestprice());
    return presentLatestPrice(quote);
}

std::optional<qx::Value> QXPushMessageValues::tradablePresentLatestPrice(const pbq::Quote &quote) {
    return latestPriceFromPositionCalculateMode(quote, qint64(QXPreference::shared().positionPnlCalculateMode()));
}

std::optional<qx::ValueMap> QXPushMessageValues::keyValues(const google::protobuf::Message &message) {
    if (const auto *m = dynamic_cast<const pbq::Quote *>(&message)) return pushValuesQuote(*m);
    if (const auto *m = dynamic_cast<const pbq::Quote_AskBidData *>(&message)) return pushValuesAskBid(*m);
    if (const auto *m = dynamic_cast<const pbq::Quote_MinuteBar *>(&message)) return pushValuesMinuteBar(*m);
    if (const auto *m = dynamic_cast<const pbq::QuoteDepth *>(&message)) return pushValuesQuoteDepth(*m);
    if (const auto *m = dynamic_cast<const pbq::OptionDepth *>(&message)) return pushValuesOptionDepth(*m);
    if (const auto *m = dynamic_cast<const pbq::FuturesDepth *>(&message)) return pushValuesFuturesDepth(*m);
    if (const auto *m = dynamic_cast<const pbq::HkQuoteDepth *>(&message)) return pushValuesHkQuoteDepth(*m);
    if (const auto *m = dynamic_cast<const pbq::HkOptionDepth *>(&message)) return pushValuesHkOptionDepth(*m);
    if (const auto *m = dynamic_cast<const pbq::CryptoCurrencyDepth *>(&message)) return pushValuesCryptoDepth(*m);
    if (const auto *m = dynamic_cast<const pbq::HkQuoteBroker *>(&message)) return pushValuesHkBroker(*m);
    if (const auto *m = dynamic_cast<const PcPushMsg *>(&message)) return pushValuesNewsPush(*m);
    if (const auto *m = dynamic_cast<const EpsPcPushProtoBuf *>(&message)) return pushValuesIpoPush(*m);
    return std::nullopt;
}
