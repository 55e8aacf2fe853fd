#include "core/models/QXTradeTickBriefResponseModel.h"

QX_MODEL_MAP_FIELDS_IMPL(QXTradeTickBriefItem, QXBaseModel, QX_TRADE_TICK_BRIEF_ITEM_FIELDS)
QX_MODEL_MAP_FIELDS_IMPL(QXTradeTickBriefResponseModel, QXBaseModel, QX_TRADE_TICK_BRIEF_FIELDS)

void QXTradeTickNumberItems(QXTradeTickBriefItemList &items, qint64 beginIndex) {
    if (items.isEmpty() || !items.first() || items.first()->index() != -1) return;
    qint64 index = beginIndex;
    for (const auto &item : items)
        if (item) item->setIndex(index++);
}

void QXTradeTickBriefResponseModel::didMapFields(JSONObject::Mapper &mapper) {
    if (mapper.direction() == JSONObject::Mapper::Direction::fromJSON) {
        QXTradeTickBriefItemList list = items();
        list.removeAll(nullptr);
        QXTradeTickNumberItems(list, beginIndex());
        setItems(list);
        if (beginIndex() < endIndex()) setEndIndex(endIndex() - 1);
    }
    QXBaseModel::didMapFields(mapper);
}
