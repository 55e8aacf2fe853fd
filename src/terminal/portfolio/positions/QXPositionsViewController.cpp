#include "terminal/portfolio/positions/QXPositionsViewController.h"

#include "data/loop/QXApplication.h"
#include "data/loop/QXFinancialMetricsRequest.h"
#include "data/loop/QXQuotesCore.h"

#include <utility>

QXPositionsViewController::QXPositionsViewController(QObject *parent)
    : QXViewController(parent) {
    m_requestRemover = [](const std::shared_ptr<QXCoreRequestModel> &request) {
        const auto userCore = QXApplication::sharedApplication()->userCore();
        if (const auto quotesCore = userCore ? userCore->quotesCore() : nullptr) quotesCore->remove(request);
    };
}

void QXPositionsViewController::removeFinancialRequest() {
    if (!m_financialRequest) return;
    // Cleared before the core hears of it, so a call back into here finds nothing to withdraw.
    const std::shared_ptr<QXFinancialMetricsRequest> request = std::exchange(m_financialRequest, nullptr);
    if (m_requestRemover) m_requestRemover(request);
}
