#include "core/models/QXBaseStock.h"

#include "core/models/QXProtoDecimal.h"
#include "core/models/QXQuotesUtil.h"

QXBaseStock::~QXBaseStock() = default;

void QXBaseStock::mapFields(JSONObject::Mapper &mapper) {
    QXStockModel::mapFields(mapper);
    QX_BASE_STOCK_FIELDS(QX_MODEL_MAP_PROPERTY)
    JSONObject::mapField(m_adjPreClose, mapper[QStringLiteral("adjPreClose")]);
}

bool QXBaseStock::isIndexStock() const {
    if (!m_symbolType.isNull()) return m_symbolType == u"index";
    return secType() == u"STK" && QXQuotesUtil::isIndexSymbol(symbol());
}

qint64 QXBaseStock::qx_marketStatus() const {
    bool ok = false;
    const qint64 code = m_marketStatusCode.toLongLong(&ok);
    return ok ? code : 0;
}

QVariantList QXBaseStock::getAllTradingTimes() const {
    QVariantList times;
    times.reserve(m_openAndCloseTimeList.size());
    for (const QList<double> &pair : m_openAndCloseTimeList) {
        QVariantList entry;
        for (double t : pair)
            entry.append(t);
        times.append(QVariant(entry));
    }
    return times;
}

bool QXBaseStock::assignPropertiesFromProtoQuotes(const QXProtoQuote &q) {
    if (double(q.timestamp()) != m_timestamp) m_timestamp = double(q.timestamp());
    const auto set = [](QXOptionalDecimal &field) { return [&field](const qx::Decimal &v) { field = v; }; };
    QX_PROTO_DECIMAL(q, latestprice, set(m_latestPrice));
    QX_PROTO_STRING_VALUE(q, latesttime, [this](const QString &v) { m_latestTime = v; });
    QX_PROTO_DECIMAL(q, preclose, set(m_preClose));
    if (q.has_askprice()) {
        m_askPrice = qx_proto::decimal(q.askprice());
        m_askPartCode = qx_proto::text(q.askpartcode());
    }
    QX_PROTO_DECIMAL(q, asksize, set(m_askSize));
    if (q.has_bidprice()) {
        m_bidPrice = qx_proto::decimal(q.bidprice());
        m_bidPartCode = qx_proto::text(q.bidpartcode());
    }
    QX_PROTO_DECIMAL(q, bidsize, set(m_bidSize));
    QX_PROTO_DECIMAL(q, volume, set(m_volume));
    QX_PROTO_DECIMAL(q, amount, set(m_amount));
    QX_PROTO_DECIMAL(q, open, set(m_open));
    QX_PROTO_DECIMAL(q, close, set(m_close));
    QX_PROTO_DECIMAL(q, high, set(m_high));
    QX_PROTO_DECIMAL(q, low, set(m_low));
    QX_PROTO_DECIMAL(q, markprice, set(m_markPrice));
    QX_PROTO_DECIMAL(q, premarkprice, set(m_preMarkPrice));
    QX_PROTO_DECIMAL(q, midprice, set(m_midPrice));
    QX_PROTO_DECIMAL(q, premidprice, set(m_preMidPrice));
    if (q.has_marktimestamp()) m_markTimestamp = double(q.marktimestamp().value());
    if (q.has_midtimestamp()) m_midTimestamp = double(q.midtimestamp().value());

    if (q.has_auctionpricing()) {
        const auto &a = q.auctionpricing();
        auto auction = std::make_shared<QXAuctionPriceModel>(QXBaseModel::fromMessage);
        if (a.has_auctionprice()) auction->setAuctionPrice(qx_proto::decimal(a.auctionprice()));
        if (a.auctionvolume() != 0) auction->setAuctionVolume(a.auctionvolume());
        if (a.auctiontime() != 0) auction->setAuctionTime(a.auctiontime());
        if (a.has_referenceprice()) auction->setReferencePrice(qx_proto::decimal(a.referenceprice()));
        if (a.referencetime() != 0) auction->setReferenceTime(a.referencetime());
        m_auctionPricing = std::move(auction);
    } else {
        m_auctionPricing.reset();
    }
    return false;
}

QXHourTradingModelPtr QXHourTradingFromProtoQuote(const QXHourTradingModelPtr &current, const QXProtoQuote &q,
                                                  bool withAmount) {
    const bool amount = withAmount && q.has_hourtradingamount();
    if (!q.has_hourtradingtag() && !q.has_hourtradinglatestprice() && !q.has_hourtradinglatesttime() &&
        !q.has_hourtradingpreclose() && !q.has_hourtradingvolume() && !amount)
        return nullptr;
    QXHourTradingModelPtr record =
        current ? current : std::make_shared<QXHourTradingModel>(QXBaseModel::fromMessage);
    QX_PROTO_STRING_VALUE(q, hourtradingtag, record->setTag);
    QX_PROTO_DECIMAL(q, hourtradinglatestprice, record->setLatestPrice);
    QX_PROTO_STRING_VALUE(q, hourtradinglatesttime, record->setLatestTime);
    QX_PROTO_DECIMAL(q, hourtradingpreclose, record->setPreClose);
    QX_PROTO_DECIMAL(q, hourtradingvolume, record->setVolume);
    if (amount) record->setAmount(qx_proto::decimal(q.hourtradingamount()));
    return record;
}
