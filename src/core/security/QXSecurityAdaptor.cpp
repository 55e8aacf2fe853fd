#include "core/security/QXSecurityAdaptor.h"

#include "core/models/QXBondStockModel.h"
#include "core/models/QXHKStockModel.h"
#include "core/models/QXMLegOptionModel.h"
#include "core/models/QXMLegStockModel.h"
#include "core/models/QXMarketStockModels.h"
#include "core/models/QXQuotesUtil.h"
#include "core/models/QXUSOptionModel.h"
#include "core/models/QXUSStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXDateExtension.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXNumberDisplay.h"
#include "platform/log.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

QXHook<bool(QXMarketType)> &QXOptionQuoteDelayHook() {
    static QXHook<bool(QXMarketType)> hook([](QXMarketType) { return false; });
    return hook;
}

QXHook<bool(const QString &)> &QXOptionHourStockSymbolPoolHook() {
    static QXHook<bool(const QString &)> hook([](const QString &) { return false; });
    return hook;
}

QXHook<qint64(const QString &)> &QXTradingSessionStatusHook() {
    static QXHook<qint64(const QString &)> hook([](const QString &) { return qint64(2); });
    return hook;
}

namespace qx_adaptor_detail {

using P = QXCodePredicates;
using D = QXOptionalDecimal;

const qx::Decimal &hundred() {
    static const qx::Decimal value(100);
    return value;
}

D divided(const D &value, const qx::Decimal &by) {
    if (!value || by.isZero()) return std::nullopt;
    return *value / by;
}

// Zero counts as no value for the columns of forex and bonds.
D nonZero(const D &value) {
    return value && !value->isZero() ? value : std::nullopt;
}

D fromInt(qint64 value) {
    return qx::Decimal(value);
}

bool tagged(const QXHourTradingModelPtr &snapshot, QStringView tag) {
    return snapshot && snapshot->tag().contains(tag);
}

std::optional<qx::Number> number(const D &value) {
    return value ? std::optional<qx::Number>(qx::Number(*value)) : std::nullopt;
}

} // namespace qx_adaptor_detail

using qx_adaptor_detail::D;

QXSecurityAdaptor::QXSecurityAdaptor(std::weak_ptr<QXSecurity> security)
    : QXBaseModel(fromMessage)
    , m_security(std::move(security)) {
    m_stockChangePriceFormatter.needPrefix().isPrice(false);
}

QXSecurityAdaptor::~QXSecurityAdaptor() = default;

// --- Value tests ---

bool QXSecurityAdaptor::isValidPrice(const QXOptionalDecimal &price) const {
    // NaN is no price: it would reach changes, rates and order prices as a number.
    if (!price || price->isNaN()) return false;
    static const qx::Decimal threshold = qx::Decimal::fromParts(1, -8);
    if (*price > threshold) return true;
    const auto security = m_security.lock();
    return security && security->isSupportNegativePrice();
}

bool QXSecurityAdaptor::isValidPrice(const qx::Value &value) const {
    if (qx::isNullValue(value)) return false;
    const std::optional<qx::Number> number = qx::Number::fromValue(value);
    if (!number || number->kind() == qx::Number::Kind::Bool) {
        qx::log::error("判断价格无效，当前为无效价格，请检查数据来源 ---> %1", value.toString());
        return false;
    }
    return isValidPrice(QXOptionalDecimal(number->toDecimal()));
}

QXOptionalDecimal QXSecurityAdaptor::convertStringToNumber(const QString &text) {
    if (text.isNull()) return std::nullopt;
    static const QRegularExpression figure(QStringLiteral("-?\\d+\\.?\\d*"));
    const QRegularExpressionMatch match = figure.match(text);
    if (!match.hasMatch()) return std::nullopt;
    const std::optional<qx::Decimal> value = qx::Decimal::parse(match.capturedView());
    if (!value) return std::nullopt;
    if (text.contains(QLatin1Char('%')) && !value->isZero()) return *value / qx_adaptor_detail::hundred();
    return value;
}

QXOptionalDecimal QXSecurityAdaptor::change(const D &current, const D &base) const {
    if (!isValidPrice(current) || !isValidPrice(base)) return std::nullopt;
    return *current - *base;
}

QXOptionalDecimal QXSecurityAdaptor::rate(const D &change, const D &base) const {
    if (!change || !base || base->isZero() || !isValidPrice(base)) return std::nullopt;
    return *change / base->abs();
}

// --- Sessions ---

QXHourTradingModelPtr QXSecurityAdaptor::additionalHourTrading() const {
    const auto s = security();
    if (!s || s->qx_market() != QXMarketTypeUS) return nullptr;
    if (const auto us = s->usStockModel()) return us->hourTrading();
    if (s->qx_secType() == QXSecTypeOPT)
        if (const auto option = s->optionModel()) return option->hourTrading();
    return nullptr;
}

bool QXSecurityAdaptor::hasOvernight() const {
    const auto s = security();
    const auto us = s ? s->usStockModel() : nullptr;
    return us && us->overnightTrading();
}

QXHourTradingModelPtr QXSecurityAdaptor::preHourTradingSnapshot() const {
    const auto s = security();
    const auto us = s ? s->usStockModel() : nullptr;
    return us ? us->preHourTrading() : nullptr;
}

QXHourTradingModelPtr QXSecurityAdaptor::postHourTradingSnapshot() const {
    const auto s = security();
    const auto us = s ? s->usStockModel() : nullptr;
    return us ? us->postHourTrading() : nullptr;
}

// --- Valid doubles ---

namespace qx_adaptor_detail {
// A futures price times its contract's display multiplier; invalid without a positive one.
QXValidDouble futuresDouble(const QXSecurity &s, double price) {
    const auto &contract = s.future().contractModel();
    const double m =
        contract && contract->displayMultiplier() ? contract->displayMultiplier()->toDouble() : 0;
    if (!(m > 0)) return {};
    return {price * m, true};
}
} // namespace qx_adaptor_detail

QXValidDouble QXSecurityAdaptor::doubleLatestPrice() const {
    const auto s = security();
    if (!s) return {};
    if (s->qx_secType() == QXSecTypeFUT)
        return qx_adaptor_detail::futuresDouble(*s, s->priceItem()->doubleLatestPrice());
    const auto model = s->stockModel();
    if (!model || !isValidPrice(model->latestPrice())) return {};
    return {model->latestPrice()->toDouble(), true};
}

QXValidDouble QXSecurityAdaptor::doublePreClose() const {
    const auto s = security();
    if (!s) return {};
    if (s->qx_secType() == QXSecTypeFUT)
        return qx_adaptor_detail::futuresDouble(*s, s->priceItem()->doublePreClose());
    const auto model = s->stockModel();
    if (!model || !isValidPrice(model->preClose())) return {};
    return {model->preClose()->toDouble(), true};
}

QXValidDouble QXSecurityAdaptor::doubleChange() const {
    const QXValidDouble latest = doubleLatestPrice(), pre = doublePreClose();
    if (!latest.valid || !pre.valid) return {};
    return {latest.value - pre.value, true};
}

QXValidDouble QXSecurityAdaptor::doubleChangeRate() const {
    const QXValidDouble pre = doublePreClose(), change = doubleChange();
    if (!pre.valid || pre.value == 0 || !change.valid) return {};
    return {change.value / std::fabs(pre.value), true};
}

// --- Regular columns ---

#define QX_ADAPTOR_BASE(field)                                                                               \
    const auto s = security();                                                                               \
    if (!s) return std::nullopt;                                                                             \
    const auto model = s->stockModel();                                                                      \
    (void)model

QXOptionalDecimal QXSecurityAdaptor::quotesLastPrice() const {
    QX_ADAPTOR_BASE();
    if (s->qx_secType() == QXSecTypeFUT) return s->priceItem()->quotesLastPrice();
    return model ? model->latestPrice() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesOpen() const {
    QX_ADAPTOR_BASE();
    if (s->qx_secType() == QXSecTypeFUT) return s->priceItem()->quotesOpen();
    return model ? model->open() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesPreClose() const {
    QX_ADAPTOR_BASE();
    if (s->qx_secType() == QXSecTypeFUT) return s->priceItem()->quotesPreClose();
    return model ? model->preClose() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesHigh() const {
    QX_ADAPTOR_BASE();
    if (s->qx_secType() == QXSecTypeFUT) return s->priceItem()->quotesHigh();
    return model ? model->high() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesLow() const {
    QX_ADAPTOR_BASE();
    if (s->qx_secType() == QXSecTypeFUT) return s->priceItem()->quotesLow();
    return model ? model->low() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesChange() const {
    return change(quotesLastPrice(), quotesPreClose());
}

QXOptionalDecimal QXSecurityAdaptor::quotesChangeRate() const {
    return rate(quotesChange(), quotesPreClose());
}

QXOptionalDecimal QXSecurityAdaptor::quotesChangeRate5Min() const {
    const auto s = security();
    return s && s->fundamentalModel() ? s->fundamentalModel()->changeRate5Min() : std::nullopt;
}

namespace qx_adaptor_detail {
bool cryptoBookVisible() {
    return QXCurrentTradeAccountHKCryptoQuoteLevelHook()() == 2;
}
} // namespace qx_adaptor_detail

QXOptionalDecimal QXSecurityAdaptor::quotesBidPrice() const {
    QX_ADAPTOR_BASE();
    if (s->qx_secType() == QXSecTypeCC && !qx_adaptor_detail::cryptoBookVisible()) return std::nullopt;
    if (s->qx_secType() == QXSecTypeFUT) return s->priceItem()->quotesBid();
    return model ? model->bidPrice() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesAskPrice() const {
    QX_ADAPTOR_BASE();
    if (s->qx_secType() == QXSecTypeCC && !qx_adaptor_detail::cryptoBookVisible()) return std::nullopt;
    if (s->qx_secType() == QXSecTypeFUT) return s->priceItem()->quotesAsk();
    return model ? model->askPrice() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesBidSize() const {
    QX_ADAPTOR_BASE();
    if (s->qx_secType() == QXSecTypeFUT) return qx_adaptor_detail::fromInt(s->priceItem()->bidvol());
    return model ? model->bidSize() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesAskSize() const {
    QX_ADAPTOR_BASE();
    if (s->qx_secType() == QXSecTypeFUT) return qx_adaptor_detail::fromInt(s->priceItem()->askvol());
    return model ? model->askSize() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesBidvol() const {
    QX_ADAPTOR_BASE();
    const QXSecType type = s->qx_secType();
    if (type == QXSecTypeFUT) return qx_adaptor_detail::fromInt(s->priceItem()->bidvol());
    if (type == QXSecTypeCC)
        return qx_adaptor_detail::cryptoBookVisible() && model ? model->bidSize() : std::nullopt;
    if (s->isOptDerivate()) return model ? model->bidSize() : std::nullopt;
    return std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesAskvol() const {
    QX_ADAPTOR_BASE();
    const QXSecType type = s->qx_secType();
    if (type == QXSecTypeFUT) return qx_adaptor_detail::fromInt(s->priceItem()->askvol());
    if (type == QXSecTypeCC)
        return qx_adaptor_detail::cryptoBookVisible() && model ? model->askSize() : std::nullopt;
    if (s->isOptDerivate()) return model ? model->askSize() : std::nullopt;
    return std::nullopt;
}

namespace qx_adaptor_detail {
bool isForexOrBond(QXSecType type) {
    return type == QXSecTypeFOREX || type == QXSecTypeBOND || type == QXSecTypeBONDYIELD;
}
} // namespace qx_adaptor_detail

QXOptionalDecimal QXSecurityAdaptor::quotesVolume() const {
    QX_ADAPTOR_BASE();
    const QXSecType type = s->qx_secType();
    if (type == QXSecTypeFUT) return qx_adaptor_detail::fromInt(s->priceItem()->volume());
    if (!model) return std::nullopt;
    return qx_adaptor_detail::isForexOrBond(type) ? qx_adaptor_detail::nonZero(model->volume())
                                                  : model->volume();
}

QXOptionalDecimal QXSecurityAdaptor::quotesAmount() const {
    QX_ADAPTOR_BASE();
    const QXSecType type = s->qx_secType();
    if (type == QXSecTypeOPT || type == QXSecTypeFOPT || !model) return std::nullopt;
    return qx_adaptor_detail::isForexOrBond(type) ? qx_adaptor_detail::nonZero(model->amount())
                                                  : model->amount();
}

QXOptionalDecimal QXSecurityAdaptor::quotesAllTimeValidPrice() const {
    const auto s = security();
    if (s && s->qx_market() == QXMarketTypeUS) {
        const std::optional<QXMarketPanelState> status = QXMarketPanelStateHook()(QXMarketTypeUS);
        if (status && status->overnight)
            if (const D overnight = quotesOvernightLastPrice()) return overnight;
        if (status && status->tradingStatus != 2)
            if (const D additional = quotesAdditionalLastPrice()) return additional;
    }
    return quotesLastPrice();
}

QXOptionalDecimal QXSecurityAdaptor::quotesMarkPrice() const {
    QX_ADAPTOR_BASE();
    return model ? model->markPrice() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesPreMarkPrice() const {
    QX_ADAPTOR_BASE();
    return model ? model->preMarkPrice() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesMarkChange() const {
    return change(quotesMarkPrice(), quotesPreMarkPrice());
}

QXOptionalDecimal QXSecurityAdaptor::quotesMarkChangeRate() const {
    return rate(quotesMarkChange(), quotesPreMarkPrice());
}

QXOptionalDecimal QXSecurityAdaptor::quotesMidPrice() const {
    QX_ADAPTOR_BASE();
    return model ? model->midPrice() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesPreMidPrice() const {
    QX_ADAPTOR_BASE();
    return model ? model->preMidPrice() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesMidChange() const {
    return change(quotesMidPrice(), quotesPreMidPrice());
}

QXOptionalDecimal QXSecurityAdaptor::quotesMidChangeRate() const {
    return rate(quotesMidChange(), quotesPreMidPrice());
}

#define QX_ADAPTOR_ODD_LOT(method, field)                                                                    \
    QXOptionalDecimal QXSecurityAdaptor::method() const {                                                    \
        const auto s = security();                                                                           \
        const auto si = s ? s->siStockModel() : nullptr;                                                     \
        return si && si->oddLot() ? si->oddLot()->field() : std::nullopt;                                    \
    }
QX_ADAPTOR_ODD_LOT(quotesOddLotBidPrice, bidPrice)
QX_ADAPTOR_ODD_LOT(quotesOddLotAskPrice, askPrice)
QX_ADAPTOR_ODD_LOT(quotesOddLotBidSize, bidSize)
QX_ADAPTOR_ODD_LOT(quotesOddLotAskSize, askSize)
#undef QX_ADAPTOR_ODD_LOT

// --- Futures-only columns ---

#define QX_ADAPTOR_FUTURES(method, expression)                                                               \
    QXOptionalDecimal QXSecurityAdaptor::method() const {                                                    \
        const auto s = security();                                                                           \
        if (!s || s->qx_secType() != QXSecTypeFUT) return std::nullopt;                                      \
        const auto &item = *s->priceItem();                                                                  \
        return expression;                                                                                   \
    }
QX_ADAPTOR_FUTURES(quotesNewvol, qx_adaptor_detail::fromInt(item.newvol()))
QX_ADAPTOR_FUTURES(quotesPosition, qx_adaptor_detail::fromInt(item.position()))
QX_ADAPTOR_FUTURES(quotesPreSettlement, item.preSettlement() != 0 ? item.quotesPreSettlement() : std::nullopt)
QX_ADAPTOR_FUTURES(quotesDayAddPosition, item.quotesDayAddPosition())
QX_ADAPTOR_FUTURES(quotesLimitUp, item.quotesLimitUp())
QX_ADAPTOR_FUTURES(quotesLimitDown, item.quotesLimitDown())
#undef QX_ADAPTOR_FUTURES

// --- Session columns ---

QXOptionalDecimal QXSecurityAdaptor::quotesHourTradePrePrice() const {
    const auto snapshot = additionalHourTrading();
    return qx_adaptor_detail::tagged(snapshot, u"盘前") ? snapshot->latestPrice() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesHourTradeAftPrice() const {
    const auto snapshot = additionalHourTrading();
    return qx_adaptor_detail::tagged(snapshot, u"盘后") ? snapshot->latestPrice() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesHourTradeNewPrePrice() const {
    const auto snapshot = preHourTradingSnapshot();
    return snapshot ? snapshot->latestPrice() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesHourTradeNewAftPrice() const {
    const auto snapshot = postHourTradingSnapshot();
    return snapshot ? snapshot->latestPrice() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesHourTradeNewPreClosePrice() const {
    const auto snapshot = preHourTradingSnapshot();
    return snapshot ? snapshot->preClose() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesHourTradeNewAftClosePrice() const {
    const auto snapshot = postHourTradingSnapshot();
    return snapshot ? snapshot->preClose() : std::nullopt;
}

namespace qx_adaptor_detail {
// The extended-hours pre/after rate divides by the signed base.
D snapshotRate(const QXHourTradingModelPtr &snapshot) {
    if (!snapshot || !snapshot->latestPrice() || !snapshot->preClose() || snapshot->preClose()->isZero())
        return std::nullopt;
    return (*snapshot->latestPrice() - *snapshot->preClose()) / *snapshot->preClose();
}
} // namespace qx_adaptor_detail

QXOptionalDecimal QXSecurityAdaptor::quotesHourTradeNewPreChangeRate() const {
    return qx_adaptor_detail::snapshotRate(preHourTradingSnapshot());
}

QXOptionalDecimal QXSecurityAdaptor::quotesHourTradeNewAftChangeRate() const {
    return qx_adaptor_detail::snapshotRate(postHourTradingSnapshot());
}

QXOptionalDecimal QXSecurityAdaptor::quotesAdditionalLastPrice() const {
    const auto snapshot = additionalHourTrading();
    return snapshot ? snapshot->latestPrice() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesAdditionalPreClose() const {
    const auto snapshot = additionalHourTrading();
    return snapshot ? snapshot->preClose() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesAdditionalChange() const {
    return change(quotesAdditionalLastPrice(), quotesAdditionalPreClose());
}

QXOptionalDecimal QXSecurityAdaptor::quotesAdditionalChangeRate() const {
    const D last = quotesAdditionalLastPrice(), pre = quotesAdditionalPreClose();
    if (!isValidPrice(last) || !isValidPrice(pre) || pre->isZero()) return std::nullopt;
    return (*last - *pre) / pre->abs();
}

QXOptionalDecimal QXSecurityAdaptor::quotesOvernightLastPrice() const {
    const auto s = security();
    const auto us = s && s->qx_market() == QXMarketTypeUS ? s->usStockModel() : nullptr;
    return us && us->overnightTrading() ? us->overnightTrading()->latestPrice() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesOvernightPreClose() const {
    const auto s = security();
    const auto us = s && s->qx_market() == QXMarketTypeUS ? s->usStockModel() : nullptr;
    return us && us->overnightTrading() ? us->overnightTrading()->preClose() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesOvernightChange() const {
    return change(quotesOvernightLastPrice(), quotesOvernightPreClose());
}

QXOptionalDecimal QXSecurityAdaptor::quotesOvernightChangeRate() const {
    const D last = quotesOvernightLastPrice(), pre = quotesOvernightPreClose();
    if (!isValidPrice(last) || !isValidPrice(pre) || pre->isZero()) return std::nullopt;
    return (*last - *pre) / pre->abs();
}

// --- Fundamentals ---

#define QX_ADAPTOR_FUNDAMENTAL(field)                                                                        \
    (s->fundamentalModel() ? s->fundamentalModel()->field()                                                  \
                           : std::optional<std::decay_t<decltype(s->fundamentalModel()->field())>>())

namespace qx_adaptor_detail {
bool isWarrant(const QXSecurity &s) {
    return s.qx_secType() == QXSecTypeWAR || s.qx_secType() == QXSecTypeIOPT;
}
bool isAShare(const QXSecurity &s) {
    return P::isAMarketType(s.market());
}
template <class F> auto fundamental(const QXSecurity &s, F field) -> D {
    const auto &f = s.fundamentalModel();
    return f ? field(*f) : std::nullopt;
}
template <class F> QString fundamentalText(const QXSecurity &s, F field) {
    const auto &f = s.fundamentalModel();
    return f ? field(*f) : QString();
}
} // namespace qx_adaptor_detail

#undef QX_ADAPTOR_FUNDAMENTAL
#define QX_F(field)                                                                                          \
    qx_adaptor_detail::fundamental(*s, [](const QXStockFundamentalModel &f) { return f.field(); })

QXOptionalDecimal QXSecurityAdaptor::quotesTurnoverRate() const {
    QX_ADAPTOR_BASE();
    if (s->qx_secType() == QXSecTypePLATE) return QX_F(turnoverRate);
    if (!model || !model->volume() || !model->floatShares() || model->volume()->isZero() ||
        model->floatShares()->isZero())
        return std::nullopt;
    return *model->volume() / *model->floatShares();
}

QXOptionalDecimal QXSecurityAdaptor::quotesWeek52High() const {
    const auto s = security();
    if (!s || qx_adaptor_detail::isWarrant(*s)) return std::nullopt;
    if (const auto cc = s->ccStockModel()) return cc->week52High();
    return QX_F(week52High);
}

QXOptionalDecimal QXSecurityAdaptor::quotesWeek52Low() const {
    const auto s = security();
    if (!s || qx_adaptor_detail::isWarrant(*s)) return std::nullopt;
    if (const auto cc = s->ccStockModel()) return cc->week52Low();
    return QX_F(week52Low);
}

QXOptionalDecimal QXSecurityAdaptor::quotesAmplitude() const {
    QX_ADAPTOR_BASE();
    const QXSecType type = s->qx_secType();
    if (qx_adaptor_detail::isWarrant(*s) || type == QXSecTypeOPT || type == QXSecTypeFOPT || !model)
        return std::nullopt;
    if (type == QXSecTypeBOND || type == QXSecTypeBONDYIELD)
        return model->amplitude() ? model->amplitude() : QX_F(amplitude);
    return model->amplitude();
}

QXOptionalDecimal QXSecurityAdaptor::quotesCommittee() const {
    const auto s = security();
    if (!s) return std::nullopt;
    if (qx_adaptor_detail::isAShare(*s)) {
        const auto a = s->aStockModel();
        return a ? a->committee() : std::nullopt;
    }
    return QX_F(committee);
}

QXOptionalDecimal QXSecurityAdaptor::quotesVolumeRatio() const {
    const auto s = security();
    return s ? QX_F(volumeRatio) : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesShares() const {
    QX_ADAPTOR_BASE();
    const QXSecType type = s->qx_secType();
    if (type == QXSecTypeOPT || type == QXSecTypeFOPT || type == QXSecTypePLATE || !model)
        return std::nullopt;
    return qx_adaptor_detail::isForexOrBond(type) ? qx_adaptor_detail::nonZero(model->shares())
                                                  : model->shares();
}

QXOptionalDecimal QXSecurityAdaptor::quotesFloatShares() const {
    QX_ADAPTOR_BASE();
    const QXSecType type = s->qx_secType();
    if (type == QXSecTypeOPT || type == QXSecTypeFOPT || type == QXSecTypePLATE || !model)
        return std::nullopt;
    return qx_adaptor_detail::isForexOrBond(type) ? qx_adaptor_detail::nonZero(model->floatShares())
                                                  : model->floatShares();
}

QXOptionalDecimal QXSecurityAdaptor::quotesMarketValue() const {
    QX_ADAPTOR_BASE();
    if (s->qx_secType() == QXSecTypePLATE) return QX_F(marketCap);
    if (qx_adaptor_detail::isAShare(*s))
        if (const auto a = s->aStockModel(); a && a->marketValue()) return a->marketValue();
    if (const auto cc = s->ccStockModel(); cc && cc->marketValue()) return cc->marketValue();
    const D shares = quotesShares();
    if (!model || !model->latestPrice() || !shares) return std::nullopt;
    return *model->latestPrice() * *shares;
}

QXOptionalDecimal QXSecurityAdaptor::quotesFloatMarketValue() const {
    QX_ADAPTOR_BASE();
    if (s->qx_secType() == QXSecTypePLATE) return QX_F(floatMarketCap);
    if (qx_adaptor_detail::isAShare(*s))
        if (const auto a = s->aStockModel(); a && a->floatMarketCap()) return a->floatMarketCap();
    const D shares = quotesFloatShares();
    if (!model || !model->latestPrice() || !shares) return std::nullopt;
    return *model->latestPrice() * *shares;
}

QXOptionalDecimal QXSecurityAdaptor::quotesPbRate() const {
    const auto s = security();
    if (!s || qx_adaptor_detail::isWarrant(*s)) return std::nullopt;
    if (qx_adaptor_detail::isAShare(*s)) {
        const auto a = s->aStockModel();
        return a ? a->pbRate() : std::nullopt;
    }
    return convertStringToNumber(
        qx_adaptor_detail::fundamentalText(*s, [](const QXStockFundamentalModel &f) { return f.pbRate(); }));
}

QXOptionalDecimal QXSecurityAdaptor::quotesDividePrice() const {
    const auto s = security();
    if (!s || qx_adaptor_detail::isWarrant(*s)) return std::nullopt;
    return QX_F(dividePrice);
}

QXOptionalDecimal QXSecurityAdaptor::quotesDivideRate() const {
    const auto s = security();
    if (!s || qx_adaptor_detail::isWarrant(*s)) return std::nullopt;
    return QX_F(divideRate);
}

QXOptionalDecimal QXSecurityAdaptor::quotesRoe() const {
    const auto s = security();
    if (!s || qx_adaptor_detail::isWarrant(*s)) return std::nullopt;
    if (qx_adaptor_detail::isAShare(*s)) {
        const auto a = s->aStockModel();
        return a ? convertStringToNumber(a->roe()) : std::nullopt;
    }
    return convertStringToNumber(
        qx_adaptor_detail::fundamentalText(*s, [](const QXStockFundamentalModel &f) { return f.roe(); }));
}

QXOptionalDecimal QXSecurityAdaptor::quotesRoa() const {
    const auto s = security();
    if (!s || qx_adaptor_detail::isWarrant(*s)) return std::nullopt;
    if (qx_adaptor_detail::isAShare(*s)) {
        const auto a = s->aStockModel();
        return a ? convertStringToNumber(a->roa()) : std::nullopt;
    }
    return convertStringToNumber(
        qx_adaptor_detail::fundamentalText(*s, [](const QXStockFundamentalModel &f) { return f.roa(); }));
}

QXOptionalDecimal QXSecurityAdaptor::quotesEpsTTM() const {
    const auto s = security();
    if (!s || qx_adaptor_detail::isWarrant(*s)) return std::nullopt;
    if (qx_adaptor_detail::isAShare(*s)) {
        const auto a = s->aStockModel();
        return a ? a->epsTTM() : std::nullopt;
    }
    if (s->qx_market() == QXMarketTypeHK) return QX_F(ttmEps);
    return QX_F(eps);
}

QXOptionalDecimal QXSecurityAdaptor::quotesEpsLYR() const {
    const auto s = security();
    if (!s || qx_adaptor_detail::isWarrant(*s)) return std::nullopt;
    if (qx_adaptor_detail::isAShare(*s)) {
        const auto a = s->aStockModel();
        return a ? a->epsLYR() : std::nullopt;
    }
    if (s->qx_market() == QXMarketTypeHK) return QX_F(eps);
    return QX_F(lyrEps);
}

QXOptionalDecimal QXSecurityAdaptor::quotesPeRateTTM() const {
    QX_ADAPTOR_BASE();
    if (qx_adaptor_detail::isWarrant(*s)) return std::nullopt;
    if (s->qx_secType() == QXSecTypePLATE) return QX_F(peRate);
    const D eps = quotesEpsTTM();
    if (!model || !model->latestPrice() || !eps || eps->isZero()) return std::nullopt;
    return *model->latestPrice() / *eps;
}

QXOptionalDecimal QXSecurityAdaptor::quotesPeRateLYR() const {
    QX_ADAPTOR_BASE();
    if (qx_adaptor_detail::isWarrant(*s)) return std::nullopt;
    const D eps = quotesEpsLYR();
    if (!model || !model->latestPrice() || !eps || eps->isZero()) return std::nullopt;
    return *model->latestPrice() / *eps;
}

QXOptionalDecimal QXSecurityAdaptor::quotesExchangeMarketSize() const {
    const auto s = security();
    const auto uk = s ? s->ukStockModel() : nullptr;
    return uk ? uk->exchangeMarketSize() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesMonthHigh() const {
    const auto s = security();
    return s ? QX_F(monthHigh) : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesMonthLow() const {
    const auto s = security();
    return s ? QX_F(monthLow) : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesImpliedVol() const {
    QX_ADAPTOR_BASE();
    return s->qx_secType() == QXSecTypeSTK && model ? model->impliedVol() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesImpliedVolPercentile() const {
    QX_ADAPTOR_BASE();
    return s->qx_secType() == QXSecTypeSTK && model ? model->impliedVolPercentile() : std::nullopt;
}

// --- Period closes and changes ---

QXOptionalDecimal QXSecurityAdaptor::quotesFiveDayClose() const {
    const auto s = security();
    return s ? QX_F(fiveDayClose) : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesTwentyDayClose() const {
    const auto s = security();
    return s ? QX_F(twentyDayClose) : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesPrevYearClose() const {
    const auto s = security();
    return s ? QX_F(prevYearClose) : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesPrevWeekClose() const {
    const auto s = security();
    if (!s) return std::nullopt;
    if (s->qx_secType() == QXSecTypeFUT) return s->priceItem()->quotesPrevWeekClose();
    return QX_F(prevWeekClose);
}

QXOptionalDecimal QXSecurityAdaptor::quotesPrevMonthClose() const {
    const auto s = security();
    if (!s) return std::nullopt;
    if (s->qx_secType() == QXSecTypeFUT) return s->priceItem()->quotesPrevMonthClose();
    return QX_F(prevMonthClose);
}

QXOptionalDecimal QXSecurityAdaptor::quotesPrevQuarterClose() const {
    const auto s = security();
    if (!s) return std::nullopt;
    if (s->qx_secType() == QXSecTypeFUT) return s->priceItem()->quotesPrevQuarterClose();
    return QX_F(prevQuarterClose);
}

#undef QX_F

QXOptionalDecimal QXSecurityAdaptor::quotesChange5Day() const {
    return change(quotesLastPrice(), quotesFiveDayClose());
}
QXOptionalDecimal QXSecurityAdaptor::quotesChange20Day() const {
    return change(quotesLastPrice(), quotesTwentyDayClose());
}
QXOptionalDecimal QXSecurityAdaptor::quotesChangeWTD() const {
    return change(quotesLastPrice(), quotesPrevWeekClose());
}
QXOptionalDecimal QXSecurityAdaptor::quotesChangeMTD() const {
    return change(quotesLastPrice(), quotesPrevMonthClose());
}
QXOptionalDecimal QXSecurityAdaptor::quotesChangeQTD() const {
    return change(quotesLastPrice(), quotesPrevQuarterClose());
}
QXOptionalDecimal QXSecurityAdaptor::quotesChangeYTD() const {
    return change(quotesLastPrice(), quotesPrevYearClose());
}
QXOptionalDecimal QXSecurityAdaptor::quotesChangeRate5Day() const {
    return rate(quotesChange5Day(), quotesFiveDayClose());
}
QXOptionalDecimal QXSecurityAdaptor::quotesChangeRate20Day() const {
    return rate(quotesChange20Day(), quotesTwentyDayClose());
}
QXOptionalDecimal QXSecurityAdaptor::quotesChangeRateWTD() const {
    return rate(quotesChangeWTD(), quotesPrevWeekClose());
}
QXOptionalDecimal QXSecurityAdaptor::quotesChangeRateMTD() const {
    return rate(quotesChangeMTD(), quotesPrevMonthClose());
}
QXOptionalDecimal QXSecurityAdaptor::quotesChangeRateQTD() const {
    return rate(quotesChangeQTD(), quotesPrevQuarterClose());
}
QXOptionalDecimal QXSecurityAdaptor::quotesChangeRateYTD() const {
    return rate(quotesChangeYTD(), quotesPrevYearClose());
}

// --- Hong Kong IPO and grey market ---

QXOptionalDecimal QXSecurityAdaptor::quotesIPOPrice() const {
    const auto s = security();
    if (!s || s->qx_secType() != QXSecTypeSTK) return std::nullopt;
    const auto hk = s->hkStockModel();
    return hk ? hk->latestPrice() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesGreyLastPrice() const {
    const auto s = security();
    if (!s || s->qx_secType() != QXSecTypeSTK) return std::nullopt;
    const auto hk = s->hkStockModel();
    return hk && hk->greyFullDetail() ? hk->greyFullDetail()->latestPrice() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::quotesGreyChange() const {
    return change(quotesGreyLastPrice(), quotesIPOPrice());
}
QXOptionalDecimal QXSecurityAdaptor::quotesGreyChangeRate() const {
    return rate(quotesGreyChange(), quotesIPOPrice());
}

// --- Bonds ---

QXOptionalDecimal QXSecurityAdaptor::quotesYtm() const {
    const auto s = security();
    if (!s) return std::nullopt;
    if (const auto bond = s->bondStockModel())
        return qx_adaptor_detail::divided(bond->ytm(), qx_adaptor_detail::hundred());
    if (const auto yield = s->bondYieldStockModel())
        return qx_adaptor_detail::divided(yield->ytm(), qx_adaptor_detail::hundred());
    return std::nullopt;
}

#define QX_ADAPTOR_BOND(method, expression)                                                                  \
    QXOptionalDecimal QXSecurityAdaptor::method() const {                                                    \
        const auto s = security();                                                                           \
        const auto bond = s ? s->bondStockModel() : nullptr;                                                 \
        if (!bond) return std::nullopt;                                                                      \
        return expression;                                                                                   \
    }
QX_ADAPTOR_BOND(quotesAskYield, qx_adaptor_detail::divided(bond->askYield(), qx_adaptor_detail::hundred()))
QX_ADAPTOR_BOND(quotesBidYield, qx_adaptor_detail::divided(bond->bidYield(), qx_adaptor_detail::hundred()))
QX_ADAPTOR_BOND(quotesCouponRate, bond->couponRate())
QX_ADAPTOR_BOND(quotesCouponDate, bond->couponDate())
QX_ADAPTOR_BOND(quotesMaturityDate, bond->maturityDate())
QX_ADAPTOR_BOND(quotesIssueDate, bond->issueDate())
QX_ADAPTOR_BOND(quotesLastTradingDate, bond->lastTradingDate())
QX_ADAPTOR_BOND(quotesIssuePrice, bond->issuePrice())
QX_ADAPTOR_BOND(quotesMinPurchaseAmount, bond->minPurchaseAmount())
QX_ADAPTOR_BOND(quotesRemainYears, bond->remainYears())
QX_ADAPTOR_BOND(quotesAccruedInterest, bond->accruedInterest())
QX_ADAPTOR_BOND(quotesMacDuration, bond->macDuration())
QX_ADAPTOR_BOND(quotesModDuration, bond->modDuration())
QX_ADAPTOR_BOND(quotesConvexity, bond->convexity())
QX_ADAPTOR_BOND(quotesParValue, bond->parValue())
QX_ADAPTOR_BOND(quotesIssueSize, bond->issueSize())
#undef QX_ADAPTOR_BOND

// --- Delayed and greek prices ---

QXOptionalDecimal QXSecurityAdaptor::delayQuotesLastPrice() const {
    const auto s = security();
    return s && s->delayStockModel() ? s->delayStockModel()->latestPrice() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::delayQuotesGreekLastPrice() const {
    const auto s = security();
    return s && s->delayStockModel() ? s->delayStockModel()->greekLatestPrice() : std::nullopt;
}

QXOptionalDecimal QXSecurityAdaptor::getOptionHourStockPrice() const {
    const auto s = security();
    const auto snapshot = additionalHourTrading();
    if (s && s->qx_market() == QXMarketTypeUS && snapshot && QXOptionHourStockSymbolPoolHook()(s->symbol())) {
        const qint64 status = QXTradingSessionStatusHook()(s->symbol());
        const QString expected = status == 1   ? QStringLiteral("盘前")
                                 : status == 3 ? QStringLiteral("盘后")
                                               : QString();
        if (!expected.isNull() && snapshot->tag() == expected && snapshot->latestPrice())
            return snapshot->latestPrice();
    }
    return quotesLastPrice();
}

QXOptionalDecimal QXSecurityAdaptor::calcGreekStockPrice() const {
    const auto s = security();
    if (!s) return std::nullopt;
    const QXSecType type = s->qx_secType();
    if (type == QXSecTypeOPT || type == QXSecTypeFOPT) {
        const auto option = s->optionModel();
        const auto underlying = option ? option->underlyingQuote() : nullptr;
        if (underlying && underlying->latestPrice()) return underlying->latestPrice();
        const auto stk = s->stkSecurity();
        return stk ? stk->adaptor().quotesLastPrice() : std::nullopt;
    }
    if (type == QXSecTypeMLEG) {
        const auto mleg = s->mlegOptionModel();
        const auto underlying = mleg ? mleg->underlyingQuote() : nullptr;
        if (underlying && underlying->latestPrice()) return underlying->latestPrice();
        const auto stk = s->stkSecurity();
        return stk ? stk->adaptor().quotesLastPrice() : std::nullopt;
    }
    if (type == QXSecTypeSTK) {
        const bool delayed = (s->qx_market() == QXMarketTypeUS || s->qx_market() == QXMarketTypeHK) &&
                             QXOptionQuoteDelayHook()(s->qx_market());
        if (delayed) {
            const D greek = delayQuotesGreekLastPrice();
            return greek ? greek : quotesLastPrice();
        }
        return QXOptionHourStockSymbolPoolHook()(s->symbol()) ? getOptionHourStockPrice() : quotesLastPrice();
    }
    return quotesLastPrice();
}

QXOptionalDecimal QXSecurityAdaptor::calcGreekUnderlyingPrice() const {
    const auto s = security();
    if (!s) return std::nullopt;
    if (QXIsVIXOption(s->secType(), s->symbol(), s->market())) {
        if (s->qx_secType() == QXSecTypeMLEG) {
            const auto mleg = s->mlegOptionModel();
            if (mleg && mleg->frontFutUnderlyingQuote() &&
                mleg->frontFutUnderlyingQuote()->interpolatedPrice())
                return mleg->frontFutUnderlyingQuote()->interpolatedPrice();
        } else if (const auto option = s->optionModel();
                   option && option->relatedFutQuote() && option->relatedFutQuote()->interpolatedPrice()) {
            return option->relatedFutQuote()->interpolatedPrice();
        }
    }
    const auto option = s->optionModel();
    if (option && option->isIndexOption() && option->relatedForwardQuote() &&
        option->relatedForwardQuote()->forwardPrice())
        return option->relatedForwardQuote()->forwardPrice();
    return calcGreekStockPrice();
}

#undef QX_ADAPTOR_BASE
