// The trade-info page of the settings window, as far as its tabs go: the tab identifiers and the
// page's default list of tabs, chosen once per page from the user's account open type.
#pragma once

#include <QList>
#include <QString>

class QXContentTradeInfoViewController {
public:
    enum class QXTabType : qint64 { costAlgorithm = 0, mostUsedQuantity = 1, mostUsedPrices = 2 };

    // Made once per process on first use; every call gives the same object.
    static const QString &costMethodIdentifier();
    static const QString &mostQuantitiesIdentifier();
    static const QString &mostUsedPricesIdentifier();
    static const QString &identifier(QXTabType tab);

    // 0 (no trading account): quantities, prices; any account: cost, quantities, prices.
    static const QList<QXTabType> &defaultTabs(qint64 accountOpenType);

    // The tabs follow the signed-in user's account open type at the time the page is made.
    QXContentTradeInfoViewController();
    const QList<QXTabType> &tabs() const { return m_tabs; }
    void setTabs(const QList<QXTabType> &tabs) { m_tabs = tabs; }
    // The tab's position in the page's list, or -1.
    qsizetype indexOfTab(const QString &identifier) const;

private:
    QList<QXTabType> m_tabs;
};
