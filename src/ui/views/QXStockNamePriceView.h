// One line showing one security: market icon, name and symbol, and at the right end the last
// price and change rate in the security's rise/fall colours. While it shows a security it
// observes the record and keeps a detail-quote request with the quotes core.
//
// The quotes core sits with the signed-in user's cores; the terminal registers the one the view
// talks to (QXStockNamePriceQuotes::install), and tests install a fake.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QXQuoteDetailRequest;
class QXSecurity;
class QXSecurityMonitorProtocol;
class QXXLabel;

class QXStockNamePriceQuotes {
public:
    virtual ~QXStockNamePriceQuotes() = default;
    virtual void getQuotesDetailWithRequest(const std::shared_ptr<QXQuoteDetailRequest> &request) = 0;
    virtual void remove(const std::shared_ptr<QXQuoteDetailRequest> &request) = 0;

    // The quotes core views use; none until the terminal installs it (requests are then skipped).
    static std::shared_ptr<QXStockNamePriceQuotes> installed();
    static void install(std::shared_ptr<QXStockNamePriceQuotes> quotes);
};

class QXStockNamePriceView : public QWidget {
    Q_OBJECT
public:
    explicit QXStockNamePriceView(QWidget *parent = nullptr);
    ~QXStockNamePriceView() override;

    // Shows another security (or none), keeping `ready` to run after each name update. The same
    // identifier again changes nothing. With none the last name and price stay on screen.
    void setSecurity(const std::shared_ptr<QXSecurity> &security, std::function<void()> ready = {});
    const std::shared_ptr<QXSecurity> &security() const { return m_security; }
    const std::shared_ptr<QXQuoteDetailRequest> &detailRequest() const { return m_detailRequest; }
    bool isNameHasSet() const { return m_isNameHasSet; }

    // The record reported an update.
    void propertyUpdatedOfSecurity(QXSecurity &security);

    // Texts shown: the name line, without a price "--  --".
    static QString pricePlaceholder();
    QLabel *iconImageView();
    QXXLabel *nameLabel();
    QXXLabel *priceLabel();

private:
    void updateName();
    void updatePrice();
    void stopObserving(const std::shared_ptr<QXSecurity> &security);

    std::function<void()> m_ready;
    std::shared_ptr<QXSecurity> m_security;
    std::shared_ptr<QXQuoteDetailRequest> m_detailRequest;
    std::shared_ptr<QXSecurityMonitorProtocol> m_monitor; // forwards the record's reports here
    bool m_isNameHasSet = false;
    QPointer<QLabel> m_iconImageView;
    QPointer<QXXLabel> m_nameLabel;
    QPointer<QXXLabel> m_priceLabel;
};
