#include "ui/controls/QXDateInterval.h"
#include "ui/controls/QXDateRangePickerViewController.h"

#include "platform/clock.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXStatefulButton.h"
#include "ui/controls/QXXLabel.h"
#include "ui/views/QXCalendarPicker.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <ctime>

namespace {

// Runs a test in one local zone (the process's TZ) and on a manual clock at a local moment.
class DateRangeFixture : public ::testing::Test {
protected:
    // The local moment is read in the new zone.
    void useZoneAndNow(const char *zone, int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        qputenv("TZ", zone);
        tzset();
        m_clock = std::make_unique<qx::ManualClock>(local(y, mo, d, h, mi, s).toMSecsSinceEpoch());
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
    static QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
    }
    QByteArray m_savedTz = qgetenv("TZ");
    std::unique_ptr<qx::ManualClock> m_clock;
};

TEST_F(DateRangeFixture, IntervalsFromComponentsCountBackFromToday) {
    useZoneAndNow("Europe/Berlin", 2024, 4, 2, 0, 30);
    struct Case {
        QXCalendarComponent component;
        int value;
        QDate start;
        qint64 dayCount;
    } cases[] = {
        {QXCalendarComponent::day, 0, {2024, 4, 2}, 0},
        // Seven days back crosses the spring-forward night of 31 March: still whole days.
        {QXCalendarComponent::day, 7, {2024, 3, 26}, 7},
        {QXCalendarComponent::week, 1, {2024, 3, 26}, 7},
        {QXCalendarComponent::month, 1, {2024, 3, 2}, 31},
        {QXCalendarComponent::year, 1, {2023, 4, 2}, 366},
        // A negative count reaches forward: the start lies after the end.
        {QXCalendarComponent::day, -3, {2024, 4, 5}, -3},
    };
    for (const Case &c : cases) {
        const QXDateInterval interval = QXDateInterval::withComponent(c.component, c.value);
        EXPECT_EQ(interval.start(), c.start.startOfDay()) << int(c.component) << " " << c.value;
        EXPECT_EQ(interval.end(), QDate(2024, 4, 2).startOfDay());
        EXPECT_EQ(interval.dayCount(), c.dayCount) << int(c.component) << " " << c.value;
    }
}

TEST_F(DateRangeFixture, TodayMovesAtLocalMidnight) {
    useZoneAndNow("America/New_York", 2024, 11, 3, 23, 59, 59);
    EXPECT_EQ(QXDateInterval::withComponent(QXCalendarComponent::day, 0).start(),
              QDate(2024, 11, 3).startOfDay());
    m_clock->advance(std::chrono::seconds(2));
    const QXDateInterval today = QXDateInterval::withComponent(QXCalendarComponent::day, 0);
    EXPECT_EQ(today.start(), QDate(2024, 11, 4).startOfDay());
    EXPECT_EQ(today.start(), today.end());
}

TEST_F(DateRangeFixture, IntervalsKeepDaysNotTimesAndNeverReorder) {
    useZoneAndNow("Europe/Berlin", 2024, 6, 1);
    EXPECT_EQ(QXDateInterval(local(2024, 3, 30, 1), local(2024, 3, 31, 4)),
              QXDateInterval(local(2024, 3, 30, 23, 59), local(2024, 3, 31, 0, 1)));
    const QXDateInterval backwards(local(2024, 5, 9, 12), local(2024, 5, 1, 12));
    EXPECT_GT(backwards.start(), backwards.end());
    EXPECT_EQ(backwards.dayCount(), -8);
    // The night of the change has 23 hours; the count is still one day.
    EXPECT_EQ(QXDateInterval(local(2024, 3, 31), local(2024, 4, 1)).dayCount(), 1);
    EXPECT_EQ(QXDateInterval().dayCount(), 0);
}

TEST(QXDateRangeValidation, EqualityByCaseAndMessage) {
    EXPECT_TRUE(QXDateRangeValidation::valid().isValid());
    EXPECT_FALSE(QXDateRangeValidation::invalid(QStringLiteral("x")).isValid());
    EXPECT_EQ(QXDateRangeValidation::invalid(QStringLiteral("a")),
              QXDateRangeValidation::invalid(QStringLiteral("a")));
    EXPECT_FALSE(QXDateRangeValidation::invalid(QStringLiteral("a")) ==
                 QXDateRangeValidation::invalid(QStringLiteral("b")));
    EXPECT_FALSE(QXDateRangeValidation::invalid(QString()) == QXDateRangeValidation::valid());
    EXPECT_EQ(QXDateRangeValidation::valid(), QXDateRangeValidation::valid());
}

struct DateRangeTitledOption : QXDateRangePickerOption {
    DateRangeTitledOption(QString t, bool custom)
        : t(std::move(t))
        , custom(custom) {}
    QString title() const override { return t; }
    bool isCustom() const override { return custom; }
    std::optional<QXDateInterval> interval() const override { return std::nullopt; }
    QString t;
    bool custom;
};

TEST(QXDateRangePickerOption, DefaultEqualityIsTitleAndCustomFlag) {
    const DateRangeTitledOption week(QStringLiteral("Week"), false);
    EXPECT_TRUE(week.isEqual(DateRangeTitledOption(QStringLiteral("Week"), false)));
    EXPECT_FALSE(week.isEqual(DateRangeTitledOption(QStringLiteral("Week"), true)));
    EXPECT_FALSE(week.isEqual(DateRangeTitledOption(QStringLiteral("Month"), false)));
}

// ---- the range popover's controller ----------------------------------------------------------

TEST_F(DateRangeFixture, QuickRangesAreWholeLocalDaysBackFromNow) {
    useZoneAndNow("Europe/Berlin", 2024, 4, 2, 0, 30);
    const QDateTime now = qx::Clock::current().wallTime().toLocalTime();
    struct Case {
        qint64 type;
        std::optional<QDate> first;
    } cases[] = {{0, QDate(2024, 4, 2)}, {1, QDate(2024, 3, 27)}, {2, QDate(2024, 3, 4)},
                 {3, QDate(2024, 1, 3)}, {4, std::nullopt},       {-1, std::nullopt},
                 {5, std::nullopt}};
    for (const Case &c : cases) {
        const auto dates = QXDateRangePickerViewController::quickRangeDates(c.type, now);
        ASSERT_EQ(dates.has_value(), c.first.has_value()) << c.type;
        if (!dates) continue;
        // A week is today and the six days before it, even across the spring-forward night.
        EXPECT_EQ(dates->first.date(), *c.first) << c.type;
        EXPECT_EQ(dates->second, now);
    }
}

// A press and release as the window system delivers them (each with a newer time stamp).
void dateRangeClick(QWidget *widget, Qt::MouseButton button) {
    static quint64 stamp = 1000;
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button, {});
    press.setTimestamp(++stamp);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button, {}, {});
    release.setTimestamp(++stamp);
    QApplication::sendEvent(widget, &release);
}
void dateRangePressLeft(QWidget *widget) {
    dateRangeClick(widget, Qt::LeftButton);
}

TEST_F(DateRangeFixture, InitialTypeHighlightsItsLabelAndSetsTheCalendars) {
    useZoneAndNow("Europe/Berlin", 2024, 5, 20, 15);
    QXDateRangePickerViewController week(1);
    for (qint64 type = 0; type < 4; ++type) {
        const bool selected = type == 1;
        EXPECT_EQ(app_backgroundColor(week.labelForRangeType(type)),
                  selected ? QXPalette::C104().color : QColor(Qt::transparent))
            << type;
        EXPECT_EQ(app_textColor(week.labelForRangeType(type)),
                  selected ? QXPalette::C101().color : QXPalette::C103().color);
    }
    EXPECT_EQ(week.fromDate().date(), QDate(2024, 5, 14));
    EXPECT_EQ(week.endDate().date(), QDate(2024, 5, 20));
    EXPECT_FALSE(week.isViewLoaded());

    QXDateRangePickerViewController custom(4);
    for (qint64 type = 0; type < 4; ++type)
        EXPECT_EQ(app_backgroundColor(custom.labelForRangeType(type)), QColor(Qt::transparent));
    EXPECT_EQ(custom.fromDate().date(), QDate(2024, 5, 20));
    EXPECT_EQ(custom.endDate().date(), QDate(2024, 5, 20));
}

TEST_F(DateRangeFixture, CalendarsOfferNoDayAfterTodayNorBefore2014) {
    useZoneAndNow("Europe/Berlin", 2024, 5, 20, 23, 59, 30);
    QXDateRangePickerViewController controller(0);
    for (QXCalendarPicker *picker : {controller.minDatePicker(), controller.maxDatePicker()}) {
        EXPECT_EQ(picker->minimumDate(), QDate(2014, 1, 1));
        EXPECT_EQ(picker->maximumDate(), QDate(2024, 5, 20));
    }
    controller.setFromDate(local(2013, 6, 1));
    EXPECT_EQ(controller.fromDate().date(), QDate(2014, 1, 1));
    controller.setEndDate(local(2024, 5, 25));
    EXPECT_EQ(controller.endDate().date(), QDate(2024, 5, 20));
    EXPECT_EQ(controller.currentRangeType(), 0); // setting days keeps the type

    // Past midnight the next range choice offers the new day.
    m_clock->advance(std::chrono::minutes(1));
    controller.setCurrentRangeType(0);
    EXPECT_EQ(controller.maxDatePicker()->maximumDate(), QDate(2024, 5, 21));
    EXPECT_EQ(controller.endDate().date(), QDate(2024, 5, 21));
}

TEST_F(DateRangeFixture, QuickRangeConfirmsOnTheNextTurnAndCalendarsMakeItCustom) {
    useZoneAndNow("Europe/Berlin", 2024, 5, 20, 15);
    QXDateRangePickerViewController controller(1);
    controller.view()->resize(controller.view()->sizeHint());
    QList<bool> closes;
    controller.setCloseBlock([&](bool confirmed) { closes.append(confirmed); });

    dateRangePressLeft(controller.monthLabel());
    EXPECT_EQ(controller.currentRangeType(), 2);
    EXPECT_EQ(controller.fromDate().date(), QDate(2024, 4, 21));
    EXPECT_TRUE(closes.isEmpty()); // not before the next turn
    ASSERT_TRUE(qx::test::waitUntil([&] { return !closes.isEmpty(); }));
    EXPECT_EQ(closes, QList<bool>{true});

    closes.clear();
    controller.maxDatePicker()->setSelectedDate(QDate(2024, 5, 1)); // as a pick in the calendar does
    EXPECT_EQ(controller.currentRangeType(), 4);
    EXPECT_EQ(app_backgroundColor(controller.monthLabel()), QColor(Qt::transparent));
    EXPECT_EQ(controller.endDate().date(), QDate(2024, 5, 1));
    EXPECT_TRUE(closes.isEmpty());

    dateRangePressLeft(controller.cancelButton());
    dateRangePressLeft(controller.confirmButton());
    EXPECT_EQ(closes, (QList<bool>{false, true}));

    controller.setCloseBlock({});
    dateRangePressLeft(controller.confirmButton()); // no block: nothing to call
}

TEST_F(DateRangeFixture, ClicksInOtherWindowsCloseOnceAndOwnWindowClicksDoNot) {
    useZoneAndNow("Europe/Berlin", 2024, 5, 20, 15);
    QList<bool> closes;
    QWidget other;
    auto *inner = new QWidget(&other);
    inner->resize(20, 20);
    other.resize(40, 40);
    {
        QXDateRangePickerViewController controller(1);
        controller.setCloseBlock([&](bool confirmed) { closes.append(confirmed); });
        dateRangePressLeft(inner); // no view yet: nothing watches the clicks
        EXPECT_TRUE(closes.isEmpty());

        controller.view()->resize(controller.view()->sizeHint());
        dateRangePressLeft(inner); // propagates to its parent, still one close
        EXPECT_EQ(closes, QList<bool>{false});
        dateRangePressLeft(controller.rangeToLabel());
        EXPECT_EQ(closes, QList<bool>{false});
        dateRangeClick(inner, Qt::RightButton);
        EXPECT_EQ(closes.size(), 1);
    }
    dateRangePressLeft(inner); // the controller is gone and took its watch with it
    EXPECT_EQ(closes.size(), 1);
}

TEST_F(DateRangeFixture, HiddenQuickRangesLiftTheCalendars) {
    useZoneAndNow("Europe/Berlin", 2024, 5, 20, 15);
    QXDateRangePickerViewController controller(1);
    QWidget *view = controller.view();
    controller.hideQuickSelectView();
    view->resize(view->sizeHint());
    view->show();
    QApplication::processEvents();
    EXPECT_EQ(controller.minMaXDatePickerStackView()->geometry().top(), 12);
    EXPECT_EQ(controller.minMaXDatePickerStackView()->geometry().left(), 12);
}

} // namespace
