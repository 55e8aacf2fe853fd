// Which market-data features a record offers, by market, type and the user's quote permissions.
#include "core/models/QXHKStockModel.h"
#include "core/models/QXMLegOptionModel.h"
#include "core/models/QXMarketStockModels.h"
#include "core/models/QXUSOptionModel.h"
#include "core/models/QXUSStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/trading/QXFuturesContractModel.h"

#include <QSet>

#include <algorithm>

QXHook<QXQuotePermissions()> &QXQuotePermissionsHook() {
    static QXHook<QXQuotePermissions()> hook([] { return QXQuotePermissions{}; });
    return hook;
}

namespace qx_capabilities_detail {

bool isAShare(const QXSecurity &s) {
    return QXMarketTypeIsAShare(s.qx_market());
}

// The market set of tick-by-tick and price-point data.
bool inTickMarkets(QXMarketType market) {
    return market == QXMarketTypeUS || market == QXMarketTypeHK || market == QXMarketTypeUK ||
           market == QXMarketTypeSI || market == QXMarketTypeAU || market == QXMarketTypeNZ;
}

// Futures levels of the contract's exchange; nothing without a contract model.
std::optional<QList<qint64>> futLevels(const QXSecurity &s, const QXQuotePermissions &p) {
    const auto &contract = s.future().contractModel();
    if (!contract || !p.futQuoteLevels) return std::nullopt;
    return p.futQuoteLevels(contract->exchangeCode());
}

// Level 1 and level 2 are the real-time futures levels; 2, 5 and 6 are limited or delayed and
// 3 is none.
bool isRealTimeFutLevel(qint64 level) {
    return level == 1 || level == 4;
}

// Which of the exchange's futures levels decide. The order book goes by any of them; ticks,
// price points and the delayed mark go by the exchange's one level, its first (an exchange
// without levels is level 3).
enum class FutLevelRule { anyLevel, exchangeLevel };

// Whether the contract's futures quotes are real time under `rule`; nothing without a
// contract model.
std::optional<bool> futRealTime(const QXSecurity &s, const QXQuotePermissions &p, FutLevelRule rule) {
    const auto levels = futLevels(s, p);
    if (!levels) return std::nullopt;
    if (rule == FutLevelRule::anyLevel)
        return std::any_of(levels->begin(), levels->end(), isRealTimeFutLevel);
    return !levels->isEmpty() && isRealTimeFutLevel(levels->first());
}

// Tick and price-point levels by market (step 4 of the tick rules).
bool marketQuoteLevel(const QXSecurity &s, const QXQuotePermissions &p) {
    switch (s.qx_market()) {
    case QXMarketTypeUS:
        if (s.isOTC()) return p.usOtcQuote & 1;
        return (p.usStkQuote & 2) || (p.usStkQuote & 1);
    case QXMarketTypeHK:
        return s.isShowHKGreyQuote() || p.hkRealTime;
    case QXMarketTypeUK:
        return p.ukLevel == 1;
    case QXMarketTypeSI:
        return (p.siLevel & 2) || (p.siLevel & 8);
    case QXMarketTypeAU:
        return p.auLevel != 2;
    case QXMarketTypeNZ:
        return p.nzStkQuote & 4;
    default:
        return false;
    }
}

} // namespace qx_capabilities_detail

bool QXSecurity::isAskBidEnable() const {
    using namespace qx_capabilities_detail;
    const QXQuotePermissions p = QXQuotePermissionsHook()();
    switch (m_qxSecType) {
    case QXSecTypePLATE:
        return false;
    case QXSecTypeFUT:
        return futRealTime(*this, p, FutLevelRule::anyLevel).value_or(false);
    case QXSecTypeBOND:
        return true;
    case QXSecTypeCC:
        return p.hkCryptoLevel == 2;
    default:
        break;
    }
    if (isIndexSecurity()) return false;
    switch (m_qxMarket) {
    case QXMarketTypeUS:
        if (isOTC()) return p.usOtcQuote & 1;
        if (isOptDerivate()) return (p.usOptionLevel & 4) || (p.usOptionLevel & 16) || (p.usOptionLevel & 2);
        return !p.usQuoteList.contains(1);
    case QXMarketTypeHK: {
        if (isOptDerivate()) return true;
        const auto hk = hkStockModel();
        return hk && hk->isShowGreyMarketData() ? true : p.hkRealTime;
    }
    case QXMarketTypeUK:
    case QXMarketTypeSI:
    case QXMarketTypeAU:
    case QXMarketTypeNZ:
        return marketQuoteLevel(*this, p);
    default:
        return isAShare(*this) ? p.aLevel < 2 : false;
    }
}

bool QXSecurity::isDeepAskBidSupport() const {
    const bool stockOrWarrant = m_qxSecType == QXSecTypeSTK || m_qxSecType == QXSecTypeWAR;
    if (m_qxMarket == QXMarketTypeUS) return stockOrWarrant && !isIndexSecurity() && !isOTC();
    return m_qxMarket == QXMarketTypeSI && stockOrWarrant;
}

bool QXSecurity::isDeepAskBidMergeEnable() const {
    if (!isDeepAskBidSupport()) return false;
    const QXQuotePermissions p = QXQuotePermissionsHook()();
    if (m_qxMarket == QXMarketTypeSI) return p.siLevel & 8;
    if (m_qxMarket != QXMarketTypeUS) return false;
    const QSet<qint64> q(p.usQuoteList.begin(), p.usQuoteList.end());
    const QSet<qint64> full = q & QSet<qint64>{3, 5, 9};
    const QSet<qint64> limited = q & QSet<qint64>{4, 6};
    // Level 2 only through the overnight feed.
    if (full == QSet<qint64>{9} && !isOvernightEnable()) return false;
    if (p.institutionLogin) return !full.isEmpty();
    return !full.isEmpty() && limited.isEmpty() && !q.contains(1);
}

bool QXSecurity::isDeepAskBidEnable() const {
    return m_qxMarket == QXMarketTypeUS && isDeepAskBidMergeEnable();
}

bool QXSecurity::isSupportBriefTick() const {
    using namespace qx_capabilities_detail;
    if (m_qxSecType == QXSecTypeFUT) return true;
    if (m_qxSecType == QXSecTypeCC) return false;
    if (isOption()) return true;
    if (m_qxSecType == QXSecTypePLATE || isIndexSecurity()) return false;
    return inTickMarkets(m_qxMarket);
}

bool QXSecurity::isSupportPricePoint() const {
    using namespace qx_capabilities_detail;
    if (m_qxSecType == QXSecTypeFUT) return true;
    if (m_qxSecType == QXSecTypeCC) return false;
    if (isWarrant()) return true;
    return m_qxSecType == QXSecTypeSTK && !isIndexSecurity() && inTickMarkets(m_qxMarket);
}

bool QXSecurity::isHaveBriefTickQuotesLevel() const {
    using namespace qx_capabilities_detail;
    const QXQuotePermissions p = QXQuotePermissionsHook()();
    if (m_qxSecType == QXSecTypeFUT)
        return futRealTime(*this, p, FutLevelRule::exchangeLevel).value_or(false);
    if (m_qxSecType == QXSecTypeCC) return false;
    if (isOption() && m_qxMarket == QXMarketTypeHK) return (p.hkOptionLevel & 2) || (p.hkOptionLevel & 4);
    if (isOption() && m_qxMarket == QXMarketTypeUS) return true;
    return marketQuoteLevel(*this, p);
}

bool QXSecurity::isHavePricePointQuotesLevel() const {
    using namespace qx_capabilities_detail;
    const QXQuotePermissions p = QXQuotePermissionsHook()();
    if (m_qxSecType == QXSecTypeFUT)
        return futRealTime(*this, p, FutLevelRule::exchangeLevel).value_or(false);
    if (m_qxSecType == QXSecTypeCC) return false;
    return marketQuoteLevel(*this, p);
}

bool QXSecurity::isDelayQuote() const {
    using namespace qx_capabilities_detail;
    const QXQuotePermissions p = QXQuotePermissionsHook()();
    if (m_qxSecType == QXSecTypeSTK) {
        switch (m_qxMarket) {
        case QXMarketTypeUS:
            return isOTC() && (p.usOtcQuote & 2);
        case QXMarketTypeHK:
            return m_delay > 0 || (m_delay == 0 && !p.hkRealTime);
        case QXMarketTypeAU:
            return p.auLevel == 0 || p.auLevel == 2;
        case QXMarketTypeNZ:
            return p.nzStkQuote & 2;
        case QXMarketTypeUK:
            return p.ukLevel == 2;
        case QXMarketTypeSI:
            return !(p.siLevel & 2) && !(p.siLevel & 8);
        default:
            return isAShare(*this) && p.aLevel == 0;
        }
    }
    if (m_qxSecType == QXSecTypeFUT)
        return !futRealTime(*this, p, FutLevelRule::exchangeLevel).value_or(true);
    if (isOption() && m_qxMarket == QXMarketTypeHK)
        return (p.hkOptionLevel & 8) || (p.hkOptionLevel & 16) || (p.hkOptionLevel & 32);
    if (isOption() && m_qxMarket == QXMarketTypeUS) return p.usOptionLevel & 2;
    return false;
}

bool QXSecurity::isOptionDelayQuote() const {
    if (!isOptDerivate()) return false;
    const QXQuotePermissions p = QXQuotePermissionsHook()();
    if (m_qxMarket == QXMarketTypeUS) return p.usOptionLevel & 2;
    if (m_qxMarket == QXMarketTypeHK)
        return (p.hkOptionLevel & 8) || (p.hkOptionLevel & 16) || (p.hkOptionLevel & 32);
    return false;
}

bool QXSecurity::isSupportInquiry() const {
    if (m_qxSecType != QXSecTypeOPT || m_qxMarket != QXMarketTypeHK) return false;
    const QXQuotePermissions p = QXQuotePermissionsHook()();
    if (p.virtualTradeAccount || p.ibTradeAccount || p.contraNatureAccount) return false;
    if (!(p.hkOptionLevel & 2) && !(p.hkOptionLevel & 4)) return false;
    const QString license = p.license.trimmed();
    return license == u"QXSG" || license == u"QXHK" || license == u"QXNZ";
}

bool QXSecurity::isShowHKGreyQuote() const {
    if (m_qxMarket != QXMarketTypeHK || m_qxSecType != QXSecTypeSTK) return false;
    const auto hk = hkStockModel();
    return hk && (hk->greyMarketState() == 3 || hk->greyMarketState() == 4);
}

bool QXSecurity::isHKGreyInTrading() const {
    if (m_qxMarket != QXMarketTypeHK || m_qxSecType != QXSecTypeSTK) return false;
    const auto hk = hkStockModel();
    return hk && hk->greyMarketState() == 3;
}

bool QXSecurity::isHKGreyInTradingExtended() const {
    if (m_qxMarket != QXMarketTypeHK || m_qxSecType != QXSecTypeSTK) return false;
    const auto hk = hkStockModel();
    return hk && hk->isGreyMarketInTradingExtended();
}

bool QXSecurity::isOvernightEnable() const {
    const auto us = m_qxMarket == QXMarketTypeUS ? usStockModel() : nullptr;
    return us && us->overnightSupported();
}

bool QXSecurity::isOptionHoursEnable() const {
    if (m_qxMarket != QXMarketTypeUS || m_qxSecType != QXSecTypeOPT) return false;
    const auto option = optionModel();
    return option && option->supportHourTrading();
}

bool QXSecurity::isPreHourQuoteSupported() const {
    if (m_qxMarket != QXMarketTypeUS) return false;
    if (m_qxSecType == QXSecTypeSTK) return !isIndexSecurity();
    const auto option = m_qxSecType == QXSecTypeOPT ? optionModel() : nullptr;
    return option && option->supportPreHourTrading();
}

bool QXSecurity::isPostHourQuoteSupported() const {
    if (m_qxMarket != QXMarketTypeUS) return false;
    if (m_qxSecType == QXSecTypeSTK) return !isIndexSecurity();
    const auto option = m_qxSecType == QXSecTypeOPT ? optionModel() : nullptr;
    return option && option->supportPostHourTrading();
}

bool QXSecurity::isHourQuoteSupported() const {
    return isPreHourQuoteSupported() || isPostHourQuoteSupported();
}

bool QXSecurity::boSrc() const {
    const auto us = m_qxMarket == QXMarketTypeUS ? usStockModel() : nullptr;
    return us && us->boSrc();
}

bool QXSecurity::isNeedManualRefresh() const {
    return m_qxMarket != QXMarketTypeAU || QXQuotePermissionsHook()().auLevel == 0;
}

bool QXSecurity::isNeedLog() const {
    return m_qxMarket == QXMarketTypeAU && QXQuotePermissionsHook()().auLevel == 0;
}

bool QXSecurity::isValidQuoteChange(quint64 mask) const {
    const auto bit = [mask](int n) { return (mask & (quint64(1) << n)) != 0; };
    if (m_qxSecType == QXSecTypeSTK) {
        if (m_qxMarket == QXMarketTypeUS) return bit(1);
        if (m_qxMarket == QXMarketTypeHK) return bit(2);
        if (m_qxMarket == QXMarketTypeSI) return bit(5);
        if (m_qxMarket == QXMarketTypeUK) return bit(3);
        if (QXMarketTypeIsAShare(m_qxMarket)) return bit(4);
        if (m_qxMarket == QXMarketTypeAU) return bit(7);
        if (m_qxMarket == QXMarketTypeNZ) return bit(10);
        return true;
    }
    if (isOption()) {
        if (m_qxMarket == QXMarketTypeHK) return bit(8);
        if (m_qxMarket == QXMarketTypeUS) return bit(9);
        return true;
    }
    if (m_qxSecType == QXSecTypeFUT) return bit(6);
    return true;
}
