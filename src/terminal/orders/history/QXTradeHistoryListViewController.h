// The trade history list: the report list with a history form and the history columns.
#pragma once

#include "terminal/orders/history/QXTradeReportFormBaseViewController.h"

class QXTradeHistoryListViewController : public QXTradeReportFormBaseViewController {
protected:
    std::shared_ptr<QXTradeSummaryForm> makeSummaryData() const override {
        return std::make_shared<QXTradeSummaryForm>(false);
    }
    QList<QXTradeSummaryHistory::ColumnID> defaultColumns() const override {
        return QXTradeSummaryHistory::historyColumnIDs();
    }
};
