#include "terminal/market/boards/QXActivityModel.h"

#include "core/utilities/JSONObjectCoercion.h"
#include "core/utilities/JSONObjectMappable.h"
#include "core/utilities/JSONRecordFields.h"
#include "core/utilities/QXDateUtil.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXNumberFormatter.h"
#include "terminal/quote/basics/QXQuoteOpenModel.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace {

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
    if (!JSONObject::isRecord(value)) return std::nullopt;
    const qx::ValueMap map = value.toMap();
    QXActivityModel model;
    JSONObject::readRecordField(map, "symbol", model.symbol);
    JSONObject::readRecordField(map, "market", model.market);
    JSONObject::readRecordField(map, "secType", model.secType);
    JSONObject::readRecordField(map, "activeType", model.activeType);
    JSONObject::readRecordField(map, "name", model.name);
    JSONObject::readRecordField(map, "packageName", model.packageName);
    JSONObject::readRecordField(map, "activeShortName", model.activeShortName);
    JSONObject::readRecordField(map, "quoteChange", model.quoteChange);
    JSONObject::readRecordField(map, "latestPrice", model.latestPrice);
    std::optional<qx::Decimal> stamp;
    JSONObject::readRecordField(map, "timeStamp", stamp);
    if (stamp) model.timeStamp = stamp->toDouble();
    return model;
}

std::optional<QXActivityModelList> QXActivityModelList::fromValue(const qx::Value &value) {
    if (!JSONObject::isRecord(value)) return std::nullopt;
    const qx::ValueMap map = value.toMap();
    QXActivityModelList list;
    if (const auto items = JSONObject::recordField(map, "activeResultList");
        items && items->metaType() == QMetaType::fromType<qx::ValueList>()) {
        list.hasActiveResultList = true;
        for (const qx::Value &item : items->toList())
            if (auto model = QXActivityModel::fromValue(item)) list.activeResultList.append(*model);
    }
    std::optional<qx::Decimal> index;
    JSONObject::readRecordField(map, "index", index);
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
