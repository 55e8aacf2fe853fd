#include "terminal/app/shell/QXIntradayActivity.h"
#include "terminal/app/shell/QXMainPanelStatusViewController.h"
#include "terminal/app/shell/QXStatusBarItemRules.h"
#include "terminal/app/shell/QXStatusBarItems.h"
#include "terminal/market/boards/QXActivityColumnFactory.h"
#include "terminal/market/boards/QXActivityStockTableViewController.h"

#include "core/utilities/QXLanguageUtil.h"
#include "platform/clock.h"
#include "ui/tables/QXTableColumn.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QHeaderView>

namespace QXStatusBarItemsTest {

using Rules = QXStatusBarItemRules;

std::shared_ptr<QXNextMarketStatusModel> nextPhase(std::optional<QString> tag, double beginMs) {
    auto next = std::make_shared<QXNextMarketStatusModel>();
    if (tag) next->setTag(*tag);
    next->setBeginTime(qx::Decimal(static_cast<qint64>(beginMs)));
    return next;
}

QString distance() { return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.bottom.distanceNameKey")); }

TEST(QXStatusBarItemRules, CountdownTooltip) {
    const double now = 1'700'000'000'000.0;
    const struct {
        const char *what;
        std::shared_ptr<QXNextMarketStatusModel> next;
        std::optional<QString> tooltip;
    } cases[] = {
        {"30 hours are not wrapped to days", nextPhase(QString("开盘"), now + 30 * 3600 * 1000.0),
         distance() + "开盘 30:00:00"},
        {"the remainder truncates to whole seconds", nextPhase(QString("收盘"), now + 61'999), distance() + "收盘 00:01:01"},
        {"starting now", nextPhase(QString("收盘"), now), distance() + "收盘 00:00:00"},
        {"a phase begun in the past keeps the last text", nextPhase(QString("收盘"), now - 1), std::nullopt},
        {"no tag", nextPhase(std::nullopt, now + 1000), std::nullopt},
        {"begin time 0", nextPhase(QString("收盘"), 0), std::nullopt},
        {"no next phase", nullptr, std::nullopt},
    };
    for (const auto &c : cases) EXPECT_EQ(Rules::countdownTooltip(c.next.get(), now), c.tooltip) << c.what;
}

QXPanelStatusIndicesModel index(const QString &symbol, std::optional<const char *> latest,
                                std::optional<const char *> preClose) {
    QXPanelStatusIndicesModel model;
    model.symbol = symbol;
    model.market = "US";
    model.name = symbol + " name";
    if (latest) model.latestPrice = qx::Decimal::fromString(*latest);
    if (preClose) model.preClose = qx::Decimal::fromString(*preClose);
    return model;
}

TEST(QXStatusBarItemRules, IndexQuoteText) {
    const struct {
        QXPanelStatusIndicesModel model;
        std::optional<QString> text;
        int changeSign;
    } cases[] = {
        {index(".DJI", "110", "100"), "110.00 +10.00 +10.00%", 1},
        {index(".DJI", "90", "100"), "90.00 -10.00 -10.00%", -1},
        {index(".DJI", "100", "100"), "100.00 0.00 0.00%", 0},
        // A previous close of 0: percent 0 and no "+", price and change as they are.
        {index(".DJI", "12.5", "0"), "12.50 12.50 0.00%", 1},
        {index(".DJI", std::nullopt, "100"), std::nullopt, 0},
        {index(".DJI", "100", std::nullopt), std::nullopt, 0},
    };
    for (const auto &c : cases) {
        const auto quote = Rules::indexQuote(c.model);
        ASSERT_EQ(quote.has_value(), c.text.has_value());
        if (!quote) continue;
        EXPECT_EQ(quote->text, *c.text);
        EXPECT_EQ(quote->change.signum(), c.changeSign) << c.text->toStdString();
    }
}

TEST(QXStatusBarItemRules, AnalyticsNames) {
    EXPECT_EQ(Rules::indexClickTrackingName(".IXIC"), QString("PC-底栏点击大盘指数-纳斯达克"));
    EXPECT_EQ(Rules::indexClickTrackingName("HSTECH"), QString("PC-底栏点击大盘指数-恒生科技指数"));
    EXPECT_EQ(Rules::indexClickTrackingName("AAPL"), std::nullopt);
    EXPECT_EQ(Rules::marketSwitchTrackingName("HK"), QString("PC-底栏切换市场-港股"));
    EXPECT_EQ(Rules::marketSwitchTrackingName(QXDisplayMarketModel::intelligentMarket()),
              QString("PC-底栏切换市场-智能轮播"));
    EXPECT_EQ(Rules::marketSwitchTrackingName("FOREX"), std::nullopt);
}

QStringList typesOf(const QList<QXActivityTypeModel> &packages) {
    QStringList types;
    for (const auto &package : packages) types.append(package.type);
    return types;
}

TEST(QXStatusBarItemRules, ActivityAvailability) {
    const struct {
        bool us, hk, hkRealTime;
        QStringList packages;
    } cases[] = {
        {false, false, true, {}},
        {false, true, false, {}},
        {false, true, true, {"package_HSCEI", "package_HSCCI"}},
        // US first even when HK also trades; the index package leads the menu.
        {true, true, true, {"package_indices_INX", "package_china"}},
        {true, false, false, {"package_indices_INX", "package_china"}},
    };
    for (const auto &c : cases) EXPECT_EQ(typesOf(Rules::activityPackages(c.us, c.hk, c.hkRealTime)), c.packages);
}

QList<QXDisplayMarketModel> shown(const QStringList &codes) {
    QList<QXDisplayMarketModel> list;
    for (const QString &code : codes) list.append(QXDisplayMarketModel(code, code + " name", false));
    return list;
}

QStringList checkedOf(const Rules::Menu &menu) {
    QStringList checked;
    for (const auto &entry : menu.markets)
        if (entry.checked) checked.append(entry.market.market());
    for (const auto &entry : menu.activities)
        if (entry.checked) checked.append(entry.package.type);
    return checked;
}

TEST(QXStatusBarItemRules, MenuChecks) {
    Rules::MenuInputs inputs;
    inputs.configuredMarkets = shown({"US", "HK"});
    inputs.usTrading = true;
    const struct {
        qint64 mode;
        qint64 option;
        QString activity;
        QStringList checked;
    } cases[] = {
        {Rules::indices, 3, "package_china", {"HK"}},
        {Rules::indices, 0, "package_china", {QXDisplayMarketModel::intelligentMarket()}},
        {Rules::activity, 1, "package_china", {"package_china"}},
        {Rules::activity, 0, "package_HSCEI", {}},
    };
    for (const auto &c : cases) {
        inputs.displayMode = c.mode;
        inputs.marketOption = c.option;
        inputs.activityType = c.activity;
        const Rules::Menu menu = Rules::menu(inputs);
        ASSERT_EQ(menu.markets.size(), 3); // the shown markets and the rotation
        EXPECT_EQ(menu.markets.last().market.market(), QXDisplayMarketModel::intelligentMarket());
        EXPECT_EQ(checkedOf(menu), c.checked) << c.mode << " " << c.option;
    }
}

TEST(QXIndexActivityMenu, ActivityItemDisabledWithoutATradingMarket) {
    Rules::MenuInputs inputs;
    inputs.configuredMarkets = shown({"US"});
    inputs.hkTrading = true; // without real-time HK quotes
    QXIndexActivityMenu closed(inputs);
    EXPECT_FALSE(closed.activityItem()->isEnabled());
    EXPECT_EQ(closed.activityItem()->menu(), nullptr);
    ASSERT_NE(closed.indexItem()->menu(), nullptr);
    // US, the rotation, a separator and the settings item.
    EXPECT_EQ(closed.indexItem()->menu()->actions().size(), 4);

    inputs.usTrading = true;
    inputs.displayMode = Rules::activity;
    inputs.activityType = "package_china";
    QXIndexActivityMenu open(inputs);
    ASSERT_NE(open.activityItem()->menu(), nullptr);
    const QList<QAction *> items = open.activityItem()->menu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_FALSE(items.at(0)->isChecked());
    EXPECT_TRUE(items.at(1)->isChecked());

    struct Delegate : QXIndexActivityMenuClickDelegate {
        std::optional<Entry> chosen;
        void didClickMarketOrActivityItemWithModel(const Entry &entry) override { chosen = entry; }
        void didClickMarketSettingButton() override {}
    } delegate;
    open.menuSelect(items.at(0)); // no delegate yet: nothing
    open.setMenuDelegate(&delegate);
    open.menuSelect(items.at(0));
    ASSERT_TRUE(delegate.chosen && std::holds_alternative<QXActivityTypeModel>(*delegate.chosen));
    EXPECT_EQ(std::get<QXActivityTypeModel>(*delegate.chosen).type, "package_indices_INX");
}

// ---- columns and the activity list ------------------------------------------------------------

TEST(QXActivityColumnFactory, ColumnsAndLimits) {
    const struct {
        std::shared_ptr<QXTableColumn> column;
        const char *identifier;
        double width;
        bool right;
    } cases[] = {
        {QXActivityColumnFactory::triggerTimeColumn(), "com.iquarn.activity.triggerTime", 80, false},
        {QXActivityColumnFactory::symbolColumn(), "com.iquarn.activity.symbol", 160, false},
        {QXActivityColumnFactory::triggerConditionColumn(), "com.iquarn.activity.triggerCondition", 150, false},
        {QXActivityColumnFactory::triggerPriceColumn(), "com.iquarn.activity.triggerPrice", 80, true},
        {QXActivityColumnFactory::triggerChangeColumn(), "com.iquarn.activity.change", 100, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.column->identifier(), c.identifier);
        EXPECT_EQ(c.column->width(), c.width);
        EXPECT_EQ(c.column->defaultWidth(), c.width);
        EXPECT_EQ(c.column->minWidth(), 60);
        EXPECT_EQ(c.column->maxWidth(), 300);
        EXPECT_TRUE(c.column->sortKey().isEmpty());
        EXPECT_EQ(bool(c.column->headerCell().alignment() & Qt::AlignRight), c.right) << c.identifier;
    }
}

QXActivityModel activity(const QString &symbol, const char *change) {
    QXActivityModel model;
    model.symbol = symbol;
    model.market = "US";
    model.name = symbol + " Inc";
    model.activeShortName = "Rapid rise";
    model.quoteChange = qx::Decimal::fromString(change);
    model.timeStamp = 1'700'000'000'000.0;
    return model;
}

struct Request {
    QString package;
    qint64 index;
    QXActivityStockTableViewController::Completion completion;
};

class ActivityListTest : public testing::Test {
protected:
    std::vector<Request> requests;
    QXActivityStockTableViewController::Fetcher previous;

    void SetUp() override {
        previous = QXActivityStockTableViewController::setFetcher(
            [this](const QString &package, qint64 index, qint64, QXActivityStockTableViewController::Completion done) {
                requests.push_back({package, index, std::move(done)});
            });
    }
    void TearDown() override { QXActivityStockTableViewController::setFetcher(previous); }
};

TEST_F(ActivityListTest, PagesRowsAndColumnLimits) {
    QXActivityStockTableViewController list("package_china");
    QAbstractItemModelTester tester(list.tableModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QTableView *table = list.tableView();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].index, 0);
    requests[0].completion(QXActivityModelList{{activity("BABA", "0.0312"), activity("PDD", "-0.02")}, true, 2});
    ASSERT_EQ(list.tableModel()->rowCount(), 2);
    EXPECT_EQ(list.tableModel()->columnCount(), 4); // the trigger price is not shown
    EXPECT_EQ(list.tableModel()->index(0, 1).data().toString(), "BABA Inc BABA");
    EXPECT_EQ(list.tableModel()->index(0, 3).data().toString(), "+3.12%");
    EXPECT_EQ(list.tableModel()->index(1, 2).data().toString(), "Rapid rise");

    list.loadNextPage();
    list.loadNextPage(); // one page on its way at a time
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].index, 2);
    requests[1].completion(QXActivityModelList{{activity("NIO", "0.05")}, true, 0});
    EXPECT_EQ(list.tableModel()->rowCount(), 3);
    list.loadNextPage(); // index 0: the last page has come
    EXPECT_EQ(requests.size(), 2u);

    // A new package clears the rows; a late answer for the old one is dropped.
    list.loadNextPage();
    list.setPackage("package_indices_INX");
    EXPECT_EQ(list.tableModel()->rowCount(), 0);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].package, "package_indices_INX");

    QHeaderView *header = table->horizontalHeader();
    EXPECT_EQ(header->sectionSize(0), 80);
    header->resizeSection(1, 500);
    EXPECT_EQ(header->sectionSize(1), 300);
    header->resizeSection(1, 20);
    EXPECT_EQ(header->sectionSize(1), 60);
    header->resizeSection(1, 200);
    EXPECT_EQ(header->sectionSize(1), 200);
}

TEST_F(ActivityListTest, WindowTabsFollowThePackagesMarket) {
    QXActivityStockViewController window("package_china");
    window.view();
    ASSERT_EQ(window.tabs().size(), 2);
    EXPECT_EQ(window.market(), "US");
    EXPECT_EQ(window.selectedTab(), window.tabs().at(0));
    EXPECT_EQ(window.tabs().at(0)->buttonState(), QXXButtonState::selected);

    window.setPackage("package_HSCCI");
    EXPECT_EQ(window.market(), "HK");
    ASSERT_EQ(window.tabs().size(), 2);
    EXPECT_EQ(window.selectedTab(), window.tabs().at(1));
    EXPECT_EQ(window.tabs().at(0)->buttonState(), QXXButtonState::normal);
    EXPECT_EQ(window.tableViewController()->package(), "package_HSCCI");

    window.setPackage("package_unknown");
    EXPECT_TRUE(window.tabs().isEmpty());
}

// ---- views ------------------------------------------------------------------------------------

TEST(QXIntradayActivityView, EmptyTickerAndLink) {
    QXIntradayActivityView view;
    int opened = 0;
    view.setCheckDetailBlock([&](const QXActivityModel &) { ++opened; });
    EXPECT_EQ(view.nameLabel()->text(), "--");
    EXPECT_EQ(view.checkDetailLabel()->text(), "--");
    view.openPackageByMarket();
    EXPECT_EQ(opened, 0);
    view.setActivityModel(activity("BABA", "-0.0105"));
    EXPECT_EQ(view.symbolLabel()->text(), "BABA");
    EXPECT_EQ(view.priceLabel()->text(), "-1.05%");
    view.openPackageByMarket();
    EXPECT_EQ(opened, 1);
    view.setActivityModel(std::nullopt);
    EXPECT_EQ(view.typeLabel()->text(), "--");
}

class StatusBarViewTest : public testing::Test {
protected:
    qx::ManualClock clock;
    qx::ScopedClock scope{clock};
    QHash<QString, QXPanelStatusModel> statuses;
    double now = 1'700'000'000'000.0;

    QXStatusBarSources sources() {
        QXStatusBarSources s;
        s.panelStatusByMarket = [this](const QString &market) -> std::optional<QXPanelStatusModel> {
            const auto it = statuses.constFind(market);
            if (it == statuses.constEnd()) return std::nullopt;
            return it.value();
        };
        s.timestamp = [this] { return now; };
        return s;
    }
    void advance(qint64 ms) {
        clock.advanceMs(ms);
        QCoreApplication::sendPostedEvents();
    }
    static QXPanelStatusModel status(const QString &market, qint64 trading, const QString &text) {
        QXPanelStatusModel model = QXPanelStatusModel::withMarket(market, 0);
        model.tradingStatus = trading;
        model.marketStatus = text;
        return model;
    }
};

TEST_F(StatusBarViewTest, MarketButtonsTitlesAndCountdown) {
    QXMarketStatusStackView stack;
    stack.setSources(sources());
    stack.updateWithDisplayModels({});
    EXPECT_EQ(stack.firstMarketButton(), nullptr);

    statuses["US"] = status("US", 2, "Trading");
    statuses["US"].nextMarketStatus = nextPhase(QString("收盘"), now + 30 * 3600 * 1000.0);
    stack.updateWithDisplayModels(shown({"US", "HK"}));
    ASSERT_EQ(stack.buttons().size(), 2);
    EXPECT_EQ(stack.firstMarketButton()->market(), "US");
    stack.updateMarketStatus();
    EXPECT_EQ(stack.buttons().at(0)->title(), "Trading");
    EXPECT_EQ(stack.buttons().at(1)->title(), ""); // HK has no status

    stack.resize(400, 30);
    stack.show();
    stack.stackButtonMouseDidEntered(stack.buttons().at(0));
    EXPECT_EQ(stack.buttons().at(0)->toolTip(), distance() + "收盘 30:00:00");
    // A phase begun in the past leaves the tooltip as it was.
    statuses["US"].nextMarketStatus = nextPhase(QString("收盘"), now - 5000);
    stack.updateSelectButtonTooptip();
    EXPECT_EQ(stack.buttons().at(0)->toolTip(), distance() + "收盘 30:00:00");
    stack.stackButtonMouseDidExited(stack.buttons().at(0));
    EXPECT_EQ(stack.hoveringBtn(), nullptr);
}

TEST_F(StatusBarViewTest, IndexViewWaitsForTheResting) {
    QXPanelIndexView view;
    bool inside = true;
    view.setPointerInsideCheck([&] { return inside; });
    std::vector<bool> reported;
    view.setMouseBehivorBlock([&](QEvent *, bool entered) { reported.push_back(entered); });
    view.setIndicesModel(index("HSI", "20000", "0"));
    EXPECT_EQ(view.quotesLabel()->text(), "20,000.00 20,000.00 0.00%");
    EXPECT_TRUE(view.quotesLabel()->isUnderlined()); // the pointer is inside at this moment
    inside = false;
    view.setIndicesModel(index("HSI", "20000", "0"));
    EXPECT_FALSE(view.quotesLabel()->isUnderlined());

    // Passing over in less than 0.2 s: nothing.
    inside = true;
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&view, &enter);
    advance(150);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    advance(100);
    EXPECT_FALSE(view.hasEntered());
    EXPECT_FALSE(view.quotesLabel()->isUnderlined());
    EXPECT_EQ(reported, std::vector<bool>({false}));

    QCoreApplication::sendEvent(&view, &enter);
    advance(200);
    EXPECT_TRUE(view.hasEntered());
    EXPECT_TRUE(view.quotesLabel()->isUnderlined());
    EXPECT_EQ(reported, std::vector<bool>({false, true}));

    // Without a latest price both labels are empty (not "--") and the tool tip stays.
    const QString tip = view.toolTip();
    view.setIndicesModel(index("HSI", std::nullopt, "1"));
    EXPECT_EQ(view.nameLabel()->text(), "");
    EXPECT_EQ(view.quotesLabel()->text(), "");
    EXPECT_EQ(view.toolTip(), tip);
}

TEST_F(StatusBarViewTest, TimeZoneRowHighlight) {
    QXMainPanelTimeZoneItem item;
    item.setTitle("HKT 01-02 09:30:00");
    EXPECT_EQ(item.title(), "HKT 01-02 09:30:00");
    EXPECT_EQ(item.height(), QXMainPanelTimeZoneItem::rowHeight);
    item.setHighlighted(true);
    const QColor highlighted = item.label()->palette().color(QPalette::WindowText);
    item.setHighlighted(false);
    EXPECT_NE(item.label()->palette().color(QPalette::WindowText), highlighted);
}

TEST_F(StatusBarViewTest, BarSwitchesModesAndStepsThroughActivities) {
    statuses["US"] = status("US", 2, "Trading");
    statuses["US"].indices = {index(".DJI", "110", "100"), index(".IXIC", "90", "100")};
    statuses["HK"] = status("HK", 0, "Closed");
    QXMainPanelStatusViewController::Inputs inputs;
    inputs.configuredMarkets = [] { return shown({"US", "HK"}); };
    inputs.hkRealTimeQuote = [] { return false; };
    QXMainPanelStatusViewController bar(inputs, sources());
    EXPECT_EQ(bar.view()->height(), 30);
    ASSERT_EQ(bar.marketStatusStack()->buttons().size(), 2);

    // The rotation shows the trading market.
    bar.updateQuoteIndex();
    EXPECT_EQ(bar.shownMarket(), "US");
    EXPECT_EQ(bar.indexViews().at(0)->nameLabel()->text(), ".DJI name");
    EXPECT_TRUE(bar.indexViews().at(2)->isHidden());

    // A click on a market button shows that market's indices.
    bar.marketStatusClickButton(bar.marketStatusStack(), bar.marketStatusStack()->buttons().at(1));
    EXPECT_EQ(bar.marketOption(), 3);
    EXPECT_EQ(bar.shownMarket(), "HK");

    std::vector<Request> requests;
    const auto previous = QXActivityStockTableViewController::setFetcher(
        [&](const QString &package, qint64 index, qint64, QXActivityStockTableViewController::Completion done) {
            requests.push_back({package, index, std::move(done)});
        });
    bar.didClickMarketOrActivityItemWithModel(
        QXActivityTypeModel::modelWithMarket("US", "package_china", "China"));
    EXPECT_EQ(bar.currentDisplayMode(), Rules::activity);
    EXPECT_EQ(bar.selector()->title(),
              localizedString(QStringLiteral("desktop_mac_common_com.iquarn.activity.activityStockNameKey")));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].index, -1);
    requests[0].completion(QXActivityModelList{{activity("BABA", "0.01"), activity("PDD", "0.02")}, true, 0});
    EXPECT_EQ(bar.activityView()->symbolLabel()->text(), "BABA");
    advance(4999);
    EXPECT_EQ(bar.activityView()->symbolLabel()->text(), "BABA");
    advance(1);
    EXPECT_EQ(bar.activityView()->symbolLabel()->text(), "PDD");
    advance(5000); // used up: fetched again, the ticker keeps its item meanwhile
    ASSERT_EQ(requests.size(), 2u);
    requests[1].completion(std::nullopt);
    EXPECT_EQ(bar.activityView()->symbolLabel()->text(), "PDD");

    // Back to indices: the pending step is dropped.
    bar.didClickMarketOrActivityItemWithModel(QXDisplayMarketModel("US", "US", false));
    EXPECT_EQ(bar.currentDisplayMode(), Rules::indices);
    EXPECT_EQ(bar.selector()->title(), "");
    EXPECT_EQ(bar.shownMarket(), "US");
    QXActivityStockTableViewController::setFetcher(previous);
}

} // namespace QXStatusBarItemsTest
