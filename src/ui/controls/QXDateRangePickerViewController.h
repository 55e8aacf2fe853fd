// The content of the range popover: four quick ranges (today, a week, a month, three months),
// two month calendars for the first and the last day, and confirm / cancel.
//
// A quick range fills both calendars and confirms at once (on the next turn of the event loop);
// touching a calendar makes the range custom (type 4) and waits for confirm. The owner learns
// the outcome through closeBlock and closes the popover itself. A left click in any window but
// the one showing this controller's view tells closeBlock false: the controller watches the
// application's mouse presses from the moment its view loads until it is destroyed.
#pragma once

#include "ui/views/QXViewController.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <optional>
#include <utility>

class QBoxLayout;
class QXCalendarPicker;
class QXStatefulButton;
class QXXLabel;
class QWidget;

class QXDateRangePickerViewController : public QXViewController {
    Q_OBJECT
public:
    // 0 today, 1 a week, 2 a month, 3 three months, 4 custom.
    explicit QXDateRangePickerViewController(qint64 rangeType, QObject *parent = nullptr);
    ~QXDateRangePickerViewController() override;

    // The first and last day a quick range sets: today, or 6, 29 or 90 days back from `now` at
    // the same time of day; none for the custom type and any unknown one.
    static std::optional<std::pair<QDateTime, QDateTime>> quickRangeDates(qint64 rangeType,
                                                                          const QDateTime &now);
    // The earliest day the calendars offer: 2014-01-01.
    static QDateTime earliestDate();

    qint64 currentRangeType() const { return m_currentRangeType; }
    // Moves both calendars' last day to today, highlights the type's label and, for a quick
    // range, sets both calendars.
    void setCurrentRangeType(qint64 type);

    std::function<void(bool)> closeBlock() const { return m_closeBlock; }
    void setCloseBlock(std::function<void(bool confirmed)> block) { m_closeBlock = std::move(block); }

    // The calendars' days; setting them keeps the range type.
    QDateTime fromDate();
    QDateTime endDate();
    void setFromDate(const QDateTime &date);
    void setEndDate(const QDateTime &date);

    // Hides the quick ranges; the calendars move up to 12 points below the top.
    void hideQuickSelectView();

    QXCalendarPicker *minDatePicker();
    QXCalendarPicker *maxDatePicker();
    QWidget *quickSelectStackView();
    QWidget *minMaXDatePickerStackView();
    QWidget *bottomActionStackView();
    QXXLabel *rangeToLabel();
    QXStatefulButton *confirmButton();
    QXStatefulButton *cancelButton();
    QXXLabel *todayLabel();
    QXXLabel *weekLabel();
    QXXLabel *monthLabel();
    QXXLabel *threeMonthsLabel();
    // The quick-range label of a type; null for 4 and unknown types.
    QXXLabel *labelForRangeType(qint64 type);

    void handleRangeLableClick(QXXLabel *label);
    void datePickerClick();
    void handleActionButton(QObject *sender);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutView();
    void updateMaxDate();
    void updateDataPickerDate();
    QXXLabel *makeRangeLabel(const QString &key, bool clickable);
    QXStatefulButton *makeActionButton(const QString &key, bool positive);

    qint64 m_currentRangeType = 0;
    std::function<void(bool)> m_closeBlock;
    QPointer<QXCalendarPicker> m_minDatePicker, m_maxDatePicker;
    QPointer<QWidget> m_quickSelectStackView, m_minMaXDatePickerStackView, m_bottomActionStackView;
    QPointer<QXXLabel> m_rangeToLabel, m_todayLabel, m_weekLabel, m_monthLabel, m_threeMonthsLabel;
    QPointer<QXStatefulButton> m_confirmButton, m_cancelButton;
    QBoxLayout *m_rootLayout = nullptr;
    bool m_monitorInstalled = false;
    // A press reaches the filter once for every widget it propagates through; it is handled once.
    quint64 m_lastPressTimestamp = 0;
    QPointF m_lastPressPosition;
};
