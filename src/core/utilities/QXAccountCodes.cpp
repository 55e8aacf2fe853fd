#include "core/utilities/QXAccountCodes.h"

#include "core/models/QXStockBriefModel.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXStringUtil.h"
#include "core/utilities/QXXTools.h"

#include <array>
#include <string_view>

namespace qx_account_codes_detail {

// The value (counted from 1) of the exact match of `code` among `codes`, or 0.
template <std::size_t N>
qint64 accountCodeValue(const QString &code, const std::array<std::u16string_view, N> &codes) {
    if (!QXXIsLegalString(code)) return 0;
    const QStringView view(code);
    for (std::size_t i = 0; i < N; ++i) {
        if (view == QStringView(codes[i].data(), static_cast<qsizetype>(codes[i].size())))
            return static_cast<qint64>(i) + 1;
    }
    return 0;
}

// The code of value 1 … N, or a null text.
template <std::size_t N>
QString accountCodeText(const std::array<std::u16string_view, N> &codes, qint64 value) {
    if (value < 1 || value > static_cast<qint64>(N)) return QString();
    const std::u16string_view code = codes[static_cast<std::size_t>(value - 1)];
    return QString(reinterpret_cast<const QChar *>(code.data()), static_cast<qsizetype>(code.size()));
}

constexpr std::array<std::u16string_view, 3> financingSides{u"BUY", u"SELL", u"CASH_REPAY"};
constexpr std::array<std::u16string_view, 5> contraOffsetTypes{u"GAIN", u"CASH_OFFSET", u"LOSS_CASH_OFFSET",
                                                               u"POSITION_OFFSET", u"CDP_SETTLED"};
constexpr std::array<std::u16string_view, 3> contractTypes{u"CONTRACT", u"CONTRA", u"CDP"};
constexpr std::array<std::u16string_view, 4> cdpOrderTypes{u"PENDING_AND_UNSETTLED", u"SETTLED", u"INACTIVE",
                                                           u"ALL"};
constexpr std::array<std::u16string_view, 3> productKinds{u"fcn", u"fund", u"treasury"};
constexpr std::array<std::u16string_view, 11> allocationMethods{u"NET_LIQUIDATION_VALUE_PERCENTAGE",
                                                                u"AVAILABLE_FUND",
                                                                u"POSITION",
                                                                u"TARGET_PERCENTAGE",
                                                                u"EQUAL_DIVISION",
                                                                u"PERCENTAGE",
                                                                u"ABSOLUTE_SHARE",
                                                                u"PROPORTION",
                                                                u"UNDERLYING_HOLDING",
                                                                u"COVER_UNDERLYING_HOLDING",
                                                                u"ADD_UNDERLYING_HOLDING"};
constexpr std::array<std::u16string_view, 2> preTradeStrategies{u"ONE_REJECT_ALL", u"ONE_REJECT_ONE"};
constexpr std::array<std::u16string_view, 2> priceStrategies{u"AVERAGE_PRICE", u"EXECUTIVE_PRICE"};
constexpr std::array<std::u16string_view, 5> accountCategories{u"STL", u"FA", u"FFA", u"TRS",
                                                               u"MULTI_OMNIBUS"};
constexpr std::array<std::u16string_view, 2> calculateModes{u"PreandPost", u"Overnight"};
constexpr std::array<std::u16string_view, 2> feeModes{u"WITH_FEE", u"WITHOUT_FEE"};

QString contractTypeName(qint64 type) {
    switch (type) {
    case QXOutStandContractTypeContract:
        return localizedString(QStringLiteral("desktop_comm_common_spendra_buy_contract"), "买入合约");
    case QXOutStandContractTypeContra:
        return localizedString(QStringLiteral("desktop_comm_common_spendra_contra_loss"), "对冲亏损");
    case QXOutStandContractTypeCDP:
        return localizedString(QStringLiteral("desktop_comm_common_cdp"), "CDP");
    default:
        return QString();
    }
}

QString cdpOrderTypeName(qint64 type) {
    switch (type) {
    case QXCdpOrderTypePendingAndUnsettled:
        return localizedString(QStringLiteral("desktop_comm_common_pending_settlement"), "待交收");
    case QXCdpOrderTypeSettled:
        return localizedString(QStringLiteral("desktop_comm_common_settled"), "已交收");
    case QXCdpOrderTypeInactive:
        return localizedString(QStringLiteral("desktop_comm_common_cancelled"), "已撤销");
    case QXCdpOrderTypeAll:
        return localizedString(QStringLiteral("desktop_comm_common_all"), "全部");
    default:
        return QString();
    }
}

// The first value of 1 … last whose display name is exactly `name`, or 0.
qint64 valueOfDisplayName(const QString &name, qint64 last, QString (*displayName)(qint64)) {
    if (!QXXIsLegalString(name)) return 0;
    for (qint64 value = 1; value <= last; ++value) {
        if (displayName(value) == name) return value;
    }
    return 0;
}

// The name both lists share; null for 0 and for the user-specified methods 6 … 8.
QString allocationMethodName(qint64 method, bool faceValue) {
    switch (method) {
    case QXAllocationMethodNetLiquidationValuePercentage:
        return localizedString(QStringLiteral("desktop_comm_common_net_liquidity"), "总资产");
    case QXAllocationMethodAvailableFund:
        return localizedString(QStringLiteral("desktop_comm_common_available_equity"), "可用资金");
    case QXAllocationMethodPosition:
        return faceValue ? localizedString(QStringLiteral("desktop_comm_common_faced_value"), "面值")
                         : localizedString(QStringLiteral("desktop_comm_common_holdings"), "持仓数量");
    case QXAllocationMethodTargetPercentage:
        return localizedString(QStringLiteral("desktop_comm_common_target_percentage"), "目标比例");
    case QXAllocationMethodEqualDivision:
        return localizedString(QStringLiteral("desktop_comm_common_equal"), "平均分配");
    case QXAllocationMethodUnderlyingHolding:
        return localizedString(QStringLiteral("desktop_comm_common_percentage_of_underlying_holdings"),
                               "正股持仓比例");
    case QXAllocationMethodCoverUnderlyingHolding:
        return localizedString(QStringLiteral("desktop_comm_common_cover_percentage_of_underlying_holdings"),
                               "备兑正股持仓比例");
    case QXAllocationMethodAddUnderlyingHolding:
        return localizedString(QStringLiteral("desktop_comm_common_add_percentage_of_underlying_holdings"),
                               "追加正股持仓比例");
    default:
        return QString();
    }
}

// The short name of a user-specified method (6 … 8); null for the others.
QString userSpecifiedMethodName(qint64 method) {
    switch (method) {
    case QXAllocationMethodPercentage:
        return localizedString(QStringLiteral("desktop_comm_common_group_percentage"), "百分比");
    case QXAllocationMethodAbsoluteShare:
        return localizedString(QStringLiteral("desktop_comm_common_shares_contracts"), "股数/手数");
    case QXAllocationMethodProportion:
        return localizedString(QStringLiteral("desktop_comm_common_group_ratio"), "比例");
    default:
        return QString();
    }
}

} // namespace qx_account_codes_detail

QString QXFinancingSideString(QXFinancingSide side) {
    return qx_account_codes_detail::accountCodeText(qx_account_codes_detail::financingSides, side);
}

QXFinancingSide QXFinancingSideFromString(const QString &code) {
    return static_cast<QXFinancingSide>(
        qx_account_codes_detail::accountCodeValue(code, qx_account_codes_detail::financingSides));
}

QString QXFinancingSideLocalizedName(QXFinancingSide side) {
    switch (side) {
    case QXFinancingSideBuy:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.order.direction.buy"),
                               "买入");
    case QXFinancingSideSell:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.order.direction.sell"),
                               "卖出");
    case QXFinancingSideCashRepay:
        return localizedString(QStringLiteral("desktop_comm_common_spendra_cash_repay"), "现金还款");
    case QXFinancingSideUnknown:
        break;
    }
    return QString();
}

QString QXContraOffsetTypeString(QXContraOffsetType type) {
    return qx_account_codes_detail::accountCodeText(qx_account_codes_detail::contraOffsetTypes, type);
}

QXContraOffsetType QXContraOffsetTypeFromString(const QString &code) {
    return static_cast<QXContraOffsetType>(
        qx_account_codes_detail::accountCodeValue(code, qx_account_codes_detail::contraOffsetTypes));
}

QString QXLocalizedContraOffsetType(QXContraOffsetType type) {
    switch (type) {
    case QXContraOffsetTypeGain:
        return localizedString(QStringLiteral("desktop_comm_common_spendra_contra_gain"), "对冲盈利");
    case QXContraOffsetTypeCashOffset:
        return localizedString(QStringLiteral("desktop_comm_common_buy_securities"), "买入证券");
    case QXContraOffsetTypeLossCashOffset:
        return localizedString(QStringLiteral("desktop_comm_common_spendra_contra_loss"), "对冲亏损");
    case QXContraOffsetTypePositionOffset:
        return localizedString(QStringLiteral("desktop_comm_common_sell_securities"), "卖出证券");
    case QXContraOffsetTypeCdpSettled:
        return localizedString(QStringLiteral("desktop_comm_common_cdp"), "CDP");
    case QXContraOffsetTypeUnknown:
        break;
    }
    return QString();
}

QString QXOutStandContractTypeString(QXOutStandContractType type) {
    return qx_account_codes_detail::accountCodeText(qx_account_codes_detail::contractTypes, type);
}

QXOutStandContractType QXOutStandContractTypeFromString(const QString &code) {
    return static_cast<QXOutStandContractType>(
        qx_account_codes_detail::accountCodeValue(code, qx_account_codes_detail::contractTypes));
}

QString QXOutStandContractTypeLocalizedName(QXOutStandContractType type) {
    return qx_account_codes_detail::contractTypeName(type);
}

QXOutStandContractType QXOutStandContractTypeFromLocalizedName(const QString &name) {
    return static_cast<QXOutStandContractType>(qx_account_codes_detail::valueOfDisplayName(
        name, QXOutStandContractTypeCDP, &qx_account_codes_detail::contractTypeName));
}

QString QXCdpOrderTypeString(QXCdpOrderType type) {
    return qx_account_codes_detail::accountCodeText(qx_account_codes_detail::cdpOrderTypes, type);
}

QXCdpOrderType QXCdpOrderTypeFromString(const QString &code) {
    return static_cast<QXCdpOrderType>(
        qx_account_codes_detail::accountCodeValue(code, qx_account_codes_detail::cdpOrderTypes));
}

QString QXCdpOrderTypeLocalizedName(QXCdpOrderType type) {
    return qx_account_codes_detail::cdpOrderTypeName(type);
}

QXCdpOrderType QXCdpOrderTypeFromLocalizedName(const QString &name) {
    return static_cast<QXCdpOrderType>(qx_account_codes_detail::valueOfDisplayName(
        name, QXCdpOrderTypeAll, &qx_account_codes_detail::cdpOrderTypeName));
}

QString QXProductKindString(QXProductKind kind) {
    return qx_account_codes_detail::accountCodeText(qx_account_codes_detail::productKinds, kind);
}

QXProductKind QXProductKindFromString(const QString &code) {
    return static_cast<QXProductKind>(
        qx_account_codes_detail::accountCodeValue(code, qx_account_codes_detail::productKinds));
}

QString QXAllocationQuantityModeLocalizedName(QXAllocationQuantityMode mode) {
    switch (mode) {
    case QXAllocationQuantityModePercentage:
        return localizedString(QStringLiteral("desktop_comm_common_x_percentage"), "*比例");
    case QXAllocationQuantityModeRatio:
        return localizedString(QStringLiteral("desktop_comm_common_as_ratio"), "按比例");
    case QXAllocationQuantityModeEqualQuantity:
        return localizedString(QStringLiteral("desktop_comm_common_equal_quantity"), "等量分配");
    }
    return QString();
}

QString QXAllocationMethodString(QXAllocationMethod method) {
    return qx_account_codes_detail::accountCodeText(qx_account_codes_detail::allocationMethods, method);
}

QXAllocationMethod QXAllocationMethodFromString(const QString &code) {
    return static_cast<QXAllocationMethod>(
        qx_account_codes_detail::accountCodeValue(code, qx_account_codes_detail::allocationMethods));
}

QString QXAllocationMethodLocalizedName(QXAllocationMethod method, bool faceValue) {
    if (method == QXAllocationMethodNone) return QStringLiteral("--");
    const QString userSpecified = qx_account_codes_detail::userSpecifiedMethodName(method);
    if (!userSpecified.isNull())
        return localizedString(QStringLiteral("desktop_comm_common_user_specified_2"), "自定义") +
               userSpecified;
    return qx_account_codes_detail::allocationMethodName(method, faceValue);
}

QString QXAllocationMethodShortLocalizedName(QXAllocationMethod method, bool faceValue) {
    if (method == QXAllocationMethodNone) return QStringLiteral("--");
    const QString userSpecified = qx_account_codes_detail::userSpecifiedMethodName(method);
    if (!userSpecified.isNull()) return userSpecified;
    return qx_account_codes_detail::allocationMethodName(method, faceValue);
}

QString QXPreTradeStrategyString(QXPreTradeStrategy strategy) {
    return qx_account_codes_detail::accountCodeText(qx_account_codes_detail::preTradeStrategies, strategy);
}

QXPreTradeStrategy QXPreTradeStrategyFromString(const QString &code) {
    return static_cast<QXPreTradeStrategy>(
        qx_account_codes_detail::accountCodeValue(code, qx_account_codes_detail::preTradeStrategies));
}

QString QXPriceStrategyString(QXPriceStrategy strategy) {
    return qx_account_codes_detail::accountCodeText(qx_account_codes_detail::priceStrategies, strategy);
}

QXPriceStrategy QXPriceStrategyFromString(const QString &code) {
    return static_cast<QXPriceStrategy>(
        qx_account_codes_detail::accountCodeValue(code, qx_account_codes_detail::priceStrategies));
}

QXAccountNature QXAccountNatureFromString(const QString &code) {
    return QXXIsLegalString(code) && code == QLatin1String("contra_account") ? QXAccountNatureContra
                                                                             : QXAccountNatureOrdinary;
}

QString QXAccountNatureString(QXAccountNature nature) {
    return nature == QXAccountNatureContra ? QStringLiteral("contra_account") : QString();
}

QXAccountCategory QXAccountCategoryFromString(const QString &code) {
    if (!QXXIsLegalString(code)) return QXAccountCategoryUnknown;
    const auto &codes = qx_account_codes_detail::accountCategories;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (QXStringUtil::equalsIgnoringCaseAndWidth(
                code, QStringView(codes[i].data(), static_cast<qsizetype>(codes[i].size()))))
            return static_cast<QXAccountCategory>(i + 1);
    }
    return QXAccountCategoryUnknown;
}

QXAccountAbility QXSecurityAccountTypeFromAccount(const QString &securityAccountType) {
    if (QXCodePredicates::isMarginSecurityAccount(securityAccountType)) return QXAccountAbilityMargin;
    if (QXCodePredicates::isCashSecurityAccount(securityAccountType)) return QXAccountAbilityCash;
    return QXAccountAbilityUnknown;
}

QString QXTradingSessionTypeString(QXPositionPnlCalculateMode mode) {
    if (mode > QXPositionPnlCalculateModeOvernight) return QString();
    return qx_account_codes_detail::accountCodeText(qx_account_codes_detail::calculateModes,
                                                    static_cast<qint64>(mode));
}

QXPositionPnlCalculateMode QXTradingSessionTypeFromString(const QString &code) {
    return static_cast<QXPositionPnlCalculateMode>(
        qx_account_codes_detail::accountCodeValue(code, qx_account_codes_detail::calculateModes));
}

QString QXPnlCalcFeeModeString(QXPnlCalcFeeMode mode) {
    if (mode > QXPnlCalcFeeModeExclude) return QString();
    return qx_account_codes_detail::accountCodeText(qx_account_codes_detail::feeModes,
                                                    static_cast<qint64>(mode));
}

QXPnlCalcFeeMode QXPnlCalcFeeModeFromString(const QString &code) {
    return static_cast<QXPnlCalcFeeMode>(
        qx_account_codes_detail::accountCodeValue(code, qx_account_codes_detail::feeModes));
}
