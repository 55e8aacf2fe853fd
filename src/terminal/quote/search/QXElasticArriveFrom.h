// Which list an expanding search box serves; its page name is the page of the search analytics
// events. A new search box serves stock positions.
#pragma once

#include <QString>

enum class QXElasticArriveFrom : quint64 {
    stockPosition = 0,
    componentPosition = 1,
    stockOrder = 2,
    componentOrder = 3
};

inline QString pageName(QXElasticArriveFrom from) {
    switch (from) {
    case QXElasticArriveFrom::stockPosition:
        return QStringLiteral("个股持仓组件");
    case QXElasticArriveFrom::componentPosition:
        return QStringLiteral("组件化持仓组件");
    case QXElasticArriveFrom::stockOrder:
        return QStringLiteral("个股订单");
    case QXElasticArriveFrom::componentOrder:
        return QStringLiteral("组件化订单");
    }
    return QString();
}
