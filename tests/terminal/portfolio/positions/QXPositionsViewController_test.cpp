// The positions view withdraws its financial-metrics request from the quotes core once, and
// asks the core nothing when it has none.
#include "terminal/portfolio/positions/QXPositionsViewController.h"

#include "data/loop/QXFinancialMetricsRequest.h"

#include <gtest/gtest.h>

namespace positions_financial_request_test {

TEST(QXPositionsViewControllerTest, theRequestIsWithdrawnOnce) {
    QXPositionsViewController controller;
    QList<std::shared_ptr<QXCoreRequestModel>> removed;
    controller.setRequestRemover([&](const auto &request) { removed.append(request); });

    controller.removeFinancialRequest();
    EXPECT_TRUE(removed.isEmpty());

    const auto request = std::make_shared<QXFinancialMetricsRequest>();
    controller.setFinancialRequest(request);
    controller.removeFinancialRequest();
    controller.removeFinancialRequest();
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.first(), request);
    EXPECT_EQ(controller.financialRequest(), nullptr);
}

} // namespace positions_financial_request_test
