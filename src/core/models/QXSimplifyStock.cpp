#include "core/models/QXSimplifyStock.h"

#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityAdaptor.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXSecType.h"
#include "core/utilities/QXStringTable.h"

QXHook<quint64()> &QXCryptoQuoteLevelHook() {
    static QXHook<quint64()> hook([] { return quint64(1); });
    return hook;
}

namespace {

// The text of the key in the interface language; empty when the tables lack it.
QString simplifyStockName(const char *key) {
    return QXStringTable::shared().text(QString::fromLatin1(key), QXLanguageUtil::currentAPPLanguageType());
}

struct SimplifyIndexRow {
    const char *market;
    const char *symbol;
    const char *nameKey;   // localised name
    const char *fixedName; // used as it stands when set
};

const QList<SimplifyIndexRow> &simplifyIndexRows(QXMarketType market) {
    static const QList<SimplifyIndexRow> us = {
        {"US", ".DJI", "desktop_mac_common_com.iquarn.localized.DJISymbolMarketNameKey", nullptr},
        {"US", ".IXIC", "desktop_mac_common_com.iquarn.localized.IXICSymbolMarketNameKey", nullptr},
        {"US", ".SPX", "desktop_mac_common_com.iquarn.localized.INXSymbolMarketNameKey", nullptr},
        {"US", "VIX", "desktop_mac_common_com.iquarn.localized.VIXSymbolNameKey", nullptr},
        {"US", "NDX", "desktop_mac_common_com.iquarn.localized.NDXSymbolNameKey", nullptr},
    };
    static const QList<SimplifyIndexRow> hk = {
        {"HK", "HSI", "desktop_mac_common_com.iquarn.localized.HSISymbolMarketNameKey", nullptr},
        {"HK", "HSCEI", "desktop_mac_common_com.iquarn.localized.HSCEISymbolMarketNameKey", nullptr},
        {"HK", "HSCCI", "desktop_mac_common_com.iquarn.localized.HSCCISymbolMarketNameKey", nullptr},
        {"HK", "HSTECH", "desktop_mac_common_com.iquarn.localized.HSTECHNameKey", nullptr},
    };
    static const QList<SimplifyIndexRow> a = {
        {"SH", "000001.SH", "desktop_mac_common_com.iquarn.localized.000001SHSymbolMarketNameKey", nullptr},
        {"SZ", "399001", "desktop_mac_common_com.iquarn.localized.399001SHSymbolMarketNameKey", nullptr},
        {"SZ", "399006", "desktop_mac_common_com.iquarn.localized.399006SHSymbolMarketNameKey", nullptr},
        {"SZ", "399005", "desktop_mac_common_com.iquarn.stock.mediumAndSmallBoardNameKey", nullptr},
        {"SH", "000016.SH", "desktop_mac_common_com.iquarn.stock.SSE500NameKey", nullptr},
        {"SH", "000300.SH", "desktop_mac_common_com.iquarn.stock.shanghaiAndShenzhen300NameKey", nullptr},
    };
    static const QList<SimplifyIndexRow> si = {
        {"SI", "STI.SI", "desktop_mac_common_com.iquarn.localized.STISymbolMarketNameKey", nullptr},
        {"SI", "FSTAS.SI", "desktop_mac_common_com.iquarn.localized.FSTASSymbolMarketNameKey", nullptr},
        {"SI", "FSTM.SI", "desktop_mac_common_com.iquarn.localized.FSTMSymbolMarketNameKey", nullptr},
    };
    static const QList<SimplifyIndexRow> au = {
        {"AU", "XAO.AU", "desktop_mac_common_com.iquarn.localized.XAOSymbolMarketNameKey", nullptr},
        {"AU", "XJO.AU", "desktop_mac_common_com.iquarn.localized.XJOSymbolMarketNameKey", nullptr},
        {"AU", "XKO.AU", "desktop_mac_common_com.iquarn.localized.XKOSymbolMarketNameKey", nullptr},
    };
    static const QList<SimplifyIndexRow> nz = {
        {"NZ", "T10G.NZ", nullptr, "S&P/NZX 10"},
        {"NZ", "NZ20C.NZ", nullptr, "S&P/NZX 20"},
        {"NZ", "NZ50G.NZ", nullptr, "S&P/NZX 50"},
    };
    static const QList<SimplifyIndexRow> none;
    switch (int(market)) {
    case 1: return us;
    case 2: return hk;
    case 3:
    case 4:
    case 5: return a;
    case 9: return si;
    case 10: return au;
    case 14: return nz;
    default: return none;
    }
}

// (market, symbol) of a crypto entry by the user's levels; empty market for none.
std::shared_ptr<QXSimplifyStock> simplifyCryptoEntry(const char *vaSymbol, const char *hkSymbol, const QString &name) {
    if (QXCryptoQuoteLevelHook()() == 2)
        return std::make_shared<QXSimplifyStock>(QStringLiteral("VA"), QString::fromLatin1(vaSymbol), name,
                                                 QStringLiteral("CC"));
    if (QXCurrentTradeAccountHKCryptoQuoteLevelHook()() == 2)
        return std::make_shared<QXSimplifyStock>(QStringLiteral("HK"), QString::fromLatin1(hkSymbol), name,
                                                 QStringLiteral("CC"));
    return nullptr;
}

} // namespace

QXSimplifyStock::QXSimplifyStock(const QString &market, const QString &symbol, const QString &nameCN,
                                 const QString &secType) {
    setSymbol(symbol);
    m_nameCN = nameCN;
    setMarket(market);
    setSecType(secType);
}

void QXSimplifyStock::mapFields(JSONObject::Mapper &mapper) {
    QXStockModel::mapFields(mapper);
    JSONObject::mapField(m_nameCN, mapper[QStringLiteral("nameCN")]);
    JSONObject::mapField(m_name, mapper[QStringLiteral("name")]);
}

std::shared_ptr<QXSimplifyStock> QXSimplifyStock::instanceFromSecurity(const QXSecurity &security) {
    auto record = std::make_shared<QXSimplifyStock>();
    if (const std::shared_ptr<QXStockModel> &stock = security.stock())
        static_cast<QXStockModel &>(*record) = QXStockModel(*stock, nullptr);
    record->m_nameCN = security.adaptor().stringName();
    record->m_name = security.name();
    return record;
}

QList<std::shared_ptr<QXSimplifyStock>> QXSimplifyStock::indexesWithMarket(QXMarketType market) {
    QList<std::shared_ptr<QXSimplifyStock>> list;
    for (const SimplifyIndexRow &row : simplifyIndexRows(market)) {
        const QString name = row.fixedName ? QString::fromUtf8(row.fixedName) : simplifyStockName(row.nameKey);
        list.append(std::make_shared<QXSimplifyStock>(QString::fromLatin1(row.market),
                                                      QString::fromLatin1(row.symbol), name));
    }
    return list;
}

std::shared_ptr<QXSimplifyStock> QXSimplifyStock::btcStock() {
    return simplifyCryptoEntry("BTC.USD.CC", "BTC.USD.HKCC", simplifyStockName("desktop_comm_common_bitcoin"));
}

std::shared_ptr<QXSimplifyStock> QXSimplifyStock::ethStock() {
    return simplifyCryptoEntry("ETH.USD.CC", "ETH.USD.HKCC", QStringLiteral("ETHUSD"));
}

QList<std::shared_ptr<QXSimplifyStock>> QXSimplifyStock::ccIndexes() {
    if (std::shared_ptr<QXSimplifyStock> btc = btcStock()) return {btc};
    return {};
}
