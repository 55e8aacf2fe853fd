// The positions view's controller, as far as its financial-metrics request goes: while the view
// shows, one request is registered with the quotes core for the securities of its positions;
// it is withdrawn when the view is about to disappear and before every refresh.
#pragma once

#include "ui/views/QXViewController.h"

#include <functional>
#include <memory>

class QXCoreRequestModel;
class QXFinancialMetricsRequest;

class QXPositionsViewController : public QXViewController {
    Q_OBJECT
public:
    // Withdraws a request from the quotes core.
    using RequestRemover = std::function<void(const std::shared_ptr<QXCoreRequestModel> &request)>;

    explicit QXPositionsViewController(QObject *parent = nullptr);

    const std::shared_ptr<QXFinancialMetricsRequest> &financialRequest() const { return m_financialRequest; }
    void setFinancialRequest(std::shared_ptr<QXFinancialMetricsRequest> request) {
        m_financialRequest = std::move(request);
    }

    // Hands the current request (if any) to the quotes core's remove() and forgets it, so a
    // second call asks the core nothing.
    void removeFinancialRequest();

    // Where withdrawn requests go: the current user's quotes core unless replaced (tests).
    void setRequestRemover(RequestRemover remover) { m_requestRemover = std::move(remover); }

private:
    std::shared_ptr<QXFinancialMetricsRequest> m_financialRequest;
    RequestRemover m_requestRemover;
};
