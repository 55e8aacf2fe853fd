#include "terminal/account/QXAccountFeatureWorksInstall.h"

#include "core/utilities/QXCodePredicates.h"
#include "data/accounts/QXAccountWork.h"
#include "terminal/account/allocation_lists/QXAllocationWorks.h"
#include "terminal/account/analysis/QXAccountAnalyticWork.h"
#include "terminal/orders/history/QXTradeHistoryWork.h"

void installAccountFeatureWorks() {
    // Broker-routed accounts have no analytic work: their requests are answered with an error.
    QXAccountFeatureWorks::registerAnalyticWork(
        [](const std::shared_ptr<QXAccountWork> &work) -> std::shared_ptr<QXAccountAnalyticWork> {
            if (!work || QXCodePredicates::isIBAccountType(work->accountType())) return nullptr;
            return QXBSAccountAnalyticWork::workWithBasicInfo(work->basicInfo());
        });
    QXAccountFeatureWorks::registerTradeHistoryWork(
        [](const std::shared_ptr<QXAccountWork> &work) -> std::shared_ptr<QXAccountTradeHistoryWork> {
            if (!work) return nullptr;
            return QXTradeHistoryWork::workWithBasicInfo(work->basicInfo());
        });
    QXAccountFeatureWorks::registerAllocationAssetWork(&QXAllocationAssetWork::initWithCore);
    QXAccountFeatureWorks::registerAllocationSubOrdersWork(&QXAllocationSubOrdersWork::workWithCore);
    QXAccountFeatureWorks::registerAllocationSubPositionsWork(&QXAllocationSubPositionsWork::workWithCore);
}
