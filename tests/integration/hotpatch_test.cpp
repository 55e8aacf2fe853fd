// Script patches end to end: the hot check through the upgrade service, the package through
// the transport, the unpacking, the signature checks and the script engine. The signed demo
// patch changes the greeting of the demo hook point; the unsigned, tampered, manifest-unsigned
// and escaping packages run nothing and leave nothing outside the hot-fix folder.
#include "diagnostics/patch/QXHotfixManager.h"
#include "diagnostics/patch/QXPatch.h"
#include "diagnostics/patch/QXPatchDemo.h"
#include "diagnostics/patch/TTEngine.h"
#include "http_test_support.h"
#include "platform/user_defaults.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QDirIterator>

namespace hotpatch_integration_test {

using qx::test::SignedInApplication;

class HotPatchTest : public qx::test::SandboxHostsTest {
protected:
    void SetUp() override {
        SandboxHostsTest::SetUp();
        QXHTTPProviders::setApplication(std::make_shared<SignedInApplication>());
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        ASSERT_TRUE(client.Post("/_sandbox/upgrade/reset", "{}", "application/json"));
        ASSERT_TRUE(m_root.isValid());
        QXFileManager::setDocumentRoot(m_root.filePath(QStringLiteral("Documents")));
        m_defaults = std::make_unique<qx::UserDefaults>(m_root.filePath(QStringLiteral("defaults.plist")));
    }
    void TearDown() override {
        TTEngine::deInitSDK();
        QXFileManager::setDocumentRoot(QString());
        QXHTTPProviders::setApplication(nullptr);
        SandboxHostsTest::TearDown();
    }

    QString hotfix() const { return m_root.filePath(QStringLiteral("Hotfix")); }

    // One query cycle of a fresh manager with the hot check answering `scenario`.
    void cycle(const std::string &scenario) {
        httplib::Client client("127.0.0.1", sandbox().info().httpPort);
        const auto set = client.Post("/_sandbox/upgrade/scenario", nlohmann::json{{"hot", scenario}}.dump(),
                                     "application/json");
        ASSERT_TRUE(set && set->status == 200);
        lines.clear();
        QXPatch::Options options;
        options.defaults = m_defaults.get();
        m_patch = std::make_unique<QXPatch>(options);
        connect();
        m_manager = QXHotfixManager::create({{}, [](const QXSettingUpgradeModelPtr &) {}, m_patch.get()});
        // The program's configuration (secrets and key from the sandbox's settings), with the
        // tests' version and folder.
        QXPatchConfiguration configuration = m_manager->configuration();
        configuration.appVersion = QStringLiteral("9.3.2");
        configuration.cacheFilePath = hotfix();
        configuration.customLogBlock = [this](const QString &line) { lines << line; };
        m_patch->setDelegate(m_manager);
        m_patch->start(configuration);
        ASSERT_TRUE(qx::test::waitUntil([&] { return m_patch->finished(); }, std::chrono::seconds(15)))
            << lines.join(QLatin1Char('\n')).toStdString();
    }
    void connect() {
        applied.clear();
        QObject::connect(m_patch.get(), &QXPatch::scriptApplied, [this](const QString &path) { applied << path; });
    }
    bool logged(const QString &part) const {
        for (const QString &line : lines)
            if (line.contains(part)) return true;
        return false;
    }

    QTemporaryDir m_root;
    std::unique_ptr<qx::UserDefaults> m_defaults;
    std::unique_ptr<QXPatch> m_patch;
    std::shared_ptr<QXHotfixManager> m_manager;
    QStringList lines;
    QStringList applied;
};

TEST_F(HotPatchTest, TheSignedDemoPatchChangesTheGreeting) {
    const QString before = QXPatchDemo::shared().greeting();
    cycle("patchSigned");
    EXPECT_TRUE(logged(QStringLiteral("JS Log: demo patch applied"))) << lines.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(QXPatchDemo::shared().greeting(), QStringLiteral("Patched: ") + before);
    // The package file went; the unpacked package stays under its name.
    EXPECT_TRUE(QFile::exists(QDir(hotfix()).filePath(QStringLiteral("QuarnTrade-hotfix-signed/manifest.json"))));
    EXPECT_FALSE(QFile::exists(QDir(hotfix()).filePath(QStringLiteral("QuarnTrade-hotfix-signed.zip"))));

    // Revocation restores the original.
    m_patch->revocationAppliedPatch();
    EXPECT_EQ(QXPatchDemo::shared().greeting(), before);
}

TEST_F(HotPatchTest, RefusedPackagesRunNothingAndWriteNothingOutsideTheFolder) {
    const QString before = QXPatchDemo::shared().greeting();
    const std::pair<const char *, const char *> cases[] = {
        {"patchUnsigned", "Manifest signature check failed"},
        {"patchManifestUnsigned", "Manifest signature check failed"},
        {"patchTampered", "热修复脚本签名校验失败"},
        {"patchTraversal", "unsafe entry"},
    };
    for (const auto &[scenario, line] : cases) {
        SCOPED_TRACE(scenario);
        cycle(scenario);
        EXPECT_TRUE(logged(QString::fromUtf8(line))) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(applied.isEmpty());
        EXPECT_EQ(QXPatchDemo::shared().greeting(), before);
        QDirIterator it(m_root.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            EXPECT_TRUE(path.startsWith(hotfix() + QLatin1Char('/')) || path.endsWith(QStringLiteral(".plist")) ||
                        path.startsWith(m_root.filePath(QStringLiteral("Documents/"))))
                << path.toStdString();
        }
    }
}

} // namespace hotpatch_integration_test
