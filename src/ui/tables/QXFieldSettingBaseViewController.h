// The base of every column and field configuration dialog: the optional fields as a grouped check
// list under one "全选" root on the left, the selected fields as an ordered list (the first ones
// fixed) on the right, captions and a fixed column count stepper above, and "恢复默认", "取消"
// and "保存" below. The page is 600 × 538.
//
// The base owns no configuration. It asks virtual operations for its data, reports every user
// change at once through virtual hooks, and closes its window on save and on cancel (which is
// save in the base). Subclasses override the data, the hooks and the three button actions, doing
// their own work first and then calling the base.
//
//     class MyColumns : public QXFieldSettingBaseViewController {
//         QList<QXMutiSelectOutlineField> optionalItems() override { return m_fields; }
//         void handleSaveButton(QObject *sender) override { store();
//         QXFieldSettingBaseViewController::handleSaveButton(sender); }
//     };
//     window->setContentView((new MyColumns)->view());
//
// The items are shared with the subclass: a check-list click flips the field's own flag.
#pragma once

#include "ui/controls/QXBorderedView.h"
#include "ui/controls/QXXButton.h"
#include "ui/controls/QXXLabel.h"
#include "ui/popups/QXPopoverController.h"
#include "ui/tables/QXFixColumnView.h"
#include "ui/tables/QXFixSortTableViewController.h"
#include "ui/tables/QXMutiSelectOutlineViewController.h"
#include "ui/views/QXScrollView.h"
#include "ui/views/QXViewController.h"

#include "platform/dispatch.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QUrl>

#include <functional>
#include <optional>

// The label of "恢复默认": a bordered view that sends its action on the press.
class QXResetBorderedView : public QXBorderedView {
    Q_OBJECT
public:
    using QXBorderedView::QXBorderedView;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// The scroll view of the two lists.
class QXFieldSettingScrollView : public QXScrollView {
    Q_OBJECT
public:
    using QXScrollView::QXScrollView;
    static bool isCompatibleWithResponsiveScrolling() { return true; }
};

// The frames of the page's parts for a page size, in the page's (top-left) coordinates.
struct QXFieldSettingLayout {
    QRect topRow, midRow, bottomRow;
    QRect popButton, optionalFieldsLabel, selectedLabel, columnCountLabel, infoIcon;
    QRect optionalList, selectedList;
    QRect resetButton, cancelButton, saveButton;

    // Widths of the labels that take their text's width, and the info icon's size.
    static QXFieldSettingLayout compute(const QSize &page, int selectedLabelWidth, int columnCountLabelWidth,
                                        const QSize &infoIcon);
};

class QXFieldSettingBaseViewController : public QXViewController {
    Q_OBJECT
public:
    // An image view that reports the pointer entering and leaving it.
    class TrackingImageView : public QLabel {
    public:
        using QLabel::QLabel;
        std::function<void(QEvent *)> mouseEnterAction;
        std::function<void(QEvent *)> mouseExitAction;

    protected:
        void enterEvent(QEnterEvent *event) override;
        void leaveEvent(QEvent *event) override;
    };

    explicit QXFieldSettingBaseViewController(QObject *parent = nullptr);
    ~QXFieldSettingBaseViewController() override;

    // ---- data, answered before the view loads too ------------------------------------------
    virtual QList<QXMutiSelectOutlineField> optionalItems() { return {}; }
    virtual QList<QXFixSortTableItem> selectedItems() { return {}; }
    virtual qint64 fixedColumnCount() { return 0; }
    // None: the stepper takes 10 and 0.
    virtual std::optional<qint64> maxFixedColumnCount() { return std::nullopt; }
    virtual std::optional<qint64> minFixedColumnCount() { return std::nullopt; }
    // HTML; none hides the info icon.
    virtual std::optional<QString> optionalFieldsTip() { return std::nullopt; }

    // ---- parts, made on first use -----------------------------------------------------------
    QXXLabel *optionalFieldsLabel();
    TrackingImageView *optionFieldLabelDesImage();
    QXXLabel *selectedLabel();
    QXXLabel *columnCountLabel();
    QXFixColumnView *popButton();
    QXXButton *saveButton();
    QXXButton *cancelButton();
    QXResetBorderedView *resetButton();
    QXMutiSelectOutlineViewController *selectViewController();
    QXFixSortTableViewController *dragViewController();
    QXPopover *tooltipPopOver() const { return m_tooltipPopOver; }
    bool isTooltipShown() const;

    // A 14-point button with a corner radius of 2 whose click sends `action` with the button.
    QXXButton *makeButton(const QString &title, std::function<void(QObject *)> action);
    virtual void setupViews();
    // The root "全选" over optionalItems on the left, selectedItems on the right.
    virtual void reloadLists();

    // ---- actions; subclasses do their work, then call the base -----------------------------
    // Reloads the lists and closes the page's window.
    virtual void handleSaveButton(QObject *sender);
    // Asks for the reset confirmation; a confirmed reset sends handleResetButton.
    virtual void _handleResetButton(QObject *sender);
    // The stepper back to fixedColumnCount (clamped and reported), the lists reloaded.
    virtual void handleResetButton(QObject *sender);
    virtual void handleCancelButton(QObject *sender);

    // ---- hooks --------------------------------------------------------------------------------
    virtual void optionalFieldsDidChange(bool visibility, const QList<QXMutiSelectOutlineField> &fields) {
        Q_UNUSED(visibility);
        Q_UNUSED(fields);
    }
    virtual void selectedFieldsDidChange(const QXFixSortTableViewOper &oper) { Q_UNUSED(oper); }
    virtual void fixedColumnCountDidChange(qint64 count) { Q_UNUSED(count); }
    virtual void tipLinkClicked(const QUrl &url) { Q_UNUSED(url); }

    // The tip of the info icon, as the pointer enters and leaves it.
    void showTooltip();
    void hideTooltip();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void endEditing();
    void closeWindow();
    void placeParts();

    QPointer<QXXLabel> m_optionalFieldsLabel, m_selectedLabel, m_columnCountLabel;
    QPointer<TrackingImageView> m_optionFieldLabelDesImage;
    QPointer<QXFixColumnView> m_popButton;
    QPointer<QXXButton> m_saveButton, m_cancelButton;
    QPointer<QXResetBorderedView> m_resetButton;
    QPointer<QXMutiSelectOutlineViewController> m_selectViewController;
    QPointer<QXFixSortTableViewController> m_dragViewController;
    QPointer<QXPopover> m_tooltipPopOver;
    bool m_tooltipCanClose = true;
    qx::CancelToken m_pendingTooltipClose;
    bool m_viewsSetUp = false;
};
