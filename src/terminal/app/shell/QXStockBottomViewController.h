// The bottom area of the quote page: a 30-point header with the positions and orders tabs and
// three tools (pop out, column settings, fold), over the account's assets pane (210 wide) beside
// the chosen list (at least 200 wide), or the account notice when the account cannot trade.
//
// The area sits as the lower pane of the quote page's vertical split view, whose controller the
// module tabs hand over (setSplitViewController). It folds down to its header and unfolds to the
// page height that every bottom area shares (QXStockBottomRules::pageHeight, 350 at first);
// folding stores the height the user left first. It pops out into a window of its own, 70 % of
// the main window each way, with a pin that keeps it on top, and goes back when that window
// closes. The fold state, the page height, the assets pane and the pin are stored.
//
// The lists, the assets pane and the notice come from QXStockBottomPages.
#pragma once

#include "terminal/app/shell/QXStockBottomRules.h"
#include "ui/controls/QXCenteredButton.h"
#include "ui/controls/QXModuleHideButton.h"
#include "ui/controls/QXSplitViewController.h"
#include "ui/controls/QXStatefulButton.h"
#include "ui/controls/QXSystemButton.h"
#include "ui/popups/QXSplitViewPopup.h"
#include "ui/views/QXSplitView.h"
#include "ui/views/QXViewController.h"

#include <QPointer>
#include <QStackedWidget>

#include <memory>

class QXStockBottomAccountBridge;

class QXStockBottomViewController : public QXViewController, public QXSplitViewPopupDelegate {
    Q_OBJECT
public:
    explicit QXStockBottomViewController(QObject *parent = nullptr);
    ~QXStockBottomViewController() override;

    // ---- folding -----------------------------------------------------------------------------
    // Folds or unfolds. Out in its own window only the stored flag flips (the window keeps its
    // lists); the change shows when the area goes back.
    void foldAndUnFoldBottom();
    bool tabViewHidden() const { return m_tabViewHidden; }
    // True while the area is out in its own window.
    bool isPopUp() const;
    void setTabViewHidden(bool hidden, bool initial);

    // ---- tabs and pages ----------------------------------------------------------------------
    int selectedIndex() const { return m_selectedIndex; }
    // 0 positions, 1 orders (anything else is ignored); unfolds a folded area in the main window.
    void setSelectedIndex(int index);
    QXViewController *positionViewController();
    QXViewController *orderViewController();
    QXViewController *assetViewController();
    // Opens the column settings of the list shown.
    void columnSettingAction();
    // The assets pane hidden or shown, as the account buttons ask.
    void handleAccountHiddenChange(bool hidden);
    bool assetsPaneHidden() const;

    // ---- the holding split view --------------------------------------------------------------
    QXSplitViewController *splitViewController() const { return m_splitViewController; }
    void setSplitViewController(QXSplitViewController *controller);

    // ---- popping out -------------------------------------------------------------------------
    void handlePopUpButtonEvent();
    void pinAction(QXStatefulButton *sender);
    void viewControllerDidPopupFromSplitViewController(QXSplitViewController *split,
                                                       QXWindowController *container) override;
    void viewControllerWillPopbackToSplitViewController(QXSplitViewController *split) override;
    void viewControllerDidPopbackToSplitViewController(QXSplitViewController *split, int index) override;

    // ---- account -----------------------------------------------------------------------------
    // Shows the lists, or the notice when the notice page says the account cannot trade.
    void updateTipsView();
    // An account change reported by the account core (an error leaves everything as it is).
    void accountChanged(bool failed);
    // Registers the orders tab as the anchor of the assets guide when the current account is
    // not a broker-linked one and has a deposit.
    void addAssetGuide();
    // The store of the portfolio guide's confirmation.
    bool isGuideConfirmed() const;

    // ---- the app is quitting -----------------------------------------------------------------
    // Keeps the height the user left, under the same rule as everywhere else.
    void storePageHeightAtTermination();

    // ---- parts (made with the view) ------------------------------------------------------------
    QWidget *headerView() const { return m_header; }
    _QXCenteredButton *positionTabButton() const { return m_positionTabButton; }
    _QXCenteredButton *orderTabButton() const { return m_orderTabButton; }
    QWidget *tabIndicatorLine() const { return m_tabIndicatorLine; }
    QXStatefulButton *popUpButton() const { return m_popUpButton; }
    QXSystemButton *columnSettingButton() const { return m_columnSettingButton; }
    QXModuleHideButton *hideBottomButton() const { return m_hideBottomButton; }
    QAbstractButton *spacingButton() const { return m_spacingButton; }
    QStackedWidget *tabView() const { return m_tabView; }
    QXSplitViewController *containerSplitPage() const { return m_containerSplitPage; }
    QStackedWidget *containerTabView() const { return m_containerTabView; }
    QXSplitViewItem *assetsItem() const { return m_assetsItem; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

private:
    friend class QXStockBottomAccountBridge;
    void buildHeader();
    void buildContainer();
    void attachTabView();
    void detachTabView();
    void updateThickessWithInitail(bool initial);
    void selectedIndicatorEqualTo(QWidget *button);
    void layoutHeader();
    void tabSelectAction(_QXCenteredButton *sender);
    void storePageHeightIfAllowed();
    void setAccountButtonsState(int state);
    void setWindowToolsVisible(bool visible);
    bool isInMainWindow();
    void positionAnswered();
    void positionModeChanged();

    bool m_tabViewHidden = true;
    int m_selectedIndex = 0;
    bool m_isIntial = true;
    QPointer<QXSplitViewController> m_splitViewController;

    QPointer<QWidget> m_header;
    QPointer<QWidget> m_headerBackground;
    QPointer<QWidget> m_headerStack;
    QPointer<_QXCenteredButton> m_positionTabButton;
    QPointer<_QXCenteredButton> m_orderTabButton;
    QPointer<QWidget> m_tabIndicatorLine;
    QPointer<QAbstractButton> m_spacingButton;
    QPointer<QWidget> m_toolStackView;
    QPointer<QXStatefulButton> m_popUpButton;
    QPointer<QXSystemButton> m_columnSettingButton;
    QPointer<QXModuleHideButton> m_hideBottomButton;
    QPointer<QStackedWidget> m_tabView;
    QPointer<QXSplitViewController> m_containerSplitPage;
    QPointer<QXSplitViewItem> m_assetsItem;
    QPointer<QStackedWidget> m_containerTabView;
    QPointer<QXViewController> m_positionViewController;
    QPointer<QXViewController> m_orderViewController;
    QPointer<QXViewController> m_assetViewController;
    QPointer<QXViewController> m_incorrectTipsViewController;

    std::shared_ptr<QXStockBottomAccountBridge> m_accountBridge;
};
