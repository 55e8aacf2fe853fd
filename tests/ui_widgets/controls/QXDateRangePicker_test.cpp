#include "ui/controls/QXDateRangePicker.h"

#include "platform/clock.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXStatefulButton.h"
#include "ui/controls/QXXLabel.h"
#include "ui/popups/QXToast.h"
#include "ui/views/QXCalendarPicker.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>

#include <ctime>
#include <memory>

namespace {

using OptionPtr = QXDateRangePickerOptionPtr;

// A quick option over the last `days` days, or the custom one.
class PickerTestOption : public QXDateRangePickerOption {
public:
    PickerTestOption(QString title, std::optional<int> days)
        : m_title(std::move(title))
        , m_days(days) {}
    QString title() const override { return m_title; }
    bool isCustom() const override { return !m_days; }
    std::optional<QXDateInterval> interval() const override {
        if (!m_days) return std::nullopt;
        return QXDateInterval::withComponent(QXCalendarComponent::day, *m_days);
    }

private:
    QString m_title;
    std::optional<int> m_days;
};

// Every report of the picker, in order: "option:<title>" and "selection:<title> <start>-<end>".
struct PickerReports {
    QStringList calls;
    QStringList messages;
    void attach(QXDateRangePicker &picker) {
        picker.setOptionChangedBlock([this](const OptionPtr &o) { calls.append("option:" + o->title()); });
        picker.setSelectionChangedBlock([this](const OptionPtr &o, const QXDateInterval &i) {
            calls.append("selection:" + o->title() + " " + i.start().toString("MMdd") + "-" +
                         i.end().toString("MMdd"));
        });
        picker.setShowMessageBlock([this](const QString &m) { messages.append(m); });
    }
};

// A fixed zone and a manual clock at 2024-03-07 15:00 local time.
class DateRangePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("TZ", "Asia/Shanghai");
        tzset();
        m_clock =
            std::make_unique<qx::ManualClock>(QDateTime(QDate(2024, 3, 7), QTime(15, 0)).toMSecsSinceEpoch());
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
    static QXDateInterval days(int fromDay, int toDay) {
        return QXDateInterval(QDateTime(QDate(2024, 3, fromDay), QTime(9, 0)),
                              QDateTime(QDate(2024, 3, toDay), QTime(9, 0)));
    }
    static QStringList checkedTitles(QXDateRangePicker &picker) {
        QStringList out;
        for (QAction *item : picker.optionMenu()->actions())
            if (item->isChecked()) out.append(item->text());
        return out;
    }
    static void choose(QXDateRangePicker &picker, int index) {
        picker.optionMenu()->actions().at(index)->trigger();
    }

    QByteArray m_savedTz = qgetenv("TZ");
    std::unique_ptr<qx::ManualClock> m_clock;
    OptionPtr today = std::make_shared<PickerTestOption>("Today", 0);
    OptionPtr week = std::make_shared<PickerTestOption>("Week", 6);
    OptionPtr custom = std::make_shared<PickerTestOption>("Custom", std::nullopt);
};

TEST_F(DateRangePickerTest, ConfigureSelectsSilently) {
    QXDateRangePicker picker(QXDateRangePicker::Style::dropdown);
    PickerReports reports;
    reports.attach(picker);
    // A new picker shows nothing.
    EXPECT_TRUE(picker.optionButton()->title().isEmpty());
    EXPECT_TRUE(picker.dateButton()->isHidden());

    picker.configure({today, week, custom}, nullptr, std::nullopt);
    EXPECT_EQ(picker.selectedOption(), today);
    EXPECT_EQ(picker.selectedInterval(), days(7, 7));
    EXPECT_EQ(picker.optionButton()->title(), QStringLiteral("Today"));
    EXPECT_EQ(checkedTitles(picker), QStringList{"Today"});
    EXPECT_TRUE(picker.dateButton()->isHidden());
    EXPECT_EQ(picker.sizeHint(), picker.optionButton()->sizeHint());

    // The custom option without an interval: today alone, shown on the date button.
    picker.configure({today, week, custom}, custom, std::nullopt);
    EXPECT_EQ(picker.selectedInterval(), days(7, 7));
    EXPECT_FALSE(picker.dateButton()->isHidden());
    EXPECT_EQ(picker.dateButton()->label()->text(), QStringLiteral("2024/03/07 ~ 2024/03/07"));
    EXPECT_EQ(picker.sizeHint().width(),
              picker.optionButton()->sizeHint().width() + 8 + picker.dateButton()->sizeHint().width());

    // An empty list empties the menu and keeps the rest.
    picker.configure({}, nullptr, std::nullopt);
    EXPECT_TRUE(picker.optionMenu()->actions().isEmpty());
    EXPECT_EQ(picker.selectedOption(), custom);
    EXPECT_EQ(picker.optionButton()->title(), QStringLiteral("Custom"));
    EXPECT_FALSE(picker.dateButton()->isHidden());

    EXPECT_TRUE(reports.calls.isEmpty());
}

TEST_F(DateRangePickerTest, MenuChoicesReportOptionThenSelection) {
    QXDateRangePicker picker(QXDateRangePicker::Style::bordered);
    PickerReports reports;
    reports.attach(picker);
    picker.configure({today, week, custom}, nullptr, std::nullopt);

    choose(picker, 0); // the selected option again: no option change
    choose(picker, 1);
    EXPECT_EQ(reports.calls,
              (QStringList{"selection:Today 0307-0307", "option:Week", "selection:Week 0301-0307"}));
    EXPECT_EQ(checkedTitles(picker), QStringList{"Week"});

    // The custom option: taken at once with the kept range, every time, and nothing selected.
    reports.calls.clear();
    choose(picker, 2);
    choose(picker, 2);
    EXPECT_EQ(reports.calls, (QStringList{"option:Custom", "option:Custom"}));
    EXPECT_EQ(picker.selectedOption(), custom);
    EXPECT_EQ(picker.dateButton()->label()->text(), QStringLiteral("2024/03/01 ~ 2024/03/07"));

    // Confirming days in the calendars reports the selection only.
    reports.calls.clear();
    picker.handleDateButton();
    EXPECT_TRUE(picker.isPopoverShown());
    auto *calendars = picker.calendarController();
    calendars->setFromDate(QDateTime(QDate(2024, 3, 2), QTime(12, 0)));
    calendars->setEndDate(QDateTime(QDate(2024, 3, 4), QTime(12, 0)));
    calendars->handleActionButton(calendars->confirmButton());
    EXPECT_EQ(reports.calls, QStringList{"selection:Custom 0302-0304"});
    EXPECT_FALSE(picker.isPopoverShown());

    // Cancel closes without a report.
    picker.handleDateButton();
    calendars->handleActionButton(calendars->cancelButton());
    EXPECT_FALSE(picker.isPopoverShown());
    EXPECT_EQ(reports.calls.size(), 1);

    // Items that name no option are ignored.
    QAction stray(QStringLiteral("stray"));
    for (const QVariant &data : {QVariant(), QVariant(QStringLiteral("x")), QVariant(7), QVariant(-1)}) {
        stray.setData(data);
        picker.handleMenuItemAction(&stray);
    }
    EXPECT_EQ(reports.calls.size(), 1);
    EXPECT_EQ(picker.selectedOption(), custom);
}

TEST_F(DateRangePickerTest, RejectedRangesKeepTheSelectionAndTheCalendarsOpen) {
    QXDateRangePicker picker(QXDateRangePicker::Style::dropdown);
    PickerReports reports;
    reports.attach(picker);
    picker.setValidator([](const QXDateInterval &interval) {
        return interval.dayCount() > 3 ? QXDateRangeValidation::invalid(QStringLiteral("At most 3 days"))
                                       : QXDateRangeValidation::valid();
    });
    picker.configure({today, week, custom}, nullptr, std::nullopt);

    choose(picker, 1);
    EXPECT_EQ(reports.messages, QStringList{"At most 3 days"});
    EXPECT_EQ(picker.selectedOption(), today);
    EXPECT_EQ(picker.optionButton()->title(), QStringLiteral("Today"));
    EXPECT_EQ(checkedTitles(picker), QStringList{"Today"});

    choose(picker, 2);
    picker.handleDateButton();
    auto *calendars = picker.calendarController();
    calendars->setFromDate(QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
    calendars->handleActionButton(calendars->confirmButton());
    EXPECT_EQ(reports.messages.size(), 2);
    EXPECT_TRUE(picker.isPopoverShown());
    EXPECT_EQ(picker.selectedInterval(), days(7, 7));

    calendars->setFromDate(QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
    calendars->handleActionButton(calendars->confirmButton());
    EXPECT_FALSE(picker.isPopoverShown());
    EXPECT_EQ(picker.selectedInterval(), days(5, 7));
    EXPECT_EQ(reports.calls, (QStringList{"option:Custom", "selection:Custom 0305-0307"}));
}

TEST_F(DateRangePickerTest, OptionMenuOpensBelowTheButtonAndConfirmNeedsAnOption) {
    QWidget window;
    window.setGeometry(200, 200, 400, 100);
    auto *picker = new QXDateRangePicker(QXDateRangePicker::Style::bordered, &window);
    picker->configure({today, week}, nullptr, std::nullopt);
    window.show();
    picker->handleOptionButton();
    QMenu *menu = picker->optionMenu();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), picker->optionButton()->mapToGlobal(QPoint(0, picker->optionButton()->height() + 10)));
    menu->hide();

    // No option selected and none custom: confirming changes nothing and the calendars stay.
    QXDateRangePicker empty(QXDateRangePicker::Style::bordered);
    PickerReports reports;
    reports.attach(empty);
    empty.handleDateButton();
    empty.calendarController()->handleActionButton(empty.calendarController()->confirmButton());
    EXPECT_TRUE(empty.isPopoverShown());
    EXPECT_FALSE(empty.selectedOption());
    EXPECT_TRUE(reports.calls.isEmpty());
    empty.popover()->hide();
}

TEST_F(DateRangePickerTest, TheDefaultMessageIsAToast) {
    QXDateRangePicker picker(QXDateRangePicker::Style::dropdown);
    picker.setValidator([](const QXDateInterval &) { return QXDateRangeValidation::invalid("No <b>range"); });
    picker.configure({today, week}, nullptr, std::nullopt);
    choose(picker, 1);
    ASSERT_TRUE(QXToast::current());
    EXPECT_EQ(QXToast::current()->text(), QStringLiteral("No <b>range"));
    EXPECT_FALSE(QXToast::current()->isHTML());
    QXToast::current()->close();
}

TEST_F(DateRangePickerTest, RelativeOptionsFollowTheCalendarDay) {
    QXDateRangePicker picker(QXDateRangePicker::Style::dropdown);
    PickerReports reports;
    reports.attach(picker);
    picker.configure({week, custom}, custom, days(1, 2));
    EXPECT_FALSE(picker.refreshSelectedInterval());

    picker.configure({week, custom}, nullptr, std::nullopt);
    EXPECT_FALSE(picker.refreshSelectedInterval());
    m_clock->advance(std::chrono::hours(10)); // past midnight
    EXPECT_TRUE(picker.refreshSelectedInterval());
    EXPECT_EQ(reports.calls, QStringList{"selection:Week 0302-0308"});
    EXPECT_FALSE(picker.refreshSelectedInterval());
}

TEST_F(DateRangePickerTest, CalendarsKeepTheLastDayFromTheFirstAndTheEarliestDay) {
    QXDateRangePicker picker(QXDateRangePicker::Style::bordered);
    auto *calendars = picker.calendarController();
    QXCalendarPicker *first = calendars->minDatePicker();
    QXCalendarPicker *last = calendars->maxDatePicker();
    calendars->setFromDate(QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
    calendars->setEndDate(QDateTime(QDate(2024, 3, 3), QTime(12, 0)));

    // Setting none changes no limit.
    const QDate firstMinimum = first->minimumDate();
    picker.setEarliestSelectableDate(std::nullopt);
    EXPECT_EQ(first->minimumDate(), firstMinimum);

    // Picking a first day after the last moves the last day; one before it leaves it.
    first->setSelectedDate(QDate(2024, 3, 5));
    EXPECT_EQ(last->dateValue().date(), QDate(2024, 3, 5));
    EXPECT_EQ(last->minimumDate(), QDate(2024, 3, 5));
    first->setSelectedDate(QDate(2024, 3, 2));
    EXPECT_EQ(last->dateValue().date(), QDate(2024, 3, 5));
    EXPECT_EQ(calendars->currentRangeType(), 4);

    // An earliest day after both days moves both to it.
    picker.setEarliestSelectableDate(QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
    EXPECT_EQ(first->dateValue().date(), QDate(2024, 3, 6));
    EXPECT_EQ(last->dateValue().date(), QDate(2024, 3, 6));
    EXPECT_EQ(first->minimumDate(), QDate(2024, 3, 6));
    EXPECT_EQ(last->minimumDate(), QDate(2024, 3, 6));
}

TEST_F(DateRangePickerTest, ButtonsSizeToTheirTitlesAndHoverWhenBordered) {
    for (auto style : {QXDateRangePicker::Style::bordered, QXDateRangePicker::Style::dropdown}) {
        const bool bordered = style == QXDateRangePicker::Style::bordered;
        _QXDateRangeOptionButton button(style);
        button.setTitle(QStringLiteral("Week"));
        const QSize small = button.sizeHint();
        const int smallLabel = button.label()->sizeHint().width();
        button.setTitle(QStringLiteral("Three months"));
        EXPECT_EQ(button.sizeHint().width() - small.width(), button.label()->sizeHint().width() - smallLabel);
        EXPECT_EQ(button.sizeHint().width(), button.label()->sizeHint().width() + (bordered ? 34 : 16));
        EXPECT_EQ(button.sizeHint().height(), bordered ? 24 : 20);

        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(&button, &enter);
        EXPECT_EQ(button.qxLayer().borderColor,
                  bordered ? QColor(QXPalette::C002().correctParam()) : QColor());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&button, &leave);
        EXPECT_EQ(button.qxLayer().borderColor,
                  bordered ? QColor(QXPalette::C013().correctParam()) : QColor());
    }

    // The action goes with the press.
    _QXDateRangeValueButton value;
    int presses = 0;
    value.setAction([&] { ++presses; });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&value, &press);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(value.sizeHint().height(), 24);
}

TEST(QXDateRangePickerPlacement, MenuBelowTheButtonAndCalendarsOnTheTopEdge) {
    EXPECT_EQ(QXDateRangePicker::optionMenuPoint(QSize(60, 20)), QPoint(0, 30));

    const QRect screen(0, 0, 1280, 800);
    struct Case {
        const char *name;
        QRect anchor;
        QRect expected;
    } cases[] = {
        {"above, centred", QRect(500, 500, 200, 24), QRect(400, 200, 400, 300)},
        {"no room above: below", QRect(500, 100, 200, 24), QRect(400, 124, 400, 300)},
        {"kept inside on the right", QRect(1200, 500, 60, 24), QRect(880, 200, 400, 300)},
        {"kept inside on the left", QRect(0, 500, 60, 24), QRect(0, 200, 400, 300)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXDateRangePicker::popoverFrame(c.anchor, QSize(400, 300), screen), c.expected) << c.name;
}

} // namespace
