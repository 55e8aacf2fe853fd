// The request to open a security's quote page: the security's identity (it is a stock model)
// with where the request came from and whether it may switch the main window to the stock
// module. Sent as the object of "com.iquarn.notification.selectNewContract" and
// "com.iquarn.notification.sideOpen".
#pragma once

#include "core/models/QXStockModel.h"

#include <QString>

#include <memory>
#include <optional>

class QXQuoteOpenModel;
using QXQuoteOpenModelPtr = std::shared_ptr<QXQuoteOpenModel>;

class QXQuoteOpenModel : public QXStockModel {
public:
    QXQuoteOpenModel() = default;
    // The stock's identity.
    explicit QXQuoteOpenModel(const QXStockModel &stock);

    // A null or empty security type is left unset.
    static QXQuoteOpenModelPtr openWithSymbol(const QString &symbol, const QString &market,
                                              const QString &secType = QString());
    static QXQuoteOpenModelPtr initWithStock(const QXStockModel &stock);

    // The analytics text of where the user opened the quote from; none when unknown.
    const std::optional<QString> &trackingArriveFrom() const { return m_trackingArriveFrom; }
    void setTrackingArriveFrom(const std::optional<QString> &arriveFrom) {
        m_trackingArriveFrom = arriveFrom;
    }
    // The request asks that the main window stays on its module.
    bool isStockTabSwitchDisabled() const { return m_isStockTabSwitchDisabled; }
    void setIsStockTabSwitchDisabled(bool disabled) { m_isStockTabSwitchDisabled = disabled; }

private:
    std::optional<QString> m_trackingArriveFrom;
    bool m_isStockTabSwitchDisabled = false;
};

// Whether the terminal offers no quotes for the market and security type codes (codes compare
// without regard to case; an unknown market or type has none).
bool qx_isUnsupportQuoteOfMarket(const QString &market, const QString &secType);
