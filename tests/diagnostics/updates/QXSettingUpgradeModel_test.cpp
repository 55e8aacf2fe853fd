// The upgrade record: version order, build numbers, the appcast read back by our reader, the
// hot-check record, the prompt title and the prompt decision (never a downgrade).
#include "core/persistence/QXPersistence.h"
#include "core/utilities/QXTools.h"
#include "diagnostics/updates/QXAppcast.h"
#include "diagnostics/updates/QXSettingUpgradeModel.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

namespace upgrade_model_test {

using Decision = QXSettingUpgradeModel::Decision;

class RunningVersion {
public:
    explicit RunningVersion(const QString &version) {
        QXSettingUpgradeModel::setRunningVersionForTesting(version);
    }
    ~RunningVersion() { QXSettingUpgradeModel::setRunningVersionForTesting(QString()); }
};

QXSettingUpgradeModelPtr record(const QString &version, bool upgrade = true, bool isHotFix = false,
                                qint32 updatePeriod = 7) {
    auto model = std::make_shared<QXSettingUpgradeModel>();
    model->upgrade = upgrade;
    model->isHotFix = isHotFix;
    model->updatePeriod = updatePeriod;
    model->version = version;
    model->downloadUrl = QStringLiteral("https://example.invalid/QuarnTrade.dmg");
    return model;
}

TEST(QXSettingUpgradeModel, VersionsCompareByTheirNumbers) {
    struct Case {
        const char *a;
        const char *b;
        int order;
    };
    for (const Case &c : std::initializer_list<Case>{{"9.10.0", "9.9.9", 1},
                                                     {"9.3.2", "9.3.2", 0},
                                                     {"9.3.10", "9.3.9", 1},
                                                     {"10.0.0", "9.99.99", 1},
                                                     {"9.3", "9.3.0", -1},
                                                     {"9.03.2", "9.3.2", 0},
                                                     {"123456789012345678901.0", "99.0", 1}})
        EXPECT_EQ(QXSettingUpgradeModel::compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)),
                  c.order)
            << c.a << " vs " << c.b;
}

TEST(QXSettingUpgradeModel, BuildNumberNeedsExactlyThreeParts) {
    struct Case {
        const char *version;
        const char *build; // null: none
    };
    for (const Case &c : std::initializer_list<Case>{{"9.3.2", "90302"},
                                                     {"10.12.5", "101205"},
                                                     {"9.x.2", "90002"},
                                                     {"9.3", nullptr},
                                                     {"9.3.2.1", nullptr},
                                                     {"", nullptr}}) {
        const auto model = record(QString::fromLatin1(c.version));
        EXPECT_EQ(model->buildVersionStr(), c.build ? QString::fromLatin1(c.build) : QString()) << c.version;
        EXPECT_EQ(model->updateXMLString().isNull(), c.build == nullptr) << c.version;
    }
}

TEST(QXSettingUpgradeModel, AppcastReadsBackWithEscapedAddressAndNotes) {
    auto model = record(QStringLiteral("9.4.0"));
    model->downloadUrl = QStringLiteral("https://example.invalid/get?file=QuarnTrade.dmg&sig=a<b");
    model->changelog = QStringLiteral("Faster quotes\n\nA ]]> inside");
    model->serverTime = QStringLiteral("Thu & Fri");
    const QString xml = model->updateXMLString();
    ASSERT_FALSE(xml.isEmpty());
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>")));
    EXPECT_TRUE(xml.endsWith(QLatin1Char('\n')));
    EXPECT_TRUE(xml.contains(QStringLiteral("\n  <channel>")));

    QString error;
    const std::vector<QXAppcastItem> items = QXAppcast::itemsFromXML(xml.toUtf8(), &error);
    ASSERT_EQ(items.size(), 1u) << error.toStdString();
    EXPECT_EQ(items[0].title, QStringLiteral("Version 9.4.0"));
    EXPECT_EQ(items[0].versionString, QStringLiteral("90400"));
    EXPECT_EQ(items[0].displayVersionString, QStringLiteral("9.4.0"));
    EXPECT_EQ(items[0].fileURL, model->downloadUrl);
    EXPECT_EQ(items[0].pubDate, model->serverTime);
    // One item per line, the empty one included, and the "]]>" survives the CDATA wrapper.
    EXPECT_EQ(items[0].itemDescription,
              QStringLiteral(" <ul><li>Faster quotes</li><li></li><li>A ]]> inside</li></ul> "));
}

TEST(QXSettingUpgradeModel, AppcastReaderRefusesWhatIsNoAppcast) {
    QString error;
    EXPECT_TRUE(QXAppcast::itemsFromXML("<html><item/></html>", &error).empty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QXAppcast::itemsFromXML("<rss><channel><item>", &error).empty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QXAppcast::bestItemOfFile(QStringLiteral("/nonexistent/update.xml"), &error));
}

TEST(QXSettingUpgradeModel, HotCheckRecordTable) {
    struct Case {
        const char *name;
        qx::ValueMap answer;
        bool made;
        bool needBlock;
        const char *changelog;
    };
    const QString dmg = QStringLiteral("https://example.invalid/QuarnTrade-9.4.0.dmg");
    const auto answer = [&](const QString &url, const QString &changelog, bool upgrade = true,
                            const QString &version = QStringLiteral("9.4.0")) {
        return qx::ValueMap{{QStringLiteral("upgrade"), upgrade},
                            {QStringLiteral("version"), version},
                            {QStringLiteral("downloadUrl"), url},
                            {QStringLiteral("changelog"), changelog}};
    };
    const std::vector<Case> cases = {
        {"installer with JSON notes", answer(dmg, QStringLiteral(R"({"des":"Notes","block":true})")), true,
         true, "Notes"},
        {"installer with plain notes", answer(dmg, QStringLiteral("Plain")), true, false, "Plain"},
        {"script patch", answer(QStringLiteral("https://example.invalid/p.zip"), QString()), false, false,
         ""},
        {"upper-case suffix", answer(QStringLiteral("https://example.invalid/p.DMG"), QString()), false,
         false, ""},
        {"no upgrade", answer(dmg, QString(), false), false, false, ""},
        {"no version", answer(dmg, QString(), true, QString()), false, false, ""},
    };
    for (const Case &c : cases) {
        const auto model = QXSettingUpgradeModel::hotFixModelFromKeyValues(c.answer);
        ASSERT_EQ(model != nullptr, c.made) << c.name;
        if (!model) continue;
        EXPECT_EQ(model->needBlock, c.needBlock) << c.name;
        EXPECT_EQ(model->changelog, QString::fromUtf8(c.changelog)) << c.name;
    }
    EXPECT_FALSE(QXSettingUpgradeModel::hotFixModelFromKeyValues(qx::Value()));
    EXPECT_FALSE(QXSettingUpgradeModel::modelWithKeyValues(QStringLiteral("not an object")));
}

TEST(QXSettingUpgradeModel, TitlePutsTheVersionAfterTheFirstClause) {
    const QString comma(QChar(0xFF0C));
    EXPECT_EQ(QXSettingUpgradeModel::findNewVersionWithString(QStringLiteral("发现新版本") + comma +
                                                                  QStringLiteral("是否更新？"),
                                                              QStringLiteral(" 9.4.0")),
              QStringLiteral("发现新版本 9.4.0") + comma + QStringLiteral("是否更新？"));
    EXPECT_EQ(QXSettingUpgradeModel::findNewVersionWithString(QStringLiteral("New version found. Update?"),
                                                              QStringLiteral(" 9.4.0")),
              QStringLiteral("New version found. Update? 9.4.0"));
}

TEST(QXSettingUpgradeModel, PromptDecisionNeverOffersADowngrade) {
    const RunningVersion running(QStringLiteral("9.3.2"));
    const double day = 86'400'000.0;
    const double now = 1'800'000'000'000.0;
    struct Case {
        const char *name;
        QXSettingUpgradeModelPtr model;
        bool userAsked;
        const char *storedVersion; // null: nothing stored
        double storedAgo;          // < 0: no time stored
        Decision expected;
    };
    const std::vector<Case> cases = {
        {"asked, newer", record("9.4.0"), true, nullptr, -1, Decision::prompt},
        {"asked, same", record("9.3.2"), true, nullptr, -1, Decision::upToDateNotice},
        {"asked, forced older", record("9.2.0", true, true), true, nullptr, -1, Decision::upToDateNotice},
        {"first automatic, newer", record("9.4.0"), false, nullptr, -1, Decision::prompt},
        {"first automatic, same", record("9.3.2"), false, nullptr, -1, Decision::none},
        {"first automatic, older", record("9.2.0"), false, nullptr, -1, Decision::none},
        {"automatic, no upgrade", record("9.4.0", false), false, nullptr, -1, Decision::none},
        {"forced newer, just checked", record("9.4.0", true, true), false, "9.4.0", day, Decision::prompt},
        {"forced same", record("9.3.2", true, true), false, "9.3.2", 100 * day, Decision::none},
        {"forced older", record("9.2.0", true, true), false, nullptr, -1, Decision::none},
        {"another version stored", record("9.4.0"), false, "9.3.9", day, Decision::prompt},
        {"same version, no time", record("9.4.0"), false, "9.4.0", -1, Decision::prompt},
        {"same version, 3 of 7 days", record("9.4.0"), false, "9.4.0", 3 * day, Decision::none},
        {"same version, 8 of 7 days", record("9.4.0"), false, "9.4.0", 8 * day, Decision::prompt},
        {"same version, exactly 7 days", record("9.4.0"), false, "9.4.0", 7 * day, Decision::none},
        // 30 days are more milliseconds than 32 bits hold.
        {"same version, 29 of 30 days", record("9.4.0", true, false, 30), false, "9.4.0", 29 * day,
         Decision::none},
        {"same version, 31 of 30 days", record("9.4.0", true, false, 30), false, "9.4.0", 31 * day,
         Decision::prompt},
    };
    for (const Case &c : cases) {
        QXPersistence store(QStringLiteral("upgrade-tester"));
        if (c.storedVersion)
            store.setObjectForKey(QString::fromLatin1(c.storedVersion),
                                  QXSettingUpgradeModel::lastCheckingVersionKey());
        if (c.storedAgo >= 0)
            store.setObjectForKey(static_cast<qint64>(now - c.storedAgo),
                                  QXSettingUpgradeModel::lastCheckingTimeKey());
        EXPECT_EQ(c.model->decidePrompt(c.userAsked, store, now), c.expected) << c.name;
        // Every decision records this check.
        EXPECT_EQ(store.objectForKey(QXSettingUpgradeModel::lastCheckingVersionKey()).toString(),
                  c.model->version)
            << c.name;
        EXPECT_EQ(store.objectForKey(QXSettingUpgradeModel::lastCheckingTimeKey()).toLongLong(),
                  static_cast<qint64>(now))
            << c.name;
    }
}

TEST(QXSettingUpgradeModel, AnswersReachTheWindowsThroughTheHooks) {
    const RunningVersion running(QStringLiteral("9.3.2"));
    int prompts = 0;
    int notices = 0;
    const QXHookOverride prompt = QXSettingUpgradeModel::showUpgradePromptHook().override(
        [&](const QXSettingUpgradeModelPtr &model, QObject *) {
            ++prompts;
            EXPECT_EQ(model->version, QStringLiteral("9.4.0"));
        });
    const QXHookOverride notice =
        QXSettingUpgradeModel::showUpToDateNoticeHook().override([&](QObject *) { ++notices; });
    QObject control;
    const qx::Error failure{QStringLiteral("test"), -1, QStringLiteral("down"), {}};
    QXSettingUpgradeModel::updateWithInfo(qx::Value(), failure, nullptr); // automatic failure: silent
    EXPECT_EQ(notices, 0);
    QXSettingUpgradeModel::updateWithInfo(qx::Value(), failure, &control);
    EXPECT_EQ(notices, 1);
    const qx::ValueMap newer{{QStringLiteral("upgrade"), true},
                             {QStringLiteral("version"), QStringLiteral("9.4.0")}};
    QXSettingUpgradeModel::updateWithInfo(newer, std::nullopt, &control);
    EXPECT_EQ(prompts, 1);
    const qx::ValueMap same{{QStringLiteral("upgrade"), true},
                            {QStringLiteral("version"), QStringLiteral("9.3.2")}};
    QXSettingUpgradeModel::updateWithInfo(same, std::nullopt, &control);
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(prompts, 1);
}

TEST(QXSettingUpgradeModel, ShownUpgradeFollowsTheVersionToldAtQuit) {
    const RunningVersion running(QStringLiteral("9.3.2"));
    QXPersistence &shared = QXPersistence::defaultPersistence();
    const auto forget = [&] {
        shared.removeObjectForKeyInGroup(QXSettingUpgradeModel::alreadyAlertUpgradeVersionKey(),
                                         QXTools::bundlePersistGroupPath());
    };
    forget();
    const auto clean = qScopeGuard(forget);
    const auto newer = record(QStringLiteral("9.4.0"));
    EXPECT_TRUE(newer->canShowUpgrade());
    newer->saveCurrentVersion();
    EXPECT_FALSE(newer->canShowUpgrade());
    EXPECT_TRUE(record(QStringLiteral("9.5.0"))->canShowUpgrade());
    EXPECT_FALSE(record(QStringLiteral("9.3.2"))->canShowUpgrade());
}

} // namespace upgrade_model_test
