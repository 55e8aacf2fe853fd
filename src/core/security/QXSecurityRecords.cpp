#include "core/security/QXSecurityRecords.h"

#include "core/models/QXProtoDecimal.h"
#include "core/trading/QXFuturesContractModel.h"

QX_MODEL_MAP_FIELDS_IMPL(QXMarketFullPriceItemModel, QXBaseModel, QX_PRICE_ITEM_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXStockFundamentalModel, QXBaseModel, QX_FUNDAMENTAL_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXDelayStockModel, QXBaseModel, QX_DELAY_STOCK_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXThumbnailTrendModel, QXBaseModel, QX_THUMBNAIL_TREND_FIELDS)

bool QXMarketFullPriceItemModel::assignPropertiesFromProtoQuotes(const QXProtoQuote &q) {
    QX_PROTO_DECIMAL(q, latestprice, setQuotesLastPrice);
    QX_PROTO_DECIMAL(q, preclose, setQuotesPreClose);
    QX_PROTO_DECIMAL(q, open, setQuotesOpen);
    QX_PROTO_DECIMAL(q, high, setQuotesHigh);
    QX_PROTO_DECIMAL(q, low, setQuotesLow);
    QX_PROTO_DECIMAL(q, bidprice, setQuotesBid);
    QX_PROTO_DECIMAL(q, askprice, setQuotesAsk);
    if (q.has_bidsize()) m_bidvol = qx_proto::decimal(q.bidsize()).toInt64();
    if (q.has_asksize()) m_askvol = qx_proto::decimal(q.asksize()).toInt64();
    if (q.has_volume()) m_volume = qx_proto::decimal(q.volume()).toInt64();
    if (q.has_presettlement()) {
        const qx::Decimal settlement = qx_proto::decimal(q.presettlement());
        m_quotesPreSettlement = settlement;
        m_preSettlement = settlement.isZero() ? 0 : 1;
    }
    if (!q.tradingsession().empty()) m_tradingSession = qx_proto::text(q.tradingsession());
    if (q.timestamp() > 0) m_time = quint64(q.timestamp());
    return true;
}

qint64 QXFUTPackage::contractTradingState() const {
    return m_contractTradingTime ? m_contractTradingTime->contractTradingStateForTime(0, 0) : 2;
}
