#include "terminal/app/shell/QXDisplayMarketModel.h"
#include "terminal/app/shell/QXDisplayMarketSettingViewController.h"

#include "core/models/QXQuotesUtil.h"
#include "ui/controls/QXSystemButton.h"
#include "ui/tables/QXTableView.h"
#include "ui/views/QXWindow.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QPointer>

namespace QXDisplayMarketTest {

using Rules = QXDisplayMarketRules;

QList<QXDisplayMarketModel> entries(const QStringList &codes, const QStringList &shown = {}) {
    QList<QXDisplayMarketModel> list;
    for (const QString &code : codes)
        list.append(QXDisplayMarketModel(code, code + " name", !shown.contains(code)));
    return list;
}

QStringList codesOf(const QList<QXDisplayMarketModel> &list) {
    QStringList codes;
    for (const auto &entry : list)
        codes.append(entry.market());
    return codes;
}

const QStringList allCodes = {"US", "HK", "CN", "UK", "SI", "AU", "NZ"};

TEST(QXDisplayMarketModel, OptionsImagesAndStoredForm) {
    const struct {
        QString market;
        qint64 option;
        bool image;
    } cases[] = {
        {"US", 1, true},     {"CN", 2, true},
        {"HK", 3, true},     {"UK", 4, true},
        {"SI", 5, true},     {"AU", 6, true},
        {"NZ", 7, true},     {QXDisplayMarketModel::intelligentMarket(), 0, false},
        {"FOREX", 0, false}, {"", 0, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(QXDisplayMarketModel::marketOptionByMarket(c.market), c.option) << c.market.toStdString();
        EXPECT_EQ(!QXDisplayMarketModel::imageNameForMarket(c.market).isEmpty(), c.image);
    }
    const QXDisplayMarketModel hk("HK", "Hong Kong", true);
    const qx::ValueMap stored = hk.keyValues();
    EXPECT_EQ(stored.value("marketOption").toLongLong(), 3);
    EXPECT_EQ(stored.value("hide").toBool(), true);
    EXPECT_EQ(QXDisplayMarketModel::fromKeyValues(stored), hk);
    // Unreadable stored elements are left out.
    const qx::ValueList list = {stored, QString("junk"), qx::ValueMap{{"market", ""}},
                                qx::ValueMap{{"hide", false}},
                                qx::ValueMap{{"market", "US"}, {"hide", false}}};
    EXPECT_EQ(codesOf(Rules::cachedMarketsFromValue(list)), QStringList({"HK", "US"}));
    EXPECT_TRUE(Rules::cachedMarketsFromValue(QString("not a list")).isEmpty());
}

TEST(QXDisplayMarketRules, ValidityRegionAndOrder) {
    const QVariantMap switches = {
        {"i18n_market_us", true}, {"i18n_market_hk", false}, {"i18n_market_nz", true}};
    EXPECT_TRUE(Rules::isInvalidMarket("US", switches));
    EXPECT_FALSE(Rules::isInvalidMarket("HK", switches));
    EXPECT_FALSE(Rules::isInvalidMarket("NZ", switches)); // no switch key of its own
    EXPECT_FALSE(Rules::isInvalidMarket("US", std::nullopt));

    const struct {
        const char *region;
        const char *market;
    } regions[] = {{"CHN", "CN"}, {"GBR", "UK"}, {"SGP", "SI"}, {"AUS", "AU"},
                   {"NZL", "NZ"}, {"USA", ""},   {"", ""}};
    for (const auto &c : regions)
        EXPECT_EQ(Rules::marketOfRegion(c.region), c.market) << c.region;

    QList<QXPanelStatusModel> statuses;
    for (const QString &code : allCodes)
        statuses.append(QXPanelStatusModel::withMarket(code, 0));
    const QList<QXDisplayMarketModel> valid = Rules::validMarkets(statuses, switches);
    EXPECT_EQ(codesOf(valid), QStringList({"HK", "CN", "UK", "SI", "AU", "NZ"}));
    for (const auto &entry : valid)
        EXPECT_TRUE(entry.hide());

    // The user's order first (identifiers mapped to codes), the rest as they were.
    const QMap<QString, QString> keyMap = QXQuotesUtil::marketOrderKeyMap();
    const QString nzKey = keyMap.key("NZ"), cnKey = keyMap.key("CN");
    ASSERT_FALSE(nzKey.isEmpty());
    EXPECT_EQ(codesOf(Rules::sortedMarkets(valid, {nzKey, cnKey})),
              QStringList({"NZ", "CN", "HK", "UK", "SI", "AU"}));
    EXPECT_EQ(codesOf(Rules::sortedMarkets(valid, {})), codesOf(valid));
}

TEST(QXDisplayMarketRules, DefaultsAndTheStoredChoice) {
    struct Case {
        const char *name;
        QStringList valid;
        QList<QXDisplayMarketModel> cached;
        QString region;
        QStringList shown;
    };
    const Case cases[] = {
        {"first start, Singapore", allCodes, {}, "SI", {"US", "HK", "SI"}},
        {"first start, other region", allCodes, {}, "", {"US", "HK", "CN"}},
        {"US and HK switched off", {"CN", "UK", "NZ"}, {}, "", {"CN"}},
        {"no default valid", {"UK", "NZ"}, {}, "AU", {"UK"}},
        {"nothing valid", {}, {}, "", {}},
        {"stored choice in list order",
         allCodes,
         entries({"NZ", "UK", "US"}, {"NZ", "UK"}),
         "",
         {"UK", "NZ"}},
        {"stored shown all invalid now",
         {"US", "HK", "CN"},
         entries({"UK", "AU"}, {"UK", "AU"}),
         "",
         {"US", "HK", "CN"}},
        {"at most three stored", allCodes, entries(allCodes, allCodes), "", {"US", "HK", "CN"}},
        {"newly valid market starts hidden", {"US", "AU", "HK"}, entries({"US", "HK"}, {"HK"}), "", {"HK"}},
    };
    for (const Case &c : cases) {
        const QList<QXDisplayMarketModel> configured =
            Rules::configuredMarkets(entries(c.valid), c.cached, c.region);
        EXPECT_EQ(codesOf(configured), c.valid) << c.name;
        EXPECT_EQ(codesOf(Rules::shownMarkets(configured)), c.shown) << c.name;
    }
    EXPECT_TRUE(Rules::cachedDisplayMarkets(entries(allCodes), {}).isEmpty());
}

TEST(QXDisplayMarketRules, OneToThreeShown) {
    const struct {
        QStringList shown;
        bool hide;
        bool allowed;
    } cases[] = {
        {{"US"}, true, false}, {{"US", "HK"}, true, true},  {{"US", "HK", "CN"}, true, true},
        {{}, false, true},     {{"US", "HK"}, false, true}, {{"US", "HK", "CN"}, false, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Rules::canChangeVisibility(entries(allCodes, c.shown), c.hide), c.allowed)
            << c.shown.join(",").toStdString() << " hide " << c.hide;
}

// The dialog over fixed inputs and an in-memory store.
class QXDisplayMarketDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        QXDisplayMarketSources sources;
        sources.statuses = [this] {
            QList<QXPanelStatusModel> list;
            for (const QString &code : markets)
                list.append(QXPanelStatusModel::withMarket(code, 0));
            return list;
        };
        sources.i18nItems = [] { return std::optional<QVariantMap>(); };
        sources.region = [] { return QString(); };
        sources.marketOrder = [] { return QStringList(); };
        sources.readStored = [this] { return stored; };
        sources.writeStored = [this](const qx::Value &value) {
            stored = value;
            ++writes;
        };
        previous = QXDisplayMarketSettingViewController::setSources(std::move(sources));
    }
    void TearDown() override { QXDisplayMarketSettingViewController::setSources(previous); }

    QStringList markets = {"US", "HK", "CN", "UK"};
    qx::Value stored;
    int writes = 0;
    QXDisplayMarketSources previous;
};

TEST_F(QXDisplayMarketDialogTest, TogglesKeepOneToThreeShownAndStoreEachAllowedChange) {
    QXDisplayMarketSettingViewController dialog;
    QList<QStringList> told;
    dialog.setDidChangeMarketsAction(
        [&](const QList<QXDisplayMarketModel> &shown) { told.append(codesOf(shown)); });
    dialog.view();
    QAbstractItemModelTester tester(dialog.tableView()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(dialog.dataArray().size(), 4);
    EXPECT_EQ(codesOf(Rules::shownMarkets(dialog.dataArray())), QStringList({"US", "HK", "CN"}));
    ASSERT_NE(dialog.operationButtonAtRow(3), nullptr);
    EXPECT_TRUE(dialog.operationButtonAtRow(3)->isChecked()); // UK hidden

    // A fourth market is refused: the toggle goes back, nothing stored, the reminder warns.
    dialog.operationButtonAtRow(3)->click();
    EXPECT_TRUE(dialog.operationButtonAtRow(3)->isChecked());
    EXPECT_TRUE(dialog.isReminderWarning());
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(told.isEmpty());

    // Hiding HK is allowed: stored at once, the shown list told.
    dialog.operationButtonAtRow(1)->click();
    EXPECT_FALSE(dialog.isReminderWarning());
    EXPECT_EQ(writes, 1);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.last(), QStringList({"US", "CN"}));
    EXPECT_EQ(codesOf(QXDisplayMarketSettingViewController::configuredMarkets()), QStringList({"US", "CN"}));
    EXPECT_EQ(Rules::cachedMarketsFromValue(stored).size(), 4);

    // Down to one, then the last one cannot go.
    dialog.operationButtonAtRow(0)->click();
    EXPECT_EQ(told.last(), QStringList({"CN"}));
    EXPECT_FALSE(dialog.handleOperationButtonClickEvent(2, true));
    EXPECT_FALSE(dialog.operationButtonAtRow(2)->isChecked());
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(dialog.handleOperationButtonClickEvent(9, true));
}

TEST_F(QXDisplayMarketDialogTest, AStoredChoiceWithNoValidShownMarketLeavesTheDefaultsInForce) {
    // UK stored as the only shown market, then UK went away: the dialog shows the defaults, and
    // a toggle acts on what it shows.
    stored = Rules::valueOfMarkets(entries({"US", "HK", "CN", "UK"}, {"UK"}));
    markets = {"US", "HK", "CN", "AU"};
    QXDisplayMarketSettingViewController dialog;
    dialog.view();
    EXPECT_EQ(codesOf(Rules::shownMarkets(dialog.dataArray())), QStringList({"US", "HK", "CN"}));
    EXPECT_TRUE(dialog.handleOperationButtonClickEvent(2, true)); // hide CN
    EXPECT_EQ(codesOf(QXDisplayMarketSettingViewController::configuredMarkets()), QStringList({"US", "HK"}));
    EXPECT_FALSE(dialog.operationButtonAtRow(0)->isChecked());
    EXPECT_FALSE(dialog.operationButtonAtRow(1)->isChecked());
}

TEST_F(QXDisplayMarketDialogTest, NoRecordsNoRows) {
    markets.clear();
    QXDisplayMarketSettingViewController dialog;
    dialog.view();
    EXPECT_EQ(dialog.tableView()->model()->rowCount(), 0);
    EXPECT_TRUE(QXDisplayMarketSettingViewController::configuredMarkets().isEmpty());
}

TEST_F(QXDisplayMarketDialogTest, OneDialogWindowAtATime) {
    QPointer<QXDisplayMarketSettingViewController> first = new QXDisplayMarketSettingViewController;
    ASSERT_TRUE(QXDisplayMarketSettingViewController::presentUnique(first));
    QPointer<QWidget> window = qx_windowWithIdentifier(Rules::settingWindowIdentifier());
    ASSERT_TRUE(window);
    EXPECT_EQ(first->view()->window(), window);
    QPointer<QXDisplayMarketSettingViewController> second = new QXDisplayMarketSettingViewController;
    EXPECT_FALSE(QXDisplayMarketSettingViewController::presentUnique(second));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(second); // the open one came forward instead
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace QXDisplayMarketTest
