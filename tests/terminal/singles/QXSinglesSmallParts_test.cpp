// The account picker's entries and choice, the trailing-stop preset panel, the trade history
// list's form and columns, and the allocation sub-orders work's throttle.
#include "terminal/account/allocation_lists/QXAllocationWorks.h"
#include "terminal/orders/history/QXTradeHistoryListViewController.h"
#include "terminal/trade/preset/QXAccountMenuView.h"
#include "terminal/trade/preset/QXPresetTradeBaseView.h"

#include "platform/clock.h"
#include "platform/dispatch.h"
#include "support/wait.h"

#include <gtest/gtest.h>

namespace singles_small_parts_test {

using namespace std::chrono_literals;

struct Change {
    QString type;
    qint64 id;
    std::optional<qint64> customerId;
};

TEST(QXAccountMenuViewChoice, EntriesAndChoices) {
    QXAccountMenuView picker;
    QList<Change> changes;
    picker.accountChangeBlock = [&](const QString &type, qint64 id, std::optional<qint64> customer) {
        changes.append({type, id, customer});
    };
    EXPECT_EQ(picker.accountTypeKey, QStringLiteral("accountType"));
    EXPECT_EQ(picker.accountIdKey, QStringLiteral("accountId"));
    EXPECT_EQ(picker.customerIdKey, QStringLiteral("customerId"));
    EXPECT_EQ(picker.accountNameKey, QStringLiteral("accountName"));

    picker.itemAction(picker.entryForAccount(QStringLiteral("OMNIBUS"), 7, 42, QStringLiteral("Fund A")));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].customerId, 42);
    EXPECT_EQ(picker.button()->text(), QStringLiteral("Fund A"));
    EXPECT_EQ(picker.selecteddAccountCustomerID, 42);

    // Entries without an id or a type, of the wrong kinds, or no dictionary change nothing.
    QVariantMap noId = picker.entryForVirtualAccount(9, QStringLiteral("Paper"));
    noId.remove(picker.accountIdKey);
    QVariantMap textId = picker.entryForVirtualAccount(9, QStringLiteral("Paper"));
    textId.insert(picker.accountIdKey, QStringLiteral("9"));
    QVariantMap noType = picker.entryForVirtualAccount(9, QStringLiteral("Paper"));
    noType.remove(picker.accountTypeKey);
    for (const QVariant &entry :
         {QVariant(noId), QVariant(textId), QVariant(noType), QVariant(), QVariant(5)})
        picker.itemAction(entry);
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(picker.selectedAccountID, 7);
    EXPECT_EQ(picker.button()->text(), QStringLiteral("Fund A"));

    // A virtual account has no customer id; a missing name empties the button's text.
    QVariantMap nameless = picker.entryForVirtualAccount(9, QString());
    nameless.remove(picker.accountNameKey);
    picker.itemAction(nameless);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[1].type, QStringLiteral("virtual"));
    EXPECT_EQ(changes[1].id, 9);
    EXPECT_FALSE(changes[1].customerId);
    EXPECT_FALSE(picker.selecteddAccountCustomerID);
    EXPECT_FALSE(picker.selectedAccountName);
    EXPECT_EQ(picker.button()->text(), QString());
}

TEST(QXPresetTrailingStopPanel, IsTheMarketOrderPanel) {
    QXPresetTradeBaseView::registerLeftViews();
    const auto draft = std::make_shared<QXOrderInfoModel>(QXOrderTypeTRAIL);
    std::unique_ptr<QXPresetTradeBaseView> view(QXPresetTradeBaseView::leftView(draft));
    EXPECT_STREQ(view->metaObject()->className(), "QXPresetTradeTRAILLeftView");
    EXPECT_TRUE(qobject_cast<QXPresetTradeMKTLeftView *>(view.get()));
    QXPresetTradeBaseView::resetLeftViewsForTesting();
}

struct CountingHistory final : QXTradeHistoryListViewController {
    mutable int made = 0;
    std::shared_ptr<QXTradeSummaryForm> makeSummaryData() const override {
        ++made;
        return QXTradeHistoryListViewController::makeSummaryData();
    }
};

TEST(QXTradeHistoryList, HistoryFormAndColumns) {
    CountingHistory list;
    QStringList names;
    for (const auto column : list.columns())
        names.append(QXTradeSummaryHistory::rawValue(column));
    EXPECT_EQ(names,
              (QStringList{"instrument", "name", "side", "quantity", "price", "filledAmount", "totalCharge",
                           "counterpartyBroker", "currency", "createAt", "statusUpdateAt", "securityType"}));
    const auto form = list.summaryData();
    EXPECT_FALSE(form->isTradeSummary());
    EXPECT_EQ(list.summaryData(), form);
    EXPECT_EQ(list.made, 1);
    EXPECT_TRUE(QXTradeReportFormBaseViewController().summaryData()->isTradeSummary());
    EXPECT_TRUE(QXTradeReportFormBaseViewController().columns().isEmpty());
}

struct RecordingSubOrdersWork final : QXAllocationSubOrdersWork {
    QList<std::shared_ptr<QXAllocationSubOrdersRequest>> fetched;
    qint64 fetchedAtMs = -1;
    void fetch(const std::shared_ptr<QXAllocationSubOrdersRequest> &request) override {
        fetched.append(request);
        fetchedAtMs = qx::Clock::current().monotonicMs();
    }
};

void drainMainQueue() {
    bool done = false;
    qx::dispatch::postToMain([&] { done = true; });
    ASSERT_TRUE(qx::test::waitUntil([&] { return done; }));
}

TEST(QXAllocationSubOrdersWorkStart, ThrottleAndEmptyState) {
    const auto created = QXAllocationSubOrdersWork::workWithCore(nullptr);
    ASSERT_TRUE(created->throttle());
    EXPECT_EQ(created->throttle()->throttleInterval(), 50);
    EXPECT_TRUE(created->requestedOrderIDs.isEmpty());
    EXPECT_TRUE(created->requestingOrderIDs.isEmpty());
    EXPECT_TRUE(created->activeOrders.isEmpty());
    EXPECT_TRUE(created->staticOrders.isEmpty());
    const auto first = created->throttle();
    created->workInitialize();
    EXPECT_NE(created->throttle(), first);

    qx::ManualClock clock;
    qx::ScopedClock scoped(clock);
    auto work = std::make_shared<RecordingSubOrdersWork>();
    work->workInitialize();
    const qint64 start = clock.monotonicMs();
    const auto a = std::make_shared<QXAllocationSubOrdersRequest>();
    const auto b = std::make_shared<QXAllocationSubOrdersRequest>();
    work->throttle()->append(a);
    clock.advance(10ms);
    work->throttle()->append(b);
    clock.advance(39ms);
    drainMainQueue();
    EXPECT_TRUE(work->fetched.isEmpty());
    clock.advance(1ms);
    drainMainQueue();
    EXPECT_EQ(work->fetched, (QList<std::shared_ptr<QXAllocationSubOrdersRequest>>{a, b}));
    EXPECT_EQ(work->fetchedAtMs - start, 50);
}

} // namespace singles_small_parts_test
