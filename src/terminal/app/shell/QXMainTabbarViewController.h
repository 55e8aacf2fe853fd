// The main tab bar: the narrow strip at the left edge of the main window. Its upper part is a
// scrolling column of module items (QXMainTabModel decides which, in which order, and what may be
// opened); its lower part is the grid of action buttons (QXMainTabbarActionView). Selecting an
// item tells the module tab controller to show that module's page and stores the module under
// "com.iquarn.persistence.mainTabsSelectedItemKey"; the order is stored under
// "com.iquarn.persistence.mainTabsSortKey" after each drop and each rebuild.
//
// Items are reordered by dragging them within the bar (mime type "com.iquarn.maintab.dragType");
// drops from anywhere else, or whose payload is not the bar's, are refused. Module switches come
// from the notification "com.iquarn.notification.switchMainModulePage", quote-open requests
// ("com.iquarn.notification.selectNewContract", "com.iquarn.notification.sideOpen"), routes and
// shortcuts; switches to modules the user may not open are ignored and logged.
//
// The bar is 50 wide in Chinese and 70 in English, its items 50 × 60 and 70 × 60.
//
// Action buttons: the AI assistant (hidden until authorised), the more menu (activity centre,
// feedback, satisfaction rating, user manual), customer service, messages with the unread red dot
// (polled by the loop work "com.iquarn.loop.UserMessagesUnmark" while the bar is shown) and the
// settings. The rating popover opens next to the more button.
#pragma once

#include "core/utilities/QXLanguageType.h"
#include "platform/executor.h"
// The rules pull in the value types, which moc cannot read; it needs none of them.
#ifndef Q_MOC_RUN
#include "terminal/app/shell/QXMainTabModel.h"
#endif
#include "terminal/app/shell/QXMainTabViewController.h"
#include "terminal/app/shell/QXMainTabbarActionView.h"
#include "terminal/app/shell/QXMainTabbarItemView.h"
#include "ui/popups/QXPopoverController.h"
#include "ui/views/QXViewController.h"

#include <QList>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QXOverlayScrollView;
class QXQuoteOpenModel;

class QXMainTabbarViewController : public QXViewController {
    Q_OBJECT
public:
    // What the bar asks of the rest of the program; tests replace parts of it.
    struct Environment {
        // The signed-in user's facts (read when the list is built, and for availability).
        std::function<QXMainTabUser()> user;
        // The quant preference ("com.iquarn.showQuant").
        std::function<bool()> showQuant;
        std::function<QXLanguageType()> language;
        // Starts the unread-message request; the callback gets the count, or none on failure.
        std::function<void(std::function<void(std::optional<qint64>)>)> fetchUnreadCount;
        // The unread poll's interval in seconds (before the 10 … 60 rule).
        std::function<double()> unreadPollFrequency;
        // Shows the refusal of the assets module (title, message, button), modal, without close button.
        std::function<void(const QString &, const QString &, const QString &)> showRefusal;
        // Opens the message centre and the institution help centre.
        std::function<void()> openMessageCenter;
        std::function<void()> openUserManual;
        // The content of the activity centre window (a page named for it until the web pages land).
        std::function<QWidget *()> makeActivityPage;
        // The content of the rating popover.
        std::function<QXViewController *()> makeRateContent;
        // Whether the identity-update guide points at the assets item for this user (an omnibus
        // current account and the New Zealand entity's licence besides the guide being active).
        std::function<bool()> identityGuideApplies;
    };
    static Environment defaultEnvironment();

    static QString switchMainModulePageNotification() {
        return QStringLiteral("com.iquarn.notification.switchMainModulePage");
    }
    static QString sideOpenNotification() { return QStringLiteral("com.iquarn.notification.sideOpen"); }
    static QString selectNewContractNotification() {
        return QStringLiteral("com.iquarn.notification.selectNewContract");
    }
    static QString activityWindowIdentifier() {
        return QStringLiteral("com.iquarn.toolbarIdentifier.activityWindowIdentifier");
    }
    // Bar width: 50 in Chinese, 70 in English.
    static int barWidth(QXLanguageType language) { return language == QXLanguageTypeEnglish ? 70 : 50; }

    explicit QXMainTabbarViewController(QObject *parent = nullptr);
    explicit QXMainTabbarViewController(Environment environment, QObject *parent = nullptr);
    ~QXMainTabbarViewController() override;

    // The bar of the main window (the last one loaded that still lives); null before.
    static QXMainTabbarViewController *mainTabbar();
    // Points the pop-up layer's rating-popover close at the main window's bar.
    static void installHooks();

    // ---- module tab controller -----------------------------------------------------------------
    QXMainTabViewController *mainTabViewController() const { return m_mainTabViewController; }
    void setMainTabViewController(QXMainTabViewController *controller);

    // ---- modules ---------------------------------------------------------------------------
    const QXMainTabModel &model() const { return m_model; }
    // The module of the selected item; none without a selection.
    quint64 currentSelectedModuleName() const { return m_model.currentSelectedModuleName(); }
    // Selects the module's item and shows its page; nothing when it is current, not in the bar or
    // may not be opened (logged).
    void switchToTabWithModuleName(quint64 moduleName);
    void previewNavigationBar();
    void nextNavigationBar();
    void backToPreviewModule();
    // A click on the item at `index` (refused with an alert for an unavailable module).
    void selectItemAtIndex(int index);
    // Applies the quant preference (nothing while its regional switch hides quant).
    void updateData();
    // Rebuilds the list (a new sign-in or a change of the user's facts).
    void initData();
    QList<QXMainTabbarItemView *> itemViews() const { return m_itemViews; }

    // ---- drag ----------------------------------------------------------------------------------
    // The drag data of the item at `index`; none when it may not be dragged.
    std::optional<QByteArray> dragPayloadForIndex(int index) const;
    // A drop at item `target` of `payload` coming from `source` (the dragging widget): refused
    // unless the source is one of this bar's items and the payload is the bar's. Answers whether
    // it was taken.
    bool acceptDrop(const QByteArray &payload, int target, QObject *source);
    // The item index under a point of the column (the last one below the items).
    int dropIndexAt(const QPoint &columnPoint) const;

    // ---- quote-open requests ---------------------------------------------------------------
    void quoteOpenNotification(const std::shared_ptr<QXQuoteOpenModel> &model);

    // ---- action buttons --------------------------------------------------------------------
    QXMainTabbarActionView *actionView() const { return m_actionView; }
    bool hasGptAuthorization() const { return m_hasGptAuthorization; }
    void setHasGptAuthorization(bool authorized);
    QRectF gptWindowFrame() const { return m_gptWindowFrame; }
    void setGptWindowFrame(const QRectF &frame) { m_gptWindowFrame = frame; }
    void setMessageButtonWithRedDot(bool redDot);
    // The more menu for the signed-in user (items target this bar); the caller owns it.
    QMenu *makeMoreMenu(QWidget *parent = nullptr);
    void showRatePopover();
    void closeRatePopover();
    QXPopover *ratePopover() const { return m_ratePopover; }
    // Resumes (after one run at once) or suspends the unread-message work.
    void messageUnmarkWork(bool resume);
    // One unread-message poll (only while the bar's view has appeared).
    void loopUserMessageUnmarkAction();
    // Runs a grid or menu action.
    void performAction(QXMainTabbarAction action, QWidget *sender = nullptr);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildItems();
    // After every rebuild: the module tab controller's module is shown when it is in the bar and
    // may be opened, else stock, and its item is selected.
    void syncSelection();
    void refreshLooks();
    // Selects the model's current item on screen, tells the module tab controller and stores it.
    void applySelection(QXMainModuleName module);
    void storeOrder();
    void startDrag(QXMainTabbarItemView *item);
    void trackingSettingAlertState();
    void registerIdentityGuide();
    QXMainModuleName tabControllerModule() const;
    void openActivityCenter();

    Environment m_env;
    QXMainTabModel m_model;
    QPointer<QXMainTabViewController> m_mainTabViewController;
    QXOverlayScrollView *m_scrollView = nullptr;
    QWidget *m_column = nullptr;
    QList<QXMainTabbarItemView *> m_itemViews;
    QXMainTabbarActionView *m_actionView = nullptr;
    bool m_hasGptAuthorization = false;
    QRectF m_gptWindowFrame;
    QPointer<QXPopover> m_ratePopover;
    // Held weakly by the unread-message loop work: the work stops with the bar.
    std::shared_ptr<int> m_loopAnchor;
    bool m_loopRegistered = false;
    qx::CancelToken m_quoteOpenRetry;
    QList<quint64> m_observers;
};
