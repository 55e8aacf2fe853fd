#include "core/models/QXQuotesUtil.h"

#include "core/models/QXBaseModel.h"
#include "core/persistence/QXPreference.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXDateExtension.h"
#include "core/utilities/QXDateUtil.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXXTools.h"
#include "platform/number.h"
#include "quote.pb.h"

#include <QRegularExpression>
#include <QSet>

#include <array>
#include <cmath>

namespace qx_quotes_util_detail {

constexpr std::array<const char16_t *, 8> kFundPrefixes{u"15", u"16", u"18", u"50",
                                                        u"51", u"52", u"56", u"58"};
constexpr std::array<const char16_t *, 5> kShenzhenPrefixes{u"0", u"1", u"2", u"3", u"200"};
constexpr std::array<const char16_t *, 6> kShanghaiPrefixes{u"6", u"60", u"600", u"601", u"603", u"688"};

template <std::size_t N>
bool startsWithAny(QStringView text, const std::array<const char16_t *, N> &prefixes) {
    for (const char16_t *prefix : prefixes)
        if (text.startsWith(QStringView(prefix))) return true;
    return false;
}

bool sameCode(const QString &code, QStringView constant) {
    return !code.isNull() && QStringView(code).compare(constant, Qt::CaseInsensitive) == 0;
}

bool trimmedCode(const QString &code, QStringView constant) {
    return !code.isNull() && code.trimmed().compare(constant, Qt::CaseInsensitive) == 0;
}

QString removeTrailing(const QString &symbol, const QString &extension) {
    if (symbol.isNull() || extension.isEmpty()) return symbol;
    const QRegularExpression pattern(QStringLiteral("\\.(%1)$").arg(QRegularExpression::escape(extension)),
                                     QRegularExpression::CaseInsensitiveOption);
    QString result = symbol;
    return result.remove(pattern);
}

} // namespace qx_quotes_util_detail

// --- Codes and enumerations ---

QXSecType QXQuotesUtil::secTypeOfName(const QString &name) {
    static const std::array<const char16_t *, 17> codes{
        nullptr,  u"FUT",  u"OPT",  u"CC",         u"IOPT", u"WAR",  u"STK", u"FUND", u"PLATE",
        u"FOREX", u"BOND", u"BILL", u"BOND_YIELD", u"MLEG", u"NOTE", u"FCN", u"FOPT"};
    if (name.isEmpty()) return QXSecTypeUnknown;
    for (std::size_t i = 1; i < codes.size(); ++i)
        if (qx_quotes_util_detail::sameCode(name, QStringView(codes[i]))) return static_cast<QXSecType>(i);
    return QXSecTypeUnknown;
}

QString QXQuotesUtil::nameOfSecType(QXSecType type) {
    const QString code = QXSecTypeString(type);
    return code.isNull() ? QStringLiteral("--") : code;
}

QXMarketType QXQuotesUtil::typeOfMarket(const QString &market) {
    if (!QXXIsLegalString(market)) return QXMarketTypeUnknown;
    if (qx_quotes_util_detail::sameCode(market, u"US")) return QXMarketTypeUS;
    if (qx_quotes_util_detail::sameCode(market, u"HK")) return QXMarketTypeHK;
    if (qx_quotes_util_detail::sameCode(market, u"UK")) return QXMarketTypeUK;
    if (qx_quotes_util_detail::sameCode(market, u"SI") || qx_quotes_util_detail::sameCode(market, u"SG"))
        return QXMarketTypeSI;
    if (qx_quotes_util_detail::sameCode(market, u"SH")) return QXMarketTypeSH;
    if (qx_quotes_util_detail::sameCode(market, u"SZ")) return QXMarketTypeSZ;
    if (qx_quotes_util_detail::sameCode(market, u"CN")) return QXMarketTypeCN;
    if (qx_quotes_util_detail::sameCode(market, u"FUT")) return QXMarketTypeFUT;
    if (qx_quotes_util_detail::sameCode(market, u"AU")) return QXMarketTypeAU;
    if (qx_quotes_util_detail::sameCode(market, u"NZ")) return QXMarketTypeNZ;
    if (qx_quotes_util_detail::sameCode(market, u"FOREX")) return QXMarketTypeFOREX;
    if (qx_quotes_util_detail::sameCode(market, u"BOND")) return QXMarketTypeBOND;
    if (qx_quotes_util_detail::sameCode(market, u"VA")) return QXMarketTypeVA;
    return QXMarketTypeUnknown;
}

QString QXQuotesUtil::marketOfType(QXMarketType type) {
    return QXMarketTypeString(type);
}

QString QXQuotesUtil::getMarketNameWithMarketType(QXMarketType type, const QString &symbol) {
    switch (type) {
    case QXMarketTypeSH:
        return QStringLiteral("SH");
    case QXMarketTypeSZ:
        return QStringLiteral("SZ");
    case QXMarketTypeCN:
        return shOrSzMarketWithSymbol(symbol);
    case QXMarketTypeFUT:
    case QXMarketTypeNone:
        return {};
    default:
        return QXMarketTypeString(type);
    }
}

QString QXQuotesUtil::shOrSzMarketWithSymbol(const QString &symbol) {
    if (symbol.size() == 6) {
        if (qx_quotes_util_detail::startsWithAny(symbol, qx_quotes_util_detail::kShenzhenPrefixes))
            return QStringLiteral("SZ");
        if (qx_quotes_util_detail::startsWithAny(symbol, qx_quotes_util_detail::kShanghaiPrefixes))
            return QStringLiteral("SH");
    }
    return QStringLiteral("CN");
}

QMap<QString, QString> QXQuotesUtil::marketOrderKeyMap() {
    return {{"US", "US"}, {"HK", "HK"}, {"CN", "CN"},   {"UK", "UK"},       {"SI", "SI"},    {"CC", "VA"},
            {"AU", "AU"}, {"NZ", "NZ"}, {"FUT", "FUT"}, {"FOREX", "FOREX"}, {"BOND", "BOND"}};
}

bool QXQuotesUtil::isUSMarket(const QString &market) {
    return qx_quotes_util_detail::trimmedCode(market, u"US");
}
bool QXQuotesUtil::isHKMarket(const QString &market) {
    return qx_quotes_util_detail::trimmedCode(market, u"HK");
}
bool QXQuotesUtil::isUKMarket(const QString &market) {
    return qx_quotes_util_detail::trimmedCode(market, u"UK");
}
bool QXQuotesUtil::isSZSHMarket(const QString &market) {
    return isSZMarket(market) || isSHMarket(market);
}
bool QXQuotesUtil::isSZMarket(const QString &market) {
    return qx_quotes_util_detail::trimmedCode(market, u"SZ");
}
bool QXQuotesUtil::isSHMarket(const QString &market) {
    return qx_quotes_util_detail::trimmedCode(market, u"SH");
}
bool QXQuotesUtil::isFUTMarket(const QString &market) {
    return qx_quotes_util_detail::trimmedCode(market, u"FUT");
}
bool QXQuotesUtil::isSIMarket(const QString &market) {
    return qx_quotes_util_detail::sameCode(market, u"SI");
}

// --- Symbols ---

bool QXQuotesUtil::isIndexSymbol(const QString &symbol) {
    // The main indexes of every market, fixed in the program.
    static const QSet<QString> symbols{
        QStringLiteral("NQCINGER"),  QStringLiteral("NQCISIER"),  QStringLiteral("CELS"),
        QStringLiteral("NQCIGCER"),  QStringLiteral("NQGM"),      QStringLiteral("QNET"),
        QStringLiteral("DIVQ"),      QStringLiteral("NBI"),       QStringLiteral("NQCIHGER"),
        QStringLiteral("VOLNDX"),    QStringLiteral("NDX"),       QStringLiteral("NQGS"),
        QStringLiteral("NDXE"),      QStringLiteral("NQCICLER"),  QStringLiteral("NQEURO50"),
        QStringLiteral("NORUX15"),   QStringLiteral("KRX"),       QStringLiteral("BKX"),
        QStringLiteral("SOX"),       QStringLiteral("NQDXJP"),    QStringLiteral(".DJI"),
        QStringLiteral(".IXIC"),     QStringLiteral(".SPX"),      QStringLiteral("VIX"),
        QStringLiteral("OEX"),       QStringLiteral("DJX"),       QStringLiteral(".XSP"),
        QStringLiteral("NANOS"),     QStringLiteral("HSI"),       QStringLiteral("HSCEI"),
        QStringLiteral("HSCCI"),     QStringLiteral("HSTECH"),    QStringLiteral("000001.SH"),
        QStringLiteral("399001"),    QStringLiteral("399006"),    QStringLiteral("399005"),
        QStringLiteral("000300.SH"), QStringLiteral("000016.SH"), QStringLiteral("000905.SH"),
        QStringLiteral("000903.SH"), QStringLiteral("FSTM.SI"),   QStringLiteral("FSTAS.SI"),
        QStringLiteral("STI.SI"),    QStringLiteral("XJO.AU"),    QStringLiteral("XAO.AU"),
        QStringLiteral("XKO.AU"),    QStringLiteral("T10G.NZ"),   QStringLiteral("NZ20C.NZ"),
        QStringLiteral("NZ50G.NZ"),
    };
    return QXXIsLegalString(symbol) && symbols.contains(symbol);
}

bool QXQuotesUtil::isETFSymbol(const QString &symbol) {
    if (!QXXIsLegalString(symbol)) return false;
    return qx_quotes_util_detail::startsWithAny(symbol.trimmed(), qx_quotes_util_detail::kFundPrefixes);
}

bool QXQuotesUtil::isAFund(const QString &symbol) {
    return symbol.size() == 6 &&
           qx_quotes_util_detail::startsWithAny(symbol, qx_quotes_util_detail::kFundPrefixes);
}

bool QXQuotesUtil::isIndexOption(const QString &symbol) {
    static const QSet<QString> roots{"SPX", "SPXW",  "DJX", "VIX", "VIXW", "NDX", "NDXP",
                                     "XSP", "NANOS", "HSI", "MHI", "HTI",  "HHI", "MCH"};
    if (symbol.isEmpty()) return false;
    const QString root = symbol.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    return roots.contains(root);
}

QString QXQuotesUtil::removeSymbolExtension(const QString &symbol, const QString &market) {
    static const QSet<QString> markets{"UK", "SI", "AU", "NZ", "FOREX", "BOND"};
    if (!markets.contains(market)) return symbol;
    return qx_quotes_util_detail::removeTrailing(symbol, market);
}

QString QXQuotesUtil::removeSymbolExtension(const QString &symbol, const QString &market,
                                            const QString &secType) {
    switch (secTypeOfName(secType)) {
    case QXSecTypeBOND:
        return qx_quotes_util_detail::removeTrailing(symbol, secType);
    case QXSecTypeFOPT:
        return qx_quotes_util_detail::removeTrailing(symbol, market);
    case QXSecTypeCC: {
        if (symbol.isNull()) return symbol;
        static const QRegularExpression crypto(QStringLiteral("\\.(HKCC|CC)$"),
                                               QRegularExpression::CaseInsensitiveOption);
        QString result = symbol;
        result.remove(crypto);
        return result.replace(QLatin1Char('.'), QLatin1Char('/'));
    }
    default:
        return removeSymbolExtension(symbol, market);
    }
}

QString QXQuotesUtil::remakeExtensionOfSymbol(const QString &symbol, const QString &market) {
    static const QSet<QString> markets{"AU", "NZ", "UK", "SI", "FOREX", "BOND"};
    if (!markets.contains(market) || symbol.endsWith(market)) return symbol;
    return symbol + QLatin1Char('.') + market;
}

QString QXQuotesUtil::combineOptionSymbol(const QString &symbol, const QString &strike, const QString &expiry,
                                          const QString &right) {
    return QStringLiteral("%1 %2 %3 %4").arg(symbol, expiry, strike, right.toUpper());
}

QString QXQuotesUtil::combineOptionSymbolFromDictionary(const QVariantMap &dictionary) {
    const QVariant symbol = dictionary.value(QStringLiteral("symbol"));
    const QVariant strike = dictionary.value(QStringLiteral("strike"));
    const QVariant expiry = dictionary.value(QStringLiteral("expiry"));
    const QVariant right = dictionary.value(QStringLiteral("right"));
    for (const QVariant *part : {&symbol, &strike, &expiry, &right})
        if (part->metaType() != QMetaType::fromType<QString>() || !QXXIsLegalString(*part)) return {};
    return combineOptionSymbol(symbol.toString(), strike.toString(), expiry.toString(), right.toString());
}

QString QXQuotesUtil::identifierWithSymbol(const QString &symbol, const QString &strike,
                                           const QString &expiry, const QString &right) {
    return symbol + expiry + strike + right;
}

// --- Tables ---

const QStringList &QXQuotesUtil::USOptPartcodeList() {
    static const QStringList codes{"AMEX", "BOX",  "CBOE", "EMLD", "EDGX", "GEM",  "ISE", "MCRY", "MIAX",
                                   "ARCA", "MPRL", "NSDQ", "BX",   "C2",   "PHLX", "BZX", "MEMX"};
    return codes;
}

const QMap<QString, QString> &QXQuotesUtil::fcnSubSecTypeMap() {
    static const QMap<QString, QString> map{
        {"GENERAL_SP", "SP"}, {"SDFCN", "FCN"}, {"BEN", "BEN"},     {"DCN", "DCN"},       {"WRA", "WRA"},
        {"PHOENIX", "PHX"},   {"SCN", "SCN"},   {"SDSCN", "SCN"},   {"BOOSTER", "BOOST"}, {"DCI", "DCI"},
        {"CFF", "CFF"},       {"FN", "FN"},     {"DN", "DN"},       {"PPNWC", "PPN"},     {"FLN", "FLN"},
        {"QISLN", "QISN"},    {"BFPPN", "PPN"}, {"FXRAPPN", "PPN"}, {"FXDNTPPN", "PPN"},  {"DQ", "DQ"},
        {"AQ", "AQ"},         {"CLN", "CLN"},   {"BLN", "BLN"},     {"CMSRAN", "RAN"},    {"HLCN", "HLCN"},
        {"KELN", "KELN"},     {"VAN", "VAN"},
    };
    return map;
}

QString QXQuotesUtil::abbreviationFromSubSecType(const QString &subSecType) {
    return fcnSubSecTypeMap().value(subSecType);
}

QString QXQuotesUtil::displayOfSecType(const QString &secType) {
    // Built once: a language change at run time keeps the first texts.
    static const QMap<QString, QString> names = [] {
        const QString stock = QStringLiteral("desktop_mac_common_com.iquarn.localized.stock.");
        QMap<QString, QString> map;
        for (const char *code : {"FUT", "OPT", "CC", "IOPT", "WAR", "STK"})
            map.insert(QString::fromLatin1(code),
                       localizedString(stock + QString::fromLatin1(code) + QStringLiteral("SecTypeNameKey")));
        map.insert("FOREX", localizedString("desktop_comm_common_forex"));
        map.insert("BOND", localizedString("desktop_comm_common_bonds"));
        map.insert("BOND_YIELD", localizedString("desktop_comm_common_bonds"));
        map.insert("BILL", localizedString("desktop_comm_common_bills"));
        map.insert("FCN", localizedString("desktop_comm_common_fcn"));
        map.insert("FUND", localizedString("desktop_comm_common_funds"));
        map.insert("FOPT", localizedString("desktop_comm_common_futures_option"));
        return map;
    }();
    if (secType.isNull()) return QStringLiteral("--");
    return names.value(secType, QStringLiteral("--"));
}

QString QXQuotesUtil::displayNameOfSecType(const QString &secType, const QString &secSubType) {
    if (!qx_quotes_util_detail::sameCode(secType, u"FCN") || !QXXIsLegalString(secSubType)) return {};
    if (!fcnSubSecTypeMap().contains(secSubType)) return {};
    return localizedString(QStringLiteral("desktop_comm_common_") + secSubType.toLower());
}

// --- Units, levels ---

QString QXQuotesUtil::volumeUnitOfSecType(const QString &secType, const QString &market,
                                          const QString &quantity, bool ignoreAMarket) {
    const bool one = quantity == QLatin1String("1");
    const QXSecType type = secTypeOfName(secType);
    const auto pick = [one](const char *single, const char *plural) {
        return localizedString(QString::fromLatin1(one ? single : plural));
    };
    const auto hands = [&] {
        return pick("desktop_mac_common_com.iquarn.localized.main.handNameKey",
                    "desktop_mac_common_com.iquarn.localized.main.handsUnitNameKey");
    };
    if (type == QXSecTypeFUT || type == QXSecTypeOPT || type == QXSecTypeFOPT || type == QXSecTypeMLEG)
        return hands();
    if (type == QXSecTypeBONDYIELD) return QString(QLatin1String(""));
    if (type == QXSecTypeBOND) return localizedString(QStringLiteral("desktop_comm_common_faced_value"));
    if (!ignoreAMarket && QXMarketTypeIsAShare(typeOfMarket(market))) return hands();
    if (type == QXSecTypeCC)
        return pick("desktop_mac_common_com.iquarn.priceUnit.coinUnitNameKey",
                    "desktop_mac_common_com.iquarn.priceUnit.coinsNameKey");
    return pick("desktop_mac_common_com.iquarn.localized.main.stocksUnitsNameKey",
                "desktop_mac_common_com.iquarn.localized.chartKline.lKChartStocksNameKey");
}

QXFUTQuoteLV QXQuotesUtil::futuresQuoteLevelOfString(const QString &permission) {
    if (permission.isNull()) return QXFUTQuoteLVNone;
    if (permission.endsWith(u"Lv0")) return QXFUTQuoteLVLv0;
    if (permission.endsWith(u"Lv1Limited")) return QXFUTQuoteLVLv1Limited;
    if (permission.endsWith(u"Lv2Limited")) return QXFUTQuoteLVLv2Limited;
    if (permission.endsWith(u"Lv1")) return QXFUTQuoteLVLv1;
    if (permission.endsWith(u"Lv1Delay")) return QXFUTQuoteLVLv0; // a delayed level 1 counts as level 0
    if (permission.endsWith(u"Lv2Delay")) return QXFUTQuoteLVLv2Delay;
    if (permission.endsWith(u"Lv2")) return QXFUTQuoteLVLv2;
    return QXFUTQuoteLVNone;
}

// --- Expiries ---

double QXQuotesUtil::getExpiryIntervalWith(const qx::Value &expiry, const QString &market) {
    QString text;
    if (const std::optional<qx::Number> number = qx::Number::fromValue(expiry);
        number && number->kind() != qx::Number::Kind::Bool)
        text = number->toDecimal().toString();
    else if (expiry.metaType() == QMetaType::fromType<QString>())
        text = expiry.toString();
    else
        return 0;
    if (text.size() == 6) text += QStringLiteral("01");
    if (text.size() == 8) {
        const double interval = QXDateExtension::optionIntervalOfMarket(market, text);
        return std::isfinite(interval) ? interval : 0;
    }
    const std::optional<qx::Decimal> value = qx::Decimal::parse(QStringView(text).trimmed());
    if (!value || value->isNaN()) return 0;
    const double number = value->toDouble();
    return text.size() < 11 ? number * 1000 : number;
}

QDateTime QXQuotesUtil::convertToMidnightWithTimestamp(double milliseconds, const QTimeZone &zone) {
    const QTimeZone tz = zone.isValid() ? zone : QTimeZone::systemTimeZone();
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(qint64(milliseconds), tz);
    return QDateTime(instant.date(), QTime(0, 0), tz);
}

qint64 QXQuotesUtil::distanceToExpiryFromInterval(double interval, const QString &market, double nowMs) {
    const QTimeZone zone(QXDateUtil::zoneNameOfMarket(market).toUtf8());
    const QDate today = QDateTime::fromMSecsSinceEpoch(qint64(nowMs), zone).date();
    const QDate expiry = QDateTime::fromMSecsSinceEpoch(qint64(interval), zone).date();
    return today.daysTo(expiry);
}

qint64 QXQuotesUtil::distanceToExpiryFromInterval(double interval, const QString &market) {
    return distanceToExpiryFromInterval(interval, market, QXServerTimestampHook()());
}

bool QXQuotesUtil::isUnavalableQuoteOfMarket(QXMarketType market, QXSecType secType) {
    if (secType == QXSecTypeFUND || secType == QXSecTypeNOTE || secType == QXSecTypeFCN) return true;
    if (secType == QXSecTypeFUT || secType == QXSecTypeCC || secType == QXSecTypeBILL) return false;
    return market == QXMarketTypeUnknown || secType == QXSecTypeUnknown;
}

bool QXQuotesUtil::isUnavalableTradeOfMarket(QXMarketType market, QXSecType secType) {
    if (secType == QXSecTypeFUT) return false;
    switch (secType) {
    case QXSecTypeCC:
    case QXSecTypeFUND:
    case QXSecTypePLATE:
    case QXSecTypeNOTE:
    case QXSecTypeFCN:
    case QXSecTypeFOREX:
    case QXSecTypeBILL:
    case QXSecTypeBONDYIELD:
        return true;
    default:
        break;
    }
    if (market == QXMarketTypeFOREX) return true;
    return market == QXMarketTypeUnknown || secType == QXSecTypeUnknown;
}

bool QXQuotesUtil::notNeedStockAlertWithSecType(const QString &secType, const QString &market,
                                                bool threeLoginOnly) {
    if (threeLoginOnly) return true;
    const QXSecType type = secTypeOfName(secType);
    if (type == QXSecTypeWAR || type == QXSecTypeOPT || type == QXSecTypeFOPT || type == QXSecTypeIOPT)
        return true;
    return market == u"AU";
}

double QXQuotesUtil::getMqttTimestampWith(const google::protobuf::Message *message) {
    const auto *quote = dynamic_cast<const com::quarnhold::quote::Quote *>(message);
    return quote ? double(quote->timestamp()) : 0;
}

QXHook<QString(const QString &, bool)> &QXExchangePartNameHook() {
    static QXHook<QString(const QString &, bool)> hook([](const QString &, bool) { return QString(); });
    return hook;
}

QString QXQuotesUtil::partNameFromCode(const QString &code, const QString &market, const QString &secType) {
    if (code.isNull() || market.isNull() || secType.isNull()) return {};
    if (!qx_quotes_util_detail::sameCode(market, u"US")) return {};
    const QXSecType type = secTypeOfName(secType);
    if (type == QXSecTypeSTK || type == QXSecTypeWAR || type == QXSecTypeIOPT)
        return QXExchangePartNameHook()(code, false);
    if (type == QXSecTypeOPT) return QXExchangePartNameHook()(code, true);
    return {};
}

QStringList QXQuotesUtil::userMarketQuoteOrder() {
    return QXPreference::shared().marketQuoteOrder();
}
