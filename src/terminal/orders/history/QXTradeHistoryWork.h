// Trade history of one account: the closed trades of each trade-history request filed in the
// account's contexts, from the trading service's analytics (paper accounts from the paper
// service).
#pragma once

#include "data/accounts/QXAccountCoreWorkBasicInfo.h"
#include "data/accounts/QXAccountFeatureWorks.h"

class QXTradeHistoryWork : public QXAccountTradeHistoryWork {
public:
    explicit QXTradeHistoryWork(std::shared_ptr<QXAccountCoreWorkBasicInfo> basicInfo)
        : m_basicInfo(std::move(basicInfo)) {}
    static std::shared_ptr<QXTradeHistoryWork>
    workWithBasicInfo(const std::shared_ptr<QXAccountCoreWorkBasicInfo> &basicInfo) {
        return std::make_shared<QXTradeHistoryWork>(basicInfo);
    }

    void fetchTradeHistoryWith(const std::shared_ptr<QXTradeHistoryRequest> &request,
                               const std::shared_ptr<QXAccountContext> &context) override;
    void fetchAnalyticTradeHistoryOf(const QXAccountContexts &contexts) override;

private:
    std::shared_ptr<QXAccountCoreWorkBasicInfo> m_basicInfo;
};
