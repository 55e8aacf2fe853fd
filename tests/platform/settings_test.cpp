#include "platform/settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QString writeFile(const QTemporaryDir &dir, const char *name, const QByteArray &content) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { qx::Settings::shared().reset(); }
    void TearDown() override { qx::Settings::shared().reset(); }
    QTemporaryDir dir;
};

TEST_F(SettingsTest, BuiltInDefaultsAreLoaded) {
    EXPECT_TRUE(qx::Settings::shared().contains(QStringLiteral("network.hostTableFile")));
    EXPECT_EQ(qx::Settings::shared().integer(QStringLiteral("push.brokerPort"), -1), 0);
}

TEST_F(SettingsTest, OverlayReplacesOnlyItsKeys) {
    auto &s = qx::Settings::shared();
    const QString path = writeFile(dir, "o.json", R"({"push.brokerPort": 1883, "extra.flag": true})");
    QString error;
    ASSERT_TRUE(s.loadOverlay(path, &error)) << error.toStdString();
    EXPECT_EQ(s.integer(QStringLiteral("push.brokerPort")), 1883);
    EXPECT_TRUE(s.boolean(QStringLiteral("extra.flag")));
    EXPECT_TRUE(s.contains(QStringLiteral("network.configHostPrimary")));
    EXPECT_EQ(s.string(QStringLiteral("missing"), QStringLiteral("fallback")), QStringLiteral("fallback"));
}

TEST_F(SettingsTest, BadOverlaysAreRefusedWithAReasonAndChangeNothing) {
    struct Case {
        const char *name;
        QByteArray content;
        const char *reason;
    };
    const Case cases[] = {
        {"broken.json", R"({"push.brokerPort": )", "not valid JSON"},
        {"array.json", R"([1, 2])", "does not hold a JSON object"},
    };
    auto &s = qx::Settings::shared();
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(s.loadOverlay(writeFile(dir, c.name, c.content), &error)) << c.name;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.reason))) << error.toStdString();
        EXPECT_EQ(s.integer(QStringLiteral("push.brokerPort"), -1), 0) << c.name;
    }
    QString error;
    EXPECT_FALSE(s.loadOverlay(dir.filePath(QStringLiteral("absent.json")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("cannot read")));
}

} // namespace
