// The quote table of the bond market page: every bond table lists the bond market (12) with
// the security type "BOND", whatever data source it was made with (the page uses 3).
#pragma once

#include "terminal/market/lists/QXMarketQuoteTableViewController.h"

class QXMarketBONDTableViewController : public QXMarketQuoteTableViewController {
    Q_OBJECT
public:
    explicit QXMarketBONDTableViewController(quint64 dataSourceType, QObject *parent = nullptr);
};
