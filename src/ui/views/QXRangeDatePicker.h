// The period chooser above order and trade lists: the order export icon, the period's text
// (today, a week, a month, three months, or "from ~ to"), a drop-down arrow opening the range
// popover and, for broker-routed accounts the server grants it to, the trade-report export icon.
//
// Built with the plain constructor the picker follows the day change (dynamic ranges move and
// the delegate hears of it) and account type changes (the report icon comes and goes).
//
// What it needs of the account and trading side comes in QXRangeDatePickerServices, so tests
// (and owners that know better) hand in their own; standard() asks the trading service, the
// current trade account and the report export window the terminal registered.
#pragma once

#include "core/utilities/QXDateRange.h"
#include "platform/value.h"
#include "ui/views/QXView.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>

class QBoxLayout;
class QXDateRangePickerViewController;
class QXRangeDatePicker;
class QXSystemButton;
class QXXButton;
class QXXLabel;

class QXRangeDatePickderDelegate {
public:
    virtual ~QXRangeDatePickderDelegate() = default;
    virtual void dateChangedOfRangeDatePicker(QXRangeDatePicker *picker) { Q_UNUSED(picker); }
    virtual void exportIconClick(QObject *sender) { Q_UNUSED(sender); }
};

// The signed-in user's current trade account, as far as the picker cares.
struct QXRangeDatePickerAccount {
    bool institutionLogin = false;
    QString accountType; // "ib…" and the other broker-routed types get the report check
    QString accountId;
};

struct QXRangeDatePickerServices {
    // Whether the request succeeded, and its answer (granted when a map whose "data" is true).
    using PermissionCompletion = std::function<void(bool succeeded, const qx::Value &answer)>;
    std::function<void(PermissionCompletion)> fetchReportformPermission;
    std::function<QXRangeDatePickerAccount()> currentAccount;
    // Shows the trade-report export window (application-modal, 350 × 230).
    std::function<void(QWidget *picker)> presentReportFormExport;

    static QXRangeDatePickerServices standard();
    // The export window of the account analysis feature, registered at start-up.
    static void registerReportFormExportPresenter(std::function<void(QWidget *picker)> presenter);
};

class QXRangeDatePicker : public QXView {
    Q_OBJECT
public:
    // Week range, follows day and account-type changes.
    explicit QXRangeDatePicker(QWidget *parent = nullptr,
                               QXRangeDatePickerServices services = QXRangeDatePickerServices::standard());
    // Day range (0); observes nothing.
    static QXRangeDatePicker *
    initWithFrame(const QRect &frame, QWidget *parent = nullptr,
                  QXRangeDatePickerServices services = QXRangeDatePickerServices::standard());
    ~QXRangeDatePicker() override;

    // The days each range kind reaches back: 1, 6, 29 and 90 (kinds 0 to 3).
    static qint64 latestDaysOfKind(qint64 kind);
    // The text of a kind: the quick range's name, "from ~ to" for 4, the day text otherwise.
    static QString rangeDescription(qint64 kind, const QDateTime &from, const QDateTime &end);

    qint64 currentSelectPickType() const { return m_currentSelectPickType; }
    void setCurrentSelectPickType(qint64 kind);

    QXRangeDatePickderDelegate *delegate() const { return m_delegate; }
    void setDelegate(QXRangeDatePickderDelegate *delegate) { m_delegate = delegate; }

    // A dynamic range of the latest days for kinds 0 to 3, else the fixed range fromDate–endDate.
    std::shared_ptr<QXDateRange> selectedDateRange();
    // The controller's first day at 00:00:00 (today without one) and its last day at 23:59:59.
    QDateTime fromDate();
    QDateTime endDate();
    QString displayValue() const;
    QString selectRangeDesc();

    QWidget *containerStackView();
    QXSystemButton *orderExportButton();
    QXXLabel *selectRangeLabel();
    QXXButton *selectbutton();
    QXSystemButton *reportFormExportButton();
    QXDateRangePickerViewController *dateRangePickerViewController();
    // The range popover (a popup window holding the controller's view).
    QWidget *dateRangePopover();
    bool isPopoverShown() const;
    bool isReportFormExportButtonShown() const;

    void showDataRangePicker(QXXButton *sender);
    void handleRangeLabelClick();
    void handleExportClick(QObject *sender);
    void reportFormExport(QObject *sender);
    void upateCurrentSelectDate();
    void updateReportExportButtonState();

private:
    QXRangeDatePicker(bool observe, QWidget *parent, QXRangeDatePickerServices services);
    void setupLayout();
    void closeFromController(bool confirmed);
    void setArrowSelected(bool selected);
    void updateConstraintByUserPermission();
    void removeReportFormExportButton();

    QXRangeDatePickerServices m_services;
    qint64 m_currentSelectPickType = 0;
    QXRangeDatePickderDelegate *m_delegate = nullptr;
    QDateTime m_fromDate, m_endDate; // the controller's raw days, last read
    QPointer<QWidget> m_containerStackView;
    QBoxLayout *m_containerLayout = nullptr;
    QPointer<QXSystemButton> m_orderExportButton, m_reportFormExportButton;
    QPointer<QXXLabel> m_selectRangeLabel;
    QPointer<QXXButton> m_selectbutton;
    QXDateRangePickerViewController *m_controller = nullptr;
    QPointer<QWidget> m_popover;
    // Each permission check gets a number and the account it asked for; an answer to an older
    // check, or for an account no longer current, is dropped.
    quint64 m_permissionCheck = 0;
};
