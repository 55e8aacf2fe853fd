// The tick requests views register with the quotes core, and the interfaces through which the
// tick works answer them.
//
// A full tick request (the tick-by-tick list with per-minute statistics) either follows the live
// end (both indexes open and no minute asked: needLoop), asks an index range, or asks the trades
// of one minute (timeinterval, milliseconds). A brief tick request (the tick panel's short list)
// is a latest request when it follows the live end (futures: no begin index; others: both
// indexes open), else it asks an older page.
//
// Requests keep their target weakly; the target hears the answers through the response
// interface it was registered with, always on the main thread.
#pragma once

#include "core/models/QXTradeTickBriefResponseModel.h"
#include "core/models/QXTradeTickResponse.h"
#include "core/security/QXSecurity.h"
#include "data/loop/QXTaskControl.h"
#include "net/http/QXCoreRequestModel.h"
#include "platform/error.h"

#include <memory>
#include <optional>

class QXTradeTickRequest;
class QXTradeTickBriefRequest;

// The answer of a full tick request: the cached page of its security (or none) and the error of
// a failed fetch (or none).
class QXTradeTickResponseTarget {
public:
    virtual ~QXTradeTickResponseTarget() = default;
    virtual void tradeTickRequest(const std::shared_ptr<QXTradeTickRequest> &request,
                                  const std::shared_ptr<const QXTradeTickResponse> &response,
                                  const std::optional<qx::Error> &error) = 0;
};

class QXTradeTickBriefResponseTarget {
public:
    virtual ~QXTradeTickBriefResponseTarget() = default;
    virtual void tradeTickRequest(const std::shared_ptr<QXTradeTickBriefRequest> &request,
                                  const std::shared_ptr<const QXTradeTickBriefResponseModel> &response,
                                  const std::optional<qx::Error> &error) = 0;
};

class QXTradeTickRequest : public QXCoreRequestModel, public QXTaskProvider {
public:
    QXTradeTickRequest() = default;
    QXTradeTickRequest(std::shared_ptr<QXSecurity> security,
                       const std::shared_ptr<QXTradeTickResponseTarget> &target);

    std::shared_ptr<QXSecurity> security() const { return m_security; }
    void setSecurity(std::shared_ptr<QXSecurity> security) { m_security = std::move(security); }
    qint64 limit() const { return m_limit; }
    void setLimit(qint64 limit) { m_limit = limit; }
    qint64 beginIndex() const { return m_beginIndex; }
    void setBeginIndex(qint64 index) { m_beginIndex = index; }
    qint64 endIndex() const { return m_endIndex; }
    void setEndIndex(qint64 index) { m_endIndex = index; }
    // 0, or a time (ms) whose minute the request asks for.
    qint64 timeinterval() const { return m_timeinterval; }
    void setTimeinterval(qint64 time) { m_timeinterval = time; }
    // Follows the live end: no minute asked and both indexes open.
    bool needLoop() const { return m_timeinterval == 0 && m_beginIndex == -1 && m_endIndex == -1; }

    // The target as its response interface (also the base's target).
    std::shared_ptr<QXTradeTickResponseTarget> responseTarget() const { return m_responseTarget.lock(); }
    void setResponseTarget(const std::shared_ptr<QXTradeTickResponseTarget> &target);

private:
    std::shared_ptr<QXSecurity> m_security;
    qint64 m_limit = 200;
    qint64 m_beginIndex = -1;
    qint64 m_endIndex = -1;
    qint64 m_timeinterval = 0;
    std::weak_ptr<QXTradeTickResponseTarget> m_responseTarget;
};

class QXTradeTickBriefRequest : public QXCoreRequestModel, public QXTaskProvider {
public:
    QXTradeTickBriefRequest() = default;
    QXTradeTickBriefRequest(std::shared_ptr<QXSecurity> security,
                            const std::shared_ptr<QXTradeTickBriefResponseTarget> &target);

    std::shared_ptr<QXSecurity> security() const { return m_security; }
    void setSecurity(std::shared_ptr<QXSecurity> security) { m_security = std::move(security); }
    qint64 limit() const { return m_limit; }
    void setLimit(qint64 limit) { m_limit = limit; }
    qint64 beginIndex() const { return m_beginIndex; }
    void setBeginIndex(qint64 index) { m_beginIndex = index; }
    qint64 endIndex() const { return m_endIndex; }
    void setEndIndex(qint64 index) { m_endIndex = index; }
    // Futures: no begin index; others: both indexes open.
    bool isLatestRequest() const;

    std::shared_ptr<QXTradeTickBriefResponseTarget> responseTarget() const { return m_responseTarget.lock(); }
    void setResponseTarget(const std::shared_ptr<QXTradeTickBriefResponseTarget> &target);

private:
    std::shared_ptr<QXSecurity> m_security;
    qint64 m_limit = 50;
    qint64 m_beginIndex = -1;
    qint64 m_endIndex = -1;
    std::weak_ptr<QXTradeTickBriefResponseTarget> m_responseTarget;
};
