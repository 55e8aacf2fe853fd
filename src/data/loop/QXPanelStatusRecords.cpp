#include "data/loop/QXPanelStatusRecords.h"

#include "core/models/QXQuoteRecords.h"
#include "core/utilities/JSONObjectCoercion.h"
#include "core/utilities/JSONObjectMappable.h"
#include "core/utilities/JSONRecordFields.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXLanguageUtil.h"

bool QXNextMarketStatusIsPresent(const QXNextMarketStatusModel *model) {
    if (!model || model->tag().isNull()) return false;
    const std::optional<qx::Decimal> begin = model->beginTime();
    return begin && !begin->isNaN() && !begin->isZero();
}

std::shared_ptr<QXNextMarketStatusModel> QXNextMarketStatusFromValue(const qx::Value &value) {
    if (!JSONObject::isRecord(value)) return nullptr;
    return JSONObject::modelFromJSON<QXNextMarketStatusModel>(value.toMap());
}

bool QXNextMarketStatusIsEqual(const QXNextMarketStatusModel *left, const QXNextMarketStatusModel *right) {
    if (!left || !right) return !left && !right;
    return left->tag() == right->tag() && left->tradingStatus() == right->tradingStatus() &&
           left->beginTime() == right->beginTime();
}

bool QXPanelStatusModel::operator==(const QXPanelStatusModel &other) const {
    return canLoop == other.canLoop && tradingStatus == other.tradingStatus &&
           isHkDuringDelay == other.isHkDuringDelay && overnight == other.overnight &&
           market == other.market && secType == other.secType && inBiding == other.inBiding &&
           marketChangeType == other.marketChangeType && indices == other.indices &&
           timeZone == other.timeZone && marketStatus == other.marketStatus &&
           QXNextMarketStatusIsEqual(nextMarketStatus.get(), other.nextMarketStatus.get());
}

std::optional<QXPanelStatusIndicesModel> QXPanelStatusIndicesModel::fromValue(const qx::Value &value) {
    if (!JSONObject::isRecord(value)) return std::nullopt;
    const qx::ValueMap map = value.toMap();
    QXPanelStatusIndicesModel model;
    JSONObject::readRecordField(map, "timestamp", model.timestamp);
    JSONObject::readRecordField(map, "market", model.market);
    JSONObject::readRecordField(map, "symbol", model.symbol);
    JSONObject::readRecordField(map, "name", model.name);
    JSONObject::readRecordField(map, "preClose", model.preClose);
    JSONObject::readRecordField(map, "latestPrice", model.latestPrice);
    return model;
}

std::optional<QList<QXPanelStatusIndicesModel>>
QXPanelStatusIndicesModel::listFromValue(const qx::Value &value) {
    if (value.metaType() != QMetaType::fromType<qx::ValueList>()) return std::nullopt;
    QList<QXPanelStatusIndicesModel> list;
    for (const qx::Value &element : value.toList()) {
        if (const auto model = fromValue(element)) list.append(*model);
    }
    return list;
}

QXPanelStatusModel QXPanelStatusModel::withMarket(const QString &market, quint64 secType) {
    QXPanelStatusModel model;
    model.tradingStatus = QXMarketTradingStatusTrading;
    model.market = market;
    model.secType = secType;
    model.marketChangeType = marketChangeTypeOf(market, secType);
    return model;
}

std::optional<QXPanelStatusModel> QXPanelStatusModel::fromValue(const qx::Value &value) {
    if (!JSONObject::isRecord(value)) return std::nullopt;
    const qx::ValueMap map = value.toMap();
    QXPanelStatusModel model;
    JSONObject::readRecordField(map, "market", model.market);
    JSONObject::readRecordField(map, "secType", model.secType);
    JSONObject::readRecordField(map, "timeZone", model.timeZone);
    JSONObject::readRecordField(map, "marketStatus", model.marketStatus);
    JSONObject::readRecordField(map, "tradingStatus", model.tradingStatus);
    if (const auto next = JSONObject::recordField(map, "nextMarketStatus"))
        model.nextMarketStatus = QXNextMarketStatusFromValue(*next);
    if (const auto indices = JSONObject::recordField(map, "indices"))
        model.indices =
            QXPanelStatusIndicesModel::listFromValue(*indices).value_or(QList<QXPanelStatusIndicesModel>());
    model.marketChangeType = marketChangeTypeOf(model.market, model.secType);
    return model;
}

qint64 QXPanelStatusModel::marketChangeTypeOf(const QString &market, quint64 secType) {
    const QString code = market.trimmed().toUpper();
    if (code == QLatin1String("FOREX") && secType == 9) return 128;
    if (code == QLatin1String("BOND") && secType == 10) return 256;
    if (code == QLatin1String("BOND") && secType == 12) return 512;
    if (code == QLatin1String("US")) return 1;
    if (code == QLatin1String("CN") || QXCodePredicates::isAMarketType(code)) return 2;
    if (code == QLatin1String("HK")) return 4;
    if (code == QLatin1String("UK")) return 8;
    if (code == QLatin1String("SI")) return 16;
    if (code == QLatin1String("AU")) return 32;
    if (code == QLatin1String("NZ")) return 1024;
    return 0;
}

QString QXPanelStatusModel::name() const {
    if (market == QLatin1String("US"))
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.stockMarketUS"));
    if (market == QLatin1String("HK"))
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.stockMarketHK"));
    if (market == QLatin1String("CN"))
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.stockMarketCN"));
    if (market == QLatin1String("UK"))
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.stockMarketUK"));
    if (market == QLatin1String("SI"))
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.stockMarketSI"));
    if (market == QLatin1String("AU"))
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.stockMarketAU"));
    if (market == QLatin1String("NZ"))
        return localizedString(QStringLiteral("desktop_comm_common_new_zealand"), "新西兰");
    return QString();
}

QString QXPanelStatusModel::timeZoneName() const {
    if (market == QLatin1String("US")) return QStringLiteral("America/New_York");
    if (market == QLatin1String("UK")) return QStringLiteral("Europe/London");
    if (market == QLatin1String("SI")) return QStringLiteral("Asia/Singapore");
    if (market == QLatin1String("AU")) return QStringLiteral("Australia/Sydney");
    if (market == QLatin1String("NZ")) return QStringLiteral("Pacific/Auckland");
    return QStringLiteral("Asia/Shanghai");
}

QString QXPanelStatusModel::timeZoneDesc() const {
    return QXDateUtil::zoneNameOfAbbreviation(timeZone);
}

QXMarketTimeZoneType QXPanelStatusModel::marketTimeZoneType() const {
    return QXDateUtil::zoneTypeOfMarket(market);
}
