#include "core/utilities/QXSecType.h"

#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXXTools.h"

QXHook<quint64()> &QXCurrentTradeAccountHKCryptoQuoteLevelHook() {
    static QXHook<quint64()> hook([] { return quint64{0}; });
    return hook;
}

QXHook<QString(const QString &, const QString &)> &QXOptionUnderlyingSymbolHook() {
    static QXHook<QString(const QString &, const QString &)> hook(
        [](const QString &symbol, const QString &) { return symbol; });
    return hook;
}

QXSecType QXSecTypeFromString(const QString &code) {
    if (code.isNull()) return QXSecTypeUnknown;
    using P = QXCodePredicates;
    if (P::isFUTSecType(code)) return QXSecTypeFUT;
    if (P::isCCSecType(code)) return QXSecTypeCC;
    if (P::isOPTSecType(code)) return QXSecTypeOPT;
    if (P::isFOPTSecType(code)) return QXSecTypeFOPT;
    if (P::isSTKSecType(code)) return QXSecTypeSTK;
    if (P::isWARSecType(code)) return QXSecTypeWAR;
    if (P::isIOPTSecType(code)) return QXSecTypeIOPT;
    if (P::isFUNDSecType(code)) return QXSecTypeFUND;
    if (P::isPLATESecType(code)) return QXSecTypePLATE;
    if (P::isForexSecType(code)) return QXSecTypeFOREX;
    if (P::isBONDSecType(code)) return QXSecTypeBOND;
    if (P::isBONDYIELDSecType(code)) return QXSecTypeBONDYIELD;
    if (P::isBILLSecType(code)) return QXSecTypeBILL;
    if (P::isMLEGSecType(code)) return QXSecTypeMLEG;
    if (P::isFCNSecType(code)) return QXSecTypeFCN;
    if (P::isNOTESecType(code)) return QXSecTypeNOTE;
    return QXSecTypeUnknown;
}

QString QXSecTypeString(QXSecType type) {
    switch (type) {
    case QXSecTypeFUT:
        return QStringLiteral("FUT");
    case QXSecTypeOPT:
        return QStringLiteral("OPT");
    case QXSecTypeCC:
        return QStringLiteral("CC");
    case QXSecTypeIOPT:
        return QStringLiteral("IOPT");
    case QXSecTypeWAR:
        return QStringLiteral("WAR");
    case QXSecTypeSTK:
        return QStringLiteral("STK");
    case QXSecTypeFUND:
        return QStringLiteral("FUND");
    case QXSecTypePLATE:
        return QStringLiteral("PLATE");
    case QXSecTypeFOREX:
        return QStringLiteral("FOREX");
    case QXSecTypeBOND:
        return QStringLiteral("BOND");
    case QXSecTypeBILL:
        return QStringLiteral("BILL");
    case QXSecTypeBONDYIELD:
        return QStringLiteral("BOND_YIELD");
    case QXSecTypeMLEG:
        return QStringLiteral("MLEG");
    case QXSecTypeNOTE:
        return QStringLiteral("NOTE");
    case QXSecTypeFCN:
        return QStringLiteral("FCN");
    case QXSecTypeFOPT:
        return QStringLiteral("FOPT");
    default:
        return {};
    }
}

QString QXSecTypeLocalizedName(QXSecType type) {
    switch (type) {
    case QXSecTypeFUT:
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.stock.FUTSecTypeNameKey"), "期货");
    case QXSecTypeOPT:
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.stock.OPTSecTypeNameKey"), "期权");
    case QXSecTypeCC:
        if (QXCurrentTradeAccountHKCryptoQuoteLevelHook()() == 2)
            return localizedString(QStringLiteral("desktop_comm_common_virtual_asset"), "虚拟资产");
        return localizedString(QStringLiteral("desktop_comm_common_crypto"), "加密货币");
    case QXSecTypeIOPT:
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.stock.IOPTSecTypeNameKey"), "牛熊证");
    case QXSecTypeWAR:
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.stock.WARSecTypeNameKey"), "窝轮");
    case QXSecTypeSTK:
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.stock.STKSecTypeNameKey"), "股票");
    case QXSecTypeFUND:
        return localizedString(QStringLiteral("desktop_comm_common_funds"), "基金");
    case QXSecTypeFOREX:
        return localizedString(QStringLiteral("desktop_comm_common_forex"), "汇率");
    case QXSecTypeBOND:
    case QXSecTypeBILL:
        return localizedString(QStringLiteral("desktop_comm_common_bond"), "债券");
    case QXSecTypeBONDYIELD:
        return localizedString(QStringLiteral("desktop_comm_common_bonds"), "债券");
    case QXSecTypeNOTE:
    case QXSecTypeFCN:
        return localizedString(QStringLiteral("desktop_comm_common_notes"), "票据");
    case QXSecTypeFOPT:
        return localizedString(QStringLiteral("desktop_comm_common_futures_option"), "期货式期权");
    default:
        return {};
    }
}

bool QXSecTypeIsOption(QXSecType type) {
    return type == QXSecTypeOPT || type == QXSecTypeFOPT;
}

bool QXSecTypeIsStructuredNote(QXSecType type) {
    return type == QXSecTypeNOTE || type == QXSecTypeFCN;
}

quint64 QXSecTypeMaskFromString(const QString &code) {
    if (!QXXIsLegalString(code)) return QXSecTypeMaskOther;
    static const struct {
        const char16_t *code;
        QXSecTypeMask mask;
    } table[] = {
        {u"FCN", QXSecTypeMaskFCN},
        {u"CFD", QXSecTypeMaskCFD},
        {u"CC", QXSecTypeMaskCC},
        {u"OPT", QXSecTypeMaskOPT},
        {u"FOREX", QXSecTypeMaskFOREX},
        {u"FUND", QXSecTypeMaskFUND},
        {u"FUT", QXSecTypeMaskFUT},
        {u"TREASURY", QXSecTypeMaskTREASURY},
        {u"IOPT", QXSecTypeMaskIOPT},
        {u"WAR", QXSecTypeMaskWAR},
        {u"DLC", QXSecTypeMaskDLC},
        {u"STK", QXSecTypeMaskSTK},
        {u"STK_FRAC_SHARE", QXSecTypeMaskSTKFRACSHARE},
    };
    for (const auto &entry : table)
        if (code == QStringView(entry.code)) return entry.mask;
    return QXSecTypeMaskOther;
}

bool QXIsVIXOption(const QString &secType, const QString &symbol, const QString &market) {
    using P = QXCodePredicates;
    if (!P::isOptionSecType(secType) && !P::isMLEGSecType(secType)) return false;
    if (P::isFOPTSecType(secType)) return true;
    QString underlying;
    if (P::isOptionSecType(secType)) {
        underlying = QXOptionUnderlyingSymbolHook()(symbol, market);
    } else if (!symbol.isNull()) {
        const qsizetype bar = symbol.indexOf(u'|');
        underlying = bar < 0 ? symbol : symbol.left(bar);
    }
    return P::equalsIgnoringCase(underlying, u"VIX") || P::equalsIgnoringCase(underlying, u"VIXW");
}
