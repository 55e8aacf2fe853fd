// The symbol pools: what an answer does to each pool, the shared load signal, and the hourly
// reload on a manual clock.
#include "core/persistence/QXSymbolPoolManager.h"

#include "platform/clock.h"
#include "support/wait.h"

#include <gtest/gtest.h>

namespace symbol_pool_test {

using Texts = QSet<QString>;

qx::Value pools(std::optional<qx::ValueList> etfs, std::optional<qx::ValueList> optionHours) {
    qx::ValueMap data;
    if (etfs) data.insert(QStringLiteral("relatedEtfSymbols"), *etfs);
    if (optionHours) data.insert(QStringLiteral("optionGthUlSymbols"), *optionHours);
    return data;
}

// A manager whose requests answer what the test holds (an error when it holds one).
class SymbolPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_guard = QXSymbolPoolManager::symbolPoolRequestHook().override([this] {
            ++m_requestsBuilt;
            return qx::Signal<qx::Value>::create([this](const qx::Observer<qx::Value> &o) {
                ++m_requestsSent;
                if (m_error) return o.sendError(*m_error);
                o.sendNext(m_answer);
                o.sendCompleted();
            });
        });
    }
    // Runs one load to its end; the values its subscriber saw.
    qx::ValueList load() {
        qx::ValueList values;
        bool failed = false, completed = false;
        m_manager->loadAll().subscribe([&](const qx::Value &v) { values.append(v); },
                                       [&](const qx::Error &) { failed = true; }, [&] { completed = true; });
        EXPECT_FALSE(failed);
        EXPECT_TRUE(completed);
        return values;
    }

    qx::ManualClock m_clock;
    qx::ScopedClock m_scopedClock{m_clock};
    std::shared_ptr<QXSymbolPoolManager> m_manager = QXSymbolPoolManager::create();
    qx::Value m_answer;
    std::optional<qx::Error> m_error;
    int m_requestsBuilt = 0, m_requestsSent = 0;
    QXHookOverride m_guard;
};

TEST_F(SymbolPoolTest, AnswersReplaceTheEtfPoolAndAddToTheOptionHourPool) {
    m_manager->updateOptionHourStockSymbol(QStringLiteral("TSLA"));
    m_manager->updateOptionHourStockSymbol(QString()); // absent: nothing
    const struct {
        const char *name;
        qx::Value answer;
        bool fails;
        Texts etfs, optionHours;
    } steps[] = {
        {"full answer",
         pools(qx::ValueList{"SPY", "QQQ"}, qx::ValueList{"AAPL"}),
         false,
         {"SPY", "QQQ"},
         {"TSLA", "AAPL"}},
        {"no option list keeps the option pool",
         pools(qx::ValueList{"SPY"}, std::nullopt),
         false,
         {"SPY"},
         {"TSLA", "AAPL"}},
        {"no ETF list empties the ETF pool",
         pools(std::nullopt, qx::ValueList{"NVDA"}),
         false,
         {},
         {"TSLA", "AAPL", "NVDA"}},
        {"a list holding a number is no list of texts",
         pools(qx::ValueList{"SPY", 3}, qx::ValueList{"MSFT", 4}),
         false,
         {},
         {"TSLA", "AAPL", "NVDA"}},
        {"empty option list adds nothing",
         pools(qx::ValueList{"SPY"}, {}),
         false,
         {"SPY"},
         {"TSLA", "AAPL", "NVDA"}},
        {"no map at all", qx::Value(), false, {"SPY"}, {"TSLA", "AAPL", "NVDA"}},
        {"failed load keeps both", qx::Value(), true, {"SPY"}, {"TSLA", "AAPL", "NVDA"}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        m_answer = step.answer;
        m_error = step.fails ? std::optional<qx::Error>(qx::Error{"test", -1, "down", {}}) : std::nullopt;
        const qx::ValueList values = load();
        ASSERT_EQ(values.size(), 1); // a failure gives one empty value, never an error
        EXPECT_EQ(values.first().isNull(), step.fails || step.answer.isNull());
        EXPECT_EQ(m_manager->relatedEtfSymbols(), step.etfs);
        EXPECT_EQ(m_manager->optionHourStockSymbols(), step.optionHours);
        EXPECT_FALSE(m_manager->isLoading());
    }
    EXPECT_TRUE(m_manager->isOptionHourStockSymbol(QStringLiteral("TSLA")));
    EXPECT_FALSE(m_manager->isOptionHourStockSymbol(QString()));
}

TEST_F(SymbolPoolTest, LoadsBeforeTheFirstAnswerShareOneSignalThatStillSendsPerSubscription) {
    m_answer = pools(qx::ValueList{"SPY"}, qx::ValueList{});
    const qx::Signal<qx::Value> first = m_manager->loadAll();
    const qx::Signal<qx::Value> second = m_manager->loadAll();
    EXPECT_EQ(m_requestsBuilt, 1); // the second call handed out the first signal
    EXPECT_TRUE(m_manager->isLoading());
    first.subscribe([](const qx::Value &) {});
    second.subscribe([](const qx::Value &) {});
    EXPECT_EQ(m_requestsSent, 2);
    EXPECT_FALSE(m_manager->isLoading());
    m_manager->loadAll();
    EXPECT_EQ(m_requestsBuilt, 2); // loaded: the next call builds anew
}

TEST_F(SymbolPoolTest, ReloadsHourlyOnOneTimerAndAfterAFailedLoad) {
    m_error = qx::Error{"test", -1, "down", {}};
    EXPECT_FALSE(m_manager->hasPollingTimer());
    load();
    EXPECT_TRUE(m_manager->hasPollingTimer());
    EXPECT_EQ(m_manager->activePollingInterval(), 3600);
    load(); // the interval is unchanged: the timer keeps its phase
    EXPECT_EQ(m_requestsSent, 2);

    m_error.reset();
    m_answer = pools(qx::ValueList{"QQQ"}, qx::ValueList{"AMD"});
    m_clock.advanceMs(3599 * 1000);
    EXPECT_FALSE(qx::test::waitUntil([&] { return m_requestsSent > 2; }, std::chrono::milliseconds(50)));
    m_clock.advanceMs(1000);
    ASSERT_TRUE(qx::test::waitUntil([&] { return m_requestsSent == 3; }));
    EXPECT_EQ(m_manager->relatedEtfSymbols(), Texts{"QQQ"});
    EXPECT_TRUE(m_manager->isOptionHourStockSymbol(QStringLiteral("AMD")));
}

} // namespace symbol_pool_test
