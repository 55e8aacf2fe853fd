// What kind of instrument a record is, its price and change decimals, unit and currency.
#include "core/models/QXHKStockModel.h"
#include "core/models/QXMLegOptionModel.h"
#include "core/models/QXMLegStockModel.h"
#include "core/models/QXMarketStockModels.h"
#include "core/models/QXQuotesUtil.h"
#include "core/models/QXUSOptionModel.h"
#include "core/models/QXUSStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/trading/QXFuturesContractModel.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXLanguageUtil.h"

namespace qx_security_class_detail {
using P = QXCodePredicates;
} // namespace qx_security_class_detail

bool QXSecurity::isOptDerivate() const {
    return isOption() || m_qxSecType == QXSecTypeMLEG;
}

bool QXSecurity::isIndexOptDerivate() const {
    if (isOption()) {
        const auto option = optionModel();
        return isIndexOption() || (option && option->isIndexOption());
    }
    if (m_qxSecType == QXSecTypeMLEG) {
        const auto mleg = mlegOptionModel();
        return isMLEGIndexOption() || (mleg && mleg->isIndexOption());
    }
    return false;
}

bool QXSecurity::isDerivativeSecurity() const {
    using qx_security_class_detail::P;
    return isOption() || P::isWARSecType(m_secType) || P::isIOPTSecType(m_secType);
}

bool QXSecurity::isIndexOption() const {
    return isOption() && QXQuotesUtil::isIndexOption(m_symbol);
}

bool QXSecurity::isMLEGIndexOption() const {
    if (m_qxSecType != QXSecTypeMLEG || !m_stock || m_stock->legs().isEmpty()) return false;
    return QXQuotesUtil::isIndexOption(m_stock->legs().first()->symbol());
}

bool QXSecurity::isIndexSecurity() const {
    const auto model = stockModel();
    return model && model->isIndexStock();
}

bool QXSecurity::isOTC() const {
    const auto us = qx_security_class_detail::P::isUSMarketType(m_market) ? usStockModel() : nullptr;
    return us && us->otc();
}

bool QXSecurity::hasOption() const {
    using qx_security_class_detail::P;
    if (P::isUSMarketType(m_market)) {
        if (isOption() || isWarrant()) return false;
        static const QStringList indexRoots{".SPX", "DJX", "NDX", "VIX", ".XSP", "NANOS"};
        if (indexRoots.contains(m_symbol)) return true;
        const auto model = stockModel();
        return !model || model->symbolType() != u"index";
    }
    if (P::isHKMarketType(m_market)) {
        const auto hk = hkStockModel();
        return hk && (!hk->optionSymbol().isEmpty() || !hk->relatedOptions().isEmpty());
    }
    return false;
}

bool QXSecurity::hasWarrant() const {
    return qx_security_class_detail::P::isHKMarketType(m_market) && !isWarrant() && !isOption() &&
           m_qxSecType != QXSecTypeMLEG;
}

bool QXSecurity::isEtf() const {
    if (!qx_security_class_detail::P::isSTKSecType(m_secType)) return false;
    const auto model = stockModel();
    return model && model->etf() && !model->etf()->isZero();
}

bool QXSecurity::isAvailbleWarning() const {
    using qx_security_class_detail::P;
    if (QXThreeLoginOnlyHook()()) return false;
    if (P::isPLATESecType(m_secType) || m_qxSecType == QXSecTypeMLEG) return false;
    if (isDerivativeSecurity() && !P::isUSMarketType(m_market) && !P::isHKMarketType(m_market)) return false;
    if (P::isForexSecType(m_secType) || P::isBONDSecType(m_secType) || P::isBONDYIELDSecType(m_secType) ||
        P::isBILLSecType(m_secType))
        return false;
    return true;
}

bool QXSecurity::isDerivativeExpired() const {
    return isDerivativeExpired(QXServerTimestampHook()());
}

bool QXSecurity::isDerivativeExpired(double now) const {
    using qx_security_class_detail::P;
    double expiry = expiryInterval();
    if (!isOption()) {
        const auto hk = P::isHKMarketType(m_market) ? hkStockModel() : nullptr;
        const auto us = P::isUSMarketType(m_market) ? usStockModel() : nullptr;
        if (hk && hk->lastTradingDate())
            expiry = hk->lastTradingDate()->toDouble();
        else if (us && us->lastTradingDate())
            expiry = us->lastTradingDate()->toDouble();
    }
    if (expiry == 0) return false;
    return expiry + 86400000.0 < now;
}

bool QXSecurity::isSupportNegativePrice() const {
    using qx_security_class_detail::P;
    return P::isFUTSecType(m_secType) || P::isMLEGSecType(m_secType) || P::isBONDYIELDSecType(m_secType);
}

bool QXSecurity::isSecurityReady() const {
    if (m_qxSecType == QXSecTypeFUT) return m_future && m_future->contractModel();
    return m_isDetailReady;
}

bool QXSecurity::qx_hasOwnPriceScale() const {
    if (m_qxSecType != QXSecTypeFOREX && m_qxSecType != QXSecTypeBOND && m_qxSecType != QXSecTypeBONDYIELD &&
        m_qxSecType != QXSecTypeCC)
        return false;
    const auto model = stockModel();
    return model && model->maxScale().has_value();
}

unsigned QXSecurity::decimalsOfPrice(const QXOptionalDecimal &price) const {
    using qx_security_class_detail::P;
    if (m_qxSecType == QXSecTypeFUT) {
        const auto &contract = future().contractModel();
        return contract ? unsigned(std::max<qint64>(contract->maxScale(), 0)) : 2;
    }
    if (m_qxSecType == QXSecTypeFOPT) return 1;
    if (P::isUSMarketType(m_market) || P::isUKMarketType(m_market))
        return !price || (*price > qx::Decimal() && *price < qx::Decimal(1)) ? 4 : 2;
    if (P::isHKMarketType(m_market) || P::isSIMarketType(m_market)) return 3;
    if (P::isAMarketType(m_market)) return QXQuotesUtil::isAFund(m_symbol) ? 3 : 2;
    return 2;
}

qint64 QXSecurity::changeDecimalsWith(const QXOptionalDecimal &price) const {
    using qx_security_class_detail::P;
    if (isIndexSecurity()) return 2;
    if (m_qxSecType == QXSecTypeFUT) {
        const auto &contract = future().contractModel();
        return contract ? contract->maxScale() : 3;
    }
    if (m_qxSecType == QXSecTypeFOREX || m_qxSecType == QXSecTypeBOND || m_qxSecType == QXSecTypeBONDYIELD ||
        m_qxSecType == QXSecTypeCC) {
        const auto model = stockModel();
        const auto scale = model ? model->maxScale() : std::nullopt;
        return scale ? scale->toInt64() : 2;
    }
    if (m_qxSecType == QXSecTypeFOPT && P::isHKMarketType(m_market)) return 1;
    if (isOptDerivate()) return P::isHKMarketType(m_market) ? 3 : 2;
    if (P::isUSMarketType(m_market) || P::isUKMarketType(m_market)) {
        const QXOptionalDecimal value = price ? price : adaptor().quotesLastPrice();
        if (!value) return 2;
        return *value < qx::Decimal(1) ? 4 : 2;
    }
    if (P::isHKMarketType(m_market) || P::isSIMarketType(m_market) || P::isAUMarketType(m_market) ||
        P::isNZMarketType(m_market))
        return 3;
    if (P::isAMarketType(m_market)) return QXQuotesUtil::isAFund(m_symbol) ? 3 : 2;
    return 2;
}

QString QXSecurity::zeroChangeTextWith(qint64 decimals) {
    if (decimals <= 0) return QStringLiteral("0");
    return QStringLiteral("0.") + QString(qsizetype(decimals), QLatin1Char('0'));
}

QString QXSecurity::priceUnit() const {
    if (m_qxSecType == QXSecTypeBOND) return QString(QLatin1String(""));
    if (m_qxSecType == QXSecTypeFUT || isOptDerivate())
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.handNameKey"));
    if (m_qxSecType == QXSecTypeCC)
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.priceUnit.coinsNameKey"));
    return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.stocksNameKey"));
}

QString QXSecurity::tradeCurrency() const {
    using qx_security_class_detail::P;
    if (m_qxSecType == QXSecTypeFUT) {
        const auto &contract = future().contractModel();
        return contract ? contract->currency() : QString();
    }
    if (m_qxSecType == QXSecTypeCC) return QStringLiteral("USD");
    if (P::isUKMarketType(m_market)) {
        const auto uk = ukStockModel();
        return uk ? uk->tradeCurrency() : QString();
    }
    if (P::isHKMarketType(m_market)) {
        const auto hk = hkStockModel();
        return hk && !hk->tradeCurrency().isEmpty() ? hk->tradeCurrency() : QStringLiteral("HKD");
    }
    if (P::isSIMarketType(m_market)) {
        const auto si = siStockModel();
        return si ? si->tradeCurrency() : QString();
    }
    if (P::isAUMarketType(m_market)) {
        const auto au = auStockModel();
        return au ? au->tradeCurrency() : QString();
    }
    if (P::isNZMarketType(m_market)) {
        const auto nz = nzStockModel();
        return nz ? nz->tradeCurrency() : QString();
    }
    if (P::isUSMarketType(m_market)) return QStringLiteral("USD");
    if (P::isAMarketType(m_market)) return QStringLiteral("CNH");
    return {};
}

bool QXSecurity::isFUTInterest() const {
    if (m_qxSecType != QXSecTypeFUT) return false;
    const auto &contract = future().contractModel();
    return contract && contract->marketQuotesDisplayType() == 1;
}

bool QXSecurity::isTradable() const {
    return !QXQuotesUtil::isUnsupportTradeOfMarket(m_market, m_secType) && !isIndexSecurity();
}

bool QXSecurity::isServerSideTradable() const {
    if (m_qxMarket == QXMarketTypeAU) return !QXQuotePermissionsHook()().ibTradeAccount;
    return isTradable();
}

bool QXSecurity::isQuoteUnsupported() const {
    if (m_qxMarket == QXMarketTypeHK && m_qxSecType == QXSecTypeMLEG && m_stock &&
        m_stock->customOptionComboType() == 2)
        return true;
    return QXQuotesUtil::isUnavalableQuoteOfMarket(m_qxMarket, m_qxSecType);
}

bool QXSecurity::isTradeUnsupported() const {
    return QXQuotesUtil::isUnavalableTradeOfMarket(m_qxMarket, m_qxSecType);
}

QXOptionalDecimal QXSecurity::futDisplayMultiplier() const {
    if (m_qxSecType != QXSecTypeFUT) return std::nullopt;
    const auto &contract = future().contractModel();
    return contract ? contract->displayMultiplier() : std::nullopt;
}

QString QXSecTypeName(QXSecType type) {
    switch (type) {
    case QXSecTypeFOREX:
        return QStringLiteral("FOX");
    case QXSecTypeBONDYIELD:
        return QStringLiteral("BONDYIELD");
    case QXSecTypeMLEG:
    case QXSecTypeUnknown:
        return QStringLiteral("UNKNOWN");
    default: {
        const QString code = QXSecTypeString(type);
        return code.isNull() ? QStringLiteral("UNKNOWN") : code;
    }
    }
}

qint64 QXSecTypeQuoteSortOrder(QXSecType type) {
    switch (type) {
    case QXSecTypeSTK:
        return 0;
    case QXSecTypeOPT:
        return 1;
    case QXSecTypeWAR:
        return 2;
    case QXSecTypeIOPT:
        return 3;
    case QXSecTypeBOND:
        return 5;
    case QXSecTypeBONDYIELD:
        return 6;
    case QXSecTypeFUT:
        return 7;
    case QXSecTypeCC:
        return 8;
    default:
        return 999;
    }
}

QList<QXSecType> QXSecTypesOfAssetGroup(quint64 group) {
    switch (group) {
    case 1:
        return {QXSecTypeSTK,  QXSecTypeOPT,  QXSecTypeWAR,      QXSecTypeIOPT,
                QXSecTypeBOND, QXSecTypeNOTE, QXSecTypeBONDYIELD};
    case 2:
        return {QXSecTypeFUT, QXSecTypeFOPT};
    case 4:
        return {QXSecTypeCC};
    case 8:
        return {QXSecTypeFUND};
    default:
        return {};
    }
}
