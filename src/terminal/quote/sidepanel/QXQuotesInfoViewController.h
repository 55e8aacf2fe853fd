// The quote side panel of the main window: the security's information tabs beside the quote
// page. The tabs have not come yet: it shows the empty page named for it and keeps the
// security it was last given.
#pragma once

#include "ui/views/QXViewController.h"
#include <memory>

class QXQuoteOpenModel;
using QXQuoteOpenModelPtr = std::shared_ptr<QXQuoteOpenModel>;

class QXQuotesInfoViewController : public QXViewController {
    Q_OBJECT
public:
    explicit QXQuotesInfoViewController(QObject *parent = nullptr);

    // Shows the security; null is ignored.
    void updateWith(const QXQuoteOpenModelPtr &model);
    QXQuoteOpenModelPtr openModel() const { return m_openModel; }
    // Refreshes the trade tab's advanced-order information (asked when the stock module shows).
    void updateAdvanceOrderInfo() { ++m_advanceOrderInfoUpdates; }
    qint64 advanceOrderInfoUpdates() const { return m_advanceOrderInfoUpdates; }

protected:
    void viewDidLoad() override;

private:
    QXQuoteOpenModelPtr m_openModel;
    qint64 m_advanceOrderInfoUpdates = 0;
};
