#include "terminal/market/pages/QXMarketBONDTableViewController.h"

#include "core/utilities/QXMarketType.h"

QXMarketBONDTableViewController::QXMarketBONDTableViewController(quint64 dataSourceType, QObject *parent)
    : QXMarketQuoteTableViewController(dataSourceType, parent) {
    setMarketType(QXMarketTypeBOND);
    setSecTypeName(QStringLiteral("BOND"));
}
