#include "data/loop/QXRequestSymbolEnumerate.h"

#include "core/utilities/QXCodePredicates.h"

#include <QJsonDocument>
#include <QJsonObject>

QString QXSymbolSet::keyOf(const QVariant &member) {
    if (member.typeId() == QMetaType::QVariantMap)
        return QStringLiteral("m:") +
               QString::fromUtf8(
                   QJsonDocument(QJsonObject::fromVariantMap(member.toMap())).toJson(QJsonDocument::Compact));
    return QStringLiteral("s:") + member.toString();
}

void QXSymbolSet::insert(const QVariant &member) {
    const QString key = keyOf(member);
    if (m_keys.contains(key)) return;
    m_keys.insert(key);
    m_members.append(member);
}

bool QXSymbolSet::contains(const QVariant &member) const {
    return m_keys.contains(keyOf(member));
}

QStringList QXSymbolSet::toStringList() const {
    QStringList list;
    list.reserve(m_members.size());
    for (const QVariant &member : m_members)
        list.append(member.toString());
    return list;
}

namespace {

void appendOnce(QXSymbolSet &into, const QXSymbolSet &from) {
    for (const QVariant &member : from.toList())
        into.insert(member);
}

QStringList unionOf(std::initializer_list<const QXSymbolSet *> sets) {
    QXSymbolSet all;
    for (const QXSymbolSet *set : sets)
        appendOnce(all, *set);
    return all.toStringList();
}

} // namespace

QStringList QXRequestSymbolEnumerate::stockSymbols() const {
    return unionOf({&usStockSymbolsSet, &hkStockSymbolsSet, &ukStockSymbolsSet, &siStockSymbolsSet,
                    &auStockSymbolsSet, &nzStockSymbolsSet, &aStockSymbolsSet, &forexStockSymbolsSet,
                    &bondStockSymbolsSet, &bondYieldStockSymbolsSet});
}

QStringList QXRequestSymbolEnumerate::stockExceptBondsSymbols() const {
    return unionOf({&usStockSymbolsSet, &hkStockSymbolsSet, &ukStockSymbolsSet, &siStockSymbolsSet,
                    &auStockSymbolsSet, &nzStockSymbolsSet, &aStockSymbolsSet, &forexStockSymbolsSet});
}

QStringList QXRequestSymbolEnumerate::stkStockSymbols() const {
    return unionOf({&usStockSymbolsSet, &hkStockSymbolsSet, &ukStockSymbolsSet, &siStockSymbolsSet,
                    &auStockSymbolsSet, &nzStockSymbolsSet, &aStockSymbolsSet});
}

QVariantList QXRequestSymbolEnumerate::briefStocksWithOptions() const {
    QXSymbolSet all;
    appendOnce(all, optParamsSet);
    for (const QString &symbol : stockSymbols())
        all.insert(symbol);
    appendOnce(all, digiStockSymbolSet);
    appendOnce(all, mlegOptParamsSet);
    return all.toList();
}

QVariantList QXRequestSymbolEnumerate::briefStockSymbols(bool isHKRealTimeQuote,
                                                         const QStringList &hkWatchlist) const {
    if (isHKRealTimeQuote || hkStockSymbolsSet.isEmpty() || hkWatchlist.isEmpty())
        return briefStocksWithOptions();
    QXSymbolSet hongKong;
    for (const QString &symbol : hkWatchlist)
        hongKong.insert(symbol);
    appendOnce(hongKong, hkStockSymbolsSet);
    QXSymbolSet all;
    for (const QXSymbolSet *set : std::initializer_list<const QXSymbolSet *>{
             &usStockSymbolsSet, &ukStockSymbolsSet, &siStockSymbolsSet, &auStockSymbolsSet,
             &nzStockSymbolsSet, &aStockSymbolsSet, &optParamsSet, &mlegOptParamsSet, &digiStockSymbolSet,
             &forexStockSymbolsSet, &bondStockSymbolsSet, &bondYieldStockSymbolsSet, &hongKong})
        appendOnce(all, *set);
    return all.toList();
}

QXSymbolSet *QXRequestSymbolEnumerate::paramSetByMarket(const QString &market, const QString &secType) {
    auto byMarket = [&]() -> QXSymbolSet * {
        const QString code = market.trimmed().toUpper();
        if (code == QLatin1String("US")) return &usStockSymbolsSet;
        if (code == QLatin1String("UK")) return &ukStockSymbolsSet;
        if (code == QLatin1String("SI")) return &siStockSymbolsSet;
        if (code == QLatin1String("AU")) return &auStockSymbolsSet;
        if (code == QLatin1String("NZ")) return &nzStockSymbolsSet;
        if (code == QLatin1String("SH") || code == QLatin1String("SZ") || code == QLatin1String("CN"))
            return &aStockSymbolsSet;
        if (code == QLatin1String("HK")) return &hkStockSymbolsSet;
        return nullptr;
    };
    if (QXCodePredicates::isFUTSecType(secType)) return &futSymbolsSet;
    if (QXCodePredicates::isCCSecType(secType)) return &digiStockSymbolSet;
    const bool us = QXCodePredicates::isUSMarketType(market);
    const bool hk = QXCodePredicates::isHKMarketType(market);
    if (QXCodePredicates::isOPTSecType(secType) || QXCodePredicates::isFOPTSecType(secType))
        return us ? &usOptParamsSet : hk ? &hkOptParamsSet : byMarket();
    if (QXCodePredicates::isMLEGSecType(secType))
        return us ? &usMlegOptParamsSet : hk ? &hkMlegOptParamsSet : byMarket();
    if (QXCodePredicates::isForexSecType(secType)) return &forexStockSymbolsSet;
    if (QXCodePredicates::isBONDSecType(secType)) return &bondStockSymbolsSet;
    if (QXCodePredicates::isBONDYIELDSecType(secType)) return &bondYieldStockSymbolsSet;
    return byMarket();
}
