// The status bar of the main window: a row 30 high under the module pages. At its left the
// selector (flag or activity title; a click opens the index/activity menu) and either the index
// quotes of one market or the intraday activity ticker; at its right the market status buttons
// and the clock of the chosen market.
//
// On every tick of the time manager the clock shows the chosen market's zone and server time,
// the hovered market button's countdown is refreshed, and every third second the shown indices
// are reloaded (with the rotation, the next trading market unless the pointer rests on the
// quotes). Statuses come from the last all-markets answer the bar fetched itself, else from the
// market-status service.
#pragma once

#include "platform/executor.h"
#include "terminal/app/shell/QXDisplayMarketSettingViewController.h"
#include "terminal/app/shell/QXIntradayActivity.h"
#include "terminal/app/shell/QXStatusBarItems.h"
#include "ui/views/QXViewController.h"
#include "ui/views/QXWindowController.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;

class QXMainPanelStatusViewController : public QXViewController,
                                        public QXMarketStatusProtocol,
                                        public QXIndexActivityMenuClickDelegate,
                                        public QXDisplayMarketSettingViewControllerDelegate {
    Q_OBJECT
public:
    static constexpr int barHeight = 30;
    static constexpr int indexCount = 3;
    static constexpr qint64 activityStepMs = 5000;

    static QString activityWindowIdentifier() {
        return QStringLiteral("com.iquarn.toolbarIdentifier.activityWindowIdentifier");
    }

    // What the bar reads besides the items' sources: the shown markets, the all-markets answer
    // (nothing: no fetch) and the user's real-time HK quotes.
    struct Inputs {
        std::function<QList<QXDisplayMarketModel>()> configuredMarkets;
        std::function<void(std::function<void(std::optional<QList<QXPanelStatusModel>>)>)> fetchAllMarkets;
        std::function<bool()> hkRealTimeQuote;
        static Inputs live();
    };

    explicit QXMainPanelStatusViewController(QObject *parent = nullptr);
    QXMainPanelStatusViewController(Inputs inputs, QXStatusBarSources sources, QObject *parent = nullptr);
    ~QXMainPanelStatusViewController() override;

    // ---- state ------------------------------------------------------------------------------
    qint64 currentDisplayMode() const { return m_displayMode; }
    void setCurrentDisplayMode(qint64 mode);
    qint64 marketOption() const { return m_marketOption; }
    QString activityType() const { return m_activityType; }
    // The market whose indices are shown (empty before the first load).
    QString shownMarket() const { return m_shownMarket; }
    // The market of the clock ("HK" until the user chooses).
    QString timeZoneMarket() const;
    // The status the items read: the bar's own last answer first, else the service.
    std::optional<QXPanelStatusModel> panelStatusByMarket(const QString &market) const;
    // Keeps the records of an all-markets answer (by market code).
    void setAllMarketStatuses(const QList<QXPanelStatusModel> &statuses);

    // ---- items ------------------------------------------------------------------------------
    QXTwoImageView *selector();
    QXMarketStatusStackView *marketStatusStack();
    QXPanelStatusTimeButton *timeButton();
    QXIntradayActivityView *activityView();
    QList<QXPanelIndexView *> indexViews();

    // ---- actions ----------------------------------------------------------------------------
    // One tick of the time manager.
    void timerLoopAction();
    // Shows the indices of the market of the current option.
    void updateQuoteIndex();
    void loadMarkets();
    // The index/activity menu as it would open now (the caller pops it up).
    std::unique_ptr<QXIndexActivityMenu> makeMenu();
    void popUpMarketOption();
    void popUpTimeZoneOption();
    void selectTimeZoneMarket(const QString &market);
    void openActivityStockTableWithPackage(const QString &package);
    QXActivityStockViewController *activityStockViewController() const { return m_activityController; }
    // Shows the next activity of the list (fetching a new list once it is used up).
    void startFetchActivityStock(QList<QXActivityModel> list);

    void marketStatusClickButton(QXMarketStatusStackView *stack, QXStackButton *button) override;
    void didClickMarketOrActivityItemWithModel(const Entry &entry) override;
    void didClickMarketSettingButton() override;
    void displayMarketSettingViewControllerDidChangeMarekts(QXDisplayMarketSettingViewController *controller,
                                                           const QList<QXDisplayMarketModel> &markets) override;

protected:
    void loadView() override;
    void viewDidAppear() override;

private:
    void build();
    void handleChangeMarketOption(QXStackButton *button);
    void fetchAllMarkets();
    QList<QXDisplayMarketModel> shownMarkets() const;
    bool indicesHovered() const;

    Inputs m_inputs;
    QXStatusBarSources m_itemSources;
    QHash<QString, QXPanelStatusModel> m_statuses;
    qint64 m_displayMode = QXStatusBarItemRules::indices;
    qint64 m_marketOption = 0;
    QString m_activityType;
    QString m_shownMarket;
    qint64 m_rotationCounter = 0;
    qint64 m_lastReloadSecond = -1;
    bool m_fetching = false;
    QList<QXDisplayMarketModel> m_markets;

    QPointer<QXTwoImageView> m_selector;
    QPointer<QWidget> m_indicesStrip;
    QList<QXPanelIndexView *> m_indexViews;
    QPointer<QXIntradayActivityView> m_activityView;
    QPointer<QXMarketStatusStackView> m_stack;
    QPointer<QXPanelStatusTimeButton> m_timeButton;
    QPointer<QWidget> m_timeZonePopup;
    QPointer<QXActivityStockViewController> m_activityController;
    std::unique_ptr<QXWindowController> m_activityWindow;
    std::shared_ptr<int> m_tickToken;
    qx::CancelToken m_activityStep;
};
