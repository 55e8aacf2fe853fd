// The compact period chooser of tool bars: an option button with the selected quick option's
// title, whose click opens a menu of the owner's options, and, while the custom option is
// selected, a date button with the chosen first and last day, whose click opens two calendars.
//
//     auto *picker = new QXDateRangePicker(QXDateRangePicker::Style::dropdown);
//     picker->setValidator([](const QXDateInterval &i) {
//         return i.dayCount() > 365 ? QXDateRangeValidation::invalid(tr("At most a year"))
//                                   : QXDateRangeValidation::valid();
//     });
//     picker->setSelectionChangedBlock([this](const auto &option, const QXDateInterval &i) { load(i); });
//     picker->configure(periods, std::nullopt, std::nullopt);
//
// configure() and select() change the selection silently; the user's choices are validated and
// reported (optionChangedBlock first when the option changes, then selectionChangedBlock). A
// rejected range keeps the previous selection, shows the validator's message (a toast unless
// showMessageBlock says otherwise) and leaves the calendars open for a correction.
#pragma once

#include "ui/controls/QXDateInterval.h"
#include "ui/controls/QXDateRangePickerViewController.h"
#include "ui/views/QXLayer.h"
#include "ui/views/QXView.h"

#include <QDateTime>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QBoxLayout;
class QLabel;
class QMenu;
class QXXLabel;
class _QXDateRangeCalendarController;
class _QXDateRangeOptionButton;
class _QXDateRangeValueButton;

// What the picker's two buttons share: a label and an icon on a layer, an optional hover
// border and the action sent on the press (not on release).
class QXDateRangeButtonBase : public QWidget, public QXLayerHost {
    Q_OBJECT
public:
    QXXLabel *label();
    QLabel *imageView();
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    bool isHovered() const { return m_hovered; }

    QXLayer &qxLayer() override { return m_layer; }
    QWidget *qxLayerWidget() override { return this; }

protected:
    explicit QXDateRangeButtonBase(QWidget *parent);
    // The 2-point rounded C013 border that turns C002 with the calendar's hover icon while the
    // pointer is inside.
    void setUpBorderedLook();
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QXLayer m_layer;
    QPointer<QXXLabel> m_label;
    QPointer<QLabel> m_imageView;
    bool m_bordered = false;
    bool m_hovered = false;
    std::function<void()> m_action;
};

class QXDateRangePicker : public QXView {
    Q_OBJECT
public:
    enum class Style { bordered = 0, dropdown = 1 };
    using OptionPtr = QXDateRangePickerOptionPtr;

    explicit QXDateRangePicker(Style style, QWidget *parent = nullptr);
    ~QXDateRangePicker() override;

    // ---- owner's callbacks -----------------------------------------------------------------------
    using SelectionChanged = std::function<void(const OptionPtr &option, const QXDateInterval &interval)>;
    using OptionChanged = std::function<void(const OptionPtr &option)>;
    using Validator = std::function<QXDateRangeValidation(const QXDateInterval &interval)>;
    using ShowMessage = std::function<void(const QString &message)>;
    void setSelectionChangedBlock(SelectionChanged block) { m_selectionChangedBlock = std::move(block); }
    void setOptionChangedBlock(OptionChanged block) { m_optionChangedBlock = std::move(block); }
    void setValidator(Validator validator) { m_validator = std::move(validator); }
    // Shows a validator's message; a toast by default, nothing once cleared.
    void setShowMessageBlock(ShowMessage block) { m_showMessageBlock = std::move(block); }

    // ---- selection -----------------------------------------------------------------------------------
    const OptionPtr &selectedOption() const { return m_selectedOption; }
    const std::optional<QXDateInterval> &selectedInterval() const { return m_selectedInterval; }
    const QList<OptionPtr> &options() const { return m_options; }
    Style style() const { return m_style; }

    // Replaces the options and the menu, then selects silently: the option given, else the first
    // one; the interval given, else the option's, else today. An empty list selects nothing and
    // keeps the previous selection.
    void configure(const QList<OptionPtr> &options, const OptionPtr &selectedOption,
                   const std::optional<QXDateInterval> &selectedInterval);
    // Selects without telling anyone.
    void select(const OptionPtr &option, const QXDateInterval &interval);
    // Moves a relative option's range along with the calendar day: selects the option's current
    // interval, with the callbacks, when it differs from the selected one. False (and nothing
    // done) for the custom option, no option or an unchanged interval.
    bool refreshSelectedInterval();

    // The first day the calendars offer; passed on to them at once.
    std::optional<QDateTime> earliestSelectableDate() const { return m_earliestSelectableDate; }
    void setEarliestSelectableDate(const std::optional<QDateTime> &date);

    // ---- parts -----------------------------------------------------------------------------------------
    QMenu *optionMenu();
    _QXDateRangeOptionButton *optionButton();
    _QXDateRangeValueButton *dateButton();
    _QXDateRangeCalendarController *calendarController();
    // The calendars' pop-up window.
    QWidget *popover();
    bool isPopoverShown() const;

    // ---- actions -----------------------------------------------------------------------------------
    // Opens the option menu just below the option button's lower-left corner.
    void handleOptionButton();
    // Opens the calendars above the date button (below it where the screen has no room above).
    void handleDateButton();
    // A menu choice: the custom option is taken at once with the kept interval (the user then
    // opens the calendars); another option is validated with its current interval.
    void handleMenuItemAction(QAction *item);
    // Validates the calendars' range for the selected option (else the first custom one).
    bool confirmCustomRange();

    // Where the option menu's top-left corner goes, in the option button's coordinates.
    static QPoint optionMenuPoint(const QSize &optionButtonSize);
    // The calendars' frame on screen: preferably on the date button's maximum-Y edge (the top,
    // as the button draws with its origin at the bottom-left), centred on it and kept inside
    // the screen; on the opposite edge when the screen has no room there.
    static QRect popoverFrame(const QRect &anchorOnScreen, const QSize &popoverSize, const QRect &screen);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    void setupViews();
    void select(const OptionPtr &option, const QXDateInterval &interval, bool notify);
    void updateViews();
    void updateMenuItemStates();
    bool validateAndSelect(const OptionPtr &option, const QXDateInterval &interval);
    void calendarClosed(bool confirmed);
    OptionPtr optionAt(const QVariant &represented) const;

    Style m_style;
    SelectionChanged m_selectionChangedBlock;
    OptionChanged m_optionChangedBlock;
    Validator m_validator;
    ShowMessage m_showMessageBlock;
    OptionPtr m_selectedOption;
    std::optional<QXDateInterval> m_selectedInterval;
    std::optional<QDateTime> m_earliestSelectableDate;
    QList<OptionPtr> m_options;
    QPointer<QMenu> m_optionMenu;
    QBoxLayout *m_stackView = nullptr;
    QPointer<_QXDateRangeOptionButton> m_optionButton;
    QPointer<_QXDateRangeValueButton> m_dateButton;
    _QXDateRangeCalendarController *m_calendarController = nullptr;
    QPointer<QWidget> m_popover;
};

// The option button: the selected option's title and, bordered, the calendar icon 6 points in
// from the right (label + 34 × 24), or, as a drop-down, a 12-point triangle 4 points after the
// title (label + 4 + 12 × 20).
class _QXDateRangeOptionButton : public QXDateRangeButtonBase {
public:
    using Style = QXDateRangePicker::Style;
    explicit _QXDateRangeOptionButton(Style style, QWidget *parent = nullptr);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    Style style() const { return m_style; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();
    Style m_style;
    QString m_title;
};

// The date button: "yyyy/MM/dd ~ yyyy/MM/dd" and the calendar icon (label + 34 × 24).
class _QXDateRangeValueButton : public QXDateRangeButtonBase {
public:
    explicit _QXDateRangeValueButton(QWidget *parent = nullptr);
    void display(const QXDateInterval &interval);
    // "2024/03/01 ~ 2024/03/07", both days in the local zone.
    static QString displayText(const QXDateInterval &interval);
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();
};

// The calendars of the picker: the range popover's content without the quick ranges, with an
// earliest selectable day, and a last day that never falls before the first.
class _QXDateRangeCalendarController : public QXDateRangePickerViewController {
public:
    explicit _QXDateRangeCalendarController(qint64 rangeType, QObject *parent = nullptr);

    std::optional<QDateTime> earliestSelectableDate() const { return m_earliestSelectableDate; }
    void setEarliestSelectableDate(const std::optional<QDateTime> &date);
    // Raises both calendars to the earliest day; the last day's calendar starts at the first day.
    void applyEarliestSelectableDate();
    // A day picked in the first calendar: the last day follows when it was earlier.
    void firstDayPicked();

protected:
    void viewWillAppear() override;

private:
    std::optional<QDateTime> m_earliestSelectableDate;
};
