#include "terminal/app/shell/QXStockBottomViewController.h"

#include "core/persistence/QXPersistence.h"
#include "core/persistence/QXPreference.h"
#include "core/persistence/QXPreferencesChanges.h"
#include "core/utilities/QXCodePredicates.h"
#include "core/utilities/QXLanguageUtil.h"
#include "data/accounts/QXAccountContext.h"
#include "data/accounts/QXAccountCore.h"
#include "data/accounts/QXAccountRequests.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "data/loop/QXApplication.h"
#include "diagnostics/analytics/QXTracking.h"
#include "platform/dispatch.h"
#include "platform/notification_center.h"
#include "terminal/app/shell/QXPinAcccessoryViewController.h"
#include "terminal/app/shell/QXStockBottomPages.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/popups/QXUserGuides.h"
#include "ui/views/QXSplitAndTabHelpers.h"
#include "ui/views/QXView.h"
#include "ui/views/QXWindow.h"
#include "ui/views/QXWindowController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The header lays its parts out by hand: they overlap (the spacing button lies behind the tabs).
class StockBottomHeaderFilter : public QObject {
public:
    StockBottomHeaderFilter(QObject *parent, std::function<void()> layout)
        : QObject(parent)
        , m_layout(std::move(layout)) {}
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) m_layout();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_layout;
};

// Clicks on the tab strip's free room go nowhere.
class StockBottomHeaderStack : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent *) override {}
};

QXStockBottomListPage *stockBottomListPage(QXViewController *controller) {
    return dynamic_cast<QXStockBottomListPage *>(controller);
}

void stockBottomTrack(const QString &name) {
    QXTracking::trackingBehaviorWithModel(QXStockBottomRules::trackingModel(),
                                          QXStockBottomRules::trackingModel(), name);
}

QXPersistence &stockBottomStore() {
    return QXPersistence::sharedPersistence();
}

void stockBottomSaveBool(bool value, const QString &key) {
    QXPersistence &store = stockBottomStore();
    store.setBoolValueForKey(value, key);
    store.synchronize();
}

std::shared_ptr<QXAccountCore> stockBottomAccountCore() {
    const auto application = QXApplication::sharedApplication();
    const auto userCore = application ? application->userCore() : nullptr;
    return userCore ? QXAccountCore::accountCoreOfUserCore(userCore) : nullptr;
}

} // namespace

// The account core's monitor and the one-shot position subscription; answers reach the
// controller on the main thread and only while it lives.
class QXStockBottomAccountBridge : public QXAccountStateDelegate, public QXPositionResponseDelegate {
public:
    explicit QXStockBottomAccountBridge(QXStockBottomViewController *controller)
        : m_controller(controller) {}

    void accountChanged(const std::shared_ptr<QXAccountCore> &, const std::shared_ptr<QXAccountContext> &,
                        const std::optional<QString> &, const std::optional<QString> &,
                        const std::optional<qx::Error> &error) override {
        const bool failed = error.has_value();
        QPointer<QXStockBottomViewController> controller = m_controller;
        qx::dispatch::runOnMain([controller, failed] {
            if (controller) controller->accountChanged(failed);
        });
    }
    void positionOfContext(const std::shared_ptr<QXAccountContext> &, const QXPositionList &,
                           const std::optional<qx::Error> &, const std::shared_ptr<QXPositionRequest> &,
                           bool) override {
        // Dropped on a later turn of the main loop, never inside the core's own answer.
        QPointer<QXStockBottomViewController> controller = m_controller;
        qx::dispatch::postToMain([controller] {
            if (controller) controller->positionAnswered();
        });
    }

    // Withdraws the request from the context it was filed with (the default one).
    void removePositionRequest() {
        if (core && positionRequest) core->remove(positionRequest, core->defaultContext());
    }

    std::shared_ptr<QXAccountCore> core;
    std::shared_ptr<QXPositionRequest> positionRequest;

private:
    QPointer<QXStockBottomViewController> m_controller;
};

QXStockBottomViewController::QXStockBottomViewController(QObject *parent)
    : QXViewController(parent) {}

QXStockBottomViewController::~QXStockBottomViewController() {
    qx::NotificationCenter::defaultCenter().removeObservers(this);
    if (m_accountBridge && m_accountBridge->core) {
        if (m_accountBridge->positionRequest) m_accountBridge->removePositionRequest();
        m_accountBridge->core->removeAccountMonitor(m_accountBridge);
    }
}

// ---- view ----------------------------------------------------------------------------------------

void QXStockBottomViewController::loadView() {
    auto *root = new QXView;
    root->resize(QXStockBottomRules::initialWidth, QXStockBottomRules::pageHeight());
    setApp_backgroundColor(root, QXPalette::C001());
    setView(root);
}

void QXStockBottomViewController::viewDidLoad() {
    QXViewController::viewDidLoad();
    m_tabViewHidden = stockBottomStore().boolForKeyDefault(QXStockBottomRules::foldedKey(), true);
    m_isIntial = true;

    auto *column = new QVBoxLayout(view());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildHeader();
    buildContainer();
    column->addWidget(m_header);

    if (m_tabViewHidden) {
        detachTabView();
        m_hideBottomButton->setState(1);
    } else {
        attachTabView();
    }

    qx::NotificationCenter &center = qx::NotificationCenter::defaultCenter();
    QPointer<QXStockBottomViewController> self = this;
    center.observe(
        this, QXStockBottomRules::showWindowNotification(),
        [self](const qx::Notification &) {
            if (self) self->handlePopUpButtonEvent();
        },
        qx::NotificationCenter::Delivery::Main);
    center.observe(
        this, QXPreferencesChanges::notificationName(),
        [self](const qx::Notification &notification) {
            if (self && QXPreferencesChanges::containsAny(notification,
                                                          {QXStockBottomRules::positionModePreference()}))
                self->positionModeChanged();
        },
        qx::NotificationCenter::Delivery::Main);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &QXStockBottomViewController::storePageHeightAtTermination);

    QXTracking::set(QXStockBottomRules::heightProfileProperty(),
                    qx::Value(QString::number(QXStockBottomRules::pageHeight())));

    m_accountBridge = std::make_shared<QXStockBottomAccountBridge>(this);
    m_accountBridge->core = stockBottomAccountCore();
    if (m_accountBridge->core) {
        m_accountBridge->core->addAccountMonitor(m_accountBridge);
        // One position answer primes the portfolio guide; the subscription goes after it.
        if (!isGuideConfirmed()) {
            m_accountBridge->positionRequest = std::make_shared<QXPositionRequest>(
                std::static_pointer_cast<QXPositionResponseDelegate>(m_accountBridge), quint64(1));
            m_accountBridge->positionRequest->setPositionMode(QXPreference::shared().positionModeType());
            m_accountBridge->core->fetchPositionWithRequest(m_accountBridge->positionRequest);
        }
    }
    addAssetGuide();

    for (QXViewController *page : {positionViewController(), orderViewController()}) {
        if (QXStockBottomListPage *list = stockBottomListPage(page))
            list->setAccountButtonHandler([self](bool switchedOff) {
                if (self) self->handleAccountHiddenChange(!switchedOff);
            });
    }
    setAccountButtonsState(assetsPaneHidden() ? 1 : 0);
}

void QXStockBottomViewController::buildHeader() {
    m_header = new QWidget(view());
    m_header->setFixedHeight(QXStockBottomRules::headerHeight);
    m_header->setObjectName(QStringLiteral("QXStockBottomHeader"));

    m_headerBackground = new QWidget(m_header);
    m_headerBackground->setAutoFillBackground(true);
    setApp_backgroundColor(m_headerBackground, QXPalette::C031());

    QPointer<QXStockBottomViewController> self = this;
    auto *spacing = new QPushButton(m_header);
    spacing->setFlat(true);
    spacing->setFocusPolicy(Qt::NoFocus);
    spacing->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    connect(spacing, &QPushButton::clicked, this, [self] {
        if (self) self->foldAndUnFoldBottom();
    });
    m_spacingButton = spacing;

    m_tabIndicatorLine = new QWidget(m_header);
    m_tabIndicatorLine->setAutoFillBackground(true);
    setApp_backgroundColor(m_tabIndicatorLine, QXPalette::C030());

    m_headerStack = new StockBottomHeaderStack(m_header);
    auto *tabs = new QHBoxLayout(m_headerStack);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(0);
    m_positionTabButton = _QXCenteredButton::buttonWithTitle(
        QXStockBottomPages::pageName(QXStockBottomPage::positions), this, [self] {
            if (self) self->tabSelectAction(self->m_positionTabButton);
        });
    m_orderTabButton = _QXCenteredButton::buttonWithTitle(
        QXStockBottomPages::pageName(QXStockBottomPage::orders), this, [self] {
            if (self) self->tabSelectAction(self->m_orderTabButton);
        });
    m_positionTabButton->setButtonState(1);
    m_orderTabButton->setButtonState(0);
    tabs->addWidget(m_positionTabButton);
    tabs->addWidget(m_orderTabButton);

    m_toolStackView = new QWidget(m_header);
    auto *tools = new QHBoxLayout(m_toolStackView);
    tools->setContentsMargins(5, 0, 0, 0);
    tools->setSpacing(QXStockBottomRules::toolSpacing);
    m_popUpButton = new QXStatefulButton(QXImages::appImage(QXImages::popUpNormalImage()), this,
                                         [self](QXStatefulButton *) {
                                             if (self) self->handlePopUpButtonEvent();
                                         });
    m_popUpButton->setImage(QXImages::appImage(QXImages::popUpHoverImage()),
                            {QXStatefulTrackingCategory::selectedHover,
                             QXStatefulTrackingCategory::unselectedHover});
    m_popUpButton->setFixedSize(14, 14);
    m_popUpButton->setToolTip(localizedString(QStringLiteral("desktop_comm_common_detach"), "弹出"));
    m_columnSettingButton = QXSystemButton::initWithMouseEnterImage(
        QIcon(QPixmap::fromImage(QXImages::settingHoverImage())),
        QIcon(QPixmap::fromImage(QXImages::settingNormalImage())), this, [self] {
            if (self) self->columnSettingAction();
        });
    m_columnSettingButton->setFixedSize(16, 16);
    m_columnSettingButton->setToolTip(localizedString(QStringLiteral("desktop_comm_common_Settings"), "设置"));
    m_hideBottomButton = new QXModuleHideButton(QXModuleHideButton::ModuleHideDirection::bottom, this,
                                                [self](QXStatefulButton *) {
                                                    if (self) self->foldAndUnFoldBottom();
                                                });
    m_hideBottomButton->setFixedSize(16, 16);
    m_hideBottomButton->setShortcutkey(QXStockBottomRules::foldShortcutKey());
    tools->addWidget(m_popUpButton);
    tools->addWidget(m_columnSettingButton);
    tools->addWidget(m_hideBottomButton);

    m_headerBackground->lower();
    m_headerStack->raise();
    m_toolStackView->raise();
    m_header->installEventFilter(new StockBottomHeaderFilter(m_header, [self] {
        if (self) self->layoutHeader();
    }));
    m_headerStack->installEventFilter(new StockBottomHeaderFilter(m_headerStack, [self] {
        if (self) self->layoutHeader();
    }));
}

void QXStockBottomViewController::layoutHeader() {
    if (!m_header) return;
    const int width = m_header->width();
    const int height = QXStockBottomRules::headerHeight;
    m_headerBackground->setGeometry(0, 0, width, height);
    m_headerStack->setGeometry(0, 0, m_headerStack->sizeHint().width(), height);
    const QSize tools = m_toolStackView->sizeHint();
    const int toolsX = std::max(m_headerStack->width() + QXStockBottomRules::toolRightInset,
                                width - QXStockBottomRules::toolRightInset - tools.width());
    m_toolStackView->setGeometry(toolsX, (height - QXStockBottomRules::toolHeight) / 2, tools.width(),
                                 QXStockBottomRules::toolHeight);
    m_spacingButton->setGeometry(0, 0, std::max(0, toolsX - QXStockBottomRules::toolRightInset), height);
    selectedIndicatorEqualTo(m_selectedIndex == 0 ? static_cast<QWidget *>(m_positionTabButton)
                                                  : static_cast<QWidget *>(m_orderTabButton));
}

void QXStockBottomViewController::selectedIndicatorEqualTo(QWidget *button) {
    if (!button || !m_tabIndicatorLine || !m_headerStack) return;
    const QRect inStack = button->geometry();
    m_tabIndicatorLine->setGeometry(m_headerStack->x() + inStack.x(), 0, inStack.width(),
                                    QXStockBottomRules::headerHeight);
}

void QXStockBottomViewController::buildContainer() {
    m_containerTabView = new QStackedWidget(view());
    m_containerTabView->setMinimumHeight(QXStockBottomRules::containerMinHeight);

    m_tabView = new QStackedWidget;
    m_tabView->addWidget(positionViewController()->view());
    m_tabView->addWidget(orderViewController()->view());

    m_containerSplitPage = new QXSplitViewController(this);
    m_containerSplitPage->setDisableDividerCursor(true);
    QXSplitView *split = m_containerSplitPage->splitView();
    split->setOrientation(Qt::Horizontal);
    split->setChildrenCollapsible(false);
    split->setQx_dividerThickness(1);
    split->setDividerColorCreator([] { return std::optional<QColor>(QXPalette::C013().correctParam()); });
    m_assetsItem = new QXSplitViewItem(assetViewController()->view(), split);
    setMiniThickness(assetViewController()->view(), QXStockBottomRules::assetsPaneWidth,
                     QXStockBottomRules::assetsPaneWidth);
    auto *lists = new QXViewController(m_tabView, this);
    auto *listsItem = new QXSplitViewItem(lists->view(), split);
    listsItem->setMinimumThickness(QXStockBottomRules::listsMinWidth);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    if (stockBottomStore().boolForKeyDefault(QXStockBottomRules::assetsHiddenKey(), false))
        m_assetsItem->setCollapsed(true);

    m_containerTabView->addWidget(m_containerSplitPage->view());
    m_incorrectTipsViewController =
        QXStockBottomPages::shared().makePage(QXStockBottomPage::accountNotice, this);
    if (m_incorrectTipsViewController) m_containerTabView->addWidget(m_incorrectTipsViewController->view());
    m_containerTabView->hide();
}

QXViewController *QXStockBottomViewController::positionViewController() {
    if (!m_positionViewController)
        m_positionViewController = QXStockBottomPages::shared().makePage(QXStockBottomPage::positions, this);
    return m_positionViewController;
}

QXViewController *QXStockBottomViewController::orderViewController() {
    if (!m_orderViewController)
        m_orderViewController = QXStockBottomPages::shared().makePage(QXStockBottomPage::orders, this);
    return m_orderViewController;
}

QXViewController *QXStockBottomViewController::assetViewController() {
    if (!m_assetViewController)
        m_assetViewController = QXStockBottomPages::shared().makePage(QXStockBottomPage::assets, this);
    return m_assetViewController;
}

// ---- folding -------------------------------------------------------------------------------------

bool QXStockBottomViewController::isPopUp() const {
    return QXSplitViewPopup::isPopingup(this);
}

bool QXStockBottomViewController::isInMainWindow() {
    return isViewLoaded() && view() && qx_isMainWindow(view()->window());
}

void QXStockBottomViewController::attachTabView() {
    if (!isViewLoaded()) return;
    m_tabIndicatorLine->show();
    auto *column = static_cast<QVBoxLayout *>(view()->layout());
    if (column->indexOf(m_containerTabView) < 0) column->addWidget(m_containerTabView, 1);
    m_containerTabView->show();
    view()->setMaximumHeight(QWIDGETSIZE_MAX);
    view()->setMinimumHeight(QXStockBottomRules::headerHeight + QXStockBottomRules::containerMinHeight);
    const bool positions = m_selectedIndex == 0;
    m_positionTabButton->setButtonState(positions ? 1 : 0);
    m_orderTabButton->setButtonState(positions ? 0 : 1);
    layoutHeader();
}

void QXStockBottomViewController::detachTabView() {
    if (!isViewLoaded()) return;
    m_tabIndicatorLine->hide();
    // The height the user left comes back at the next unfold.
    storePageHeightIfAllowed();
    auto *column = static_cast<QVBoxLayout *>(view()->layout());
    column->removeWidget(m_containerTabView);
    m_containerTabView->hide();
    view()->setMinimumHeight(QXStockBottomRules::headerHeight);
    view()->setMaximumHeight(QXStockBottomRules::headerHeight);
    m_positionTabButton->setButtonState(0);
    m_orderTabButton->setButtonState(0);
}

void QXStockBottomViewController::storePageHeightIfAllowed() {
    // Not isVisible(): a page being hidden is no longer visible when it is told.
    if (!isViewLoaded() || !view()->testAttribute(Qt::WA_WState_Created)) return;
    // Only a height of the lists under the quote page (see mayStorePageHeight).
    if (!QXStockBottomRules::mayStorePageHeight(m_containerTabView->isHidden(), isPopUp())) return;
    if (!isInMainWindow()) return;
    QXStockBottomRules::setPageHeight(view()->height());
}

void QXStockBottomViewController::setTabViewHidden(bool hidden, bool initial) {
    const bool old = m_tabViewHidden;
    m_tabViewHidden = hidden;
    if (m_hideBottomButton) m_hideBottomButton->setState(hidden ? 1 : 0);
    if (old != hidden) {
        if (hidden)
            detachTabView();
        else
            attachTabView();
    }
    if (!hidden && m_splitViewController && (initial || old != hidden)) updateThickessWithInitail(initial);
    stockBottomSaveBool(hidden, QXStockBottomRules::foldedKey());
}

void QXStockBottomViewController::updateThickessWithInitail(bool initial) {
    if (!m_splitViewController || !isViewLoaded()) return;
    QXSplitView *split = m_splitViewController->splitView();
    const int index = split->indexOf(view());
    if (index <= 0 || split->count() < 2) return;
    const int page = QXStockBottomRules::pageHeight();
    const int total = split->orientation() == Qt::Vertical ? split->height() : split->width();
    // The divider goes where the area is exactly the page height high: the rule's position less
    // the room of the dividers (the first layout's extra 2 points are the divider's own).
    const int handles = split->handleWidth() * (split->count() - 1);
    const int position = QXStockBottomRules::dividerPosition(total, page, initial);
    QList<int> sizes = split->sizes();
    int others = 0;
    for (int i = 1; i < sizes.size(); ++i)
        if (i != index) others += sizes[i];
    sizes[index] = page;
    sizes[0] = std::max(0, std::min(position, total - handles - page) - others);
    split->setSizes(sizes);
}

void QXStockBottomViewController::foldAndUnFoldBottom() {
    if (isPopUp()) {
        m_tabViewHidden = !m_tabViewHidden;
        if (m_hideBottomButton) m_hideBottomButton->setState(m_tabViewHidden ? 1 : 0);
        stockBottomSaveBool(m_tabViewHidden, QXStockBottomRules::foldedKey());
        return;
    }
    setTabViewHidden(!m_tabViewHidden, m_isIntial);
    stockBottomTrack(QXStockBottomRules::trackingFoldName());
}

// ---- tabs ----------------------------------------------------------------------------------------

void QXStockBottomViewController::tabSelectAction(_QXCenteredButton *sender) {
    if (!sender) return;
    _QXCenteredButton *other = sender == m_positionTabButton ? m_orderTabButton : m_positionTabButton;
    sender->setButtonState(1);
    sender->setChecked(false);
    if (other) other->setButtonState(0);
    setSelectedIndex(sender == m_positionTabButton ? 0 : 1);
}

void QXStockBottomViewController::setSelectedIndex(int index) {
    if (index != 0 && index != 1) return;
    view();
    m_selectedIndex = index;
    m_tabView->setCurrentIndex(index);
    if (!isPopUp()) setTabViewHidden(false, false);
    m_positionTabButton->setButtonState(index == 0 ? 1 : 0);
    m_orderTabButton->setButtonState(index == 0 ? 0 : 1);
    selectedIndicatorEqualTo(index == 0 ? static_cast<QWidget *>(m_positionTabButton)
                                        : static_cast<QWidget *>(m_orderTabButton));
    stockBottomTrack(QXStockBottomRules::trackingTabName(index));
}

void QXStockBottomViewController::columnSettingAction() {
    if (!m_tabView) return;
    QWidget *shown = m_tabView->currentWidget();
    for (QXViewController *page : {m_positionViewController.data(), m_orderViewController.data()}) {
        if (!page || !page->isViewLoaded() || page->view() != shown) continue;
        if (QXStockBottomListPage *list = stockBottomListPage(page)) list->openColumnSettingWindow();
        return;
    }
}

// ---- assets pane ---------------------------------------------------------------------------------

bool QXStockBottomViewController::assetsPaneHidden() const {
    if (m_assetsItem) return m_assetsItem->isCollapsed();
    return QXPersistence::sharedPersistence().boolForKeyDefault(QXStockBottomRules::assetsHiddenKey(), false);
}

void QXStockBottomViewController::setAccountButtonsState(int state) {
    for (QXViewController *page : {m_positionViewController.data(), m_orderViewController.data()})
        if (QXStockBottomListPage *list = stockBottomListPage(page)) list->setAccountButtonState(state);
}

void QXStockBottomViewController::handleAccountHiddenChange(bool hidden) {
    view();
    if (m_assetsItem) m_assetsItem->setCollapsed(hidden);
    if (m_tabViewHidden && !isPopUp()) setTabViewHidden(false, false);
    stockBottomSaveBool(hidden, QXStockBottomRules::assetsHiddenKey());
    stockBottomTrack(QXStockBottomRules::trackingAssetsName());
    setAccountButtonsState(hidden ? 1 : 0);
}

// ---- account -------------------------------------------------------------------------------------

void QXStockBottomViewController::updateTipsView() {
    if (!m_containerTabView) return;
    auto *notice = dynamic_cast<QXStockBottomNoticePage *>(m_incorrectTipsViewController.data());
    if (!notice || notice->updateAccountState()) {
        m_containerTabView->setCurrentIndex(0);
        setAccountButtonsState(assetsPaneHidden() ? 1 : 0);
    } else {
        m_containerTabView->setCurrentWidget(m_incorrectTipsViewController->view());
    }
}

void QXStockBottomViewController::accountChanged(bool failed) {
    if (failed) return;
    updateTipsView();
    addAssetGuide();
}

void QXStockBottomViewController::addAssetGuide() {
    const auto account = QXAccountUserInfo::current();
    if (!account || !m_orderTabButton) return;
    if (QXCodePredicates::isIBAccountType(account->userCurrentTradeAccount())) return;
    if (!account->currentSelectAccountDeposit()) return;
    QXUserGuides::shared().registerStep(QXUserGuides::GuideID::assetTips, 0, m_orderTabButton, std::nullopt,
                                        QXStockBottomRules::assetGuideModuleName());
}

bool QXStockBottomViewController::isGuideConfirmed() const {
    return QXPersistence::sharedPersistence().boolForKeyDefault(
        QXStockBottomRules::portfolioGuideConfirmedKey(), false);
}

void QXStockBottomViewController::positionModeChanged() {
    if (m_accountBridge && m_accountBridge->positionRequest)
        m_accountBridge->positionRequest->setPositionMode(QXPreference::shared().positionModeType());
}

void QXStockBottomViewController::positionAnswered() {
    if (!m_accountBridge || !m_accountBridge->positionRequest) return;
    if (m_accountBridge->core) m_accountBridge->removePositionRequest();
    m_accountBridge->positionRequest.reset();
}

// ---- appearance ----------------------------------------------------------------------------------

void QXStockBottomViewController::viewWillAppear() {
    QXViewController::viewWillAppear();
    updateTipsView();
    if (m_accountBridge && m_accountBridge->core && m_accountBridge->positionRequest)
        m_accountBridge->core->fetchPositionWithRequest(m_accountBridge->positionRequest);
}

void QXStockBottomViewController::viewDidAppear() {
    QXViewController::viewDidAppear();
    if (isInMainWindow()) {
        setWindowToolsVisible(true);
        setTabViewHidden(stockBottomStore().boolForKeyDefault(QXStockBottomRules::foldedKey(), true),
                         m_isIntial);
    } else if (QWidget *window = view()->window(); window && window != view()) {
        setWindowToolsVisible(false);
        if (auto *xwindow = qobject_cast<QXXWindow *>(window))
            xwindow->setTitle(localizedString(QStringLiteral("desktop_mac_common_com.iquarn.stockBottomTitle"),
                                              "持仓与订单"));
        else
            window->setWindowTitle(localizedString(
                QStringLiteral("desktop_mac_common_com.iquarn.stockBottomTitle"), "持仓与订单"));
        // The lists show in the window whatever the fold state.
        attachTabView();
        if (QWidget *main = qx_mainWindow())
            window->resize(QXStockBottomRules::popUpWindowSize(main->size()));
        qx_centerAtScreen(window);
        qx_setWindowIdentifier(window, QXStockBottomRules::popUpWindowIdentifier());
    }
    addAssetGuide();
    m_isIntial = false;
}

void QXStockBottomViewController::viewWillDisappear() {
    QXViewController::viewWillDisappear();
    storePageHeightIfAllowed();
    if (m_accountBridge && m_accountBridge->core && m_accountBridge->positionRequest)
        m_accountBridge->removePositionRequest();
}

void QXStockBottomViewController::setWindowToolsVisible(bool visible) {
    if (m_popUpButton) m_popUpButton->setVisible(visible);
    if (m_hideBottomButton) m_hideBottomButton->setVisible(visible);
    if (m_spacingButton) m_spacingButton->setVisible(visible);
    layoutHeader();
}

void QXStockBottomViewController::storePageHeightAtTermination() {
    storePageHeightIfAllowed();
}

// ---- the holding split view and popping out -------------------------------------------------------

void QXStockBottomViewController::setSplitViewController(QXSplitViewController *controller) {
    m_splitViewController = controller;
    if (controller) QXSplitViewPopup::markSplitViewController(controller);
}

void QXStockBottomViewController::handlePopUpButtonEvent() {
    if (m_popUpButton) m_popUpButton->updateAppearanceFor(3);
    if (isPopUp()) {
        QXSplitViewPopup::popbackToSplitViewController(this);
    } else {
        storePageHeightIfAllowed();
        QXSplitViewPopup::popupFromSplitViewController(this);
    }
    stockBottomTrack(QXStockBottomRules::trackingPopUpName());
}

void QXStockBottomViewController::pinAction(QXStatefulButton *sender) {
    stockBottomSaveBool(sender && sender->state() == QXStatefulStateOn, QXStockBottomRules::pinnedKey());
}

void QXStockBottomViewController::viewControllerDidPopupFromSplitViewController(QXSplitViewController *,
                                                                                QXWindowController *container) {
    QWidget *window = container ? container->window() : nullptr;
    auto *xwindow = qobject_cast<QXXWindow *>(window);
    if (!xwindow) return;
    QPointer<QXStockBottomViewController> self = this;
    auto *pin = new QXPinAcccessoryViewController(
        this, [self](QXStatefulButton *sender) {
            if (self) self->pinAction(sender);
        },
        xwindow);
    xwindow->addTitlebarAccessoryViewController(pin);
    if (pin->pinButton())
        pin->pinButton()->setState(stockBottomStore().boolForKeyDefault(QXStockBottomRules::pinnedKey(), false)
                                       ? QXStatefulStateOn
                                       : QXStatefulStateOff);
}

void QXStockBottomViewController::viewControllerWillPopbackToSplitViewController(QXSplitViewController *) {
    QRect inside = QXSplitViewPopup::splitInsideRect(this);
    inside.setHeight(QXStockBottomRules::pageHeight());
    QXSplitViewPopup::setSplitInsideRect(this, inside);
}

void QXStockBottomViewController::viewControllerDidPopbackToSplitViewController(QXSplitViewController *, int) {
    if (m_tabViewHidden) {
        detachTabView();
    } else {
        attachTabView();
        updateThickessWithInitail(false);
    }
}
