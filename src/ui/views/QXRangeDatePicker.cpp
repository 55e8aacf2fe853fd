#include "ui/views/QXRangeDatePicker.h"

#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXDateExtension.h"
#include "core/utilities/QXLanguageUtil.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "data/loop/QXTimeManager.h"
#include "net/services/QXStockTradeEngine.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/notification_center.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXDateRangePickerViewController.h"
#include "ui/controls/QXSystemButton.h"
#include "ui/controls/QXXButton.h"
#include "ui/controls/QXXLabel.h"

#include <QBoxLayout>
#include <QMutex>

namespace {

constexpr qint64 kRangePickerCustomKind = 4;

// The account core's notification (data/accounts/QXAccountContext.h, whose request records this
// file must not see: their date range is another type of the same name).
const QString kRangePickerAccountTypeChanged = QStringLiteral("com.iquarn.notification.accountTypeChanged");

QMutex &reportPresenterMutex() {
    static QMutex mutex;
    return mutex;
}

std::function<void(QWidget *)> &reportPresenter() {
    static std::function<void(QWidget *)> presenter;
    return presenter;
}

QIcon rangePickerIcon(const QImage &image) {
    return QIcon(QPixmap::fromImage(image));
}

QString rangePickerAccountKey(const QXRangeDatePickerAccount &account) {
    return account.accountType + QLatin1Char('\n') + account.accountId;
}

bool rangePickerGetsReport(const QXRangeDatePickerAccount &account) {
    return !account.institutionLogin && QXCodePredicates::isIBAccountType(account.accountType);
}

} // namespace

// ---- services ------------------------------------------------------------------------------------

void QXRangeDatePickerServices::registerReportFormExportPresenter(std::function<void(QWidget *)> presenter) {
    QMutexLocker lock(&reportPresenterMutex());
    reportPresenter() = std::move(presenter);
}

QXRangeDatePickerServices QXRangeDatePickerServices::standard() {
    QXRangeDatePickerServices services;
    services.fetchReportformPermission = [](PermissionCompletion completion) {
        QXStockTradeEngine::fetchReportformPermission()->execute(
            [completion = std::move(completion)](const qx::Value &answer,
                                                 const std::optional<qx::Error> &error) {
                if (completion) completion(!error, answer);
            });
    };
    services.currentAccount = [] {
        QXRangeDatePickerAccount account;
        if (const auto info = QXAccountUserInfo::current()) {
            account.institutionLogin = info->isInstitutionLogin();
            account.accountType = info->userCurrentTradeAccount();
            account.accountId = info->accountID();
        }
        return account;
    };
    services.presentReportFormExport = [](QWidget *picker) {
        std::function<void(QWidget *)> presenter;
        {
            QMutexLocker lock(&reportPresenterMutex());
            presenter = reportPresenter();
        }
        if (presenter)
            presenter(picker);
        else
            qx::log::warning("DatePicker: no report export window is registered");
    };
    return services;
}

// ---- picker --------------------------------------------------------------------------------------

QXRangeDatePicker::QXRangeDatePicker(bool observe, QWidget *parent, QXRangeDatePickerServices services)
    : QXView(parent)
    , m_services(std::move(services)) {
    setupLayout();
    if (!observe) return;
    m_currentSelectPickType = 1;
    setCurrentSelectPickType(1);
    auto &center = qx::NotificationCenter::defaultCenter();
    center.observe(
        this, QXCurrentDayChangeNotification, [this](const qx::Notification &) { upateCurrentSelectDate(); },
        qx::NotificationCenter::Delivery::Main);
    center.observe(
        this, kRangePickerAccountTypeChanged,
        [this](const qx::Notification &) { updateReportExportButtonState(); },
        qx::NotificationCenter::Delivery::Main);
}

QXRangeDatePicker::QXRangeDatePicker(QWidget *parent, QXRangeDatePickerServices services)
    : QXRangeDatePicker(true, parent, std::move(services)) {}

QXRangeDatePicker *QXRangeDatePicker::initWithFrame(const QRect &frame, QWidget *parent,
                                                    QXRangeDatePickerServices services) {
    auto *picker = new QXRangeDatePicker(false, parent, std::move(services));
    picker->setGeometry(frame);
    return picker;
}

QXRangeDatePicker::~QXRangeDatePicker() {
    // The popover is a window of its own.
    delete m_popover.data();
}

qint64 QXRangeDatePicker::latestDaysOfKind(qint64 kind) {
    static constexpr qint64 days[] = {1, 6, 29, 90};
    return kind >= 0 && kind < 4 ? days[kind] : 0;
}

QString QXRangeDatePicker::rangeDescription(qint64 kind, const QDateTime &from, const QDateTime &end) {
    switch (kind) {
    case 1:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.order.orderRangeWeekNameKey"));
    case 2:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.order.orderRangeMonthNameKey"));
    case 3:
        return localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.order.orderRangeThreeMonthsNameKey"));
    case kRangePickerCustomKind:
        return QXDateExtension::YYYYMMDDFormat(from) + QStringLiteral(" ~ ") +
               QXDateExtension::YYYYMMDDFormat(end);
    default:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.order.orderRangeDayNameKey"));
    }
}

void QXRangeDatePicker::setupLayout() {
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(containerStackView());
    if (rangePickerGetsReport(m_services.currentAccount ? m_services.currentAccount()
                                                        : QXRangeDatePickerAccount{}))
        updateConstraintByUserPermission();
}

QWidget *QXRangeDatePicker::containerStackView() {
    if (!m_containerStackView) {
        m_containerStackView = new QWidget(this);
        m_containerLayout = new QHBoxLayout(m_containerStackView);
        m_containerLayout->setContentsMargins(0, 0, 0, 0);
        m_containerLayout->setSpacing(5);
        m_containerLayout->addWidget(orderExportButton());
        m_containerLayout->addWidget(selectRangeLabel());
        m_containerLayout->addWidget(selectbutton());
        m_containerLayout->addStretch(1);
    }
    return m_containerStackView;
}

QXSystemButton *QXRangeDatePicker::orderExportButton() {
    if (!m_orderExportButton) {
        m_orderExportButton = QXSystemButton::initWithMouseEnterImage(
            rangePickerIcon(QXImages::downloadHoverImage()), rangePickerIcon(QXImages::downloadNormalImage()),
            this, [this] { handleExportClick(m_orderExportButton); });
    }
    return m_orderExportButton;
}

QXXLabel *QXRangeDatePicker::selectRangeLabel() {
    if (!m_selectRangeLabel) {
        m_selectRangeLabel = new QXXLabel(1);
        setApp_textColor(m_selectRangeLabel, QXPalette::C101());
        m_selectRangeLabel->addTarget(this, [this] { handleRangeLabelClick(); });
    }
    return m_selectRangeLabel;
}

QXXButton *QXRangeDatePicker::selectbutton() {
    if (!m_selectbutton) {
        m_selectbutton =
            QXXButton::buttonWithImage(QIcon(), this, [this] { showDataRangePicker(m_selectbutton); });
        m_selectbutton->setImage(QXImages::appImage(QXImages::triangleDownNormalImage()),
                                 QXXButtonState::normal);
        m_selectbutton->setImage(QXImages::appImage(QXImages::triangleDownHoverImage()),
                                 QXXButtonState::selected);
        // An on/off button: a click turns it on (opens) or off (closes).
        m_selectbutton->setCheckable(true);
        m_selectbutton->setNormalState();
    }
    return m_selectbutton;
}

QXSystemButton *QXRangeDatePicker::reportFormExportButton() {
    if (!m_reportFormExportButton) {
        m_reportFormExportButton = QXSystemButton::initWithMouseEnterImage(
            rangePickerIcon(QXImages::reportExportHighlightImage()),
            rangePickerIcon(QXImages::reportExportNormalImage()), this,
            [this] { reportFormExport(m_reportFormExportButton); });
        m_reportFormExportButton->setParent(this);
        m_reportFormExportButton->hide();
    }
    return m_reportFormExportButton;
}

QXDateRangePickerViewController *QXRangeDatePicker::dateRangePickerViewController() {
    if (!m_controller) {
        m_controller = new QXDateRangePickerViewController(m_currentSelectPickType, this);
        QPointer<QXRangeDatePicker> weak = this;
        m_controller->setCloseBlock([weak](bool confirmed) {
            if (weak) weak->closeFromController(confirmed);
        });
    }
    return m_controller;
}

QWidget *QXRangeDatePicker::dateRangePopover() {
    if (!m_popover) {
        // The popups' popover is not there yet: a popup window carries the controller's view.
        m_popover = new QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint);
        auto *layout = new QVBoxLayout(m_popover);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(dateRangePickerViewController()->view());
    }
    return m_popover;
}

bool QXRangeDatePicker::isPopoverShown() const {
    return m_popover && m_popover->isVisible();
}

bool QXRangeDatePicker::isReportFormExportButtonShown() const {
    return m_reportFormExportButton && m_containerLayout &&
           m_containerLayout->indexOf(m_reportFormExportButton) >= 0;
}

void QXRangeDatePicker::setCurrentSelectPickType(qint64 kind) {
    m_currentSelectPickType = kind;
    selectRangeLabel()->setText(selectRangeDesc());
}

QDateTime QXRangeDatePicker::fromDate() {
    m_fromDate = m_controller ? m_controller->fromDate() : QDateTime();
    const QDateTime day = m_fromDate.isValid() ? m_fromDate : qx::Clock::current().wallTime().toLocalTime();
    return QXDateExtension::localDayBegining(day);
}

QDateTime QXRangeDatePicker::endDate() {
    m_endDate = m_controller ? m_controller->endDate() : QDateTime();
    const QDateTime day = m_endDate.isValid() ? m_endDate : qx::Clock::current().wallTime().toLocalTime();
    return QXDateExtension::localDayEnding(day);
}

std::shared_ptr<QXDateRange> QXRangeDatePicker::selectedDateRange() {
    if (const qint64 days = latestDaysOfKind(m_currentSelectPickType); days > 0)
        return QXDynamicDateRange::rangeWithLatestDay(days);
    return QXDateRange::rangeWithFromDate(fromDate(), endDate());
}

QString QXRangeDatePicker::displayValue() const {
    return m_selectRangeLabel ? m_selectRangeLabel->text() : QString();
}

QString QXRangeDatePicker::selectRangeDesc() {
    if (m_currentSelectPickType != kRangePickerCustomKind)
        return rangeDescription(m_currentSelectPickType, {}, {});
    return rangeDescription(m_currentSelectPickType, fromDate(), endDate());
}

void QXRangeDatePicker::showDataRangePicker(QXXButton *sender) {
    if (sender && sender->buttonState() == QXXButtonState::selected) {
        QXDateRangePickerViewController *controller = dateRangePickerViewController();
        controller->setCurrentRangeType(m_currentSelectPickType);
        if (m_currentSelectPickType == kRangePickerCustomKind) {
            if (m_fromDate.isValid()) controller->setFromDate(m_fromDate);
            if (m_endDate.isValid()) controller->setEndDate(m_endDate);
        }
        QWidget *popover = dateRangePopover();
        popover->adjustSize();
        // Below the picker: its lower edge on screen.
        popover->move(mapToGlobal(QPoint(0, height())));
        popover->show();
    } else if (m_popover) {
        m_popover->hide();
    }
}

void QXRangeDatePicker::setArrowSelected(bool selected) {
    QXXButton *arrow = selectbutton();
    arrow->setChecked(selected);
    if (selected)
        arrow->setSelectedState();
    else
        arrow->setNormalState();
}

void QXRangeDatePicker::handleRangeLabelClick() {
    setArrowSelected(!isPopoverShown());
    showDataRangePicker(selectbutton());
}

void QXRangeDatePicker::closeFromController(bool confirmed) {
    if (m_popover) m_popover->hide();
    setArrowSelected(false);
    if (!confirmed) return;
    setCurrentSelectPickType(dateRangePickerViewController()->currentRangeType());
    const QString desc = selectRangeDesc();
    qx::log::info([&desc] { return QStringLiteral("DatePicker: 用户手动选择了 ") + desc; });
    if (m_delegate) m_delegate->dateChangedOfRangeDatePicker(this);
}

void QXRangeDatePicker::upateCurrentSelectDate() {
    dateRangePickerViewController()->setCurrentRangeType(m_currentSelectPickType);
    setCurrentSelectPickType(m_currentSelectPickType);
    if (m_delegate) m_delegate->dateChangedOfRangeDatePicker(this);
}

void QXRangeDatePicker::updateConstraintByUserPermission() {
    if (!m_services.fetchReportformPermission || !m_services.currentAccount) return;
    const QXRangeDatePickerAccount asked = m_services.currentAccount();
    const quint64 check = ++m_permissionCheck;
    QPointer<QXRangeDatePicker> weak = this;
    m_services.fetchReportformPermission([weak, check, asked](bool succeeded, const qx::Value &answer) {
        if (!weak || weak->m_permissionCheck != check) return; // a newer check or a removal came since
        // The account may have changed while the request ran: the answer was for the one asked about.
        const QXRangeDatePickerAccount now = weak->m_services.currentAccount();
        if (!rangePickerGetsReport(now) || rangePickerAccountKey(now) != rangePickerAccountKey(asked)) return;
        if (!succeeded || answer.typeId() != QMetaType::QVariantMap) return;
        const qx::Value granted = answer.toMap().value(QStringLiteral("data"));
        if (granted.typeId() != QMetaType::Bool || !granted.toBool()) return;
        if (weak->isReportFormExportButtonShown()) return;
        weak->containerStackView();
        weak->m_containerLayout->insertWidget(0, weak->reportFormExportButton());
        weak->m_reportFormExportButton->show();
    });
}

void QXRangeDatePicker::removeReportFormExportButton() {
    ++m_permissionCheck; // an answer still on its way no longer counts
    if (!isReportFormExportButtonShown()) return;
    m_containerLayout->removeWidget(m_reportFormExportButton);
    m_reportFormExportButton->hide();
}

void QXRangeDatePicker::updateReportExportButtonState() {
    if (!m_services.currentAccount) return;
    const QXRangeDatePickerAccount account = m_services.currentAccount();
    if (account.institutionLogin) return;
    if (QXCodePredicates::isIBAccountType(account.accountType))
        updateConstraintByUserPermission();
    else
        removeReportFormExportButton();
}

void QXRangeDatePicker::handleExportClick(QObject *sender) {
    if (m_delegate) m_delegate->exportIconClick(sender);
}

void QXRangeDatePicker::reportFormExport(QObject *sender) {
    Q_UNUSED(sender);
    if (m_services.presentReportFormExport) m_services.presentReportFormExport(this);
}
