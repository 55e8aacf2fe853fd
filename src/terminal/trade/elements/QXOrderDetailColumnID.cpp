#include "terminal/trade/elements/QXOrderDetailColumnID.h"

#define QX_ORDER_DETAIL_COLUMN_ID(function, text)                                                            \
    const QString &QXOrderDetailColumnID::function() {                                                       \
        static const QString identifier = QStringLiteral(text);                                              \
        return identifier;                                                                                   \
    }

QX_ORDER_DETAIL_COLUMN_ID(name, "name")
QX_ORDER_DETAIL_COLUMN_ID(dealBefore, "dealBefore")
QX_ORDER_DETAIL_COLUMN_ID(change, "change")
QX_ORDER_DETAIL_COLUMN_ID(dealAfter, "dealAfter")
QX_ORDER_DETAIL_COLUMN_ID(spacing, "spacing")
QX_ORDER_DETAIL_COLUMN_ID(cellView, "cellView")

#undef QX_ORDER_DETAIL_COLUMN_ID
