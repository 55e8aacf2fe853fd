// The base of the account's trade report lists: it makes its report form once, on first use,
// and builds the list's columns from the ids its subclass names.
#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace QXTradeSummaryHistory {
// Raw values equal the case names.
enum class ColumnID {
    instrument,
    name,
    side,
    quantity,
    price,
    filledAmount,
    totalCharge,
    counterpartyBroker,
    currency,
    createAt,
    statusUpdateAt,
    securityType,
};
QString rawValue(ColumnID column);
// The trade history's columns, in order.
const QList<ColumnID> &historyColumnIDs();
} // namespace QXTradeSummaryHistory

class QXTradeSummaryForm {
public:
    explicit QXTradeSummaryForm(bool isTradeSummary)
        : m_isTradeSummary(isTradeSummary) {}
    bool isTradeSummary() const { return m_isTradeSummary; }

private:
    bool m_isTradeSummary;
};

class QXTradeReportFormBaseViewController {
public:
    virtual ~QXTradeReportFormBaseViewController() = default;

    // The report form, made by makeSummaryData() on first use and kept.
    const std::shared_ptr<QXTradeSummaryForm> &summaryData();
    // The list's column ids, one table column each, in order.
    QList<QXTradeSummaryHistory::ColumnID> columns() const { return defaultColumns(); }

protected:
    virtual std::shared_ptr<QXTradeSummaryForm> makeSummaryData() const {
        return std::make_shared<QXTradeSummaryForm>(true);
    }
    virtual QList<QXTradeSummaryHistory::ColumnID> defaultColumns() const { return {}; }

private:
    std::shared_ptr<QXTradeSummaryForm> m_summaryData;
};
