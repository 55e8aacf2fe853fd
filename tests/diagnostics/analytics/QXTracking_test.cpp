// The analytics facade on a recording service: calls before the start are queued and replayed
// in order, a call that arrives while the replay finishes is still sent, what the checks drop,
// the stock-detail throttle and the fresh-quote counters on a manual clock, the first-day file,
// and the setting that turns analytics off.
#include "core/persistence/QXI18nModel.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "diagnostics/analytics/QXTracking.h"
#include "net/http/QXHTTPProviders.h"
#include "platform/clock.h"
#include "platform/json.h"
#include "platform/settings.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>
#include <thread>

namespace tracking_test {

// Every call as one line: "track pcBehavior {...}", "set pcLanguage \"英文\"", "login 10001" ...
class RecordingSDK final : public qx::AnalyticsSDK {
public:
    void start(const QString &url) override { add(QStringLiteral("start ") + url); }
    void registerSuperProperties(const qx::ValueMap &p) override { add(QStringLiteral("super ") + json(p)); }
    void enableLog(bool enabled) override {
        add(enabled ? QStringLiteral("log on") : QStringLiteral("log off"));
    }
    void track(const QString &event, const qx::ValueMap &p) override {
        add(QStringLiteral("track ") + event + QLatin1Char(' ') + json(p));
        if (onTrack) onTrack(event);
    }
    void login(const QString &id) override { add(QStringLiteral("login ") + id); }
    void logout() override { add(QStringLiteral("logout")); }
    void set(const QString &key, const qx::Value &value) override {
        add(QStringLiteral("set ") + key + QLatin1Char(' ') + QString::fromUtf8(qx::toJson(value)));
    }
    void set(const qx::ValueMap &map) override { add(QStringLiteral("setMap ") + json(map)); }

    QStringList calls() {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    QStringList tracked() { return calls().filter(QStringLiteral("track ")); }
    std::function<void(const QString &)> onTrack;

private:
    static QString json(const qx::ValueMap &map) { return QString::fromUtf8(qx::toJson(map)); }
    void add(const QString &line) {
        std::lock_guard lock(m_mutex);
        m_calls.append(line);
    }
    std::mutex m_mutex;
    QStringList m_calls;
};

class User final : public QXHTTPUserInfo {
public:
    explicit User(QString region)
        : m_region(std::move(region)) {}
    QString uuid() const override { return QStringLiteral("10001"); }
    QString access_token() const override { return {}; }
    QString tradeToken() const override { return {}; }
    QString permVersion() const override { return {}; }
    std::shared_ptr<const QXI18nModel> i18nConfigModel() const override {
        if (m_region.isEmpty()) return nullptr;
        auto model = std::make_shared<QXI18nModel>();
        model->setRegion(m_region);
        return model;
    }
    QString currentAccountEntityId() const override { return {}; }
    std::optional<QXHTTPActualAccount> omnibusActualAccount(const QString &) const override {
        return std::nullopt;
    }
    void handleUnauthorized() override {}
    QString m_region;
};

class App final : public QXHTTPApplication {
public:
    explicit App(std::shared_ptr<QXHTTPUserInfo> user)
        : m_user(std::move(user)) {}
    bool isAccessTokenReady() const override { return true; }
    QString userID() const override { return QStringLiteral("10001"); }
    std::shared_ptr<const QXI18nModel> defaultDeviceModel() const override { return nullptr; }
    bool hasUserCore() const override { return false; }
    std::shared_ptr<QXHTTPUserInfo> userInfo() const override { return m_user; }
    std::shared_ptr<QXHTTPUserInfo> m_user;
};

class TrackingTest : public ::testing::Test {
protected:
    void SetUp() override {
        qx::Clock::setCurrent(&clock);
        QXTracking::setSharedInstance(
            std::make_shared<QXTracking>(sdk, dir.filePath(QStringLiteral("firstDay.plist"))));
        QXTracking::setQuoteLogSender([this](const qx::ValueMap &record) {
            std::lock_guard lock(quoteMutex);
            quoteLogs.append(record);
        });
    }
    void TearDown() override {
        QXTracking::setQuoteLogSender({});
        QXTracking::setSharedInstance(nullptr);
        QXHTTPProviders::setApplication(nullptr);
        qx::Settings::shared().set(QStringLiteral("analytics.enabled"), true);
        qx::Clock::setCurrent(nullptr);
    }
    QXTracking &tracking() { return QXTracking::sharedInstance(); }

    qx::ManualClock clock;
    QTemporaryDir dir;
    RecordingSDK sdk;
    const QXHookOverride serverTime =
        QXHTTPProviders::serverTimestamp().override([this] { return static_cast<double>(clock.wallMs()); });
    std::mutex quoteMutex;
    QList<qx::ValueMap> quoteLogs;
};

TEST_F(TrackingTest, CallsBeforeTheStartAreReplayedInOrderThenGoStraightThrough) {
    auto user = std::make_shared<User>(QString());
    QXHTTPProviders::setApplication(std::make_shared<App>(user));

    QXTracking::trackingBehaviorWithModel(QStringLiteral("行情"), QStringLiteral("T"), QStringLiteral("N"));
    QXTracking::set(QStringLiteral("PCAddFav"), true);
    QXTracking::trackingLogin();
    QXTracking::logout(); // before the start: lost
    tracking().trackingWithSettings({{QStringLiteral("PCGAP"), QStringLiteral("全显示")}});
    EXPECT_TRUE(sdk.calls().isEmpty());
    EXPECT_EQ(tracking().cachedCount(), 4);

    user->m_region = QStringLiteral("HK"); // the login is read when replayed
    tracking().startTrackingWork();
    const QStringList expected{
        QStringLiteral(R"(super {"isFirstDay":false,"pcChannel":"iquarn"})"),
        QStringLiteral("log off"),
        QStringLiteral(R"(track pcBehavior {"model":"行情","name":"N","type":"T"})"),
        QStringLiteral("set PCAddFav true"),
        QStringLiteral("login 10001"),
        QStringLiteral(R"(super {"region":"HK"})"),
        QStringLiteral(R"(setMap {"PCGAP":"全显示"})"),
        QStringLiteral("set pcLanguage <language>"),
        QStringLiteral(R"(set appName "QuarnTrade")"),
        QStringLiteral(R"(track pcBehavior {"model":"公共部分","name":"PC程序-启动","type":"程序"})"),
    };
    ASSERT_FALSE(sdk.calls().isEmpty());
    EXPECT_TRUE(sdk.calls().first().startsWith(QStringLiteral("start")));
    // The interface language is fixed for the process, so any of the three names is right here.
    QStringList replayed = sdk.calls().mid(1);
    const QStringList languages{QStringLiteral(R"(set pcLanguage "简体中文")"),
                                QStringLiteral(R"(set pcLanguage "繁体中文")"),
                                QStringLiteral(R"(set pcLanguage "英文")")};
    for (QString &line : replayed)
        if (languages.contains(line)) line = QStringLiteral("set pcLanguage <language>");
    EXPECT_EQ(replayed, expected);
    EXPECT_TRUE(tracking().hadRegistSuccessed());
    EXPECT_EQ(tracking().cachedCount(), 0);

    QXTracking::trackingShortcutBehaviorWithName(QStringLiteral("F5"));
    QXTracking::logout();
    user->m_region.clear();
    QXTracking::trackingLogin();
    const QStringList after = sdk.calls().mid(expected.size() + 1);
    EXPECT_EQ(after,
              (QStringList{QStringLiteral(R"(track pcBehavior {"model":"通用","name":"F5","type":"快捷键"})"),
                           QStringLiteral("logout"), QStringLiteral("login 10001"),
                           QStringLiteral(R"(super {"region":"--"})")}));
}

// A call that comes while the replay is running waits for the queue's lock; once it has it, it
// must see that the replay is over and send, not queue behind it where nothing replays again.
TEST_F(TrackingTest, AnEventArrivingWhileTheReplayFinishesIsSent) {
    for (int round = 0; round < 50; ++round) {
        RecordingSDK roundSDK;
        auto facade = std::make_shared<QXTracking>(roundSDK, dir.filePath(QStringLiteral("firstDay.plist")));
        QXTracking::setSharedInstance(facade);
        QXTracking::trackingEvent(QStringLiteral("early"), {{QStringLiteral("k"), 1}});
        std::thread late;
        std::atomic<bool> lateDone{false};
        roundSDK.onTrack = [&](const QString &event) {
            if (event != QStringLiteral("early")) return;
            late = std::thread([&] {
                QXTracking::trackingEvent(QStringLiteral("late"), {{QStringLiteral("k"), 2}});
                lateDone = true;
            });
        };
        facade->startTrackingWork();
        ASSERT_TRUE(qx::test::waitUntil([&] { return lateDone.load(); }));
        late.join();
        ASSERT_EQ(roundSDK.tracked().filter(QStringLiteral("track late")).size(), 1) << "round " << round;
        ASSERT_EQ(facade->cachedCount(), 0);
    }
}

TEST_F(TrackingTest, CallsWhoseChecksFailSendNothing) {
    tracking().startTrackingWork();
    const int before = static_cast<int>(sdk.calls().size());
    QXTracking::trackingEvent(QStringLiteral("pcBehavior"), qx::ValueMap());
    QXTracking::trackingEvent(QStringLiteral("  "), {{QStringLiteral("k"), 1}});
    QXTracking::trackingBehaviorWithModel(QStringLiteral("m"), QStringLiteral("t"), QStringLiteral(" \t"));
    QXTracking::trackingBehaviorWithModelPrivate_parameter(QStringLiteral("m"), QStringLiteral("t"),
                                                           QStringLiteral("n"), qx::ValueMap());
    QXTracking::trackingBehaviorWithModel(QStringLiteral("m"), QStringLiteral("t"), QStringLiteral("n"),
                                          QStringLiteral("sign"), qx::Value());
    QXTracking::trackingBehaviorWithProperties(qx::ValueMap(), QStringLiteral("sign"), 805);
    QXTracking::set(QStringLiteral("member_level"), qx::Value());
    QXTracking::trackingStockDetailWithSymbol(QStringLiteral("X"), QStringLiteral("ZZ"),
                                              QStringLiteral("STK"), {});
    EXPECT_EQ(sdk.calls().size(), before);

    // Private parameters win over the fixed keys; a trade model merges only a map.
    QXTracking::trackingBehaviorWithModelPrivate_parameter(QStringLiteral("m"), QStringLiteral("t"),
                                                           QStringLiteral("n"),
                                                           {{QStringLiteral("name"), QStringLiteral("own")}});
    QXTracking::trackingBehaviorTradeModelWithType(QStringLiteral("t"), QStringLiteral("n"),
                                                   QStringLiteral("text"));
    QXTracking::trackingBehaviorWithProperties({{QStringLiteral("a"), 1}}, QStringLiteral("s"), 805);
    EXPECT_EQ(
        sdk.tracked().mid(sdk.tracked().size() - 3),
        (QStringList{QStringLiteral(R"(track pcBehavior {"model":"m","name":"own","type":"t"})"),
                     QStringLiteral(R"(track pcBehavior {"model":"交易","name":"n","type":"t"})"),
                     QStringLiteral(R"(track dataStats {"a":1,"requirement_id":805,"track_sign":"s"})")}));
}

TEST_F(TrackingTest, StockDetailIsThrottledToOneCallPerHalfSecond) {
    tracking().startTrackingWork();
    const QXTrackingOpenModel apple{QStringLiteral("AAPL"), QStringLiteral("US"), QStringLiteral("STK"), {}};
    QXTracking::trackingStockDetailWithOpenModel(apple);
    clock.advanceMs(300);
    QXTracking::trackingStockDetailWithOpenModel(apple);
    EXPECT_EQ(sdk.tracked().filter(QStringLiteral("stockDetail")).size(), 1);
    clock.advanceMs(201);
    QXTracking::trackingStockDetailWithOpenModel(apple);
    const QStringList details = sdk.tracked().filter(QStringLiteral("stockDetail"));
    ASSERT_EQ(details.size(), 2);
    EXPECT_EQ(details.last(),
              QStringLiteral(R"(track stockDetail {"arriveFrom":"未知","symbol":"AAPL","type":"美股"})"));
}

TEST_F(TrackingTest, FreshQuoteCountsAreSentOncePerMarketAndReset) {
    for (int i = 0; i < 3; ++i)
        QXTracking::trackingFreshQuoteCountWithMarket(QStringLiteral("US"), i);
    QXTracking::trackingFreshQuoteCountWithMarket(QStringLiteral("HK"), 9);
    QXTracking::trackingFreshQuoteCountWithMarket(QString(), 1);
    QXTracking::trackingFreshQuoteCount();
    const QList<qx::ValueMap> expected{
        {{QStringLiteral("type"), QStringLiteral("event-quote-bmp-refresh")},
         {QStringLiteral("market"), QStringLiteral("HK")},
         {QStringLiteral("count"), 1}},
        {{QStringLiteral("type"), QStringLiteral("event-quote-bmp-refresh")},
         {QStringLiteral("market"), QStringLiteral("US")},
         {QStringLiteral("count"), 3}},
    };
    ASSERT_EQ(quoteLogs.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(qx::toJson(quoteLogs[i]), qx::toJson(expected[i]));
    QXTracking::trackingFreshQuoteCount();
    EXPECT_EQ(quoteLogs.size(), 2);

    QXTracking::trackingSearchWithSID(QStringLiteral("s1"), 2, QStringLiteral("AAPL"));
    QXTracking::trackingQuoteWithArriveFrom(QString(), QStringLiteral("TSLA"));
    QXTracking::trackingQuoteWithArriveFrom(QStringLiteral("x"), QString());
    ASSERT_EQ(quoteLogs.size(), 4);
    EXPECT_EQ(
        qx::toJson(quoteLogs[2]),
        QByteArray(
            R"({"arriveFrom":"搜索结果","index":2,"sid":"s1","symbol":"AAPL","type":"event-quote-view"})"));
    EXPECT_EQ(qx::toJson(quoteLogs[3]),
              QByteArray(R"({"arriveFrom":"未知","symbol":"TSLA","type":"event-quote-view"})"));
}

TEST_F(TrackingTest, TheFirstDayFileIsWrittenOnceAndDecidesTheFirstDayFlag) {
    const QString file = dir.filePath(QStringLiteral("firstDay.plist"));
    tracking().startTrackingWork();
    EXPECT_FALSE(tracking().isFirstActiveDay()); // the first start of a machine says false
    EXPECT_EQ(tracking().firstActiveDayInterval(), QString::number(clock.wallMs()));
    ASSERT_TRUE(QFile::exists(file));

    struct Case {
        qint64 laterMs;
        bool firstDay;
    };
    for (const Case &c : {Case{1000, true}, Case{86399999, true}, Case{86400000, false}}) {
        RecordingSDK other;
        qx::ManualClock later(clock.wallMs() + c.laterMs);
        const QXHookOverride now =
            QXHTTPProviders::serverTimestamp().override([&] { return static_cast<double>(later.wallMs()); });
        QXTracking next(other, file);
        next.startTrackingWork();
        EXPECT_EQ(next.isFirstActiveDay(), c.firstDay) << c.laterMs;
        EXPECT_EQ(next.firstActiveDayInterval(), tracking().firstActiveDayInterval());
        EXPECT_TRUE(
            other.calls().contains(QStringLiteral(R"(super {"isFirstDay":%1,"pcChannel":"iquarn"})")
                                       .arg(c.firstDay ? QStringLiteral("true") : QStringLiteral("false"))));
    }

    // An unreadable file: the current time is stored again.
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not json");
    broken.close();
    clock.advanceMs(5000);
    RecordingSDK third;
    QXTracking again(third, file);
    again.startTrackingWork();
    EXPECT_EQ(again.firstActiveDayInterval(), QString::number(clock.wallMs()));
}

TEST_F(TrackingTest, StartupSettingsTakeTheTwoFactorAnswerAndTheMemberLevelItsText) {
    tracking().startTrackingWork();
    struct Case {
        const char *answer; // JSON; empty: the request fails
        QStringList sets;
    };
    const Case cases[] = {
        {R"({"verify":{"trade":true,"signin":false}})",
         {QStringLiteral("set PCTrade2factor true"), QStringLiteral("set PCLogin2factor false")}},
        {R"({"other":1})", {}},
        {"", {}},
    };
    for (const Case &c : cases) {
        const QXHookOverride otp =
            QXTracking::otpStatusFetchHook().override([&](QXTracking::OtpStatusCompletion done) {
                if (*c.answer)
                    done(qx::parseJson(c.answer).value_or(qx::Value()), std::nullopt);
                else
                    done({}, qx::Error{QStringLiteral("d"), -1, QStringLiteral("failed"), {}});
            });
        const int before = static_cast<int>(sdk.calls().size());
        QXTracking::trackingStartupSettings();
        const QStringList calls = sdk.calls().mid(before);
        ASSERT_FALSE(calls.isEmpty());
        EXPECT_TRUE(calls.last().startsWith(QStringLiteral("setMap {"))) << c.answer;
        EXPECT_EQ(calls.mid(0, calls.size() - 1), c.sets) << c.answer;
    }

    for (std::optional<qint64> level : {std::optional<qint64>(3), std::optional<qint64>()}) {
        const QXHookOverride member = QXTracking::memberLevelHook().override(
            [level](QXTracking::MemberLevelCompletion done) { done(level); });
        const int before = static_cast<int>(sdk.calls().size());
        QXTracking::requestMemberLevel();
        EXPECT_EQ(sdk.calls().mid(before),
                  level ? QStringList{QStringLiteral(R"(set member_level "3")")} : QStringList());
    }
}

TEST_F(TrackingTest, StartupSettingsNameTheAccountKind) {
    struct Case {
        bool institution;
        qint64 category, openType;
        bool deposit;
        const char *business, *status, *institutionType; // "": left out
    };
    const Case cases[] = {
        {false, 0, 0, false, "个人经纪账户", "注册", ""},    {false, 0, 1, true, "个人经纪账户", "入金", ""},
        {false, 0, 1, false, "个人经纪账户", "开户", ""},    {true, 2, 1, true, "机构账户", "", "FA"},
        {true, 5, 1, true, "机构账户", "", "Multi_Omnibus"}, {true, 6, 1, true, "机构账户", "", ""},
    };
    for (const Case &c : cases) {
        auto record = std::make_shared<QXAccountUserRecord>();
        record->institutionLogin = c.institution;
        record->openType = c.openType;
        record->deposit = c.deposit;
        record->tradeAccount = QStringLiteral("U1");
        auto institution = std::make_shared<QXInstitutionRecord>();
        institution->masterCategory = c.category;
        if (c.institution) record->institutionWork = institution;
        QXAccountUserInfo::setCurrent(record);
        const qx::ValueMap settings = QXTracking::startupSettings();
        QXAccountUserInfo::setCurrent(nullptr);
        EXPECT_EQ(settings.value(QStringLiteral("PCBussinessAccount")).toString(),
                  QString::fromUtf8(c.business));
        EXPECT_EQ(settings.value(QStringLiteral("status")).toString(), QString::fromUtf8(c.status));
        EXPECT_EQ(settings.value(QStringLiteral("InstitutionAcctType")).toString(),
                  QString::fromUtf8(c.institutionType));
    }
    EXPECT_FALSE(QXTracking::startupSettings().contains(QStringLiteral("status"))); // nobody signed in
}

TEST_F(TrackingTest, TheOffSettingSendsAndQueuesNothing) {
    qx::Settings::shared().set(QStringLiteral("analytics.enabled"), false);
    QXTracking::trackingPublicBehaviorWithType(QStringLiteral("t"), QStringLiteral("n"));
    QXTracking::trackingLogin();
    QXTracking::set(QStringLiteral("k"), 1);
    EXPECT_EQ(tracking().cachedCount(), 0);
    tracking().startTrackingWork();
    QXTracking::trackingPublicBehaviorWithType(QStringLiteral("t"), QStringLiteral("n"));
    QXTracking::trackingFreshQuoteCountWithMarket(QStringLiteral("US"), 1);
    QXTracking::trackingFreshQuoteCount();
    QXTracking::trackingQuoteWithArriveFrom(QStringLiteral("x"), QStringLiteral("AAPL"));
    EXPECT_TRUE(sdk.calls().isEmpty());
    EXPECT_TRUE(quoteLogs.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("firstDay.plist"))));
}

TEST(QXSACache, CachesWithoutUsableValuesPerformNoCall) {
    RecordingSDK sdk;
    QXSAEventCache::instanceWithEvent(QStringLiteral("e"), qx::ValueMap())->execute(sdk);
    QXSAEventCache::instanceWithEvent(QStringLiteral(" "), {{QStringLiteral("k"), 1}})->execute(sdk);
    QXSAProfileCache::instanceWithProfile(QStringLiteral("k"), qx::Value())->execute(sdk);
    QXSAProfileCache::instanceWithProfile(QString(), 1)->execute(sdk);
    QXSACache().execute(sdk);
    EXPECT_TRUE(sdk.calls().isEmpty());
    QXSASettingsCache::instanceWithSettings({{QStringLiteral("a"), 1}})->execute(sdk);
    QXSAProfileCache::instanceWithProfile(QStringLiteral("k"), false)->execute(sdk);
    EXPECT_EQ(sdk.calls(), (QStringList{QStringLiteral(R"(setMap {"a":1})"), QStringLiteral("set k false")}));
}

TEST(QXTrackingNames, TablesAndStoredValues) {
    EXPECT_EQ(QXTracking::buriedNameOfQuoteMarket(4), QStringLiteral("行情-沪深"));
    EXPECT_EQ(QXTracking::buriedNameOfMarket(8), QStringLiteral("英股"));
    for (qint64 none : {0, 7, 13, 15}) {
        EXPECT_TRUE(QXTracking::buriedNameOfQuoteMarket(none).isEmpty()) << none;
        EXPECT_TRUE(QXTracking::buriedNameOfMarket(none).isEmpty()) << none;
    }
    EXPECT_EQ(QXTracking::buriedNameOfOrderType(1), QStringLiteral("市价单"));
    EXPECT_EQ(QXTracking::buriedNameOfOrderType(18), QStringLiteral("跟踪止损单（百分比）"));
    EXPECT_EQ(QXTracking::buriedNameOfOrderType(20), QStringLiteral("开盘市价单"));
    EXPECT_TRUE(QXTracking::buriedNameOfOrderType(21).isEmpty());

    EXPECT_EQ(
        QXTracking::dictionaryFromStorageValue(QStringLiteral(R"({"a":1})"))->value(QStringLiteral("a")), 1);
    EXPECT_FALSE(QXTracking::dictionaryFromStorageValue(QStringLiteral("[1]")));
    EXPECT_FALSE(QXTracking::dictionaryFromStorageValue(42));

    struct Case {
        const char *trend, *chart, *key, *expected;
    };
    const Case cases[] = {
        {R"({"value":"price"})", "{}", "PCPriceVolume", "分价"},
        {R"({"value":"askBid"})", "{}", "PCPriceVolume", "挂单分布"},
        {"", "{}", "PCPriceVolume", "无"},
        {"", R"({"gap":"12"})", "PCGAP", "显示12个"},
        {"", R"({"gap":"1a"})", "PCGAP", "不显示"},
        {"", R"({"gap":"all"})", "PCGAP", "全显示"},
        {"", R"({"gap":"none"})", "PCGAP", "不显示"},
        {"", "{}", "PCGAP", "不显示"},
        {"", R"({"chartStyle":"area"})", "PCKlineMode", "山峰线"},
        {"", R"({"chartStyle":"x"})", "PCKlineMode", "实心线"},
        {"", R"({"axisType":"percentScale"})", "PCCoordinate", "百分比坐标"},
        {"", "{}", "PCCoordinate", "普通坐标"},
    };
    for (const Case &c : cases) {
        const qx::Value trend = *c.trend ? qx::Value(QString::fromUtf8(c.trend)) : qx::Value();
        const qx::Value chart = qx::parseJson(c.chart).value_or(qx::Value());
        EXPECT_EQ(QXTracking::chartStartupSettings(trend, chart).value(QString::fromLatin1(c.key)).toString(),
                  QString::fromUtf8(c.expected))
            << c.trend << " " << c.chart;
    }
    const qx::ValueMap lines = QXTracking::chartStartupSettings(
        {}, qx::parseJson(R"({"currentPriceLine":true,"dateSplitLine":false})").value_or(qx::Value()));
    EXPECT_EQ(lines.value(QStringLiteral("PCPriceLine")), true);
    EXPECT_EQ(lines.value(QStringLiteral("PCDataLine")), false);
    EXPECT_FALSE(lines.contains(QStringLiteral("PCCostLine")));
}

} // namespace tracking_test
