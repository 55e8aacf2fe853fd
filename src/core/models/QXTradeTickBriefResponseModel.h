// The brief trade tick list of one security: the latest trades shown in the tick panel beside a
// quote, as the quote service answers a tick page and as pushed ticks are translated into one.
//
// Indexes: a page names its first tick `beginIndex` and the index after its last `endIndex`;
// after mapping, a page whose first item carries no index has its items numbered from
// `beginIndex`, and `endIndex` is lowered by one (when above `beginIndex`) so it names the last
// tick. Futures ticks carry their own index, 10 × the service's tick id + the position of the
// trade among the tick's merged trades.
#pragma once

#include "core/models/QXBaseModel.h"

#include <QList>
#include <QString>

#include <memory>

class QXTradeTickBriefItem : public QXBaseModel {
public:
#define QX_TRADE_TICK_BRIEF_ITEM_FIELDS(X)                                                                   \
    X(qint64, index, setIndex)                                                                               \
    X(double, time, setTime)                                                                                 \
    X(QXOptionalDecimal, price, setPrice)                                                                    \
    X(QXOptionalDecimal, volume, setVolume)                                                                  \
    X(QString, part, setPart)                                                                                \
    X(QString, type, setType)
    QX_TRADE_TICK_BRIEF_ITEM_FIELDS(QX_MODEL_PROPERTY)

public:
    QXTradeTickBriefItem() {
        setIndex(-1);
    }
    void mapFields(JSONObject::Mapper &mapper) override;
};

using QXTradeTickBriefItemList = QList<std::shared_ptr<QXTradeTickBriefItem>>;

// Items without an index of their own are numbered from `beginIndex`; a range that names the
// index after its last tick is closed (see above). Both the brief and the full tick page use it.
void QXTradeTickNumberItems(QXTradeTickBriefItemList &items, qint64 beginIndex);

class QXTradeTickBriefResponseModel : public QXBaseModel {
public:
#define QX_TRADE_TICK_BRIEF_FIELDS(X)                                                                        \
    X(qint64, beginIndex, setBeginIndex)                                                                     \
    X(qint64, endIndex, setEndIndex)                                                                         \
    X(double, serverTime, setServerTime)                                                                     \
    X(QXTradeTickBriefItemList, items, setItems)
    QX_TRADE_TICK_BRIEF_FIELDS(QX_MODEL_PROPERTY)

public:
    QXTradeTickBriefResponseModel() {
        setBeginIndex(-1);
        setEndIndex(-1);
    }
    void mapFields(JSONObject::Mapper &mapper) override;
    void didMapFields(JSONObject::Mapper &mapper) override;
};
