#include "core/security/QXSecurityWebInfo.h"

#include "core/models/QXFuturesExchangeModel.h"
#include "core/models/QXHKStockModel.h"
#include "core/models/QXMLegOptionModel.h"
#include "core/models/QXUSOptionModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/security/QXSecurityRecords.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/utilities/QXNumberFormatter.h"
#include "platform/number.h"

QXHook<bool(const QString &)> &QXWatchlistContainsSymbolHook() {
    static QXHook<bool(const QString &)> hook([](const QString &) { return false; });
    return hook;
}

namespace {

// The safe setter: an absent or null value leaves the key as it was.
void webInfoSet(QVariantMap &map, const QString &key, const QVariant &value) {
    if (!value.isValid() || value.isNull()) return;
    map.insert(key, value);
}

void webInfoSet(QVariantMap &map, const QString &key, const std::optional<QVariantMap> &value) {
    if (value) map.insert(key, *value);
}

QVariant webInfoDecimal(const QXOptionalDecimal &value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

template <class M> std::optional<QVariantMap> webInfoReceived(const std::shared_ptr<M> &model) {
    return model ? model->cachedOriginalKeyValues() : std::nullopt;
}

std::optional<QVariantMap> webInfoFutures(const QXSecurity &security) {
    const QXFUTPackage &future = security.future();
    const std::shared_ptr<QXFuturesContractModel> &contract = future.contractModel();
    if (!contract) return std::nullopt;
    QVariantMap info;
    if (future.referContract() && contract->isMain()) {
        QVariantMap refer;
        webInfoSet(refer, QStringLiteral("contract"), webInfoReceived(future.referContract()));
        if (future.referStart() > 100) refer.insert(QStringLiteral("start"), future.referStart());
        if (future.referEnd() > 100) refer.insert(QStringLiteral("end"), future.referEnd());
        info.insert(QStringLiteral("referContract"), refer);
    }
    webInfoSet(info, QStringLiteral("contract"), webInfoReceived(contract));
    webInfoSet(info, QStringLiteral("tradingTime"), webInfoReceived(future.contractTradingTime()));
    webInfoSet(info, QStringLiteral("marketStatus"), webInfoReceived(future.marketStatusModel()));
    webInfoSet(info, QStringLiteral("exchange"), webInfoReceived(future.exchangeModel()));
    info.insert(QStringLiteral("isInWatchlist"), QXWatchlistContainsSymbolHook()(contract->contractCode()));
    info.insert(QStringLiteral("secType"), QStringLiteral("FUT"));
    info.insert(QStringLiteral("market"), QStringLiteral("FUT"));
    info.insert(QStringLiteral("expiryStatus"), contract->expiryStatus());
    if (const std::shared_ptr<QXMarketFullPriceItemModel> &item = security.priceItem())
        info.insert(QStringLiteral("price"), QXPriceItemBridgeInfo(*item, contract.get()));
    info.insert(QStringLiteral("serverTime"), security.timestamp());
    return info;
}

QVariantMap webInfoOrdinary(const QXSecurity &security) {
    QVariantMap info;
    const std::shared_ptr<QXHKStockModel> hk = security.isShowHKGreyQuote() ? security.hkStockModel() : nullptr;
    if (hk && hk->greyFullDetail()) {
        info = hk->greyFullDetail()->toJSON().value_or(QVariantMap());
        if (hk->greyMarketDetail()) webInfoSet(info, QStringLiteral("greyMarketDetail"), hk->greyMarketDetail()->toJSON());
        webInfoSet(info, QStringLiteral("secType"), security.secType());
    } else if (const std::shared_ptr<QXBaseStock> &model = security.stockModel()) {
        info = model->toJSON().value_or(QVariantMap());
    }
    if (!security.isShowHKGreyQuote()) info.remove(QStringLiteral("greyMarketDetail"));

    const QXSecType type = security.qx_secType();
    if (type == QXSecTypeOPT || type == QXSecTypeFOPT) {
        const QVariant volatility = info.value(QStringLiteral("volatility"));
        if (const std::optional<qx::Number> number = qx::Number::fromValue(volatility);
            number && volatility.typeId() != QMetaType::QString && volatility.typeId() != QMetaType::Bool)
            info.insert(QStringLiteral("volatility"), QXNumberFormatter::formatePercentNumber(number, false));
        if (const std::shared_ptr<QXUSOptionModel> option = security.optionModel())
            webInfoSet(info, QStringLiteral("multiplier"), webInfoDecimal(option->contractSizeValue()));
    } else if (type == QXSecTypeMLEG) {
        if (const std::shared_ptr<QXMLegOptionModel> mleg = security.mlegOptionModel())
            webInfoSet(info, QStringLiteral("multiplier"), webInfoDecimal(mleg->contractSizeValue()));
    }
    const std::shared_ptr<QXStockModel> &stock = security.stock();
    info.insert(QStringLiteral("isInWatchlist"), stock ? QXWatchlistContainsSymbolHook()(stock->watchlistSymbol()) : false);
    if (stock) info.insert(QStringLiteral("expiry"), stock->expiryInterval());
    webInfoSet(info, QStringLiteral("change"), webInfoDecimal(security.adaptor().quotesChange()));
    return info;
}

} // namespace

std::optional<QVariantMap> QXSecurityBridgeInfo(const QXSecurity &security) {
    if (security.qx_secType() == QXSecTypeFUT) return webInfoFutures(security);
    return webInfoOrdinary(security);
}

std::optional<QVariantMap> QXSecurityBridgeInfo(const QXSecurityAdaptor &adaptor) {
    const std::shared_ptr<QXSecurity> security = adaptor.security();
    if (!security) return std::nullopt;
    return QXSecurityBridgeInfo(*security);
}

QVariantMap QXPriceItemBridgeInfo(const QXMarketFullPriceItemModel &item, const QXFuturesContractModel *contract) {
    QVariantMap info;
    if (!contract) return info;
    const auto price = [&](const char *key, const QXOptionalDecimal &value) {
        if (value) info.insert(QString::fromLatin1(key), contract->displayForQuotesPrice(value));
    };
    info.insert(QStringLiteral("contractCode"), contract->contractCode());
    price("lastPrice", item.quotesLastPrice());
    price("preClose", item.quotesPreClose());
    price("open", item.quotesOpen());
    price("high", item.quotesHigh());
    price("low", item.quotesLow());
    price("ask", item.quotesAsk());
    price("bid", item.quotesBid());
    price("preSettlement", item.quotesPreSettlement());
    price("limitUp", item.quotesLimitUp());
    price("limitDown", item.quotesLimitDown());
    info.insert(QStringLiteral("newvol"), item.newvol());
    info.insert(QStringLiteral("bidvol"), item.bidvol());
    info.insert(QStringLiteral("askvol"), item.askvol());
    info.insert(QStringLiteral("volume"), item.volume());
    info.insert(QStringLiteral("position"), item.position());
    info.insert(QStringLiteral("time"), item.time());
    if (item.quotesDayAddPosition()) info.insert(QStringLiteral("dailyAddPostion"), QVariant::fromValue(*item.quotesDayAddPosition()));
    // The day's change against the settlement price when there is one, else the previous close.
    const QXOptionalDecimal base = item.quotesPreSettlement() ? item.quotesPreSettlement() : item.quotesPreClose();
    if (item.quotesLastPrice() && base) {
        const qx::Decimal change = *item.quotesLastPrice() - *base;
        price("change", change);
        if (!base->isZero()) info.insert(QStringLiteral("changeRate"), (change / *base).toDouble());
    }
    return info;
}
