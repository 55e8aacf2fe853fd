// The quote table of a market page, as far as the pages set it up: the data source it lists,
// the market and the security type name. A new table supports temporary lists, takes single
// clicks and selects its first row once rows arrive; no row is selected yet.
#pragma once

#include "ui/views/QXViewController.h"

#include <QString>

class QXMarketQuoteTableViewController : public QXViewController {
    Q_OBJECT
public:
    explicit QXMarketQuoteTableViewController(quint64 dataSourceType, QObject *parent = nullptr);

    quint64 dataSourceType() const { return m_dataSourceType; }
    quint64 marketType() const { return m_marketType; }
    void setMarketType(quint64 marketType) { m_marketType = marketType; }
    QString secTypeName() const { return m_secTypeName; }
    void setSecTypeName(const QString &secTypeName) { m_secTypeName = secTypeName; }

    bool supportsTemporaryList() const { return m_supportsTemporaryList; }
    bool singleClickEnabled() const { return m_singleClickEnabled; }
    bool selectsFirstRowAutomatically() const { return m_selectsFirstRowAutomatically; }
    // -1 while no row is selected.
    qint64 selectedRow() const { return m_selectedRow; }

private:
    quint64 m_dataSourceType = 0;
    quint64 m_marketType = 0;
    QString m_secTypeName;
    bool m_supportsTemporaryList = true;
    bool m_singleClickEnabled = true;
    bool m_selectsFirstRowAutomatically = true;
    qint64 m_selectedRow = -1;
};
