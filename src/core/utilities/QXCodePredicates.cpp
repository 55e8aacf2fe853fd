#include "core/utilities/QXCodePredicates.h"

#include "core/utilities/QXStringUtil.h"

#include <initializer_list>

namespace QXCodePredicatesDetail {
inline bool loose(QStringView code, QStringView constant) {
    return QXStringUtil::equalsIgnoringCaseAndWidth(code, constant);
}

inline bool anyPrefix(QStringView text, std::initializer_list<QStringView> prefixes) {
    if (text.isNull()) return false;
    for (QStringView p : prefixes)
        if (text.startsWith(p)) return true;
    return false;
}
} // namespace QXCodePredicatesDetail

bool QXCodePredicates::equalsIgnoringCase(QStringView code, QStringView constant) {
    return QXCodePredicatesDetail::loose(code, constant);
}

// clang-format off
bool QXCodePredicates::isUSMarketType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"US"); }
bool QXCodePredicates::isHKMarketType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"HK"); }
bool QXCodePredicates::isSZMarketType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"SZ"); }
bool QXCodePredicates::isSHMarketType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"SH"); }
bool QXCodePredicates::isCNMarketType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"CN"); }
bool QXCodePredicates::isUKMarketType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"UK"); }
bool QXCodePredicates::isSIMarketType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"SI"); }
bool QXCodePredicates::isAUMarketType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"AU"); }
bool QXCodePredicates::isNZMarketType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"NZ"); }
bool QXCodePredicates::isFUTMarketType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"FUT"); }
bool QXCodePredicates::isForexMarketType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"FOREX"); }
bool QXCodePredicates::isBondMarketType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"BOND"); }
bool QXCodePredicates::isVAMarketType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"VA"); }

bool QXCodePredicates::isSTKSecType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"STK"); }
bool QXCodePredicates::isOPTSecType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"OPT"); }
bool QXCodePredicates::isFOPTSecType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"FOPT"); }
bool QXCodePredicates::isIOPTSecType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"IOPT"); }
bool QXCodePredicates::isWARSecType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"WAR"); }
bool QXCodePredicates::isFUTSecType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"FUT"); }
bool QXCodePredicates::isCCSecType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"CC"); }
bool QXCodePredicates::isFUNDSecType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"FUND"); }
bool QXCodePredicates::isPLATESecType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"PLATE"); }
bool QXCodePredicates::isForexSecType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"FOREX"); }
bool QXCodePredicates::isBONDSecType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"BOND"); }
bool QXCodePredicates::isBILLSecType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"BILL"); }
bool QXCodePredicates::isBONDYIELDSecType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"BOND_YIELD"); }
bool QXCodePredicates::isMLEGSecType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"MLEG"); }
bool QXCodePredicates::isFCNSecType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"FCN"); }
bool QXCodePredicates::isNOTESecType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"NOTE"); }
bool QXCodePredicates::isSHARKFINSubSecType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"SHARKFIN"); }
bool QXCodePredicates::isELNSubSecType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"ELN"); }
bool QXCodePredicates::isDQSubSecType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"DQ"); }
bool QXCodePredicates::isVAULTSecGroupType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"VAULT"); }
bool QXCodePredicates::isCallType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"call"); }
bool QXCodePredicates::isPutType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"put"); }

bool QXCodePredicates::isVirtualAccountType(QStringView c) { return QXCodePredicatesDetail::loose(c, u"virtual"); }
bool QXCodePredicates::isCashSecurityAccount(QStringView c) { return QXCodePredicatesDetail::loose(c, u"CASH"); }
bool QXCodePredicates::isMarginSecurityAccount(QStringView c) { return QXCodePredicatesDetail::loose(c, u"MARGIN"); }
bool QXCodePredicates::isSpendraSecurityAccount(QStringView c) { return QXCodePredicatesDetail::loose(c, u"SPENDRA"); }
bool QXCodePredicates::isFUTAccountSegment(QStringView c) { return QXCodePredicatesDetail::loose(c, u"FUT"); }
bool QXCodePredicates::isSECAccountSegment(QStringView c) { return QXCodePredicatesDetail::loose(c, u"SEC"); }
bool QXCodePredicates::isFUNDAccountSegment(QStringView c) { return QXCodePredicatesDetail::loose(c, u"FUND"); }
bool QXCodePredicates::isDIGIAccountSegment(QStringView c) { return QXCodePredicatesDetail::loose(c, u"DIGI"); }
// clang-format on

bool QXCodePredicates::isAMarketType(QStringView c) {
    return !c.isNull() && (c == u"SH" || c == u"SZ" || c == u"CN");
}

bool QXCodePredicates::isSingaporeMarketType(QStringView c) {
    return QXCodePredicatesDetail::loose(c, u"SI") || QXCodePredicatesDetail::loose(c, u"SG");
}

bool QXCodePredicates::isOptionSecType(QStringView c) {
    return isOPTSecType(c) || isFOPTSecType(c);
}

bool QXCodePredicates::isFutureSecType(QStringView c) {
    return isFUTSecType(c) || isFOPTSecType(c);
}

bool QXCodePredicates::isDerivativeType(QStringView c) {
    return isIOPTSecType(c) || isWARSecType(c) || isOPTSecType(c) || isFOPTSecType(c);
}

bool QXCodePredicates::isFUTMainContract(QStringView symbol) {
    return !symbol.isNull() && symbol.endsWith(u"main");
}

bool QXCodePredicates::isSZMarketStock(QStringView symbol) {
    return QXCodePredicatesDetail::anyPrefix(symbol,
                                             {u"300", u"000", u"002", u"200", u"080", u"031", u"SZ"}) ||
           (!symbol.isNull() && symbol.endsWith(u"SZ"));
}

bool QXCodePredicates::isSHMarketStock(QStringView symbol) {
    return QXCodePredicatesDetail::anyPrefix(symbol, {u"600", u"601", u"603", u"605", u"688", u"900", u"730",
                                                      u"700", u"580", u"51", u"SH"}) ||
           (!symbol.isNull() && symbol.endsWith(u"SH"));
}

bool QXCodePredicates::isIBAccountType(QStringView account) {
    return !account.isNull() && (account.startsWith(u"ib") || account == u"nd" || account == u"fd");
}

bool QXCodePredicates::isOminibusAccountType(QStringView account) {
    return !account.isNull() && account.startsWith(u"bs");
}

QString QXCodePredicates::_validMarketWithMarket(const QString &market) {
    if (!QXIsNonEmptyString(market)) return QStringLiteral("");
    if (isAMarketType(market)) return QStringLiteral("CN");
    return market.toUpper();
}

QString QXCodePredicates::loopWorkPatternWithMarket(const QString &market) {
    return QStringLiteral("__") + _validMarketWithMarket(market) + QStringLiteral("market_.*");
}

QString QXCodePredicates::identifier(const QString &marketWord, const QString &text) {
    return QStringLiteral("__") + marketWord + QStringLiteral("market_") + text;
}
