#include "core/utilities/QXOrderCodes.h"

#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXXTools.h"

#include <array>
#include <string_view>

namespace qx_order_codes_detail {

// Index of the exact match of `code` among `codes` (which start at value `first`), or -1.
template <std::size_t N>
qint64 exactIndex(const QString &code, const std::array<std::u16string_view, N> &codes, qint64 first) {
    if (code.isNull()) return -1;
    const QStringView view(code);
    for (std::size_t i = 0; i < N; ++i) {
        if (view == QStringView(codes[i].data(), static_cast<qsizetype>(codes[i].size())))
            return first + static_cast<qint64>(i);
    }
    return -1;
}

template <std::size_t N>
QString codeAt(const std::array<std::u16string_view, N> &codes, qint64 value, qint64 first) {
    if (value < first || value >= first + static_cast<qint64>(N)) return QString();
    const std::u16string_view code = codes[static_cast<std::size_t>(value - first)];
    return QString(reinterpret_cast<const QChar *>(code.data()), static_cast<qsizetype>(code.size()));
}

constexpr std::array<std::u16string_view, 20> orderTypes{
    u"MKT", u"LMT",       u"STP",     u"STP_LMT", u"TRAIL",  u"TWAP",  u"VWAP", u"OCA",   u"AL",    u"AM",
    u"MOC", u"TRAIL_LMT", u"ICEBERG", u"FAN",     u"COVERT", u"OASIS", u"POV",  u"TRAIL", u"TRAIL", u"MOO"};
constexpr std::array<std::u16string_view, 9> comboTypes{u"CUSTOM",   u"COVERED",  u"PROTECTIVE",
                                                        u"VERTICAL", u"STRADDLE", u"STRANGLE",
                                                        u"CALENDAR", u"DIAGONAL", u"SYNTHETIC"};
constexpr std::array<std::u16string_view, 9> sessions{u"RTH",        u"PRE_RTH_POST", u"OVERNIGHT",
                                                      u"FULL",       u"HK_AUC",       u"HK_CTS",
                                                      u"HK_AUC_CTS", u"PRE_RTH",      u"RTH_POST"};
constexpr std::array<std::u16string_view, 3> activations{u"ACTIVE", u"INACTIVE", u"FILLED"};
constexpr std::array<std::u16string_view, 3> priceTypes{u"PRICE", u"BID_PRICE", u"ASK_PRICE"};
constexpr std::array<std::u16string_view, 4> refPriceTypes{u"LIMIT_PRICE", u"ASK_PRICE", u"BID_PRICE",
                                                           u"LATEST_PRICE"};
constexpr std::array<std::u16string_view, 3> urgencies{u"AGGRESSIVE", u"NEUTRAL", u"PASSIVE"};

QString sessionDisplayName(QXOrderTimeOfTransaction session, bool usOption) {
    switch (session) {
    case QXOrderTimeOfTransactionRTH:
        return usOption ? localizedString(QStringLiteral("desktop_comm_common_us_option_rth"), "常规时段")
                        : localizedString(QStringLiteral("desktop_comm_common_market_hours_only"), "仅盘中");
    case QXOrderTimeOfTransactionPreRTHPost:
        return usOption
                   ? localizedString(QStringLiteral("desktop_comm_common_us_option_eth"), "延长时段")
                   : localizedString(QStringLiteral("desktop_comm_common_mkt_pre_post_mkt"), "盘前盘中盘后");
    case QXOrderTimeOfTransactionOvernight:
        return localizedString(QStringLiteral("desktop_comm_common_overnight_trading"), "夜盘");
    case QXOrderTimeOfTransactionFull:
        return localizedString(QStringLiteral("desktop_comm_common_24h_trading"), "24小时交易");
    case QXOrderTimeOfTransactionHKAUC:
        return localizedString(QStringLiteral("desktop_comm_common_auc"), "竞价时段");
    case QXOrderTimeOfTransactionHKCTS:
        return localizedString(QStringLiteral("desktop_comm_common_cts"), "持续交易时段");
    case QXOrderTimeOfTransactionHKAUCCTS:
        return localizedString(QStringLiteral("desktop_comm_common_auc_cts"), "竞价及持续交易时段");
    case QXOrderTimeOfTransactionPreRTH:
        return localizedString(QStringLiteral("desktop_comm_common_index_option_gth"), "全球交易时段");
    case QXOrderTimeOfTransactionRTHPost:
        return localizedString(QStringLiteral("desktop_comm_common_index_option_curb"), "收盘后交易时段");
    }
    return QString();
}

} // namespace qx_order_codes_detail

using qx_order_codes_detail::codeAt;
using qx_order_codes_detail::exactIndex;

QXOrderType QXOrderTypeFromString(const QString &code) {
    const qint64 index = exactIndex(code, qx_order_codes_detail::orderTypes, 1);
    // The first "TRAIL" (5) wins over the terminal's own kinds 18 and 19.
    return index < 0 ? QXOrderTypeUnknown : static_cast<QXOrderType>(index);
}

QString QXOrderTypeString(QXOrderType type) {
    return codeAt(qx_order_codes_detail::orderTypes, type, 1);
}

QXOrderComboType QXOrderComboTypeFromString(const QString &code) {
    const qint64 index = exactIndex(code, qx_order_codes_detail::comboTypes, 1);
    return index < 0 ? QXOrderComboTypeUnknown : static_cast<QXOrderComboType>(index);
}

QString QXOrderComboTypeString(QXOrderComboType type) {
    return codeAt(qx_order_codes_detail::comboTypes, type, 1);
}

QXTradeAction QXOrderActionFromString(const QString &code) {
    if (!QXXIsLegalString(code)) return QXTradeActionNone;
    if (code == QLatin1String("BUY")) return QXTradeActionBuy;
    if (code == QLatin1String("SELL")) return QXTradeActionSell;
    return QXTradeActionNone;
}

QString QXOrderActionString(QXTradeAction action) {
    if (action == QXTradeActionBuy) return QStringLiteral("BUY");
    if (action == QXTradeActionSell) return QStringLiteral("SELL");
    return QString();
}

QString QXOrderActionLocalizedName(QXTradeAction action) {
    if (action == QXTradeActionBuy)
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.order.direction.buy"),
                               "买入");
    if (action == QXTradeActionSell)
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.order.direction.sell"),
                               "卖出");
    return QStringLiteral("--");
}

QString QXFundActionLocalizedName(QXTradeAction action) {
    if (action == QXTradeActionBuy)
        return localizedString(QStringLiteral("desktop_comm_common_subscribe"), "申购");
    if (action == QXTradeActionSell)
        return localizedString(QStringLiteral("desktop_comm_common_redeem"), "赎回");
    return QString();
}

QString QXCreditDebitLocalizedName(bool debit) {
    return debit ? localizedString(QStringLiteral("desktop_comm_common_debit"), "借记")
                 : localizedString(QStringLiteral("desktop_comm_common_credit"), "贷记");
}

QString QXTradingSessionString(QXOrderTimeOfTransaction session) {
    return codeAt(qx_order_codes_detail::sessions, session, 1);
}

QXOrderTimeOfTransaction QXTradingSessionFromString(const QString &code) {
    const qint64 index = exactIndex(code, qx_order_codes_detail::sessions, 1);
    return index < 0 ? QXOrderTimeOfTransactionRTH : static_cast<QXOrderTimeOfTransaction>(index);
}

bool QXIsTradingSessionString(const QString &code) {
    return exactIndex(code, qx_order_codes_detail::sessions, 1) >= 0;
}

QString QXTradingSessionDisplayName(QXOrderTimeOfTransaction session, const QXSecurity *security) {
    const bool usOption =
        security && security->qx_market() == QXMarketTypeUS && security->qx_secType() == QXSecTypeOPT;
    return qx_order_codes_detail::sessionDisplayName(session, usOption);
}

QString QXTradingSessionDisplayName(QXOrderTimeOfTransaction session, const QXStockModel *stock) {
    const bool usOption =
        stock && stock->qx_market() == QXMarketTypeUS && stock->qx_secType() == QXSecTypeOPT;
    return qx_order_codes_detail::sessionDisplayName(session, usOption);
}

QXOrderStatus QXOrderStatusFromString(const QString &code) {
    if (code == QLatin1String("PendingNew")) return QXOrderStatusPendingNew;
    if (code == QLatin1String("Canceled")) return QXOrderStatusCanceled;
    if (code == QLatin1String("New")) return QXOrderStatusNew;
    if (code == QLatin1String("Filled")) return QXOrderStatusFilled;
    if (code == QLatin1String("Rejected") || code == QLatin1String("Expired")) return QXOrderStatusRejected;
    return QXOrderStatusUnknown;
}

QString QXOrderStatusLocalizedName(QXOrderStatus status) {
    switch (status) {
    case QXOrderStatusPendingNew:
    case QXOrderStatusPendingSubmit:
    case QXOrderStatusPendingChange:
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.order.status.pendingSubmittedNameKey"), "待提交");
    case QXOrderStatusPendingCancel:
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.order.status.pendingCancelNameKey"), "待撤销");
    case QXOrderStatusCanceled:
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.order.status.manualRejectedNameKey"), "已撤销");
    case QXOrderStatusNew:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.order.status.submittedNameKey"),
                               "已提交");
    case QXOrderStatusFilled:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.order.status.dealAllNameKey"),
                               "全部成交");
    case QXOrderStatusRejected:
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.order.status.systemRejectedNameKey"), "已失效");
    case QXOrderStatusNone:
    case QXOrderStatusInitial:
    case QXOrderStatusUnknown:
        break;
    }
    return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.unknownStatusNameKey"), "未知状态");
}

QXActivationStatus QXActivationStatusFromString(const QString &code) {
    if (!QXXIsLegalString(code)) return QXActivationStatusUnknown;
    for (qint64 value = 1; value <= 3; ++value) {
        if (QXCodePredicates::equalsIgnoringCase(
                code, QXActivationStatusString(static_cast<QXActivationStatus>(value))))
            return static_cast<QXActivationStatus>(value);
    }
    return QXActivationStatusUnknown;
}

QString QXActivationStatusString(QXActivationStatus status) {
    return codeAt(qx_order_codes_detail::activations, status, 1);
}

QXPriceType QXPriceTypeFromString(const QString &code) {
    if (!QXXIsLegalString(code)) return QXPriceTypeUnknown;
    const qint64 index = exactIndex(code, qx_order_codes_detail::priceTypes, 1);
    return index < 0 ? QXPriceTypeUnknown : static_cast<QXPriceType>(index);
}

QXRefPriceType QXRefPriceTypeFromString(const QString &code) {
    if (!QXXIsLegalString(code)) return QXRefPriceTypeUnknown;
    const qint64 index = exactIndex(code, qx_order_codes_detail::refPriceTypes, 1);
    return index < 0 ? QXRefPriceTypeUnknown : static_cast<QXRefPriceType>(index);
}

QString QXRefPriceTypeString(QXRefPriceType type) {
    return codeAt(qx_order_codes_detail::refPriceTypes, type, 1);
}

QXOrderUrgencyType QXUrgencyFromString(const QString &code) {
    if (!QXXIsLegalString(code)) return QXOrderUrgencyTypeUnknown;
    const qint64 index = exactIndex(code, qx_order_codes_detail::urgencies, 1);
    return index < 0 ? QXOrderUrgencyTypeUnknown : static_cast<QXOrderUrgencyType>(index);
}

QString QXUrgencyString(QXOrderUrgencyType urgency) {
    return codeAt(qx_order_codes_detail::urgencies, urgency, 1);
}

QString QXUrgencyLocalizedName(QXOrderUrgencyType urgency) {
    switch (urgency) {
    case QXOrderUrgencyTypeAggressive:
        return localizedString(QStringLiteral("desktop_comm_common_aggressive_virtu"), "积极");
    case QXOrderUrgencyTypeNeutral:
        return localizedString(QStringLiteral("desktop_comm_common_neutral_virtu"), "中性");
    case QXOrderUrgencyTypePassive:
        return localizedString(QStringLiteral("desktop_comm_common_passive_virtu"), "消极");
    case QXOrderUrgencyTypeUnknown:
        break;
    }
    return QString();
}

QXFutTradingSession QXFutTradingSessionFromString(const QString &code) {
    if (!QXXIsLegalString(code)) return QXFutTradingSessionNone;
    if (code == QLatin1String("day")) return QXFutTradingSessionDay;
    if (code == QLatin1String("night")) return QXFutTradingSessionNight;
    return QXFutTradingSessionNone;
}
