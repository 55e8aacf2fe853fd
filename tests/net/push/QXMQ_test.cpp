#include "net/push/QXMQ.h"
#include "net/push/QXMQTTSession.h"
#include "net/push/QXMQTTValueText.h"

#include "fake_mqtt_client.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace push_mq_test {

TEST(QXMQSettings, EnumerationTexts) {
    EXPECT_EQ(QXMQTTLanguageCode(*QXMQTTLanguageFromRaw(2)), "en_US");
    EXPECT_EQ(QXMQTTLanguageCode(QXMQTTLanguage::simplifiedChinese), "zh_CN");
    EXPECT_EQ(QXMQTTLanguageCode(QXMQTTLanguage::traditionalChinese), "zh_TW");
    EXPECT_FALSE(QXMQTTLanguageFromRaw(3));
    EXPECT_EQ(QXMQTTDataTypeText(*QXMQTTDataTypeFromRaw(1)), "pb");
    EXPECT_EQ(QXMQTTDataTypeText(QXMQTTDataType::json), "json");
    EXPECT_EQ(QXMQTTLogLevelFromRaw(999), QXMQTTLogLevel::off);
    EXPECT_FALSE(QXMQTTLogLevelFromRaw(4));
    EXPECT_EQ(QXMQTTLogLevelText(QXMQTTLogLevel::off), QString());
}

TEST(QXMQLogging, ModuleLevelFiltersRecords) {
    qx::test::ScopedMQTTLog log(QXMQTTLogLevel::warning);
    const auto where = std::source_location::current();
    QXMQ &mq = QXMQ::shared();
    mq.log(QXMQTTLogLevel::info, "info", QXMQ::ClientCategory::mqtt, QStringLiteral("c1"), where);
    mq.log(QXMQTTLogLevel::warning, "warn", QXMQ::ClientCategory::mqtt, QStringLiteral("c1"), where);
    mq.log(QXMQTTLogLevel::error, "error", std::nullopt, std::nullopt, where);
    ASSERT_EQ(log.logger->records.size(), 2);
    const QXMQ::LogInfo &warn = log.logger->records[0];
    EXPECT_EQ(warn.message, "warn");
    EXPECT_EQ(warn.clientID, "c1");
    EXPECT_EQ(warn.file, "QXMQ_test.cpp");
    EXPECT_EQ(warn.line, qint64(where.line()));

    mq.setLogLevel(QXMQTTLogLevel::off);
    mq.log(QXMQTTLogLevel::error, "error", std::nullopt, std::nullopt, where);
    mq.logLibrary(QXMQTTLogLevel::error, "library");
    EXPECT_EQ(log.logger->records.size(), 2);

    // Without a delegate records are dropped.
    mq.setLogLevel(QXMQTTLogLevel::debug);
    mq.setLogger({});
    mq.log(QXMQTTLogLevel::error, "dropped", std::nullopt, std::nullopt, where);
    EXPECT_EQ(log.logger->records.size(), 2);
}

TEST(QXMQLogging, LibraryRecordsPassOnlyAtTheirLevel) {
    qx::test::ScopedMQTTLog log(QXMQTTLogLevel::info);
    QXMQ::shared().logLibrary(QXMQTTLogLevel::debug, "library info");
    EXPECT_TRUE(log.logger->records.isEmpty());
    QXMQ::shared().setLogLevel(QXMQTTLogLevel::debug);
    QXMQ::shared().logLibrary(QXMQTTLogLevel::debug, "library info");
    ASSERT_EQ(log.logger->records.size(), 1);
    const QXMQ::LogInfo &info = log.logger->records.first();
    EXPECT_EQ(info.category, QXMQ::ClientCategory::clientLibrary);
    EXPECT_FALSE(info.clientID);
    EXPECT_EQ(info.level, QXMQTTLogLevel::debug);
}

TEST(QXMQLogging, TextForm) {
    QXMQ::LogInfo info;
    info.level = QXMQTTLogLevel::warning;
    info.category = QXMQ::ClientCategory::mqtt;
    info.file = "F";
    info.function = "f()";
    info.line = 7;
    info.message = "m";
    info.clientID = QStringLiteral("not shown");
    EXPECT_EQ(info.description(), "[QXMQ: Warn] MQTT F: f()[7] m");
    info.category.reset();
    info.level = QXMQTTLogLevel::error;
    EXPECT_EQ(info.description(), "[QXMQ: Error] Unknown F: f()[7] m");
    EXPECT_EQ(QXMQ::fileName("no-folder.cpp"), "no-folder.cpp");
    EXPECT_EQ(QXMQ::fileName("/a/b/c.cpp"), "c.cpp");
}

// ---- what connections are made of ------------------------------------------------------------

struct User final : QXMQTTUserInfoProvider {
    std::optional<QString> uuid() const override { return QStringLiteral("U1"); }
    std::optional<QString> accessToken() const override { return QStringLiteral("token"); }
    std::optional<QString> permVersion() const override { return perm; }
    std::optional<QString> currentAccountEntityId() const override { return entity; }
    bool isInstitutionLogin() const override { return institution; }
    std::optional<qint64> institutionMasterAccountId() const override { return 42; }
    std::optional<QString> perm;
    std::optional<QString> entity;
    bool institution = false;
};

TEST(QXMQTTSession, UserPropertiesOfAConnection) {
    User user;
    QVariantMap props = QXMQTTConnectUserProperties(1704164645000.0, "TENANT", user);
    EXPECT_EQ(props.keys(), QStringList({"baggage", "timestamp"}));
    EXPECT_EQ(props["baggage"].toString(), "tenantId=TENANT");
    EXPECT_EQ(QXMQTTValueText(props["timestamp"]), "1704164645000");

    user.perm = QStringLiteral("7");
    user.entity = QStringLiteral("E9");
    user.institution = true;
    props = QXMQTTConnectUserProperties(1.5, "TENANT", user);
    EXPECT_EQ(props["baggage"].toString(), "tenantId=TENANT,entityId=E9");
    EXPECT_EQ(props["loginType"].toString(), "institution");
    EXPECT_EQ(QXMQTTValueText(props["mainAccount"]), "42");
    EXPECT_EQ(props["permVersion"].toString(), "7");
}

TEST(QXMQTTSession, ProviderRegistryAndClientIDs) {
    EXPECT_FALSE(QXMQTTUserInfoProvider::current());
    auto user = std::make_shared<User>();
    QXMQTTUserInfoProvider::registerProvider(user);
    EXPECT_EQ(QXMQTTUserInfoProvider::current(), user);
    QXMQTTUserInfoProvider::registerProvider(nullptr);

    const QRegularExpression id(
        "^macos_(default_http|default_mqtt|crypto_mqtt)_[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$");
    for (const QString &clientID : {QXMQTTClientIDs::httpChannel(), QXMQTTClientIDs::defaultConnector(),
                                    QXMQTTClientIDs::cryptoConnector()})
        EXPECT_TRUE(id.match(clientID).hasMatch()) << qPrintable(clientID);
    // One UUID per process.
    EXPECT_EQ(QXMQTTClientIDs::defaultConnector().right(36), QXMQTTClientIDs::cryptoConnector().right(36));
}

} // namespace push_mq_test
