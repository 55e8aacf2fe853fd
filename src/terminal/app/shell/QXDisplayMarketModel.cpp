#include "terminal/app/shell/QXDisplayMarketModel.h"

#include "core/models/QXQuotesUtil.h"
#include "ui/appearance/QXImages.h"

#include <QSet>

const QString &QXDisplayMarketModel::intelligentMarket() {
    static const QString market = QStringLiteral("com.iquarn.marketOption.IintelligentMarket");
    return market;
}

QXDisplayMarketModel::QXDisplayMarketModel(const QString &market, const QString &name, bool isHide)
    : m_market(market)
    , m_name(name)
    , m_hide(isHide) {}

const QMap<QString, qint64> &QXDisplayMarketModel::marketOptionWithMarket() {
    static const QMap<QString, qint64> options = {
        {QStringLiteral("US"), 1}, {QStringLiteral("CN"), 2}, {QStringLiteral("HK"), 3},
        {QStringLiteral("UK"), 4}, {QStringLiteral("SI"), 5}, {QStringLiteral("AU"), 6},
        {QStringLiteral("NZ"), 7}, {intelligentMarket(), 0},
    };
    return options;
}

qint64 QXDisplayMarketModel::marketOptionByMarket(const QString &market) {
    return marketOptionWithMarket().value(market, 0);
}

QString QXDisplayMarketModel::imageNameForMarket(const QString &market) {
    if (!QXDisplayMarketRules::allMarkets().contains(market)) return QString();
    return QStringLiteral("bottom_market") + market;
}

QImage QXDisplayMarketModel::imageForMarket(const QString &market) {
    const QString name = imageNameForMarket(market);
    if (name.isEmpty()) return QImage();
    return QXImages::safeImageNamed(name);
}

qx::ValueMap QXDisplayMarketModel::keyValues() const {
    return {
        {QStringLiteral("market"), m_market},
        {QStringLiteral("name"), m_name},
        {QStringLiteral("hide"), m_hide},
        {QStringLiteral("marketOption"), marketOption()},
    };
}

std::optional<QXDisplayMarketModel> QXDisplayMarketModel::fromKeyValues(const qx::Value &value) {
    if (value.metaType() != QMetaType::fromType<qx::ValueMap>()) return std::nullopt;
    const qx::ValueMap map = value.toMap();
    const qx::Value market = map.value(QStringLiteral("market"));
    if (market.metaType().id() != QMetaType::QString || market.toString().isEmpty()) return std::nullopt;
    QXDisplayMarketModel model;
    model.m_market = market.toString();
    const qx::Value name = map.value(QStringLiteral("name"));
    if (name.metaType().id() == QMetaType::QString) model.m_name = name.toString();
    const qx::Value hide = map.value(QStringLiteral("hide"));
    if (qx::isNumberValue(hide)) model.m_hide = hide.toBool();
    return model;
}

// ---- rules -----------------------------------------------------------------------------------

const QString &QXDisplayMarketRules::persistenceGroup() {
    static const QString group = QStringLiteral("com.iquarn.group.userConfiguredGroupNameKey");
    return group;
}

const QString &QXDisplayMarketRules::persistenceKey() {
    static const QString key = QStringLiteral("com.iquarn.bottom.userConfiguredHideMarketsPersistenceKey");
    return key;
}

const QString &QXDisplayMarketRules::timeZoneMarketKey() {
    static const QString key = QStringLiteral("com.iquarn.bottom.marketTimeZonePersistenceKey");
    return key;
}

const QString &QXDisplayMarketRules::settingWindowIdentifier() {
    static const QString identifier =
        QStringLiteral("com.iquarn.bottom.displayMarketSettingWindowIdentifier");
    return identifier;
}

const QStringList &QXDisplayMarketRules::allMarkets() {
    static const QStringList markets = {"US", "HK", "CN", "UK", "SI", "AU", "NZ"};
    return markets;
}

std::optional<QString> QXDisplayMarketRules::switchKeyOfMarket(const QString &market) {
    static const QMap<QString, QString> keys = {
        {QStringLiteral("US"), QStringLiteral("i18n_market_us")},
        {QStringLiteral("HK"), QStringLiteral("i18n_market_hk")},
        {QStringLiteral("CN"), QStringLiteral("i18n_market_cn")},
        {QStringLiteral("UK"), QStringLiteral("i18n_market_uk")},
        {QStringLiteral("SI"), QStringLiteral("i18n_market_si")},
        {QStringLiteral("AU"), QStringLiteral("i18n_market_au")},
    };
    const auto it = keys.constFind(market);
    if (it == keys.constEnd()) return std::nullopt;
    return it.value();
}

bool QXDisplayMarketRules::isInvalidMarket(const QString &market,
                                           const std::optional<QVariantMap> &i18nItems) {
    const std::optional<QString> key = switchKeyOfMarket(market);
    if (!key || !i18nItems) return false;
    const QVariant value = i18nItems->value(*key);
    return qx::isNumberValue(value) && value.toBool();
}

QString QXDisplayMarketRules::marketOfRegion(const QString &region) {
    static const QMap<QString, QString> markets = {
        {QStringLiteral("CHN"), QStringLiteral("CN")}, {QStringLiteral("GBR"), QStringLiteral("UK")},
        {QStringLiteral("SGP"), QStringLiteral("SI")}, {QStringLiteral("AUS"), QStringLiteral("AU")},
        {QStringLiteral("NZL"), QStringLiteral("NZ")},
    };
    return markets.value(region);
}

QList<QXDisplayMarketModel> QXDisplayMarketRules::validMarkets(const QList<QXPanelStatusModel> &statuses,
                                                               const std::optional<QVariantMap> &i18nItems) {
    QList<QXDisplayMarketModel> valid;
    for (const QXPanelStatusModel &status : statuses) {
        if (isInvalidMarket(status.market, i18nItems)) continue;
        valid.append(QXDisplayMarketModel(status.market, status.name(), true));
    }
    return valid;
}

QList<QXDisplayMarketModel> QXDisplayMarketRules::sortedMarkets(const QList<QXDisplayMarketModel> &valid,
                                                                const QStringList &marketQuoteOrder) {
    const QMap<QString, QString> keyMap = QXQuotesUtil::marketOrderKeyMap();
    const std::function<bool(const QXDisplayMarketModel &, const QString &)> filter =
        [&keyMap](const QXDisplayMarketModel &entry, const QString &identifier) {
            return keyMap.value(identifier) == entry.market();
        };
    return QXQuotesUtil::sortedMarketArray(valid, marketQuoteOrder, filter);
}

QStringList QXDisplayMarketRules::cachedDisplayMarkets(const QList<QXDisplayMarketModel> &markets,
                                                       const QList<QXDisplayMarketModel> &cached) {
    if (cached.isEmpty()) return {};
    QMap<QString, QXDisplayMarketModel> cachedMap;
    for (const QXDisplayMarketModel &entry : cached)
        cachedMap.insert(entry.market(), entry);
    QStringList shown;
    for (const QXDisplayMarketModel &entry : markets) {
        const auto it = cachedMap.constFind(entry.market());
        if (it == cachedMap.constEnd() || it->hide()) continue;
        shown.append(entry.market());
        if (shown.size() >= maximumShownMarkets) break;
    }
    return shown;
}

QStringList QXDisplayMarketRules::defaultMarkets(const QStringList &codes, const QString &regionMarket) {
    const QStringList candidates = {QStringLiteral("US"), QStringLiteral("HK"),
                                    regionMarket.isEmpty() ? QStringLiteral("CN") : regionMarket};
    QStringList markets;
    for (const QString &candidate : candidates) {
        if (codes.contains(candidate) && !markets.contains(candidate)) markets.append(candidate);
    }
    if (markets.isEmpty() && !codes.isEmpty()) markets.append(codes.first());
    return markets.mid(0, maximumShownMarkets);
}

QList<QXDisplayMarketModel> QXDisplayMarketRules::configuredMarkets(const QList<QXDisplayMarketModel> &sorted,
                                                                    const QList<QXDisplayMarketModel> &cached,
                                                                    const QString &regionMarket) {
    QList<QXDisplayMarketModel> list = sorted;
    QStringList shown = cachedDisplayMarkets(list, cached);
    if (shown.isEmpty()) {
        QStringList codes;
        for (const QXDisplayMarketModel &entry : list)
            codes.append(entry.market());
        shown = defaultMarkets(codes, regionMarket);
    }
    for (QXDisplayMarketModel &entry : list) {
        if (!entry.market().isEmpty()) entry.setHide(!shown.contains(entry.market()));
    }
    return list;
}

QList<QXDisplayMarketModel>
QXDisplayMarketRules::shownMarkets(const QList<QXDisplayMarketModel> &configured) {
    QList<QXDisplayMarketModel> shown;
    for (const QXDisplayMarketModel &entry : configured) {
        if (!entry.hide()) shown.append(entry);
    }
    return shown;
}

bool QXDisplayMarketRules::canChangeVisibility(const QList<QXDisplayMarketModel> &entries, bool hide) {
    const qsizetype visible = shownMarkets(entries).size();
    return hide ? visible >= 2 : visible <= maximumShownMarkets - 1;
}

QList<QXDisplayMarketModel> QXDisplayMarketRules::cachedMarketsFromValue(const qx::Value &stored) {
    QList<QXDisplayMarketModel> markets;
    if (stored.metaType() != QMetaType::fromType<qx::ValueList>()) return markets;
    for (const qx::Value &element : stored.toList()) {
        if (const auto entry = QXDisplayMarketModel::fromKeyValues(element)) markets.append(*entry);
    }
    return markets;
}

qx::ValueList QXDisplayMarketRules::valueOfMarkets(const QList<QXDisplayMarketModel> &entries) {
    qx::ValueList list;
    for (const QXDisplayMarketModel &entry : entries)
        list.append(entry.keyValues());
    return list;
}
