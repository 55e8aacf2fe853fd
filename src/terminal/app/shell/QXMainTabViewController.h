// The module pages of the main window: one page per main module, switched by the tab bar, routes
// and shortcuts. The stock module's page is the quote page's three columns: the watchlist
// sidebar (110–400 wide, 290 at first), the middle column (the quote page, at least 400 high,
// over the bottom area, at least 10 high) and the side panel (360 wide). Pages of the other
// modules come from QXMainModulePageRegistry.
//
// The controller restores the module and the column states the user left, opens securities on
// the quote page (the automatic opening at start is not recorded as the user's view), lets
// quick sidebar selections within 10 ms lead to one open request, zooms the chart to the whole
// quote page and back, and puts saved workspace windows back where they were.
#pragma once

#include "platform/executor.h"
#include "terminal/app/shell/QXMainModuleName.h"
#include "terminal/app/shell/QXMainTabRules.h"
#include "terminal/app/shell/QXStockBottomViewController.h"
#include "terminal/quote/basics/QXMainContractSplitViewController.h"
#include "terminal/quote/basics/QXQuoteMainViewController.h"
#include "terminal/quote/sidepanel/QXQuotesInfoViewController.h"
#include "terminal/watchlist/views/QXOptionaAndPositionViewController.h"
#include "terminal/watchlist/views/QXWatchListDelegate.h"
#include "ui/controls/QXSplitViewController.h"
#include "ui/controls/QXTabViewController.h"
#include "ui/views/QXSplitView.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QXQuoteOpenModel;
using QXQuoteOpenModelPtr = std::shared_ptr<QXQuoteOpenModel>;

class QXMainTabViewController : public QXSystemTabViewController, public QXWatchListDelegate {
    Q_OBJECT
public:
    struct Options {
        // False for an institution login whose institution record is not valid: the middle
        // column has no bottom area.
        bool bottomRow = true;
    };

    static QString favoriteIdentifier() { return QStringLiteral("com.iquarn.main.favoriteIdentifier"); }
    static QString stockQuoteSideStorageIdentifer() {
        return QStringLiteral("com.iquarn.main.stockQuoteSideStorageIdentifer");
    }
    static QString mainTabsSelectedItemKey() {
        return QStringLiteral("com.iquarn.persistence.mainTabsSelectedItemKey");
    }
    static QString windowSizeGroupNameKey() { return QStringLiteral("com.iquarn.window.sizeGroupNameKey"); }
    static QString quoteUnsupportAlertWindowIdentifier() {
        return QStringLiteral("com.iquarn.quoteUnsupportAlertWindowIdentifier");
    }
    static QString zoomMainChartNotification() {
        return QStringLiteral("com.iquarn.notification.zoomMainChartNotification");
    }
    static QString selectNewContractNotification() {
        return QStringLiteral("com.iquarn.notification.selectNewContract");
    }

    // Makes the quote page's columns at once.
    explicit QXMainTabViewController(QObject *parent = nullptr);
    QXMainTabViewController(Options options, QObject *parent = nullptr);
    ~QXMainTabViewController() override;

    // ---- modules ---------------------------------------------------------------------------
    quint64 currentSelectedModuleName() const { return m_currentSelectedModuleName; }
    // Nothing for the module shown or one no page carries. Otherwise the page is selected on the
    // next turn of the main loop, the module is current at once, the window's order panel
    // closes and the stock notes reload; the stock module also refreshes the side panel's
    // advanced-order information. The tab bar stores the value, not this.
    void setCurrentSelectedModuleName(quint64 moduleName);
    // The module's page controller; null for a module without a page.
    QXViewController *viewControllerOfModuleName(quint64 moduleName);
    // Refreshes the quote page (stock module) or the market page (market module).
    void refreshMarketData();

    // ---- securities ------------------------------------------------------------------------
    // Opens the security on the quote page and in the side panel (null is ignored). A market
    // and type without quotes shows the unsupported alert (one at a time) and nothing else.
    void compileQuotesInfoNotification(const QXQuoteOpenModelPtr &model);
    // With needTracking false the opening is not recorded as the user's view in analytics.
    void compileQuotesInfoNotification(const QXQuoteOpenModelPtr &model, bool needTracking);
    // Shows the security in the side panel only, showing the panel when it is not wanted visible.
    void compileQuotesInfoSideNotification(const QXQuoteOpenModelPtr &model);
    // A sidebar selection: see QXMainTabRules for the texts and the delay.
    void watchListViewController(QObject *list, const std::shared_ptr<QXSecurity> &security) override;
    std::optional<QString> latestRelateSymbol() const override;
    // Posts "com.iquarn.notification.selectNewContract" with the pending selection and clears it.
    void performPostOpenModel();
    QXQuoteOpenModelPtr delayOpenModel() const { return m_delayOpenModel; }

    // ---- columns ---------------------------------------------------------------------------
    bool quoteASideVisiable() const { return m_quoteASideVisiable; }
    void setQuoteASideVisiable(bool visible);
    bool quoteInfoSideVisiable() const { return m_quoteInfoSideVisiable; }
    void setQuoteInfoSideVisiable(bool visible);
    // The bottom area is unfolded (false without a bottom row).
    bool bottomVisibile() const;
    // Leaves a zoomed chart, brings a popped-out bottom area forward, then folds or unfolds it.
    void setBottomVisibile(bool visible);
    // Shows or hides the sidebar; with isPersistence the choice is stored.
    void collpseFavoriteItem(bool show, bool isPersistence);
    // The chart zoomed to the whole quote page (true) or back.
    void setContractCollapsed(bool collapsed);
    bool contractCollapsed() const { return m_contractCollapsed; }
    void zoomMainChartWithCollapsed(bool collapsed);
    // Widens a shown sidebar narrower than `minWidth` to it.
    void expandFavoriteItemForThumbnailTrendIfNeeded(qreal minWidth);

    // ---- workspace windows -----------------------------------------------------------------
    // Puts the window where its saved record says (see QXMainTabRules::restoredWindowFrame),
    // centred when the record is incomplete, then shows, raises and activates it.
    void adjustComponentWindow(QWidget *window, const QString &identifier);

    // ---- pages -----------------------------------------------------------------------------
    QXOptionaAndPositionViewController *sidebarStockPage() const { return m_sidebarStockPage; }
    QXQuoteMainViewController *quoteMainViewController() const { return m_quoteMainViewController; }
    QXQuotesInfoViewController *quotesInfoSideViewController() const {
        return m_quotesInfoSideViewController;
    }
    QXStockBottomViewController *stockBottomViewController() const { return m_stockBottomViewController; }
    QXMainContractSplitViewController *contractSplitViewController() const {
        return m_contractSplitViewController;
    }
    QXSplitViewController *stockSplitViewController() const { return m_stockSplitViewController; }
    QXSplitViewItem *favoriteItem() const { return m_favoriteItem; }
    QXSplitViewItem *quoteInfoSideItem() const { return m_quoteInfoSideItem; }
    // Null when the middle column has no bottom area.
    QXSplitViewItem *stockBottomItem() const { return m_stockBottomItem; }
    QXViewController *marketViewController() { return viewControllerOfModuleName(QXMainModuleNameMarket); }
    QXViewController *newsViewController() { return viewControllerOfModuleName(QXMainModuleNameNews); }
    QXViewController *ipoViewController() { return viewControllerOfModuleName(QXMainModuleNameIPO); }
    QXViewController *communityViewController() {
        return viewControllerOfModuleName(QXMainModuleNameCommunity);
    }
    QXViewController *assetsViewController() { return viewControllerOfModuleName(QXMainModuleNameAsset); }
    QXViewController *quantViewController() { return viewControllerOfModuleName(QXMainModuleNameQuant); }
    QXViewController *componentViewController() {
        return viewControllerOfModuleName(QXMainModuleNameComponent);
    }

    // How the stock notes reload on a module switch (the shared note store unless replaced).
    void setReloadStockNotesAction(std::function<void()> action) { m_reloadStockNotes = std::move(action); }

protected:
    void viewDidLoad() override;

private:
    void makeContractSplit();
    void initializeQuoteMain();
    QXViewController *makePage(QXMainModuleName module);
    void setSideItemCollapsed(bool collapsed);
    void setBottomCollapsed(bool collapsed);
    void showUnsupportedQuoteAlert();

    Options m_options;
    bool m_quoteASideVisiable = false;
    bool m_quoteInfoSideVisiable = false;
    bool m_leftModuleCollapsed = false;
    bool m_rightModuleCollapsed = false;
    bool m_contractCollapsed = false;
    quint64 m_currentSelectedModuleName = QXMainModuleNameNone;
    QXQuoteOpenModelPtr m_delayOpenModel;
    qx::CancelToken m_delayOpenToken;
    QXQuoteOpenModelPtr m_latestOpenModel;

    QXMainContractSplitViewController *m_contractSplitViewController = nullptr;
    QXSplitViewController *m_stockSplitViewController = nullptr;
    QXOptionaAndPositionViewController *m_sidebarStockPage = nullptr;
    QXQuoteMainViewController *m_quoteMainViewController = nullptr;
    QXQuotesInfoViewController *m_quotesInfoSideViewController = nullptr;
    QXStockBottomViewController *m_stockBottomViewController = nullptr;
    QPointer<QXSplitViewItem> m_favoriteItem;
    QPointer<QXSplitViewItem> m_quoteMainItem;
    QPointer<QXSplitViewItem> m_quoteInfoSideItem;
    QPointer<QXSplitViewItem> m_stockBottomItem;
    QPointer<QXSplitViewItem> m_middleItem;
    QHash<quint64, QXViewController *> m_pages;
    std::function<void()> m_reloadStockNotes;
};
