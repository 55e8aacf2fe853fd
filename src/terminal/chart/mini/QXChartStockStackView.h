// The header rows of a chart, one per security: each shows a bar's values against its previous
// close, or empty values without a bar.
#pragma once

#include "core/security/QXSecurity.h"
#include "terminal/chart/data/QXStockKLineItemModel.h"

#include <QMap>
#include <QString>

#include <memory>

class QXChartStockStackView {
public:
    struct Row {
        std::shared_ptr<QXSecurity> security;
        std::shared_ptr<QXStockKLineItemModel> bar; // none: empty values
        double preClose = 0;
    };

    // The row of the security (by identifier) shows the bar, or empty values without one.
    void updateBarInfo(const std::shared_ptr<QXStockKLineItemModel> &bar,
                       const std::shared_ptr<QXSecurity> &security, double preClose) {
        if (!security) return;
        m_rows.insert(security->identifier(), Row{security, bar, preClose});
    }
    std::optional<Row> row(const QString &identifier) const {
        if (!m_rows.contains(identifier)) return std::nullopt;
        return m_rows.value(identifier);
    }

private:
    QMap<QString, Row> m_rows;
};
