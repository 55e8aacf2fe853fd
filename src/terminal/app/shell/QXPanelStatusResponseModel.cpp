#include "terminal/app/shell/QXPanelStatusResponseModel.h"

#include "core/utilities/JSONObjectCoercion.h"

namespace {

std::optional<qx::Value> responseField(const qx::ValueMap &map, const QString &key) {
    const auto it = map.constFind(key);
    if (it == map.constEnd() || qx::isNullValue(it.value())) return std::nullopt;
    return it.value();
}

template <class T> void responseRead(const qx::ValueMap &map, const QString &key, T &field) {
    if (const auto value = responseField(map, key)) {
        if (const std::optional<T> read = JSONObject::coerceFromJSON<T>(*value)) field = *read;
    }
}

} // namespace

const QStringList &QXPanelStatusResponseModel::markets() {
    static const QStringList list = {"US", "HK", "CN", "UK", "SI", "AU"};
    return list;
}

QXPanelStatusResponseModel::MarketStatus
QXPanelStatusResponseModel::statusOfMarket(const QString &code) const {
    if (code == QLatin1String("US")) return US;
    if (code == QLatin1String("HK")) return HK;
    if (code == QLatin1String("CN")) return CN;
    if (code == QLatin1String("UK")) return UK;
    if (code == QLatin1String("SI")) return SI;
    if (code == QLatin1String("AU")) return AU;
    return MarketStatus();
}

std::optional<QXPanelStatusResponseModel> QXPanelStatusResponseModel::fromValue(const qx::Value &value) {
    if (value.metaType() != QMetaType::fromType<qx::ValueMap>()) return std::nullopt;
    const qx::ValueMap map = value.toMap();
    QXPanelStatusResponseModel model;
    if (const auto ret = responseField(map, QStringLiteral("ret")))
        model.ret = JSONObject::coerceFromJSON<qint64>(*ret);
    responseRead(map, QStringLiteral("serverTime"), model.serverTime);
    responseRead(map, QStringLiteral("market"), model.market);
    if (const auto indices = responseField(map, QStringLiteral("indices")))
        model.indices = QXPanelStatusIndicesModel::listFromValue(*indices);
    responseRead(map, QStringLiteral("timeZone"), model.timeZone);
    responseRead(map, QStringLiteral("marketStatus"), model.marketStatus);

    const auto readMarket = [&map](const QString &code, MarketStatus &status) {
        responseRead(map, QStringLiteral("timeZone") + code, status.timeZone);
        responseRead(map, QStringLiteral("marketStatus") + code, status.marketStatus);
        responseRead(map, QStringLiteral("tradingStatus") + code, status.tradingStatus);
        if (const auto next = responseField(map, QStringLiteral("nextMarketStatus") + code))
            status.nextMarketStatus = QXNextMarketStatusFromValue(*next);
    };
    readMarket(QStringLiteral("US"), model.US);
    readMarket(QStringLiteral("HK"), model.HK);
    readMarket(QStringLiteral("CN"), model.CN);
    readMarket(QStringLiteral("UK"), model.UK);
    readMarket(QStringLiteral("SI"), model.SI);
    readMarket(QStringLiteral("AU"), model.AU);
    return model;
}
