#include "terminal/market/boards/QXActivityModel.h"

#include "core/utilities/JSONObjectCoercion.h"
#include "core/utilities/JSONObjectMappable.h"
#include "core/utilities/QXDateUtil.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXNumberFormatter.h"
#include "terminal/quote/basics/QXQuoteOpenModel.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace {

std::optional<qx::Value> activityField(const qx::ValueMap &map, const char *key) {
    const auto it = map.constFind(QLatin1String(key));
    if (it == map.constEnd() || qx::isNullValue(it.value())) return std::nullopt;
    return it.value();
}

void activityReadText(const qx::ValueMap &map, const char *key, QString &field) {
    if (const auto value = activityField(map, key)) {
        if (const auto read = JSONObject::coerceFromJSON<QString>(*value)) field = *read;
    }
}

void activityReadDecimal(const qx::ValueMap &map, const char *key, std::optional<qx::Decimal> &field) {
    if (const auto value = activityField(map, key)) {
        const auto read = JSONObject::coerceFromJSON<qx::Decimal>(*value);
        if (read && !read->isNaN()) field = *read;
    }
}

bool activityIsMap(const qx::Value &value) { return value.metaType() == QMetaType::fromType<qx::ValueMap>(); }

struct ActivityPackage {
    const char *market;
    const char *package;
    const char *nameKey;
};

// In the order of the window's tabs.
constexpr ActivityPackage activityPackages[] = {
    {"US", "package_china", "desktop_mac_common_com.iquarn.activity.usActivityChinaNameKey"},
    {"US", "package_indices_INX", "desktop_mac_common_com.iquarn.activity.usActivityInxIndicesNameKey"},
    {"HK", "package_HSCEI", "desktop_mac_common_com.iquarn.activity.hkActivityHSCEINameKey"},
    {"HK", "package_HSCCI", "desktop_mac_common_com.iquarn.activity.hkActivityHSCCINameKey"},
};

} // namespace

QString QXActivityModel::timeForDisplay() const {
    if (!timeStamp || !std::isfinite(*timeStamp) || *timeStamp <= 0) return QStringLiteral("--");
    const double ms = *timeStamp > 1e11 ? *timeStamp : *timeStamp * 1000.0;
    const QTimeZone zone(QXDateUtil::zoneNameOfMarket(market).toUtf8());
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), zone).toString(QStringLiteral("HH:mm"));
}

QString QXActivityModel::changeRateForDisplay() const {
    if (!quoteChange) return QStringLiteral("--");
    return QXNumberFormatter::formatePercentNumber(qx::Number(*quoteChange), true);
}

std::shared_ptr<QXQuoteOpenModel> QXActivityModel::quoteOpenModel() const {
    return QXQuoteOpenModel::openWithSymbol(symbol, market, secType.isEmpty() ? QStringLiteral("STK") : secType);
}

std::optional<QXActivityModel> QXActivityModel::fromValue(const qx::Value &value) {
    if (!activityIsMap(value)) return std::nullopt;
    const qx::ValueMap map = value.toMap();
    QXActivityModel model;
    activityReadText(map, "symbol", model.symbol);
    activityReadText(map, "market", model.market);
    activityReadText(map, "secType", model.secType);
    activityReadText(map, "activeType", model.activeType);
    activityReadText(map, "name", model.name);
    activityReadText(map, "packageName", model.packageName);
    activityReadText(map, "activeShortName", model.activeShortName);
    activityReadDecimal(map, "quoteChange", model.quoteChange);
    activityReadDecimal(map, "latestPrice", model.latestPrice);
    std::optional<qx::Decimal> stamp;
    activityReadDecimal(map, "timeStamp", stamp);
    if (stamp) model.timeStamp = stamp->toDouble();
    return model;
}

std::optional<QXActivityModelList> QXActivityModelList::fromValue(const qx::Value &value) {
    if (!activityIsMap(value)) return std::nullopt;
    const qx::ValueMap map = value.toMap();
    QXActivityModelList list;
    if (const auto items = activityField(map, "activeResultList");
        items && items->metaType() == QMetaType::fromType<qx::ValueList>()) {
        list.hasActiveResultList = true;
        for (const qx::Value &item : items->toList())
            if (auto model = QXActivityModel::fromValue(item)) list.activeResultList.append(*model);
    }
    std::optional<qx::Decimal> index;
    activityReadDecimal(map, "index", index);
    if (index) list.index = static_cast<qint64>(index->toDouble());
    return list;
}

QStringList QXActivityTypeModel::getPackageTypeByMarket(const QString &market) {
    QStringList packages;
    for (const ActivityPackage &entry : activityPackages)
        if (market == QLatin1String(entry.market)) packages.append(QString::fromLatin1(entry.package));
    return packages;
}

QStringList QXActivityTypeModel::getPackageNameByMarket(const QString &market) {
    QStringList names;
    for (const ActivityPackage &entry : activityPackages)
        if (market == QLatin1String(entry.market)) names.append(localizedString(QString::fromLatin1(entry.nameKey), ""));
    return names;
}

std::optional<QString> QXActivityTypeModel::getMarketByPackage(const QString &package) {
    for (const ActivityPackage &entry : activityPackages)
        if (package == QLatin1String(entry.package)) return QString::fromLatin1(entry.market);
    return std::nullopt;
}

QString QXActivityTypeModel::displayNameOfPackage(const QString &package) {
    for (const ActivityPackage &entry : activityPackages)
        if (package == QLatin1String(entry.package)) return localizedString(QString::fromLatin1(entry.nameKey), "");
    return {};
}
