#include "core/utilities/QXTools.h"

#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXNumericTextChecks.h"
#include "core/utilities/QXTextUtil.h"
#include "core/utilities/QXXTools.h"

#include <array>

namespace QXToolsDetail {

struct TimeInForce {
    const char *code;
    const char *key;
};

// Index = value - 1.
constexpr std::array<TimeInForce, 8> kTimeInForce{{
    {"DAY", "desktop_mac_common_com.iquarn.localized.order.timeInForce.display.DAY"},
    {"GTC", "desktop_mac_common_com.iquarn.localized.order.timeInForce.display.GTC"},
    {"GTD", "desktop_comm_common_gtd"},
    {"AUC", "desktop_mac_common_com.iquarn.localized.order.timeInForce.display.AUC"},
    {"IOC", "desktop_comm_common_ioc_order_name_virtu"},
    {"OPG", "desktop_comm_common_opg_order_name_virtu"},
    {"GTX", "desktop_comm_common_gtx_order_name_virtu"},
    {"FOK", "desktop_comm_common_fok"},
}};

struct OrderTypeNames {
    const char *full;
    const char *simple;  // nullptr: none
    const char *compact; // nullptr: none
};

// Index = order type - 1. Texts not starting with "desktop_" are shown as they are. Types 18
// and 19 are composed (see displayOrderTypeWithType).
constexpr std::array<OrderTypeNames, 20> kOrderTypes{{
    {"desktop_mac_common_com.iquarn.localized.order.type.MKT",
     "desktop_mac_common_com.iquarn.stock.MKTOderTypePriceNameKey", "desktop_comm_common_ladder_button_mkt"},
    {"desktop_mac_common_com.iquarn.localized.order.type.LMT", "desktop_comm_common_order_lmt",
     "desktop_mac_common_com.iquarn.trade.limitPriceNameKey"},
    {"desktop_mac_common_com.iquarn.localized.order.type.STP",
     "desktop_mac_common_com.iquarn.stock.lStopLossOrderNameKey", "desktop_comm_common_ladder_stp_order"},
    {"desktop_mac_common_com.iquarn.localized.order.type.STP_LMT",
     "desktop_mac_common_com.iquarn.stock.STPLMTOrderTypePriceNameKey",
     "desktop_comm_common_ladder_hover_stp_lmt"},
    {"desktop_comm_common_trailing_stop", "desktop_mac_common_com.iquarn.stock.TRAILOrderTypePriceNameKey",
     "desktop_comm_common_ladder_hover_trail"},
    {"TWAP", "TWAP", "TWAP"},
    {"VWAP", "VWAP", "VWAP"},
    {"desktop_comm_common_takeprofit_stoploss_bracket", nullptr, nullptr},
    {"desktop_comm_common_auction_merket_at_action_limit_order",
     "desktop_comm_common_auction_merket_at_action_lmt", "desktop_comm_common_auction_merket_at_action_lmt"},
    {"desktop_comm_common_auction_merket_at_action_market_order",
     "desktop_comm_common_auction_merket_at_action_mkt", "desktop_comm_common_auction_merket_at_action_mkt"},
    {"desktop_comm_common_moc", "desktop_comm_common_moc_1", "desktop_comm_common_moc_1"},
    {"desktop_comm_common_trail_stop_limit", nullptr, "desktop_comm_common_trail_limit"},
    {"desktop_comm_common_iceberg", nullptr, "desktop_comm_common_iceberg"},
    {"desktop_comm_common_fan", "desktop_comm_common_fan", "desktop_comm_common_fan"},
    {"desktop_comm_common_covert", "desktop_comm_common_covert", "desktop_comm_common_covert"},
    {"desktop_comm_common_oasis", "desktop_comm_common_oasis", "desktop_comm_common_oasis"},
    {"desktop_comm_common_pov", "desktop_comm_common_pov", "desktop_comm_common_pov"},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {"desktop_comm_common_moo", "desktop_comm_common_moo_1", "desktop_comm_common_moo_1"},
}};

QString textOf(const char *keyOrText) {
    if (!keyOrText) return QString();
    const QString s = QString::fromLatin1(keyOrText);
    return s.startsWith(QLatin1String("desktop_")) ? localizedString(s) : s;
}

const OrderTypeNames *orderTypeNames(QXOrderType type) {
    if (type < 1 || type > static_cast<qint64>(kOrderTypes.size())) return nullptr;
    return &kOrderTypes[static_cast<std::size_t>(type - 1)];
}

QString composedTrailingStop(const char *kindKey) {
    return QStringLiteral("%1%2(%3)")
        .arg(localizedString(QStringLiteral("desktop_comm_common_trailing_stop")), QXTextUtil::space(),
             localizedString(QString::fromLatin1(kindKey)));
}

struct OminibusStatus {
    const char *code;
    const char *key; // nullptr: "--"
};

constexpr std::array<OminibusStatus, 6> kOminibusStatuses{{
    {"Rejected", "desktop_mac_common_com.iquarn.order.status.systemRejectedNameKey"},
    {"PendingNew", "desktop_mac_common_com.iquarn.order.status.pendingSubmittedNameKey"},
    {"Canceled", nullptr},
    {"New", "desktop_mac_common_com.iquarn.order.status.submittedNameKey"},
    {"Expired", "desktop_mac_common_com.iquarn.order.status.systemRejectedNameKey"},
    {"Filled", "desktop_mac_common_com.iquarn.order.status.dealAllNameKey"},
}};

constexpr std::array<const char *, 9> kCurrencies{"USD", "HKD", "CNH", "AUD", "SGD",
                                                  "EUR", "JPY", "GBP", "NZD"};

// Labels of a stock by market: index = QXMarketType value - 1, for 1 to 10.
constexpr std::array<const char *, 10> kStockLabels{"美股",  "港股",  "沪深", "沪深",   "沪深",
                                                    nullptr, nullptr, "伦敦", "新加坡", "澳洲"};

constexpr std::array<const char *, 16> kProcesses{"signup",
                                                  "signin",
                                                  "fast_signin",
                                                  "verify_code_signin",
                                                  "sns_bind_user",
                                                  "sns_bind_status",
                                                  "bind_email",
                                                  "modify_email",
                                                  "modify_phone",
                                                  "set_login_password",
                                                  "modify_login_password",
                                                  "reset_login_password",
                                                  "modify_trade_password",
                                                  "reset_trade_password",
                                                  "ipo_subscription",
                                                  "signin_mfa"};

constexpr std::array<const char *, 9> kStrategyNames{"Custom",   "Covered",  "Protective",
                                                     "Vertical", "Straddle", "Strangle",
                                                     "Calendar", "Diagonal", "Synthetic"};

QString label(const char *text) {
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace QXToolsDetail

QXOrderTimeInForce QXTools::timeInForceWithStringType(const QString &code) {
    for (std::size_t i = 0; i < QXToolsDetail::kTimeInForce.size(); ++i)
        if (code == QLatin1String(QXToolsDetail::kTimeInForce[i].code))
            return static_cast<QXOrderTimeInForce>(i + 1);
    return QXOrderTimeInForceUnknown;
}

QString QXTools::timeInForceStringWithType(QXOrderTimeInForce type) {
    if (type < 1 || type > 8) return QString();
    return QString::fromLatin1(QXToolsDetail::kTimeInForce[static_cast<std::size_t>(type - 1)].code);
}

QString QXTools::displayTimeInForceWithType(QXOrderTimeInForce type) {
    if (type < 1 || type > 8) return QString();
    return localizedString(
        QString::fromLatin1(QXToolsDetail::kTimeInForce[static_cast<std::size_t>(type - 1)].key));
}

QString QXTools::displayTimeInForceWithTypeString(const QString &code) {
    if (code.isNull()) return QStringLiteral("");
    const QXOrderTimeInForce type = timeInForceWithStringType(code);
    return type == QXOrderTimeInForceUnknown ? code : displayTimeInForceWithType(type);
}

QString QXTools::displayOrderTypeWithType(QXOrderType type) {
    if (type == QXOrderTypeTRAILPercent)
        return QXToolsDetail::composedTrailingStop(
            "desktop_mac_common_com.iquarn.localized.percentageNameKey");
    if (type == QXOrderTypeTRAILSpread)
        return QXToolsDetail::composedTrailingStop("desktop_mac_common_com.iquarn.localized.spreadsNameKey");
    const QXToolsDetail::OrderTypeNames *names = QXToolsDetail::orderTypeNames(type);
    return names ? QXToolsDetail::textOf(names->full) : QString();
}

QString QXTools::displayOrderTypeWithTypeString(const QString &code) {
    return displayOrderTypeWithType(orderTypeWithTypeString(code));
}

QString QXTools::displaySimpleOrderType(QXOrderType type) {
    const QXToolsDetail::OrderTypeNames *names = QXToolsDetail::orderTypeNames(type);
    return names ? QXToolsDetail::textOf(names->simple) : QString();
}

QString QXTools::displaySimpleOrderTypeWithTypeString(const QString &code) {
    return displaySimpleOrderType(orderTypeWithTypeString(code));
}

QString QXTools::displaySimplificationOrderType(QXOrderType type) {
    const QXToolsDetail::OrderTypeNames *names = QXToolsDetail::orderTypeNames(type);
    return names ? QXToolsDetail::textOf(names->compact) : QString();
}

QString QXTools::displaySimplificationOrderTypeWithTypeString(const QString &code) {
    return displaySimplificationOrderType(orderTypeWithTypeString(code));
}

QXOminibusOrderStatus QXTools::ominibusOrderStatusWithStringType(const QString &code) {
    if (!QXXIsLegalString(code)) return QXOminibusOrderStatusUnknown;
    for (std::size_t i = 0; i < QXToolsDetail::kOminibusStatuses.size(); ++i)
        if (code == QLatin1String(QXToolsDetail::kOminibusStatuses[i].code))
            return static_cast<QXOminibusOrderStatus>(i + 1);
    return QXOminibusOrderStatusUnknown;
}

QString QXTools::displayWithOminibusOrderStatus(QXOminibusOrderStatus status) {
    if (status < 1 || status > 6) return QStringLiteral("--");
    const char *key = QXToolsDetail::kOminibusStatuses[static_cast<std::size_t>(status - 1)].key;
    return key ? localizedString(QString::fromLatin1(key)) : QStringLiteral("--");
}

QString QXTools::displayWithCurrency(const QString &code) {
    if (code == u"CNY") return QString(); // only the listed codes have a display name here
    const QString key = QXTextUtil::currencyNameKey(code);
    return key.isNull() ? QString() : localizedString(key);
}

QStringList QXTools::sortedCurrencies() {
    QStringList codes;
    for (const char *code : QXToolsDetail::kCurrencies)
        codes.append(QString::fromLatin1(code));
    return codes;
}

QString QXTools::baseCurrencyOfMarket(const QString &market) {
    static const QHash<QString, QString> currencies{
        {QStringLiteral("US"), QStringLiteral("USD")}, {QStringLiteral("HK"), QStringLiteral("HKD")},
        {QStringLiteral("UK"), QStringLiteral("GBP")}, {QStringLiteral("CN"), QStringLiteral("CNH")},
        {QStringLiteral("SI"), QStringLiteral("SGD")}, {QStringLiteral("AU"), QStringLiteral("AUD")},
    };
    return currencies.value(market, QStringLiteral("USD"));
}

QString QXTools::trackingMarketNameOfTrackingMarket(const QString &market, const QString &secType) {
    using P = QXCodePredicates;
    if (secType.isNull()) return QString();
    if (P::isCCSecType(secType)) return QStringLiteral("数字货币");
    if (P::isSTKSecType(secType)) {
        if (market.isNull()) return QString();
        if (P::isUSMarketType(market)) return QStringLiteral("美股");
        if (P::isHKMarketType(market)) return QStringLiteral("港股");
        if (P::isAMarketType(market)) return QStringLiteral("沪深");
        if (P::isUKMarketType(market)) return QStringLiteral("伦敦");
        if (P::isSingaporeMarketType(market)) return QStringLiteral("新加坡");
        if (P::isAUMarketType(market)) return QStringLiteral("澳洲");
        if (P::isNZMarketType(market)) return QStringLiteral("新西兰");
        return QString();
    }
    if (P::isWARSecType(secType)) return QStringLiteral("窝轮");
    if (P::isOPTSecType(secType)) return QStringLiteral("期权");
    if (P::isIOPTSecType(secType)) return QStringLiteral("牛熊证");
    if (P::isFUTSecType(secType)) return QStringLiteral("期货");
    if (P::isForexSecType(secType)) return QStringLiteral("汇率");
    if (P::isBONDSecType(secType) || P::isBONDYIELDSecType(secType)) return QStringLiteral("债券");
    if (P::isMLEGSecType(secType)) return QStringLiteral("期权组合");
    if (P::isFOPTSecType(secType)) return QStringLiteral("期货式期权");
    return QString();
}

QString QXTools::trackingNameOfMarket(QXMarketType market, QXSecType secType) {
    switch (secType) {
    case QXSecTypeCC:
        return QStringLiteral("数字货币");
    case QXSecTypeSTK:
        return market >= 1 && market <= 10
                   ? QXToolsDetail::label(QXToolsDetail::kStockLabels[static_cast<std::size_t>(market - 1)])
                   : QString();
    case QXSecTypeWAR:
        return QStringLiteral("窝轮");
    case QXSecTypeOPT:
        return QStringLiteral("期权");
    case QXSecTypeIOPT:
        return QStringLiteral("牛熊证");
    case QXSecTypeFUT:
        return QStringLiteral("期货");
    case QXSecTypeFOREX:
        return QStringLiteral("汇率");
    case QXSecTypeBOND:
    case QXSecTypeBONDYIELD:
        return QStringLiteral("债券");
    case QXSecTypeMLEG:
        return QStringLiteral("期权组合");
    case QXSecTypeFOPT:
        return QStringLiteral("期货式期权");
    default:
        return QString();
    }
}

QString QXTools::trackingOrderNameOfType(QXOrderType type) {
    static const QHash<qint64, QString> names{
        {1, QStringLiteral("市价单")},      {2, QStringLiteral("限价单")},
        {3, QStringLiteral("止损单")},      {4, QStringLiteral("止损限价单")},
        {5, QStringLiteral("跟踪止损单")},  {6, QStringLiteral("TWAP")},
        {7, QStringLiteral("VWAP")},        {8, QStringLiteral("括号单")},
        {9, QStringLiteral("竞价限价单")},  {10, QStringLiteral("竞价市价单")},
        {11, QStringLiteral("收盘市价单")}, {12, QStringLiteral("跟踪止损限价单")},
        {13, QStringLiteral("冰山单")},     {20, QStringLiteral("开盘市价单")},
    };
    return names.value(type);
}

QXHook<bool()> &QXTools::isContraNatureAccount() {
    static QXHook<bool()> hook([] { return false; });
    return hook;
}

QString QXTools::trackingAccountNameWithType(const QString &accountId) {
    if (accountId.isNull()) return QString();
    if (QXCodePredicates::isOminibusAccountType(accountId))
        return isContraNatureAccount()() ? QStringLiteral("contra账户") : QStringLiteral("综合账户");
    if (QXCodePredicates::isIBAccountType(accountId)) return QStringLiteral("环球账户");
    if (QXCodePredicates::isVirtualAccountType(accountId)) return QStringLiteral("模拟账户");
    return QString();
}

QString QXTools::tradeTypeWithSecType(const QString &secType, const QString &action) {
    const bool bought = action == u"BUY";
    if (QXCodePredicates::isSTKSecType(secType)) return bought ? QStringLiteral("BO") : QStringLiteral("SH");
    if (QXCodePredicates::isOptionSecType(secType))
        return bought ? QStringLiteral("SS") : QStringLiteral("BC");
    return QStringLiteral("");
}

QString QXTools::securityTypeWithSectype(const QString &secType) {
    if (secType == u"STK") return QStringLiteral("EQ");
    if (secType == u"OPT") return QStringLiteral("OP");
    if (secType == u"FUT") return QStringLiteral("FU");
    return QStringLiteral("OS");
}

QString QXTools::processValForType(qint64 type) {
    if (type < 1 || type > static_cast<qint64>(QXToolsDetail::kProcesses.size())) return QString();
    return QString::fromLatin1(QXToolsDetail::kProcesses[static_cast<std::size_t>(type - 1)]);
}

QString QXTools::strategyNameOfOrderComboType(QXOrderComboType type) {
    if (type < 1 || type > static_cast<qint64>(QXToolsDetail::kStrategyNames.size())) return QString();
    return QString::fromLatin1(QXToolsDetail::kStrategyNames[static_cast<std::size_t>(type - 1)]);
}

qint64 QXTools::securityMarketStatusFromMarketStatusCode(const QString &code) {
    if (code.isNull() || !QXNumericTextChecks::isPureIntString(code)) return 0;
    return QXTextUtil::qx_decimalNumber(code).toInt64();
}
