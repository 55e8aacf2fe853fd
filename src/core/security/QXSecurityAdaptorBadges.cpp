// The trading-state badge and the tip icon of a record.
#include "core/models/QXBondStockModel.h"
#include "core/models/QXHKStockModel.h"
#include "core/models/QXUSStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/trading/QXFuturesContractModel.h"

QXHook<bool()> &QXOptionShowExtendedHoursHook() {
    static QXHook<bool()> hook([] { return true; });
    return hook;
}

namespace qx_badge_detail {

QString badge(const char *name) {
    return QStringLiteral("images/tradingState/") + QLatin1String(name);
}

QString tipImage(quint64 contractState) {
    switch (contractState) {
    case 1:
        return QStringLiteral("stock_will_expired");
    case 3:
        return QStringLiteral("stock_willbe_remove");
    case 4:
        return QStringLiteral("stock_has_removed");
    default:
        return {};
    }
}

} // namespace qx_badge_detail

QString QXSecurityAdaptor::stateImage() const {
    using qx_badge_detail::badge;
    const auto s = security();
    if (!s) return {};
    const QXSecType type = s->qx_secType();
    QString grey;
    if (s->qx_market() == QXMarketTypeHK && type == QXSecTypeSTK)
        if (const auto hk = s->hkStockModel(); hk && hk->greyMarketState() >= 2 && hk->greyMarketState() <= 4)
            grey = badge("grey");
    if (s->delay() > 0) return badge("delay");
    if (s->isOptDerivate()) {
        if (s->qx_market() == QXMarketTypeUS && QXOptionQuoteDelayHook()(QXMarketTypeUS))
            return badge("delay");
        if (s->qx_market() == QXMarketTypeHK && QXOptionQuoteDelayHook()(QXMarketTypeHK))
            return badge("delay");
        if (!QXOptionShowExtendedHoursHook()()) return badge("mark");
        if (QXTradingSessionStatusHook()(s->identifier()) == 2) return {};
        const auto snapshot = additionalHourTrading();
        if (!snapshot || !s->isHourQuoteSupported()) return {};
        if (snapshot->tag().contains(u"盘前")) return badge("gth");
        if (snapshot->tag().contains(u"盘后")) return badge("curb");
        return {};
    }
    if (!grey.isNull()) return grey;
    const auto &model = s->stockModel();
    if (s->qx_market() == QXMarketTypeHK) {
        if (!model || !model->inBidding() || model->isIndexStock() || type == QXSecTypePLATE) return {};
        const auto status = QXMarketPanelStateHook()(QXMarketTypeHK);
        const qint64 trading = status ? status->tradingStatus : 0;
        if (trading == 1) return badge("pos");
        if (trading == 3) return type == QXSecTypeWAR || type == QXSecTypeIOPT ? QString() : badge("cas");
        return badge("auc");
    }
    if (model && model->isIndexStock()) return {};
    if (const auto us = s->usStockModel()) {
        const auto status = QXMarketPanelStateHook()(QXMarketTypeUS);
        const qint64 trading = status ? status->tradingStatus : 0;
        if (trading == 2) return {};
        if (trading == 0 && us->overnightTrading() && us->overnightTrading()->latestPrice())
            return badge("24h");
        const auto &hours = us->hourTrading();
        if (hours && hours->tag().contains(u"盘前")) return badge("pre");
        if (hours && hours->tag().contains(u"盘后")) return badge("post");
        return {};
    }
    const bool bidding = model && model->inBidding();
    if ((QXMarketTypeIsAShare(s->qx_market()) || s->qx_market() == QXMarketTypeUK) && bidding)
        return badge("auc");
    return {};
}

QString QXSecurityAdaptor::infoTipImageName() const {
    const auto s = security();
    if (!s) return {};
    if (s->qx_secType() == QXSecTypeFUT) {
        const auto &contract = s->future().contractModel();
        if (!contract || contract->isMain()) return {};
        return qx_badge_detail::tipImage(contract->contractState());
    }
    if (const auto bond = s->bondStockModel()) return qx_badge_detail::tipImage(bond->contractState());
    return {}; // corporate actions carry their own image name
}
