#include "ui/controls/QXDateRangePicker.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXControlHelpers.h"
#include "ui/controls/QXXLabel.h"
#include "ui/popups/QXToast.h"
#include "ui/views/QXCalendarPicker.h"
#include "ui/views/QXCoordinates.h"

#include <QAction>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int kRangePickerSpacing = 8;
constexpr qint64 kRangePickerCustomType = 4;
constexpr int kRangePickerIconSize = 16;

QFont rangePickerLabelFont() {
    return QXDigitFont(12);
}

int rangePickerLabelWidth(QXXLabel *label) {
    return label->text().isEmpty() ? 0 : label->sizeHint().width();
}

} // namespace

// ---- the buttons' base -------------------------------------------------------------------------

QXDateRangeButtonBase::QXDateRangeButtonBase(QWidget *parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_Hover);
}

QXXLabel *QXDateRangeButtonBase::label() {
    if (!m_label) {
        m_label = new QXXLabel(this);
        m_label->setFont(rangePickerLabelFont());
        setApp_textColor(m_label, QXPalette::C101());
        // Presses reach the button.
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return m_label;
}

QLabel *QXDateRangeButtonBase::imageView() {
    if (!m_imageView) {
        m_imageView = new QLabel(this);
        m_imageView->setAlignment(Qt::AlignCenter);
        m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return m_imageView;
}

void QXDateRangeButtonBase::setUpBorderedLook() {
    m_bordered = true;
    m_layer.cornerRadius = 2;
    m_layer.borderWidth = 1;
    setApp_borderColor(this, QXPalette::C013());
    // The image is drawn at the view's size: size it first.
    imageView()->setFixedSize(kRangePickerIconSize, kRangePickerIconSize);
    setApp_image(imageView(), QXImages::appImage(QXImages::calendarNormalImage()));
}

void QXDateRangeButtonBase::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    m_layer.paint(painter, rect());
}

void QXDateRangeButtonBase::enterEvent(QEnterEvent *event) {
    QWidget::enterEvent(event);
    m_hovered = true;
    if (!m_bordered) return;
    setApp_borderColor(this, QXPalette::C002());
    setApp_image(imageView(), QXImages::appImage(QXImages::calendarHoverImage()));
}

void QXDateRangeButtonBase::leaveEvent(QEvent *event) {
    QWidget::leaveEvent(event);
    m_hovered = false;
    if (!m_bordered) return;
    setApp_borderColor(this, QXPalette::C013());
    // The image is drawn at the view's size: size it first.
    imageView()->setFixedSize(kRangePickerIconSize, kRangePickerIconSize);
    setApp_image(imageView(), QXImages::appImage(QXImages::calendarNormalImage()));
}

void QXDateRangeButtonBase::mousePressEvent(QMouseEvent *event) {
    QWidget::mousePressEvent(event);
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    // Sent on the press; the owner may replace the action from it.
    const std::function<void()> action = m_action;
    if (action) action();
}

void QXDateRangeButtonBase::mouseDoubleClickEvent(QMouseEvent *event) {
    mousePressEvent(event);
}

// ---- option button -----------------------------------------------------------------------------

_QXDateRangeOptionButton::_QXDateRangeOptionButton(Style style, QWidget *parent)
    : QXDateRangeButtonBase(parent)
    , m_style(style) {
    label();
    imageView();
    if (style == Style::bordered) {
        setUpBorderedLook();
    } else {
        imageView()->setFixedSize(12, 12);
        setApp_image(imageView(), QXImages::appImage(QXImages::triangleDownNormalImage()));
    }
    layoutParts();
}

void _QXDateRangeOptionButton::setTitle(const QString &title) {
    m_title = title;
    label()->setText(title);
    label()->adjustSize();
    updateGeometry();
    layoutParts();
}

QSize _QXDateRangeOptionButton::sizeHint() const {
    auto *self = const_cast<_QXDateRangeOptionButton *>(this);
    const int labelWidth = rangePickerLabelWidth(self->label());
    return m_style == Style::bordered ? QSize(labelWidth + 34, 24) : QSize(labelWidth + 4 + 12, 20);
}

void _QXDateRangeOptionButton::resizeEvent(QResizeEvent *event) {
    QXDateRangeButtonBase::resizeEvent(event);
    layoutParts();
}

void _QXDateRangeOptionButton::layoutParts() {
    const int labelWidth = rangePickerLabelWidth(label());
    const int labelHeight = label()->sizeHint().height();
    const int labelX = m_style == Style::bordered ? 6 : 0;
    label()->setGeometry(labelX, (height() - labelHeight) / 2, labelWidth, labelHeight);
    const QSize icon = imageView()->size();
    const int iconX = m_style == Style::bordered ? width() - 6 - icon.width() : labelX + labelWidth + 4;
    imageView()->move(iconX, (height() - icon.height()) / 2);
}

// ---- value button ------------------------------------------------------------------------------

_QXDateRangeValueButton::_QXDateRangeValueButton(QWidget *parent)
    : QXDateRangeButtonBase(parent) {
    setUpBorderedLook();
    label();
    layoutParts();
}

QString _QXDateRangeValueButton::displayText(const QXDateInterval &interval) {
    const QString format = QStringLiteral("yyyy/MM/dd");
    return interval.start().toLocalTime().toString(format) + QStringLiteral(" ~ ") +
           interval.end().toLocalTime().toString(format);
}

void _QXDateRangeValueButton::display(const QXDateInterval &interval) {
    label()->setText(displayText(interval));
    label()->adjustSize();
    updateGeometry();
    layoutParts();
}

QSize _QXDateRangeValueButton::sizeHint() const {
    auto *self = const_cast<_QXDateRangeValueButton *>(this);
    return QSize(rangePickerLabelWidth(self->label()) + 34, 24);
}

void _QXDateRangeValueButton::resizeEvent(QResizeEvent *event) {
    QXDateRangeButtonBase::resizeEvent(event);
    layoutParts();
}

void _QXDateRangeValueButton::layoutParts() {
    const int labelWidth = rangePickerLabelWidth(label());
    const int labelHeight = label()->sizeHint().height();
    label()->setGeometry(6, (height() - labelHeight) / 2, labelWidth, labelHeight);
    const QSize icon = imageView()->size();
    imageView()->move(width() - 6 - icon.width(), (height() - icon.height()) / 2);
}

// ---- calendar controller -----------------------------------------------------------------------

_QXDateRangeCalendarController::_QXDateRangeCalendarController(qint64 rangeType, QObject *parent)
    : QXDateRangePickerViewController(rangeType, parent) {
    minDatePicker()->setPickAction([this] {
        datePickerClick();
        firstDayPicked();
    });
}

void _QXDateRangeCalendarController::setEarliestSelectableDate(const std::optional<QDateTime> &date) {
    m_earliestSelectableDate = date;
    applyEarliestSelectableDate();
}

void _QXDateRangeCalendarController::applyEarliestSelectableDate() {
    if (!m_earliestSelectableDate || !m_earliestSelectableDate->isValid()) return;
    const QDateTime earliest = *m_earliestSelectableDate;
    QXCalendarPicker *first = minDatePicker();
    QXCalendarPicker *last = maxDatePicker();
    first->setMinDate(earliest);
    if (first->dateValue() < earliest) first->setDateValue(earliest);
    if (last->dateValue() < earliest) last->setDateValue(earliest);
    last->setMinDate(first->dateValue());
}

void _QXDateRangeCalendarController::viewWillAppear() {
    QXDateRangePickerViewController::viewWillAppear();
    applyEarliestSelectableDate();
    maxDatePicker()->setMinDate(minDatePicker()->dateValue());
}

void _QXDateRangeCalendarController::firstDayPicked() {
    const QDateTime first = minDatePicker()->dateValue();
    const QDateTime last = maxDatePicker()->dateValue();
    maxDatePicker()->setMinDate(first);
    maxDatePicker()->setDateValue(std::max(first, last));
    maxDatePicker()->update();
}

// ---- picker --------------------------------------------------------------------------------------

QXDateRangePicker::QXDateRangePicker(Style style, QWidget *parent)
    : QXView(QRect(), parent)
    , m_style(style)
    , m_showMessageBlock([](const QString &message) { QXToast::toastWithLabelString(message); }) {
    setupViews();
    QPointer<QXDateRangePicker> weak(this);
    calendarController()->setCloseBlock([weak](bool confirmed) {
        if (weak) weak->calendarClosed(confirmed);
    });
}

QXDateRangePicker::~QXDateRangePicker() {
    // The pop-up is a window of its own; the controller goes with the picker (its parent).
    delete m_popover.data();
}

void QXDateRangePicker::setupViews() {
    m_stackView = new QHBoxLayout(this);
    m_stackView->setContentsMargins(0, 0, 0, 0);
    m_stackView->setSpacing(kRangePickerSpacing);
    m_stackView->addWidget(optionButton(), 0, Qt::AlignVCenter);
    m_stackView->addWidget(dateButton(), 0, Qt::AlignVCenter);
    m_stackView->addStretch(1);
    optionButton()->setFixedHeight(optionButton()->sizeHint().height());
    dateButton()->setFixedHeight(dateButton()->sizeHint().height());
}

_QXDateRangeOptionButton *QXDateRangePicker::optionButton() {
    if (!m_optionButton) {
        m_optionButton = new _QXDateRangeOptionButton(m_style, this);
        m_optionButton->setAction([this] { handleOptionButton(); });
    }
    return m_optionButton;
}

_QXDateRangeValueButton *QXDateRangePicker::dateButton() {
    if (!m_dateButton) {
        m_dateButton = new _QXDateRangeValueButton(this);
        m_dateButton->hide();
        m_dateButton->setAction([this] { handleDateButton(); });
    }
    return m_dateButton;
}

_QXDateRangeCalendarController *QXDateRangePicker::calendarController() {
    if (!m_calendarController) {
        m_calendarController = new _QXDateRangeCalendarController(kRangePickerCustomType, this);
        m_calendarController->hideQuickSelectView();
    }
    return m_calendarController;
}

QMenu *QXDateRangePicker::optionMenu() {
    if (!m_optionMenu) m_optionMenu = qxmenu(this);
    return m_optionMenu;
}

QWidget *QXDateRangePicker::popover() {
    if (!m_popover) {
        // The popups' popover is not there yet: a pop-up window carries the calendars, closed by
        // a click outside it like a transient popover.
        m_popover = new QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint);
        auto *layout = new QVBoxLayout(m_popover);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(calendarController()->view());
    }
    return m_popover;
}

bool QXDateRangePicker::isPopoverShown() const {
    return m_popover && m_popover->isVisible();
}

void QXDateRangePicker::setEarliestSelectableDate(const std::optional<QDateTime> &date) {
    m_earliestSelectableDate = date;
    calendarController()->setEarliestSelectableDate(date);
}

// ---- selection -----------------------------------------------------------------------------------

void QXDateRangePicker::configure(const QList<OptionPtr> &options, const OptionPtr &selectedOption,
                                  const std::optional<QXDateInterval> &selectedInterval) {
    m_options = options;
    QMenu *menu = optionMenu();
    // The menu deletes the items it owns.
    menu->clear();
    for (int i = 0; i < m_options.size(); ++i) {
        const OptionPtr &option = m_options[i];
        auto *item = new QAction(option ? option->title() : QString(), menu);
        item->setCheckable(true);
        item->setData(i);
        connect(item, &QAction::triggered, this, [this, item] { handleMenuItemAction(item); });
        menu->addAction(item);
    }
    updateMenuItemStates();

    OptionPtr option = selectedOption ? selectedOption : (m_options.isEmpty() ? nullptr : m_options.first());
    if (!option) return;
    std::optional<QXDateInterval> interval = selectedInterval ? selectedInterval : option->interval();
    if (!interval) interval = QXDateInterval::withComponent(QXCalendarComponent::day, 0);
    select(option, *interval, false);
}

void QXDateRangePicker::select(const OptionPtr &option, const QXDateInterval &interval) {
    select(option, interval, false);
}

void QXDateRangePicker::select(const OptionPtr &option, const QXDateInterval &interval, bool notify) {
    const bool unchanged = m_selectedOption && option && m_selectedOption->isEqual(*option);
    m_selectedOption = option;
    m_selectedInterval = interval;
    updateViews();
    if (!notify) return;
    if (!unchanged && m_optionChangedBlock) m_optionChangedBlock(option);
    if (m_selectionChangedBlock) m_selectionChangedBlock(option, interval);
}

bool QXDateRangePicker::refreshSelectedInterval() {
    if (!m_selectedOption || m_selectedOption->isCustom()) return false;
    const std::optional<QXDateInterval> interval = m_selectedOption->interval();
    if (!interval) return false;
    if (m_selectedInterval && *m_selectedInterval == *interval) return false;
    select(m_selectedOption, *interval, true);
    return true;
}

void QXDateRangePicker::updateViews() {
    optionButton()->setTitle(m_selectedOption ? m_selectedOption->title() : QString());
    updateMenuItemStates();
    if (m_selectedOption) {
        const bool custom = m_selectedOption->isCustom();
        dateButton()->setHidden(!custom);
        if (custom && m_selectedInterval) dateButton()->display(*m_selectedInterval);
    } else {
        dateButton()->hide();
    }
    updateGeometry();
}

QXDateRangePicker::OptionPtr QXDateRangePicker::optionAt(const QVariant &represented) const {
    bool ok = false;
    const qint64 index = represented.toLongLong(&ok);
    if (!represented.isValid() || !ok || index < 0 || index >= m_options.size()) return nullptr;
    return m_options[index];
}

void QXDateRangePicker::updateMenuItemStates() {
    for (QAction *item : optionMenu()->actions()) {
        const OptionPtr option = optionAt(item->data());
        item->setChecked(option && m_selectedOption && m_selectedOption->isEqual(*option));
    }
}

bool QXDateRangePicker::validateAndSelect(const OptionPtr &option, const QXDateInterval &interval) {
    if (m_validator) {
        const QXDateRangeValidation answer = m_validator(interval);
        if (!answer.isValid()) {
            if (m_showMessageBlock) m_showMessageBlock(answer.message());
            updateViews();
            return false;
        }
    }
    select(option, interval, true);
    return true;
}

// ---- actions -------------------------------------------------------------------------------------

QPoint QXDateRangePicker::optionMenuPoint(const QSize &optionButtonSize) {
    // 10 points below the lower-left corner, in the button's bottom-left coordinates.
    return QXCoordinates::flippedPoint(QPointF(0, -10), optionButtonSize.height()).toPoint();
}

QRect QXDateRangePicker::popoverFrame(const QRect &anchorOnScreen, const QSize &popoverSize,
                                      const QRect &screen) {
    // The anchor's maximum-Y edge in its own bottom-left coordinates, turned into a y of its
    // top-left coordinates: the top edge.
    const qreal edgeY = QXCoordinates::flippedY(anchorOnScreen.height(), anchorOnScreen.height());
    const int preferredTop = anchorOnScreen.top() + int(edgeY);
    QRect frame(QPoint(0, 0), popoverSize);
    frame.moveBottom(preferredTop - 1);
    if (frame.top() < screen.top()) frame.moveTop(anchorOnScreen.bottom() + 1);
    frame.moveLeft(anchorOnScreen.x() + (anchorOnScreen.width() - popoverSize.width()) / 2);
    if (frame.right() > screen.right()) frame.moveRight(screen.right());
    if (frame.left() < screen.left()) frame.moveLeft(screen.left());
    return frame;
}

void QXDateRangePicker::handleOptionButton() {
    QMenu *menu = optionMenu();
    menu->popup(optionButton()->mapToGlobal(optionMenuPoint(optionButton()->size())));
}

void QXDateRangePicker::handleDateButton() {
    _QXDateRangeCalendarController *controller = calendarController();
    controller->setEarliestSelectableDate(m_earliestSelectableDate);
    if (m_selectedInterval) {
        controller->setFromDate(m_selectedInterval->start());
        controller->setEndDate(m_selectedInterval->end());
    }
    QWidget *window = popover();
    window->adjustSize();
    const QRect anchor(dateButton()->mapToGlobal(QPoint(0, 0)), dateButton()->size());
    QScreen *screen = dateButton()->screen() ? dateButton()->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(anchor.topLeft(), window->size());
    window->setGeometry(popoverFrame(anchor, window->size(), available));
    window->show();
}

void QXDateRangePicker::handleMenuItemAction(QAction *item) {
    if (!item) return;
    const OptionPtr option = optionAt(item->data());
    if (!option) {
        updateMenuItemStates();
        return;
    }
    if (option->isCustom()) {
        m_selectedOption = option;
        updateViews();
        if (m_optionChangedBlock) m_optionChangedBlock(option);
        return;
    }
    const std::optional<QXDateInterval> interval = option->interval();
    if (!interval) {
        // A checkable item toggled itself: put the marks back.
        updateMenuItemStates();
        return;
    }
    validateAndSelect(option, *interval);
}

bool QXDateRangePicker::confirmCustomRange() {
    OptionPtr option = m_selectedOption;
    if (!option) {
        const auto custom = std::find_if(m_options.begin(), m_options.end(),
                                         [](const OptionPtr &o) { return o && o->isCustom(); });
        if (custom != m_options.end()) option = *custom;
    }
    if (!option) return false;
    _QXDateRangeCalendarController *controller = calendarController();
    return validateAndSelect(option, QXDateInterval(controller->fromDate(), controller->endDate()));
}

void QXDateRangePicker::calendarClosed(bool confirmed) {
    if (!confirmed) {
        if (m_popover) m_popover->hide();
        return;
    }
    if (confirmCustomRange() && m_popover) m_popover->hide();
}

QSize QXDateRangePicker::sizeHint() const {
    auto *self = const_cast<QXDateRangePicker *>(this);
    const QSize option = self->optionButton()->sizeHint();
    if (self->dateButton()->isHidden()) return option;
    const QSize date = self->dateButton()->sizeHint();
    return QSize(option.width() + kRangePickerSpacing + date.width(),
                 std::max(option.height(), date.height()));
}
