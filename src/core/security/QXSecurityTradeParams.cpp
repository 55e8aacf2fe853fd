// What a record contributes to trade requests, and the ticket's starting values.
#include "core/models/QXBondStockModel.h"
#include "core/models/QXHKStockModel.h"
#include "core/models/QXMLegOptionModel.h"
#include "core/models/QXMLegStockModel.h"
#include "core/models/QXQuotesUtil.h"
#include "core/models/QXUSStockModel.h"
#include "core/security/QXComboStrategyModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/security/QXSecurityTradeModelProtocol.h"
#include "core/trading/QXFuturesContractModel.h"

namespace qx_trade_params_detail {

void setObject(QVariantMap &map, const QString &key, const QString &value) {
    if (!value.isNull()) map.insert(key, value);
}

// Only texts that are not blank.
void setValidObject(QVariantMap &map, const QString &key, const QString &value) {
    if (!value.trimmed().isEmpty()) map.insert(key, value);
}

bool hasContractTerms(QXSecType type) {
    return type == QXSecTypeOPT || type == QXSecTypeFOPT || type == QXSecTypeIOPT || type == QXSecTypeWAR;
}

// The symbol, and the contract terms of options and warrants (blank terms left out).
void addSingleInstrument(const QXSecurity &security, QVariantMap &params) {
    setObject(params, QStringLiteral("symbol"), security.symbol());
    if (hasContractTerms(QXQuotesUtil::secTypeOfName(security.secType()))) {
        setValidObject(params, QStringLiteral("expiry"), security.expiry());
        setValidObject(params, QStringLiteral("strike"), security.strike());
        setValidObject(params, QStringLiteral("right"), security.right());
    }
}

} // namespace qx_trade_params_detail

QVariantMap QXSecurity::tradeParams() const {
    using namespace qx_trade_params_detail;
    QVariantMap params;
    setObject(params, QStringLiteral("sec_type"), m_secType);
    setObject(params, QStringLiteral("market"), m_market);
    if (m_qxSecType == QXSecTypeMLEG && m_stock && !m_stock->legs().isEmpty()) {
        QVariantList contracts;
        for (const QXMLegStockModelPtr &leg : m_stock->legs())
            contracts.append(leg->tradeParams());
        params.insert(QStringLiteral("contracts"), contracts);
        if (const auto strategy = comboStrategy())
            params.insert(QStringLiteral("combo_type"), strategy->strategyKey());
        return params;
    }
    addSingleInstrument(*this, params);
    return params;
}

QVariantMap QXSecurity::tradeQueryParamsWithParent(const QString &parent) const {
    using namespace qx_trade_params_detail;
    QVariantMap params;
    setObject(params, QStringLiteral("sec_type"), m_secType);
    setObject(params, QStringLiteral("market"), m_market);
    if (m_qxSecType == QXSecTypeMLEG && !parent.isNull() && m_stock && !m_stock->legs().isEmpty()) {
        qint64 i = 0;
        for (const QXMLegStockModelPtr &leg : m_stock->legs()) {
            const QString prefix = QStringLiteral("%1[%2].").arg(parent).arg(i++);
            setObject(params, prefix + QStringLiteral("symbol"), leg->symbol());
            setObject(params, prefix + QStringLiteral("expiry"), leg->expiry());
            setObject(params, prefix + QStringLiteral("strike"), leg->strike());
            setObject(params, prefix + QStringLiteral("right"), leg->right());
            // A leg of unknown side gets no action.
            if (leg->trade() == 0 || leg->trade() == 1)
                params.insert(prefix + QStringLiteral("action"),
                              leg->trade() == 0 ? QStringLiteral("BUY") : QStringLiteral("SELL"));
            setObject(params, prefix + QStringLiteral("secType"), leg->secType());
            if (leg->ratio())
                params.insert(prefix + QStringLiteral("ratio"), qx::decimalValue(*leg->ratio()));
        }
        return params;
    }
    addSingleInstrument(*this, params);
    return params;
}

bool QXSecurity::isReadyForBSTradeRequest() const {
    if (isWarrant()) return !strike().isEmpty() && !right().isEmpty() && !expiry().isEmpty();
    if (m_qxSecType == QXSecTypeFUT) {
        const auto &contract = future().contractModel();
        if (!contract) return false;
        return !contract->isMain() || !future().referContractCode().isEmpty();
    }
    return true;
}

QString QXSecurity::qx_displayLastPrice() const {
    if (m_qxSecType == QXSecTypeFUT) {
        const auto &contract = future().contractModel();
        const QXOptionalDecimal price = priceItem()->quotesLastPrice();
        if (contract && price) {
            const QString text = contract->displayForQuotesPriceNoGrouping(price, true);
            if (!text.isEmpty() && text != u"--") return text;
        }
    }
    QXSecurityAdaptor &a = adaptor();
    if (m_qxMarket == QXMarketTypeUS) {
        const auto us = usStockModel();
        if (isOvernightEnable() && us && us->overnightTrading())
            if (const QXOptionalDecimal overnight = a.quotesOvernightLastPrice())
                return overnight->toString();
        if (qx_currentTradingStatus() != 2)
            if (const QXOptionalDecimal additional = a.quotesAdditionalLastPrice())
                return additional->toString();
    }
    // An HK new issue trading on the grey market shows its grey price.
    if (isHKGreyInTrading())
        if (const QXOptionalDecimal grey = a.quotesGreyLastPrice(); grey && *grey > qx::Decimal())
            return grey->toString();
    const QXOptionalDecimal last = a.quotesLastPrice();
    return last ? last->toString() : QStringLiteral("--");
}

QString QXSecurity::qx_volumeUnit(const QString &quantity, bool bondCurrency) const {
    if (m_qxSecType == QXSecTypeBOND) {
        if (const auto bond = bondStockModel())
            return bondCurrency ? bond->currency() : QString(QLatin1String(""));
    }
    return QXQuotesUtil::volumeUnitOfSecType(m_secType.isNull() ? QString(QLatin1String("")) : m_secType,
                                             m_market.isNull() ? QString(QLatin1String("")) : m_market,
                                             quantity);
}

QXSecurity::StopOffset QXSecurity::qx_defaultStopOffset(bool isBuy) const {
    StopOffset offset;
    if (m_qxSecType == QXSecTypeFUT) offset.ticks = isBuy ? 30 : -30;
    const double magnitude = m_qxSecType == QXSecTypeOPT || m_qxSecType == QXSecTypeMLEG ? 0.5 : 0.035;
    offset.offset = isBuy ? magnitude : -magnitude;
    return offset;
}

bool QXSecurity::supportDisplayTimeOfTransactionWithOrderType(qint64 orderType, bool supportAllTypes,
                                                              qint64 displayType) const {
    const QXQuotePermissions p = QXQuotePermissionsHook()();
    if (m_qxSecType == QXSecTypeOPT) return !p.ibTradeAccount && m_qxMarket == QXMarketTypeUS;
    if (m_qxSecType == QXSecTypeSTK && !isIndexSecurity()) {
        if (m_qxMarket == QXMarketTypeUS) return true;
        if (m_qxMarket == QXMarketTypeHK)
            return displayType == 0 && !p.ibTradeAccount && (supportAllTypes || orderType == 2);
    }
    return false;
}

// --- Trading prices (the ticket's trade model) ---

QXHook<std::shared_ptr<QXSecurityTradeModelProtocol>(const std::shared_ptr<QXSecurity> &)> &
QXSecurityTradeModelHook() {
    static QXHook<std::shared_ptr<QXSecurityTradeModelProtocol>(const std::shared_ptr<QXSecurity> &)> hook(
        [](const std::shared_ptr<QXSecurity> &) { return std::shared_ptr<QXSecurityTradeModelProtocol>(); });
    return hook;
}

std::shared_ptr<QXSecurityTradeModelProtocol> QXSecurity::trade() const {
    // Asked again while the ticket's features have not installed the factory.
    if (!m_trade)
        if (const auto self = std::const_pointer_cast<QXSecurity>(weak_from_this().lock()))
            m_trade = QXSecurityTradeModelHook()(self);
    return m_trade;
}

namespace qx_trade_params_detail {

QString priceTextOrZero(const QString &text) {
    return text.isEmpty() ? QStringLiteral("0") : text;
}

} // namespace qx_trade_params_detail

QXOptionalDecimal QXSecurity::tradeLatestPriceNumber() const {
    const auto model = trade();
    return model ? model->tradeLatestPriceNumber() : std::nullopt;
}

QString QXSecurity::tradeLatestPrice() const {
    const auto model = trade();
    return qx_trade_params_detail::priceTextOrZero(model ? model->tradeLatestPrice() : QString());
}

QString QXSecurity::qx_askPriceText() const {
    const auto model = trade();
    return qx_trade_params_detail::priceTextOrZero(model ? model->askPriceText() : QString());
}

QString QXSecurity::qx_bidPriceText() const {
    const auto model = trade();
    return qx_trade_params_detail::priceTextOrZero(model ? model->bidPriceText() : QString());
}

QXOptionalDecimal QXSecurity::qx_comboSidePrice(qint64 side) const {
    if (m_qxSecType != QXSecTypeMLEG || (side != 0 && side != 1)) return std::nullopt;
    const auto model = trade();
    return model ? model->comboSidePrice(side) : std::nullopt;
}
