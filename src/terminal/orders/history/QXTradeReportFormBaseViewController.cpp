#include "terminal/orders/history/QXTradeReportFormBaseViewController.h"

QString QXTradeSummaryHistory::rawValue(ColumnID column) {
    switch (column) {
    case ColumnID::instrument:
        return QStringLiteral("instrument");
    case ColumnID::name:
        return QStringLiteral("name");
    case ColumnID::side:
        return QStringLiteral("side");
    case ColumnID::quantity:
        return QStringLiteral("quantity");
    case ColumnID::price:
        return QStringLiteral("price");
    case ColumnID::filledAmount:
        return QStringLiteral("filledAmount");
    case ColumnID::totalCharge:
        return QStringLiteral("totalCharge");
    case ColumnID::counterpartyBroker:
        return QStringLiteral("counterpartyBroker");
    case ColumnID::currency:
        return QStringLiteral("currency");
    case ColumnID::createAt:
        return QStringLiteral("createAt");
    case ColumnID::statusUpdateAt:
        return QStringLiteral("statusUpdateAt");
    case ColumnID::securityType:
        return QStringLiteral("securityType");
    }
    return QString();
}

const QList<QXTradeSummaryHistory::ColumnID> &QXTradeSummaryHistory::historyColumnIDs() {
    static const QList<ColumnID> columns{
        ColumnID::instrument, ColumnID::name,         ColumnID::side,           ColumnID::quantity,
        ColumnID::price,      ColumnID::filledAmount, ColumnID::totalCharge,    ColumnID::counterpartyBroker,
        ColumnID::currency,   ColumnID::createAt,     ColumnID::statusUpdateAt, ColumnID::securityType,
    };
    return columns;
}

const std::shared_ptr<QXTradeSummaryForm> &QXTradeReportFormBaseViewController::summaryData() {
    if (!m_summaryData) m_summaryData = makeSummaryData();
    return m_summaryData;
}
