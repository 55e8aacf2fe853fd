// The assembled program's wiring: after the install sequence main() runs, every hook whose
// answering side exists answers from it (hook_wiring_table.h lists them, and why the others are
// left), and against the sandbox the security's session status, the Australian refresh need and
// the red/green convention follow the monitor, the signed-in user's permissions and the
// preference.
#include "hook_wiring_table.h"

#include "core/models/QXStockModel.h"
#include "core/persistence/QXPreference.h"
#include "core/security/QXSecurity.h"
#include "core/security/QXSecurityPropertyCache.h"
#include "core/trading/QXTradingSessionMonitor.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXUserCore.h"
#include "integration/http_test_support.h"
#include "net/services/QXServiceProviders.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "terminal/QXTerminalInstall.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The accessor names of every hook declared in the headers under src/ (the function after
// "QXHook<…> &", nested template arguments allowed).
QStringList declaredHookNames() {
    QStringList names;
    const QString root = qEnvironmentVariable("QX_SOURCE_DIR") + QStringLiteral("/src");
    static const QRegularExpression accessor(QStringLiteral("^\\s*&\\s*(\\w+)\\s*\\(\\s*\\)"));
    QDirIterator it(root, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("/utilities/QXHook.h"))) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (qsizetype at = text.indexOf(QLatin1String("QXHook<")); at >= 0;
             at = text.indexOf(QLatin1String("QXHook<"), at)) {
            qsizetype end = at + 7;
            for (int depth = 1; depth > 0 && end < text.size(); ++end)
                depth += text[end] == QLatin1Char('<') ? 1 : text[end] == QLatin1Char('>') ? -1 : 0;
            const QRegularExpressionMatch match = accessor.match(QStringView(text).mid(end));
            if (match.hasMatch()) names.append(match.captured(1));
            at = end;
        }
    }
    return names;
}

QString accessorOf(const char *qualified) {
    const QString name = QString::fromLatin1(qualified);
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

TEST(HookWiring, EveryHookWithAnAnsweringSideIsInstalled) {
    installApplicationHooks();
    QStringList missing;
    for (const qx::test::InstalledHook &hook : qx::test::installedHooks())
        if (!hook.isSet()) missing.append(QString::fromLatin1(hook.name));
    EXPECT_TRUE(missing.isEmpty()) << "still answering their defaults: " << missing.join(", ").toStdString();

    // Every declared hook is in one of the lists, once.
    QSet<QString> listed;
    QStringList twice;
    const auto list = [&](const char *qualified) {
        const QString name = accessorOf(qualified);
        if (listed.contains(name)) twice.append(name);
        listed.insert(name);
    };
    for (const auto &hook : qx::test::installedHooks())
        list(hook.name);
    for (const auto &hook : qx::test::uninstalledHooks()) {
        EXPECT_STRNE(hook.reason, "") << hook.name;
        list(hook.name);
    }
    EXPECT_TRUE(twice.isEmpty()) << "listed twice: " << twice.join(", ").toStdString();
    const QStringList declared = declaredHookNames();
    ASSERT_GT(declared.size(), 50) << "the sources were not found under QX_SOURCE_DIR";
    QStringList unlisted;
    for (const QString &name : declared)
        if (!listed.contains(name)) unlisted.append(name);
    EXPECT_TRUE(unlisted.isEmpty()) << "declared but in neither list: " << unlisted.join(", ").toStdString();
    QStringList gone;
    for (const QString &name : std::as_const(listed))
        if (!declared.contains(name)) gone.append(name);
    EXPECT_TRUE(gone.isEmpty()) << "listed but no longer declared: " << gone.join(", ").toStdString();
}

class WiringReachability final : public QXReachabilitySource {
public:
    void start(std::function<void(qint64)> changed) override { changed(2); }
    qint64 currentStatus() const override { return 2; }
};

// A user signed in at the sandbox through the program's wiring.
class HookWiringTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        installApplicationHooks();
        QXLoop::setShared(&m_loop);
        m_application = QXApplication::create(std::make_unique<WiringReachability>(), m_power, m_loop);
        QXApplication::setSharedApplication(m_application);
        m_user = m_application->activateUserCoreWithUUID(QStringLiteral("10001"));
    }
    void TearDown() override {
        m_application->signOutUserCore(QStringLiteral("10001"));
        m_user.reset();
        QXApplication::setSharedApplication(nullptr);
        m_application.reset();
        QXLoop::setShared(nullptr);
        SandboxHostsTest::TearDown();
    }

    // The sandbox's sign-in answer's quote permissions for the account, into the user's record.
    void signInAs(const std::string &account) {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const nlohmann::json body{{"account", account}, {"password", "sandbox-password"}};
        const auto answer = client.Post("/_sandbox/signin", body.dump(), "application/json");
        ASSERT_TRUE(answer && answer->status == 200) << account;
        const auto json = nlohmann::json::parse(answer->body, nullptr, false);
        ASSERT_FALSE(json.is_discarded());
        QStringList names;
        for (const auto &name : json["data"]["quotePermissions"])
            names.append(QString::fromStdString(name.get<std::string>()));
        m_user->userInfo()->updateQuotePermission(QXAuthInfoWork::quotePermissionsOfNames(names));
    }

    std::shared_ptr<QXSecurity> security(const QString &market, const QString &symbol, const QString &type) {
        return m_user->quotesCore()->securityWithStock(std::make_shared<QXStockModel>(market, symbol, type));
    }

    qx::ManualClock m_clock;
    QXLoop m_loop{qx::mainExecutor(), m_clock};
    qx::PowerEvents m_power;
    std::shared_ptr<QXApplication> m_application;
    std::shared_ptr<QXUserCore> m_user;
};

TEST_F(HookWiringTest, AustralianRefreshNeedFollowsTheSignedInPermissions) {
    const qx::ValueMap bhp{{"symbol", "BHP"}, {"market", "AU"}, {"secType", "STK"}};
    const qx::ValueMap aapl{{"symbol", "AAPL"}, {"market", "US"}, {"secType", "STK"}};
    const auto record = security("AU", "BHP", "STK");
    struct Case {
        const char *account;
        bool auRefresh;
    };
    // "realtime" holds an Australian level; "delayed" none.
    for (const Case &c : {Case{"realtime", false}, Case{"delayed", true}, Case{"realtime", false}}) {
        SCOPED_TRACE(c.account);
        signInAs(c.account);
        EXPECT_EQ(QXServiceProviders::needsManualRefresh()(bhp), c.auRefresh);
        EXPECT_EQ(record->isNeedManualRefresh(), c.auRefresh);
        EXPECT_TRUE(QXServiceProviders::needsManualRefresh()(aapl)); // every other market refreshes by hand
    }
    // The question went to the quotes core's one record.
    EXPECT_EQ(m_user->quotesCore()->securityWithIdentifier(record->identifier()), record);
}

TEST_F(HookWiringTest, SessionStatusFollowsTheMonitorAndTheMarketStatus) {
    signInAs("realtime");
    const auto option = security("US", "AAPL 20301220 150.0 CALL", "OPT");
    const QString id = option->identifier();
    const qint64 now = qx::Clock::current().wallMs();
    QXTradingSessionMonitor &monitor = QXTradingSessionMonitor::shared();
    struct Case {
        const char *type;
        qint64 status;
    };
    for (const Case &c : {Case{"CURB", 3}, Case{"RTH", 2}, Case{"GTH", 1}, Case{"CLOSE", 0}}) {
        SCOPED_TRACE(c.type);
        monitor.monitorTradingSessionWithIdentifier(
            id, QXMarketTypeUS,
            QList<QXTradingSessionEntry>{{QString::fromLatin1(c.type), now - 60000, now + 3600000}});
        EXPECT_EQ(option->qx_currentTradingStatus(), c.status);
    }

    // Stocks, and options the monitor has no schedule for, follow the user core's market status
    // records; none before one was set.
    const auto stock = security("US", "AAPL", "STK");
    const auto unscheduled = security("US", "AAPL 20301220 160.0 PUT", "OPT");
    EXPECT_FALSE(QXMarketPanelStateHook()(QXMarketTypeUS).has_value());
    for (const qint64 status : {1, 3, 2}) {
        m_user->panelStatusWork()->setStatusOfMarket(QStringLiteral("US"), {true, status});
        EXPECT_EQ(stock->qx_currentTradingStatus(), status);
        EXPECT_EQ(unscheduled->qx_currentTradingStatus(), status);
        EXPECT_EQ(QXTradingSessionMonitor::panelStatusOfSecurity()(*stock), status);
    }
}

TEST_F(HookWiringTest, ColourConventionFollowsThePreference) {
    QXPreference &preference = QXPreference::shared();
    const qint64 saved = preference.quoteColor();
    const QXColorRef red = QXColorRef::theme(QStringLiteral("colors/C2/C203"));
    const QXColorRef green = QXColorRef::theme(QStringLiteral("colors/C2/C204"));
    for (const qint64 convention : {1, 2, 1}) {
        SCOPED_TRACE(convention);
        preference.setQuoteColor(convention);
        EXPECT_EQ(QXQuoteColorPreferenceHook()(), convention);
        EXPECT_EQ(QXQuoteColorRef(QXQuoteColorRole::rise), convention == 1 ? red : green);
        EXPECT_EQ(QXQuoteColorRef(QXQuoteColorRole::fall), convention == 1 ? green : red);
    }
    preference.setQuoteColor(saved);
}

} // namespace
