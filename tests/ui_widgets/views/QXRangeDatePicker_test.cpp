#include "ui/views/QXRangeDatePicker.h"

#include "core/utilities/QXDateExtension.h"
#include "platform/clock.h"
#include "platform/notification_center.h"
#include "ui/controls/QXDateRangePickerViewController.h"
#include "ui/controls/QXStatefulButton.h"
#include "ui/controls/QXSystemButton.h"
#include "ui/controls/QXXButton.h"
#include "ui/controls/QXXLabel.h"
#include "ui/views/QXCalendarPicker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>

#include <ctime>

namespace {

const QString kPickerDayChange = QStringLiteral("com.iquarn.notification.currentDayChangeNotification");
const QString kPickerAccountTypeChange = QStringLiteral("com.iquarn.notification.accountTypeChanged");

// The account and trading side as the picker sees it: the test answers the permission requests.
struct PickerFakeSide {
    QXRangeDatePickerAccount account;
    QList<QXRangeDatePickerServices::PermissionCompletion> requests;
    int exportWindows = 0;

    QXRangeDatePickerServices services() {
        QXRangeDatePickerServices s;
        s.fetchReportformPermission = [this](QXRangeDatePickerServices::PermissionCompletion c) {
            requests.append(c);
        };
        s.currentAccount = [this] { return account; };
        s.presentReportFormExport = [this](QWidget *) { ++exportWindows; };
        return s;
    }
    void answer(int index, bool succeeded, const qx::Value &data) {
        requests.at(index)(succeeded,
                           qx::ValueMap{{QStringLiteral("ret"), 0}, {QStringLiteral("data"), data}});
    }
};

struct PickerDelegate : QXRangeDatePickderDelegate {
    int changes = 0;
    int exports = 0;
    void dateChangedOfRangeDatePicker(QXRangeDatePicker *) override { ++changes; }
    void exportIconClick(QObject *) override { ++exports; }
};

class RangeDatePickerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("TZ", "Asia/Hong_Kong");
        tzset();
        m_clock = std::make_unique<qx::ManualClock>(
            QDateTime(QDate(2024, 3, 10), QTime(23, 59, 50)).toMSecsSinceEpoch());
        qx::Clock::setCurrent(m_clock.get());
    }
    void TearDown() override {
        qx::Clock::setCurrent(nullptr);
        if (m_savedTz.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_savedTz);
        tzset();
    }
    QByteArray m_savedTz = qgetenv("TZ");
    std::unique_ptr<qx::ManualClock> m_clock;
    PickerFakeSide side;
};

TEST_F(RangeDatePickerFixture, KindsSelectTheLatestDaysOrTheFixedDays) {
    QXRangeDatePicker picker(nullptr, side.services());
    EXPECT_EQ(picker.currentSelectPickType(), 1);
    EXPECT_EQ(picker.displayValue(), QXRangeDatePicker::rangeDescription(1, {}, {}));

    struct Case {
        qint64 kind;
        QDate firstDay;
    } cases[] = {{0, {2024, 3, 9}}, {1, {2024, 3, 4}}, {2, {2024, 2, 10}}, {3, {2023, 12, 11}}};
    for (const Case &c : cases) {
        picker.setCurrentSelectPickType(c.kind);
        const auto range = picker.selectedDateRange();
        ASSERT_TRUE(range->isDynamicRange()) << c.kind;
        EXPECT_EQ(range->fromDate(), c.firstDay.startOfDay()) << c.kind;
    }

    // Custom: 1 to 5 March, whole days.
    picker.dateRangePickerViewController()->setFromDate(QDateTime(QDate(2024, 3, 1), QTime(15, 0)));
    picker.dateRangePickerViewController()->setEndDate(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
    picker.setCurrentSelectPickType(4);
    EXPECT_EQ(picker.displayValue(),
              QXDateExtension::YYYYMMDDFormat(QDateTime(QDate(2024, 3, 1), QTime())) + QStringLiteral(" ~ ") +
                  QXDateExtension::YYYYMMDDFormat(QDateTime(QDate(2024, 3, 5), QTime())));
    const auto custom = picker.selectedDateRange();
    EXPECT_FALSE(custom->isDynamicRange());
    EXPECT_EQ(custom->fromDate(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(custom->endDate(), QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));

    // An unknown kind reads as a day but selects the fixed days.
    picker.setCurrentSelectPickType(7);
    EXPECT_EQ(picker.displayValue(), QXRangeDatePicker::rangeDescription(0, {}, {}));
    EXPECT_FALSE(picker.selectedDateRange()->isDynamicRange());
}

TEST_F(RangeDatePickerFixture, PopoverOpensAndClosesAndOnlyConfirmationChangesTheKind) {
    QXRangeDatePicker picker(nullptr, side.services());
    PickerDelegate delegate;
    picker.setDelegate(&delegate);
    picker.resize(200, 24);
    picker.show();

    picker.handleRangeLabelClick();
    EXPECT_TRUE(picker.isPopoverShown());
    EXPECT_EQ(picker.selectbutton()->buttonState(), QXXButtonState::selected);
    picker.handleRangeLabelClick();
    EXPECT_FALSE(picker.isPopoverShown());
    EXPECT_EQ(picker.selectbutton()->buttonState(), QXXButtonState::normal);

    // The arrow itself opens and closes the popover too.
    picker.selectbutton()->click();
    EXPECT_TRUE(picker.isPopoverShown());
    picker.selectbutton()->click();
    EXPECT_FALSE(picker.isPopoverShown());
    EXPECT_EQ(picker.selectbutton()->buttonState(), QXXButtonState::normal);

    picker.handleRangeLabelClick();
    QXDateRangePickerViewController *controller = picker.dateRangePickerViewController();
    controller->setCurrentRangeType(3);
    controller->handleActionButton(controller->cancelButton());
    EXPECT_FALSE(picker.isPopoverShown());
    EXPECT_EQ(picker.selectbutton()->buttonState(), QXXButtonState::normal);
    EXPECT_EQ(picker.currentSelectPickType(), 1);
    EXPECT_EQ(delegate.changes, 0);

    picker.handleRangeLabelClick();
    EXPECT_EQ(controller->currentRangeType(), 1); // the controller is reset to the picker's kind
    controller->setCurrentRangeType(2);
    controller->handleActionButton(controller->confirmButton());
    EXPECT_EQ(picker.currentSelectPickType(), 2);
    EXPECT_EQ(picker.displayValue(), QXRangeDatePicker::rangeDescription(2, {}, {}));
    EXPECT_EQ(delegate.changes, 1);
    EXPECT_FALSE(picker.isPopoverShown());

    picker.handleExportClick(picker.orderExportButton());
    EXPECT_EQ(delegate.exports, 1);
    picker.reportFormExport(nullptr);
    EXPECT_EQ(side.exportWindows, 1);
}

TEST_F(RangeDatePickerFixture, MidnightNotifiesOnceAndMovesTheDynamicRange) {
    QXRangeDatePicker picker(nullptr, side.services());
    PickerDelegate delegate;
    picker.setDelegate(&delegate);
    EXPECT_EQ(picker.selectedDateRange()->fromDate(), QDate(2024, 3, 4).startOfDay());

    m_clock->advance(std::chrono::seconds(20));
    qx::NotificationCenter::defaultCenter().post(kPickerDayChange);
    EXPECT_EQ(delegate.changes, 1);
    EXPECT_EQ(picker.selectedDateRange()->fromDate(), QDate(2024, 3, 5).startOfDay());
    EXPECT_EQ(picker.dateRangePickerViewController()->endDate().date(), QDate(2024, 3, 11));

    // Built from a frame alone, a picker shows a day and listens to nothing.
    std::unique_ptr<QXRangeDatePicker> framed(
        QXRangeDatePicker::initWithFrame(QRect(0, 0, 200, 24), nullptr, side.services()));
    PickerDelegate framedDelegate;
    framed->setDelegate(&framedDelegate);
    EXPECT_EQ(framed->currentSelectPickType(), 0);
    qx::NotificationCenter::defaultCenter().post(kPickerDayChange);
    EXPECT_EQ(framedDelegate.changes, 0);
    EXPECT_EQ(delegate.changes, 2);
}

TEST_F(RangeDatePickerFixture, ReportButtonFollowsTheGrantForBrokerRoutedAccounts) {
    side.account = {true, QStringLiteral("ib_margin"), QStringLiteral("U1")};
    {
        // An institution sign-in asks nothing and shows nothing, even on an account change.
        QXRangeDatePicker institution(nullptr, side.services());
        qx::NotificationCenter::defaultCenter().post(kPickerAccountTypeChange);
        EXPECT_TRUE(side.requests.isEmpty());
        EXPECT_FALSE(institution.isReportFormExportButtonShown());
    }

    side.account = {false, QStringLiteral("ib_margin"), QStringLiteral("U1")};
    QXRangeDatePicker picker(nullptr, side.services());
    ASSERT_EQ(side.requests.size(), 1);
    EXPECT_FALSE(picker.isReportFormExportButtonShown());
    side.answer(0, true, true);
    EXPECT_TRUE(picker.isReportFormExportButtonShown());
    EXPECT_EQ(picker.findChildren<QXSystemButton *>().indexOf(picker.reportFormExportButton()) >= 0, true);

    // Another account type takes it away.
    side.account = {false, QStringLiteral("bs_cash"), QStringLiteral("1000001")};
    qx::NotificationCenter::defaultCenter().post(kPickerAccountTypeChange);
    EXPECT_FALSE(picker.isReportFormExportButtonShown());
    EXPECT_EQ(side.requests.size(), 1);

    // Refusals and failures change nothing.
    side.account = {false, QStringLiteral("ib_cash"), QStringLiteral("U2")};
    qx::NotificationCenter::defaultCenter().post(kPickerAccountTypeChange);
    ASSERT_EQ(side.requests.size(), 2);
    side.answer(1, true, false);
    EXPECT_FALSE(picker.isReportFormExportButtonShown());
    qx::NotificationCenter::defaultCenter().post(kPickerAccountTypeChange);
    side.answer(2, false, true);
    EXPECT_FALSE(picker.isReportFormExportButtonShown());
    qx::NotificationCenter::defaultCenter().post(kPickerAccountTypeChange);
    side.answer(3, true, QStringLiteral("true")); // not a Boolean
    EXPECT_FALSE(picker.isReportFormExportButtonShown());
}

TEST_F(RangeDatePickerFixture, LateGrantForAnEarlierAccountIsDropped) {
    side.account = {false, QStringLiteral("ib_margin"), QStringLiteral("U1")};
    QXRangeDatePicker picker(nullptr, side.services());
    ASSERT_EQ(side.requests.size(), 1);

    // Switched to a non-broker account before the answer came.
    side.account = {false, QStringLiteral("bs_cash"), QStringLiteral("1000001")};
    qx::NotificationCenter::defaultCenter().post(kPickerAccountTypeChange);
    side.answer(0, true, true);
    EXPECT_FALSE(picker.isReportFormExportButtonShown());

    // Switched to another broker account: only the answer about it counts.
    side.account = {false, QStringLiteral("ib_margin"), QStringLiteral("U1")};
    qx::NotificationCenter::defaultCenter().post(kPickerAccountTypeChange);
    side.account = {false, QStringLiteral("ib_cash"), QStringLiteral("U2")};
    qx::NotificationCenter::defaultCenter().post(kPickerAccountTypeChange);
    ASSERT_EQ(side.requests.size(), 3);
    side.answer(1, true, true); // about U1
    EXPECT_FALSE(picker.isReportFormExportButtonShown());
    side.answer(2, true, true); // about U2
    EXPECT_TRUE(picker.isReportFormExportButtonShown());
    // A second grant does not add a second button.
    qx::NotificationCenter::defaultCenter().post(kPickerAccountTypeChange);
    side.answer(3, true, true);
    EXPECT_EQ(picker.containerStackView()->layout()->indexOf(picker.reportFormExportButton()), 0);
}

} // namespace
