#include "terminal/app/shell/QXMainTabViewController.h"

#include "core/persistence/QXPersistence.h"
#include "core/persistence/QXUserDB.h"
#include "core/security/QXSecurity.h"
#include "core/utilities/QXEventCenter.h"
#include "core/utilities/QXLanguageUtil.h"
#include "diagnostics/analytics/QXTracking.h"
#include "platform/dispatch.h"
#include "platform/log.h"
#include "platform/notification_center.h"
#include "terminal/app/shell/QXMainModulePageRegistry.h"
#include "terminal/app/shell/QXStockBottomViewController.h"
#include "terminal/chart/toolbars/QXChartHeadBarView.h"
#include "terminal/quote/basics/QXQuoteOpenModel.h"
#include "terminal/watchlist/data/QXStockNoteStore.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/popups/QXAlertView.h"
#include "ui/views/QXCoordinates.h"
#include "ui/views/QXSplitAndTabHelpers.h"
#include "ui/views/QXWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QXRecentQuoteOpenParams mainTabRecentParams(const QXQuoteOpenModel &model) {
    return {model.symbol(), model.market(), model.secType()};
}

} // namespace

QXMainTabViewController::QXMainTabViewController(QObject *parent)
    : QXMainTabViewController(Options{}, parent) {}

QXMainTabViewController::QXMainTabViewController(Options options, QObject *parent)
    : QXSystemTabViewController(parent)
    , m_options(options)
    , m_reloadStockNotes([] { QXStockNoteStore::shared()->reloadAll(); }) {
    makeContractSplit();
}

QXMainTabViewController::~QXMainTabViewController() {
    m_delayOpenToken.cancel();
}

// ---- the quote page's columns ------------------------------------------------------------------

void QXMainTabViewController::makeContractSplit() {
    m_contractSplitViewController = new QXMainContractSplitViewController(this);
    QXSplitView *columns = m_contractSplitViewController->splitView();
    columns->setChildrenCollapsible(false);

    m_sidebarStockPage = new QXOptionaAndPositionViewController(this);
    m_sidebarStockPage->setOptionalDelegate(this);
    m_favoriteItem = new QXSplitViewItem(m_sidebarStockPage->view(), columns);
    setMiniThickness(m_sidebarStockPage->view(), QXMainTabRules::sidebarMinWidth,
                     QXMainTabRules::sidebarMaxWidth);

    m_stockSplitViewController = new QXSplitViewController(this);
    QXSplitView *rows = m_stockSplitViewController->splitView();
    rows->setOrientation(Qt::Vertical);
    rows->setChildrenCollapsible(false);
    m_quoteMainViewController = new QXQuoteMainViewController(this);
    m_quoteMainItem = new QXSplitViewItem(m_quoteMainViewController->view(), rows);
    m_quoteMainItem->setMinimumThickness(QXMainTabRules::quotePageMinHeight);
    // The bottom area always knows the split view that holds it, also when it has no row.
    m_stockBottomViewController = new QXStockBottomViewController(this);
    m_stockBottomViewController->setSplitViewController(m_stockSplitViewController);
    if (m_options.bottomRow) {
        m_stockBottomItem = new QXSplitViewItem(m_stockBottomViewController->view(), rows);
        m_stockBottomItem->setMinimumThickness(QXMainTabRules::bottomMinHeight);
    }
    rows->setStretchFactor(0, 1);
    if (rows->count() > 1) rows->setStretchFactor(1, 0);
    m_middleItem = new QXSplitViewItem(m_stockSplitViewController->view(), columns);

    m_quotesInfoSideViewController = new QXQuotesInfoViewController(this);
    m_quoteInfoSideItem = new QXSplitViewItem(m_quotesInfoSideViewController->view(), columns);
    setThickness(m_quotesInfoSideViewController->view(), QXMainTabRules::sidePanelInitialWidth);

    columns->setStretchFactor(0, 0);
    columns->setStretchFactor(1, 1);
    columns->setStretchFactor(2, 0);
    m_contractSplitViewController->setFavoriteItem(m_favoriteItem);

    // The hide buttons.
    m_sidebarStockPage->setHideLeftModuleHandler([this](bool show) { collpseFavoriteItem(show, true); });
    m_quoteMainViewController->setHideLeftModuleHandler(
        [this](bool show) { collpseFavoriteItem(show, true); });
    m_quoteMainViewController->setHideRightModuleHandler([this](bool show) {
        setSideItemCollapsed(!show);
        QXPersistence &store = QXPersistence::sharedPersistence();
        store.setBoolValueForKey(!show, stockQuoteSideStorageIdentifer());
        store.synchronize();
    });
}

void QXMainTabViewController::setSideItemCollapsed(bool collapsed) {
    if (m_quoteInfoSideItem) m_quoteInfoSideItem->setCollapsed(collapsed);
    m_quoteMainViewController->hideRightModuleButton()->setState(collapsed ? 1 : 0);
}

void QXMainTabViewController::setBottomCollapsed(bool collapsed) {
    // Out in its own window the area is not in the row: hiding it would empty that window.
    if (!m_stockBottomItem || m_stockBottomViewController->isPopUp()) return;
    m_stockBottomItem->setCollapsed(collapsed);
}

// ---- loading -----------------------------------------------------------------------------------

void QXMainTabViewController::viewDidLoad() {
    QXSystemTabViewController::viewDidLoad();
    m_quoteASideVisiable = true;
    m_quoteInfoSideVisiable = true;
    setApp_backgroundColor(view(), QXPalette::C015());
    setApp_backgroundColor(m_stockSplitViewController->view(), QXPalette::C015());

    QXPersistence &store = QXPersistence::sharedPersistence();
    const QXMainModuleName shown =
        QXMainTabRules::startupModule(store.objectForKey(mainTabsSelectedItemKey()));
    m_currentSelectedModuleName = shown;
    for (QXMainModuleName module : QXMainTabRules::tabOrder(shown)) {
        QXViewController *page = viewControllerOfModuleName(module);
        if (page) addTabViewItem(tabViewItemWithViewController(page, module));
    }
    setSelectedTabViewItemIndex(0);

    initializeQuoteMain();
    qx::NotificationCenter::defaultCenter().observe(
        this, zoomMainChartNotification(),
        [this](const qx::Notification &notification) {
            zoomMainChartWithCollapsed(notification.object.toBool());
        },
        qx::NotificationCenter::Delivery::Main);

    if (store.boolForKeyDefault(favoriteIdentifier(), false) && m_favoriteItem) {
        m_quoteMainViewController->hideLeftModuleButton()->setHidden(false);
        m_quoteMainViewController->hideLeftModuleButton()->setState(1);
        m_sidebarStockPage->hideButton()->setState(1);
        m_favoriteItem->setCollapsed(true);
    }
    if (store.boolForKeyDefault(stockQuoteSideStorageIdentifer(), false) && m_quoteInfoSideItem)
        setSideItemCollapsed(true);
    if (store.boolForKeyDefault(QXChartHeadBarView::fullScreenStorageIdentifier(), false))
        setContractCollapsed(true);
}

QXViewController *QXMainTabViewController::makePage(QXMainModuleName module) {
    if (module == QXMainModuleNameStock) return m_contractSplitViewController;
    return QXMainModulePageRegistry::shared().makePage(module, this);
}

QXViewController *QXMainTabViewController::viewControllerOfModuleName(quint64 moduleName) {
    const QXMainModuleName module = qx::mainmodule::fromNumber(moduleName);
    if (module == QXMainModuleNameNone) return nullptr;
    if (QXViewController *page = m_pages.value(module)) return page;
    QXViewController *page = makePage(module);
    m_pages.insert(module, page);
    return page;
}

void QXMainTabViewController::initializeQuoteMain() {
    const QXRecentQuoteOpenParams params =
        QXMainTabRules::startupQuote(QXUserDB::sharedInstance().cachedRecentWatchList());
    compileQuotesInfoNotification(
        QXQuoteOpenModel::openWithSymbol(params.symbol, params.market, params.secType), false);
}

// ---- modules -----------------------------------------------------------------------------------

void QXMainTabViewController::setCurrentSelectedModuleName(quint64 moduleName) {
    if (moduleName == m_currentSelectedModuleName) return;
    QXTabView *pages = tabView();
    qint64 index = -1;
    for (qint64 i = 0; i < pages->numberOfTabViewItems(); ++i)
        if (qx_moduleName(pages->tabViewItemAtIndex(i)) == moduleName) {
            index = i;
            break;
        }
    if (index < 0) return;
    qx::dispatch::postToMain([self = QPointer<QXMainTabViewController>(this), index] {
        if (self) self->setSelectedTabViewItemIndex(index);
    });
    m_currentSelectedModuleName = moduleName;
    if (auto *window = qobject_cast<QXWindow *>(view()->window()))
        window->closeTradeViewControllerWithBridgeMessageParams({});
    if (m_reloadStockNotes) m_reloadStockNotes();
    if (moduleName == QXMainModuleNameStock) m_quotesInfoSideViewController->updateAdvanceOrderInfo();
}

void QXMainTabViewController::refreshMarketData() {
    if (m_currentSelectedModuleName == QXMainModuleNameStock) {
        m_quoteMainViewController->refreshAction();
    } else if (m_currentSelectedModuleName == QXMainModuleNameMarket) {
        if (auto *page = dynamic_cast<QXMainModuleRefreshablePage *>(marketViewController()))
            page->refreshMarketData();
    }
}

// ---- securities --------------------------------------------------------------------------------

void QXMainTabViewController::compileQuotesInfoNotification(const QXQuoteOpenModelPtr &model) {
    compileQuotesInfoNotification(model, true);
}

void QXMainTabViewController::showUnsupportedQuoteAlert() {
    QXAlertView *alert = QXAlertView::viewWithTitle(
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.promptNameKey")),
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.tips.unavailableStockQuotesNameKey")),
        localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.reminder.understanndNameKey")),
        {}, QString(), {});
    alert->setWindowIdentifier(quoteUnsupportAlertWindowIdentifier());
    // A new request replaces the alert that is open.
    alert->setReuseable(false);
    alert->runWithoutCloseButton();
}

void QXMainTabViewController::compileQuotesInfoNotification(const QXQuoteOpenModelPtr &model,
                                                            bool needTracking) {
    if (!model) return;
    if (qx_isUnsupportQuoteOfMarket(model->market(), model->secType())) {
        showUnsupportedQuoteAlert();
        return;
    }
    const QString uniqueSymbol = model->uniqueSymbol();
    // The opening at start is the program's choice, not the user's view: it is not recorded.
    if (needTracking && !uniqueSymbol.isEmpty()) {
        const QString arriveFrom = model->trackingArriveFrom().value_or(QString());
        const QString recorded = arriveFrom.isEmpty() ? QXMainTabRules::unknownArriveFrom() : arriveFrom;
        QXTracking::trackingStockDetailWithOpenModel(
            {uniqueSymbol, model->market(), model->secType(), recorded});
        QXTracking::trackingQuoteWithArriveFrom(recorded, uniqueSymbol);
    }
    qx::NotificationCenter::defaultCenter().post(QXWindow::closeOrderPanelNotification());
    QXUserDB::sharedInstance().cacheRecentQuoteOpenParams(mainTabRecentParams(*model));
    m_latestOpenModel = model;
    m_quoteMainViewController->quoteOpenWith(model);
    m_quotesInfoSideViewController->updateWith(model);
}

void QXMainTabViewController::compileQuotesInfoSideNotification(const QXQuoteOpenModelPtr &model) {
    if (!model) return;
    qx::NotificationCenter::defaultCenter().post(QXWindow::closeOrderPanelNotification());
    if (!m_quoteInfoSideVisiable) setQuoteInfoSideVisiable(true);
    m_quotesInfoSideViewController->updateWith(model);
}

std::optional<QString> QXMainTabViewController::latestRelateSymbol() const {
    if (!m_latestOpenModel) return std::nullopt;
    const QString symbol = m_latestOpenModel->uniqueSymbol();
    return symbol.isEmpty() ? std::nullopt : std::optional<QString>(symbol);
}

void QXMainTabViewController::watchListViewController(QObject *list,
                                                      const std::shared_ptr<QXSecurity> &security) {
    if (!security || !security->stock()) return;
    QXQuoteOpenModelPtr model = QXQuoteOpenModel::initWithStock(*security->stock());
    model->setTrackingArriveFrom(
        QXMainTabRules::sidebarArriveFrom(qobject_cast<QXWatchListViewController *>(list)));
    QXEventCenter::shared().send(ZEVevadaEventTypeOpenQuote, security);
    if (security->isNeedLog()) QXTracking::trackingFreshQuoteCountWithMarket(security->market(), 0);
    if (m_delayOpenModel) m_delayOpenToken.cancel();
    m_delayOpenModel = model;
    m_delayOpenToken = qx::dispatch::runOnMainAfter(QXMainTabRules::sidebarSelectionDelayMs,
                                                    [self = QPointer<QXMainTabViewController>(this)] {
                                                        if (self) self->performPostOpenModel();
                                                    });
}

void QXMainTabViewController::performPostOpenModel() {
    if (!m_delayOpenModel) return;
    const QXQuoteOpenModelPtr model = std::exchange(m_delayOpenModel, nullptr);
    qx::NotificationCenter::defaultCenter().post(selectNewContractNotification(), QVariant::fromValue(model));
}

// ---- columns -----------------------------------------------------------------------------------

void QXMainTabViewController::collpseFavoriteItem(bool show, bool isPersistence) {
    m_sidebarStockPage->hideButton()->setState(show ? 0 : 1);
    QXModuleHideButton *left = m_quoteMainViewController->hideLeftModuleButton();
    left->setState(show ? 0 : 1);
    left->setHidden(show);
    if (m_favoriteItem) m_favoriteItem->setCollapsed(!show);
    if (isPersistence) {
        QXPersistence &store = QXPersistence::sharedPersistence();
        store.setBoolValueForKey(!show, favoriteIdentifier());
        store.synchronize();
    }
}

void QXMainTabViewController::setQuoteASideVisiable(bool visible) {
    m_quoteMainViewController->zoomBackAction();
    m_quoteASideVisiable = visible;
    collpseFavoriteItem(visible, false);
}

void QXMainTabViewController::setQuoteInfoSideVisiable(bool visible) {
    m_quoteMainViewController->zoomBackAction();
    m_quoteInfoSideVisiable = visible;
    setSideItemCollapsed(!visible);
}

bool QXMainTabViewController::bottomVisibile() const {
    return m_stockBottomItem && !m_stockBottomItem->isCollapsed() &&
           !m_stockBottomViewController->tabViewHidden();
}

void QXMainTabViewController::setBottomVisibile(bool visible) {
    m_quoteMainViewController->zoomBackAction();
    if (!m_stockBottomItem) return;
    if (m_stockBottomViewController->isPopUp()) {
        if (QWidget *window = m_stockBottomViewController->view()->window()) qx_showWindow(window);
    }
    if (visible == bottomVisibile()) return;
    // The bottom area folds to its header rather than leaving the column.
    if (m_stockBottomItem->isCollapsed()) setBottomCollapsed(false);
    if (m_stockBottomViewController->tabViewHidden() == visible)
        m_stockBottomViewController->foldAndUnFoldBottom();
}

void QXMainTabViewController::setContractCollapsed(bool collapsed) {
    m_contractCollapsed = collapsed;
    const qreal thickness = QXMainTabRules::dividerThickness(collapsed);
    m_contractSplitViewController->splitView()->setQx_dividerThickness(thickness);
    m_stockSplitViewController->splitView()->setQx_dividerThickness(thickness);
    m_contractSplitViewController->setDisableDividerCursor(collapsed);
    m_quoteMainViewController->hideRightModuleButton()->setHidden(collapsed);
    QXModuleHideButton *left = m_quoteMainViewController->hideLeftModuleButton();
    if (collapsed) {
        m_rightModuleCollapsed = m_quoteInfoSideItem && m_quoteInfoSideItem->isCollapsed();
        if (m_quoteInfoSideItem) m_quoteInfoSideItem->setCollapsed(true);
        m_leftModuleCollapsed = m_favoriteItem && m_favoriteItem->isCollapsed();
        if (m_favoriteItem) m_favoriteItem->setCollapsed(true);
        left->setHidden(true);
        setBottomCollapsed(true);
    } else {
        if (m_quoteInfoSideItem) m_quoteInfoSideItem->setCollapsed(m_rightModuleCollapsed);
        if (m_favoriteItem) m_favoriteItem->setCollapsed(m_leftModuleCollapsed);
        left->setHidden(!m_leftModuleCollapsed);
        setBottomCollapsed(false);
        m_contractSplitViewController->resizeFirstItemWidth();
    }
}

void QXMainTabViewController::zoomMainChartWithCollapsed(bool collapsed) {
    setContractCollapsed(collapsed);
    if (m_favoriteItem && m_favoriteItem->view())
        m_contractSplitViewController->setFavoriteItemWidth(m_favoriteItem->view()->width());
}

void QXMainTabViewController::expandFavoriteItemForThumbnailTrendIfNeeded(qreal minWidth) {
    if (!m_favoriteItem || m_favoriteItem->isCollapsed() || !m_favoriteItem->view()) return;
    if (m_favoriteItem->view()->width() >= minWidth) return;
    m_contractSplitViewController->setFavoriteItemWidth(minWidth);
    m_contractSplitViewController->moveFirstDivider(minWidth);
}

// ---- workspace windows -------------------------------------------------------------------------

void QXMainTabViewController::adjustComponentWindow(QWidget *window, const QString &identifier) {
    if (!window) return;
    QScreen *primary = QGuiApplication::primaryScreen();
    const QXSavedWindowFrame record = QXSavedWindowFrame::fromValue(
        QXPersistence::sharedPersistence().objectForKeyInGroup(identifier, windowSizeGroupNameKey()));
    std::optional<QRectF> frame;
    if (primary) {
        const QRectF primaryGeometry = primary->geometry();
        QList<QXScreenFrames> screens;
        for (QScreen *screen : QGuiApplication::screens())
            screens.append(
                {QXCoordinates::toBottomLeftScreenRect(screen->geometry(), primaryGeometry),
                 QXCoordinates::toBottomLeftScreenRect(screen->availableGeometry(), primaryGeometry)});
        frame = QXMainTabRules::restoredWindowFrame(
            record, screens,
            QXCoordinates::toBottomLeftScreenRect(primary->availableGeometry(), primaryGeometry));
        if (frame)
            window->setGeometry(QXCoordinates::fromBottomLeftScreenRect(*frame, primaryGeometry).toRect());
        else
            qx_centerAtRect(window, primary->availableGeometry());
    }
    qx_showWindow(window);
}
