// The monitoring report: lines -> the request it would send (built by the session manager,
// never sent): its query, its headers and a body that inflates back to the joined lines.
#include "diagnostics/monitoring/QXMonitoringReport.h"
#include "net/http/QXHTTPProviders.h"
#include "net/http/QXHTTPSessionsManager.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace monitoring_report_test {

class PermUser final : public QXHTTPUserInfo {
public:
    explicit PermUser(QString perm)
        : m_perm(std::move(perm)) {}
    QString uuid() const override { return QStringLiteral("10001"); }
    QString access_token() const override { return QStringLiteral("tok"); }
    QString tradeToken() const override { return {}; }
    QString permVersion() const override { return m_perm; }
    std::shared_ptr<const QXI18nModel> i18nConfigModel() const override { return nullptr; }
    QString currentAccountEntityId() const override { return {}; }
    std::optional<QXHTTPActualAccount> omnibusActualAccount(const QString &) const override {
        return std::nullopt;
    }
    void handleUnauthorized() override {}
    QString m_perm;
};

class PermApp final : public QXHTTPApplication {
public:
    explicit PermApp(QString perm)
        : m_user(std::make_shared<PermUser>(std::move(perm))) {}
    bool isAccessTokenReady() const override { return true; }
    QString userID() const override { return QStringLiteral("10001"); }
    std::shared_ptr<const QXI18nModel> defaultDeviceModel() const override { return nullptr; }
    bool hasUserCore() const override { return true; }
    std::shared_ptr<QXHTTPUserInfo> userInfo() const override { return m_user; }
    std::shared_ptr<QXHTTPUserInfo> m_user;
};

QXURLRequest built(const std::shared_ptr<QXBaseRequestEngine> &engine) {
    auto task = QXHTTPSessionsManager::sharedManager().taskWithEngine(
        engine, QStringLiteral("https://mnt.example"),
        [](const QXURLResponsePtr &, const qx::Value &, const std::optional<qx::Error> &) {});
    EXPECT_TRUE(task);
    return task ? task->originalRequest() : QXURLRequest();
}

TEST(QXMonitoringReport, LinesBecomeTheGzipBodyOfOneReport) {
    struct Case {
        QStringList lines;
        QByteArray body; // the inflated body; empty: no request at all
    };
    const Case cases[] = {
        {{}, {}},
        {{QString()}, {}},
        {{QStringLiteral("a")}, "a"},
        {{QStringLiteral("GET /x 200 12ms"), QStringLiteral("POST /y 500 3ms")},
         "GET /x 200 12ms\nPOST /y 500 3ms"},
        {{QStringLiteral("行情"), QString(), QStringLiteral("z")}, QStringLiteral("行情\n\nz").toUtf8()},
    };
    for (const Case &c : cases) {
        const auto engine = QXMonitoringReport::reportRequestWithLines(c.lines);
        if (c.body.isEmpty()) {
            EXPECT_FALSE(engine) << c.lines.join(u'|').toStdString();
            continue;
        }
        ASSERT_TRUE(engine);
        const QXURLRequest request = built(engine);
        const QByteArray body = request.HTTPBody();
        ASSERT_GE(body.size(), 2);
        EXPECT_EQ(static_cast<unsigned char>(body[0]), 0x1f); // a gzip member, not zlib or raw
        EXPECT_EQ(static_cast<unsigned char>(body[1]), 0x8b);
        EXPECT_EQ(QXMonitoringReport::gunzip(body), c.body);
    }
    EXPECT_FALSE(QXMonitoringReport::gunzip("not gzip"));
}

TEST(QXMonitoringReport, TheRequestCarriesTheFixedQueryAndOctetStreamHeaders) {
    const QXHookOverride now = QXHTTPProviders::serverTimestamp().override([] { return 1704164645123.9; });
    for (const QString &perm : {QStringLiteral("7"), QString()}) {
        QXHTTPProviders::setApplication(std::make_shared<PermApp>(perm));
        const QByteArray payload = QXMonitoringReport::gzip("x");
        const QXURLRequest request = built(QXMntReportEngine::uploadStatistics(payload));
        QXHTTPProviders::setApplication(nullptr);

        EXPECT_EQ(request.HTTPMethod(), "POST");
        EXPECT_EQ(request.URL().path(), QStringLiteral("/report"));
        const QUrlQuery query(request.URL());
        const auto item = [&](const char *key) { return query.queryItemValue(QString::fromLatin1(key)); };
        EXPECT_EQ(item("format"), QStringLiteral("1"));
        EXPECT_EQ(item("compress"), QStringLiteral("1"));
        EXPECT_EQ(item("encrypt"), QStringLiteral("0"));
        EXPECT_EQ(item("signMethod"), QStringLiteral("0"));
        EXPECT_EQ(item("timestamp"), QStringLiteral("1704164645123"));
        EXPECT_EQ(item("nonce").size(), 36);
        EXPECT_TRUE(query.hasQueryItem(QStringLiteral("sign")));
        EXPECT_TRUE(item("sign").isEmpty());
        EXPECT_TRUE(query.hasQueryItem(QStringLiteral("permVersion")));
        EXPECT_EQ(item("permVersion"), perm);
        EXPECT_EQ(request.valueForHTTPHeaderField("Content-Type"), "application/octet-stream");
        EXPECT_EQ(request.valueForHTTPHeaderField("Authorization"), "Bearer tok");
        EXPECT_EQ(request.HTTPBody(), payload); // byte for byte, no multipart framing
    }
}

} // namespace monitoring_report_test
