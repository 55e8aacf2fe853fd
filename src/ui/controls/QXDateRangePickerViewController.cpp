#include "ui/controls/QXDateRangePickerViewController.h"

#include "core/utilities/QXLanguageUtil.h"
#include "platform/clock.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXStatefulButton.h"
#include "ui/controls/QXXLabel.h"
#include "ui/views/QXCalendarPicker.h"
#include "ui/views/QXView.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QTimer>

namespace {

constexpr qint64 kCustomRangeType = 4;

QDateTime rangePickerNow() {
    return qx::Clock::current().wallTime().toLocalTime();
}

template <class T> void deleteIfOrphan(const QPointer<T> &widget) {
    if (widget && !widget->parent()) delete widget.data();
}

} // namespace

QXDateRangePickerViewController::QXDateRangePickerViewController(qint64 rangeType, QObject *parent)
    : QXViewController(parent) {
    setCurrentRangeType(rangeType);
}

QXDateRangePickerViewController::~QXDateRangePickerViewController() {
    if (m_monitorInstalled && qApp) qApp->removeEventFilter(this);
    // Parts made before the view loaded have no parent yet.
    deleteIfOrphan(m_minDatePicker);
    deleteIfOrphan(m_maxDatePicker);
    deleteIfOrphan(m_quickSelectStackView);
    deleteIfOrphan(m_minMaXDatePickerStackView);
    deleteIfOrphan(m_bottomActionStackView);
    deleteIfOrphan(m_rangeToLabel);
    deleteIfOrphan(m_todayLabel);
    deleteIfOrphan(m_weekLabel);
    deleteIfOrphan(m_monthLabel);
    deleteIfOrphan(m_threeMonthsLabel);
    deleteIfOrphan(m_confirmButton);
    deleteIfOrphan(m_cancelButton);
}

std::optional<std::pair<QDateTime, QDateTime>>
QXDateRangePickerViewController::quickRangeDates(qint64 rangeType, const QDateTime &now) {
    // Spans of 0, 518,400, 2,505,600 and 7,776,000 seconds, counted in days of the local clock:
    // going back that many seconds of real time would start the range a day early when a
    // daylight-saving change falls inside it and now is within an hour of midnight.
    static constexpr qint64 spanDays[] = {0, 6, 29, 90};
    if (rangeType < 0 || rangeType > 3) return std::nullopt;
    return std::make_pair(now.addDays(-spanDays[rangeType]), now);
}

QDateTime QXDateRangePickerViewController::earliestDate() {
    return QDateTime::fromString(QStringLiteral("2014-01-01"), QStringLiteral("yyyy-MM-dd"));
}

void QXDateRangePickerViewController::setCurrentRangeType(qint64 type) {
    updateMaxDate();
    m_currentRangeType = type;
    for (QXXLabel *label : {todayLabel(), weekLabel(), monthLabel(), threeMonthsLabel()}) {
        setApp_backgroundColor(label, QColor(Qt::transparent));
        setApp_textColor(label, QXPalette::C103());
    }
    if (QXXLabel *selected = labelForRangeType(type)) {
        setApp_backgroundColor(selected, QXPalette::C104());
        setApp_textColor(selected, QXPalette::C101());
    }
    if (type != kCustomRangeType) updateDataPickerDate();
}

void QXDateRangePickerViewController::updateMaxDate() {
    const QDateTime now = rangePickerNow();
    minDatePicker()->setMaxDate(now);
    maxDatePicker()->setMaxDate(now);
}

void QXDateRangePickerViewController::updateDataPickerDate() {
    const auto dates = quickRangeDates(m_currentRangeType, rangePickerNow());
    if (!dates) return;
    maxDatePicker()->setDateValue(dates->second);
    minDatePicker()->setDateValue(dates->first);
}

QDateTime QXDateRangePickerViewController::fromDate() {
    return minDatePicker()->dateValue();
}
QDateTime QXDateRangePickerViewController::endDate() {
    return maxDatePicker()->dateValue();
}
void QXDateRangePickerViewController::setFromDate(const QDateTime &date) {
    minDatePicker()->setDateValue(date);
}
void QXDateRangePickerViewController::setEndDate(const QDateTime &date) {
    maxDatePicker()->setDateValue(date);
}

void QXDateRangePickerViewController::hideQuickSelectView() {
    quickSelectStackView()->hide();
    view();
    if (m_rootLayout) {
        m_rootLayout->setContentsMargins(12, 12, 12, 12);
        // The calendar row follows the hidden row directly.
        if (auto *spacing = m_rootLayout->itemAt(1); spacing && spacing->spacerItem())
            spacing->spacerItem()->changeSize(0, 0);
        m_rootLayout->invalidate();
    }
}

QXXLabel *QXDateRangePickerViewController::makeRangeLabel(const QString &key, bool clickable) {
    auto *label = QXXLabel::labelWithString(QString());
    setApp_textColor(label, QXPalette::C101());
    label->setText(localizedString(key));
    label->setFont(QXDigitFont(12));
    label->setAlignment(Qt::AlignCenter);
    label->setContentsMargins(8, 2, 8, 2);
    if (clickable) {
        QPointer<QXXLabel> weakLabel = label;
        label->addTarget(this, [this, weakLabel] {
            if (weakLabel) handleRangeLableClick(weakLabel);
        });
    }
    return label;
}

QXStatefulButton *QXDateRangePickerViewController::makeActionButton(const QString &key, bool positive) {
    const QString title = localizedString(key);
    const auto action = [this](QXStatefulButton *sender) { handleActionButton(sender); };
    QXStatefulButton *button = positive
                                   ? QXStatefulButton::initWithPositiveButtonWithTitle(title, this, action)
                                   : QXStatefulButton::initWithNegativeButtonWithTitle(title, this, action);
    button->setFixedSize(60, 24);
    return button;
}

QXXLabel *QXDateRangePickerViewController::todayLabel() {
    if (!m_todayLabel)
        m_todayLabel =
            makeRangeLabel(QStringLiteral("desktop_mac_common_com.iquarn.order.orderRangeDayNameKey"), true);
    return m_todayLabel;
}
QXXLabel *QXDateRangePickerViewController::weekLabel() {
    if (!m_weekLabel)
        m_weekLabel =
            makeRangeLabel(QStringLiteral("desktop_mac_common_com.iquarn.order.orderRangeWeekNameKey"), true);
    return m_weekLabel;
}
QXXLabel *QXDateRangePickerViewController::monthLabel() {
    if (!m_monthLabel)
        m_monthLabel = makeRangeLabel(
            QStringLiteral("desktop_mac_common_com.iquarn.order.orderRangeMonthNameKey"), true);
    return m_monthLabel;
}
QXXLabel *QXDateRangePickerViewController::threeMonthsLabel() {
    if (!m_threeMonthsLabel)
        m_threeMonthsLabel = makeRangeLabel(
            QStringLiteral("desktop_mac_common_com.iquarn.order.orderRangeThreeMonthsNameKey"), true);
    return m_threeMonthsLabel;
}
QXXLabel *QXDateRangePickerViewController::rangeToLabel() {
    if (!m_rangeToLabel)
        m_rangeToLabel = makeRangeLabel(
            QStringLiteral("desktop_mac_common_com.iquarn.order.orderRangeFromToNameKey"), false);
    return m_rangeToLabel;
}

QXXLabel *QXDateRangePickerViewController::labelForRangeType(qint64 type) {
    switch (type) {
    case 0:
        return todayLabel();
    case 1:
        return weekLabel();
    case 2:
        return monthLabel();
    case 3:
        return threeMonthsLabel();
    default:
        return nullptr;
    }
}

QXCalendarPicker *QXDateRangePickerViewController::minDatePicker() {
    if (!m_minDatePicker) {
        m_minDatePicker = QXCalendarPicker::calendarPicker();
        m_minDatePicker->setMaxDate(rangePickerNow());
        m_minDatePicker->setMinDate(earliestDate());
        m_minDatePicker->setPickAction([this] { datePickerClick(); });
    }
    return m_minDatePicker;
}

QXCalendarPicker *QXDateRangePickerViewController::maxDatePicker() {
    if (!m_maxDatePicker) {
        m_maxDatePicker = QXCalendarPicker::calendarPicker();
        m_maxDatePicker->setMaxDate(rangePickerNow());
        m_maxDatePicker->setMinDate(earliestDate());
        m_maxDatePicker->setPickAction([this] { datePickerClick(); });
    }
    return m_maxDatePicker;
}

QXStatefulButton *QXDateRangePickerViewController::confirmButton() {
    if (!m_confirmButton)
        m_confirmButton = makeActionButton(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.main.sureNameKey"), true);
    return m_confirmButton;
}

QXStatefulButton *QXDateRangePickerViewController::cancelButton() {
    if (!m_cancelButton)
        m_cancelButton = makeActionButton(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.main.cancelNameKey"), false);
    return m_cancelButton;
}

QWidget *QXDateRangePickerViewController::quickSelectStackView() {
    if (!m_quickSelectStackView) {
        m_quickSelectStackView = new QWidget;
        auto *row = new QHBoxLayout(m_quickSelectStackView);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addStretch(1);
        for (QXXLabel *label : {todayLabel(), weekLabel(), monthLabel(), threeMonthsLabel()})
            row->addWidget(label);
        row->addStretch(1);
    }
    return m_quickSelectStackView;
}

QWidget *QXDateRangePickerViewController::minMaXDatePickerStackView() {
    if (!m_minMaXDatePickerStackView) {
        m_minMaXDatePickerStackView = new QWidget;
        auto *row = new QHBoxLayout(m_minMaXDatePickerStackView);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(minDatePicker());
        row->addWidget(rangeToLabel(), 0, Qt::AlignCenter);
        row->addWidget(maxDatePicker());
    }
    return m_minMaXDatePickerStackView;
}

QWidget *QXDateRangePickerViewController::bottomActionStackView() {
    if (!m_bottomActionStackView) {
        m_bottomActionStackView = new QWidget;
        auto *row = new QHBoxLayout(m_bottomActionStackView);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addStretch(1);
        row->addWidget(confirmButton());
        row->addWidget(cancelButton());
        row->addStretch(1);
    }
    return m_bottomActionStackView;
}

void QXDateRangePickerViewController::handleRangeLableClick(QXXLabel *label) {
    for (qint64 type = 0; type < kCustomRangeType; ++type) {
        if (labelForRangeType(type) != label) continue;
        setCurrentRangeType(type);
        QTimer::singleShot(0, this, [this] { handleActionButton(confirmButton()); });
        return;
    }
}

void QXDateRangePickerViewController::datePickerClick() {
    setCurrentRangeType(kCustomRangeType);
}

void QXDateRangePickerViewController::handleActionButton(QObject *sender) {
    if (m_closeBlock) m_closeBlock(sender != m_cancelButton.data() || !sender);
}

void QXDateRangePickerViewController::loadView() {
    // The popover's own view comes with the popups; until then a plain base view carries the rows.
    auto *content = new QXView;
    setApp_backgroundColor(content, QXPalette::C001());
    setView(content);
}

void QXDateRangePickerViewController::viewDidLoad() {
    QXViewController::viewDidLoad();
    layoutView();
}

void QXDateRangePickerViewController::viewWillAppear() {
    QXViewController::viewWillAppear();
    updateMaxDate();
}

void QXDateRangePickerViewController::layoutView() {
    if (!m_monitorInstalled && qApp) {
        qApp->installEventFilter(this);
        m_monitorInstalled = true;
    }
    auto *root = new QVBoxLayout(view());
    m_rootLayout = root;
    root->setContentsMargins(12, 10, 12, 12);
    root->setSpacing(0);
    root->addWidget(quickSelectStackView());
    root->addSpacing(10);
    root->addWidget(minMaXDatePickerStackView());
    root->addSpacing(10);
    root->addWidget(bottomActionStackView());
}

bool QXDateRangePickerViewController::eventFilter(QObject *watched, QEvent *event) {
    if (m_monitorInstalled && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        const auto *press = static_cast<QMouseEvent *>(event);
        const bool seen =
            press->timestamp() == m_lastPressTimestamp && press->globalPosition() == m_lastPressPosition;
        if (press->button() == Qt::LeftButton && !seen) {
            m_lastPressTimestamp = press->timestamp();
            m_lastPressPosition = press->globalPosition();
            QWidget *own = isViewLoaded() ? view() : nullptr;
            const bool inOwnWindow = own && static_cast<QWidget *>(watched)->window() == own->window();
            if (!inOwnWindow && m_closeBlock) {
                // The owner may delete this controller from the callback.
                const auto block = m_closeBlock;
                block(false);
            }
        }
    }
    return QXViewController::eventFilter(watched, event);
}
