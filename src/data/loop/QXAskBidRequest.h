// The order-book request a view registers with the quotes core, and the protocol of the views
// that receive order books.
//
// Requests with equal keys (currentReqIdentifier) share one order-book work: the task type, the
// market, the symbol, the security type, the request's type and props and its price and lot
// types.
#pragma once

#include "core/models/QXAskBidBaseResponse.h"
#include "core/security/QXSecurity.h"
#include "net/http/QXCoreRequestModel.h"
#include "platform/error.h"

#include <QString>

#include <memory>
#include <optional>

// A view that shows order books.
class QXAskBidResponse {
public:
    virtual ~QXAskBidResponse() = default;
    // A response, an error, or both; called on the main thread.
    virtual void askBidResponse(const std::shared_ptr<QXAskBidBaseResponse> &response,
                                const std::optional<qx::Error> &error) = 0;
    // Views that show IPO order books answer true and take them here.
    virtual bool respondsToIpoAskBidResponse() const { return false; }
    virtual void ipoAskBidResponse(const std::shared_ptr<QXAskBidBaseResponse> &,
                                   const std::optional<qx::Error> &) {}
};

// Request types.
enum QXAskBidRequestType : quint64 {
    QXAskBidRequestTypeBasic = 0,
    QXAskBidRequestTypeDeep = 1,
};

class QXAskBidRequest : public QXCoreRequestModel {
public:
    QXAskBidRequest() = default;
    QXAskBidRequest(std::shared_ptr<QXSecurity> security, quint64 requestType)
        : m_security(std::move(security))
        , m_requestType(requestType) {}

    const std::shared_ptr<QXSecurity> &security() const { return m_security; }
    void setSecurity(std::shared_ptr<QXSecurity> security) { m_security = std::move(security); }
    quint64 requestType() const { return m_requestType; }
    void setRequestType(quint64 type) { m_requestType = type; }
    bool isDeep() const { return m_requestType == QXAskBidRequestTypeDeep; }
    // 1: merged prices (Singapore).
    quint64 priceType() const { return m_priceType; }
    void setPriceType(quint64 type) { m_priceType = type; }
    // 1: the odd lot.
    quint64 lotType() const { return m_lotType; }
    void setLotType(quint64 type) { m_lotType = type; }
    const QString &type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }
    const QString &props() const { return m_props; }
    void setProps(const QString &props) { m_props = props; }

    // The view that gets the books (held weakly); also the request's target.
    std::shared_ptr<QXAskBidResponse> askBidTarget() const { return m_askBidTarget.lock(); }
    void setAskBidTarget(const std::shared_ptr<QXAskBidResponse> &target);

    // "com.iquarn.askBidTaskType.deep" or ".basic", market, symbol (push symbol of options and
    // futures options, identifier of combinations), security type, type, props, price type and lot
    // type, joined by "_"; missing parts are empty.
    QString currentReqIdentifier() const;
    // No for no security or an index; a deep request of a US security: no for over-the-counter
    // securities, and for stocks and warrants unless both props and type are set.
    bool isRequestValid() const;

private:
    std::shared_ptr<QXSecurity> m_security;
    quint64 m_requestType = QXAskBidRequestTypeBasic;
    quint64 m_priceType = 0;
    quint64 m_lotType = 0;
    QString m_type;
    QString m_props;
    std::weak_ptr<QXAskBidResponse> m_askBidTarget;
};
