#include "terminal/market/lists/QXMarketQuoteTableViewController.h"

QXMarketQuoteTableViewController::QXMarketQuoteTableViewController(quint64 dataSourceType, QObject *parent)
    : QXViewController(parent)
    , m_dataSourceType(dataSourceType) {}
