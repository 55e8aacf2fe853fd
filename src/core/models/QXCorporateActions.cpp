#include "core/models/QXCorporateActions.h"

void QXStockRightsModel::mapFields(JSONObject::Mapper &mapper) {
    using JSONObject::mapField;
    QXBaseModel::mapFields(mapper);
    mapField(rightsSymbol, mapper[QStringLiteral("rightsSymbol")]);
    mapField(symbol, mapper[QStringLiteral("symbol")]);
    mapField(firstDealingDate, mapper[QStringLiteral("firstDealingDate")]);
    mapField(lastDealingDate, mapper[QStringLiteral("lastDealingDate")]);
}

void QXStockSymbolChangeModel::mapFields(JSONObject::Mapper &mapper) {
    using JSONObject::mapField;
    QXBaseModel::mapFields(mapper);
    mapField(symbolNew, mapper[QStringLiteral("newSymbol")]);
    mapField(executeDate, mapper[QStringLiteral("executeDate")]);
}
