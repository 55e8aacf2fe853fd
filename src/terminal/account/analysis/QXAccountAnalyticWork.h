// Asset analysis of one omnibus or paper account: the asset curve of each analytic asset request
// filed in the account's contexts, fetched from the trading service's analytics (paper accounts
// from the paper service). Broker-routed accounts have no analytic work yet: the account core
// answers their requests with an error.
#pragma once

#include "data/accounts/QXAccountCoreWorkBasicInfo.h"
#include "data/accounts/QXAccountFeatureWorks.h"

class QXBSAccountAnalyticWork : public QXAccountAnalyticWork {
public:
    explicit QXBSAccountAnalyticWork(std::shared_ptr<QXAccountCoreWorkBasicInfo> basicInfo)
        : m_basicInfo(std::move(basicInfo)) {}
    static std::shared_ptr<QXBSAccountAnalyticWork>
    workWithBasicInfo(const std::shared_ptr<QXAccountCoreWorkBasicInfo> &basicInfo) {
        return std::make_shared<QXBSAccountAnalyticWork>(basicInfo);
    }

    // A request with both dates asks for them, otherwise for the last month.
    void fetchAnalyticAssetWith(const std::shared_ptr<QXAnalyticAssetRequest> &request,
                                const std::shared_ptr<QXAccountContext> &context) override;
    void fetchAnalyticAssetOf(const QXAccountContexts &contexts) override;

private:
    std::shared_ptr<QXAccountCoreWorkBasicInfo> m_basicInfo;
};
