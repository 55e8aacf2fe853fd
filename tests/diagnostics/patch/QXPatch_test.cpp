// The hot-fix manager against a fake delegate, packages made in a temporary folder and a
// recording evaluator: what the hot-fix records lead to, the signature checks of the manifest
// and of each script, the archive's entry checks, the script key and its length, the AES
// decryption against a known answer, and one evaluation per package name and process.
#include "diagnostics/patch/QXPatch.h"
#include "diagnostics/patch/QXPatchArchive.h"
#include "diagnostics/patch/QXPatchCrypto.h"
#include "diagnostics/patch/QXPatchPackageFormat.h"
#include "diagnostics/patch/TTEngine.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/user_defaults.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace patch_test {

const QString kPassword = QStringLiteral("Pz8Qn3Xk6Rv1Tm5Jw2");
const QString kKey = QStringLiteral("Hf4Tq9Zr2Lm7Wc3K");

qx_patch_format::Signer &signer() {
    static qx_patch_format::Signer instance;
    return instance;
}
qx_patch_format::Signer &otherSigner() {
    static qx_patch_format::Signer instance;
    return instance;
}

enum class Sig { good, wrongKey, none, tampered };

struct Script {
    std::string file;
    std::string text;
    Sig sig = Sig::good;
};

struct Package {
    std::string name;
    std::map<std::string, std::vector<std::string>> manifest; // version -> files
    std::vector<Script> scripts;
    Sig manifestSig = Sig::good;
    std::vector<qx_patch_format::Entry> extra = {};
};

void addSigned(std::vector<qx_patch_format::Entry> &entries, const std::string &path, const std::string &data,
               Sig sig) {
    entries.push_back({path, sig == Sig::tampered ? data + "\n;" : data});
    if (sig == Sig::good || sig == Sig::tampered) entries.push_back({path + ".sig", signer().sign(data)});
    if (sig == Sig::wrongKey) entries.push_back({path + ".sig", otherSigner().sign(data)});
}

// Writes the package as the upgrade service does; its path.
QString writePackage(const QString &folder, const Package &package) {
    std::vector<qx_patch_format::Entry> entries;
    std::string manifest = "{";
    for (const auto &[version, files] : package.manifest) {
        if (manifest.size() > 1) manifest += ",";
        manifest += "\"" + version + "\":[";
        for (std::size_t i = 0; i < files.size(); ++i)
            manifest += (i ? ",\"" : "\"") + files[i] + "\"";
        manifest += "]";
    }
    manifest += "}";
    addSigned(entries, package.name + "/manifest.json", manifest, package.manifestSig);
    for (const Script &script : package.scripts)
        addSigned(entries, package.name + "/scripts/" + script.file,
                  qx_patch_format::encryptScript(script.text, kKey.toStdString()), script.sig);
    entries.insert(entries.end(), package.extra.begin(), package.extra.end());
    const QString path = QDir(folder).filePath(QString::fromStdString(package.name) + QStringLiteral(".zip"));
    EXPECT_TRUE(qx_patch_format::writeZip(path.toStdString(), entries, kPassword.toStdString()));
    return path;
}

class FakeDelegate final : public QXPatchProtocol {
public:
    void queryServerPatchInfos(QueryCompletion completion) override {
        ++queries;
        completion(record, error);
    }
    QXPatchUpgradeModelPtr record;
    std::optional<qx::Error> error;
    int queries = 0;
};

QXPatchUpgradeModelPtr record(const QString &url, const QString &changelog = {}) {
    auto model = std::make_shared<QXPatchUpgradeModel>();
    model->downloadUrl = url;
    model->changelog = changelog;
    return model;
}

class PatchTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        m_defaults = std::make_unique<qx::UserDefaults>(m_root.filePath(QStringLiteral("defaults.plist")));
        QDir().mkpath(packages());
        makePatch();
    }

    QString packages() const { return m_root.filePath(QStringLiteral("served")); }
    QString hotfix() const { return m_root.filePath(QStringLiteral("Hotfix")); }

    void makePatch(qx::Clock *clock = nullptr) {
        QXPatch::Options options;
        options.defaults = m_defaults.get();
        options.clock = clock;
        options.evaluator = [this](const QString &script, const QString &, QString *) {
            // Scripts run on the engine's thread only, though packages unpack elsewhere.
            EXPECT_TRUE(qx::dispatch::isMainThread());
            evaluated << script;
            return true;
        };
        // Serves "http://patch.test/<file>" from the served folder under the file's name.
        options.downloader = [this](const QString &url, const QString &folder, QXPatch::DownloadDone done) {
            ++downloads;
            const QString source = QDir(packages()).filePath(QUrl(url).fileName());
            const QString target = QDir(folder).filePath(QUrl(url).fileName());
            QFile::remove(target);
            if (!QFile::copy(source, target)) return done({}, QStringLiteral("not found"));
            done(target, std::nullopt);
        };
        m_patch = std::make_unique<QXPatch>(options);
        m_patch->setDelegate(m_delegate);
    }

    QXPatchConfiguration configuration() {
        QXPatchConfiguration c;
        c.appVersion = QStringLiteral("9.3.2");
        c.unzipPassword = kPassword;
        c.scriptDecryptKey = kKey;
        c.cacheFilePath = hotfix();
        c.scriptPublicKey = QString::fromStdString(signer().publicPem());
        c.customLogBlock = [this](const QString &line) { lines << line; };
        return c;
    }

    // One query cycle with `url` as the record; waits until the cycle has ended.
    void cycle(const QXPatchUpgradeModelPtr &model, QXPatchConfiguration c) {
        m_delegate->record = model;
        if (!m_patch->isStarted()) {
            c.runMode = c.runMode == 0 ? 2 : c.runMode;
            m_patch->start(c); // the timer fires at once
        } else {
            m_patch->queryHotfixInfo();
        }
        ASSERT_TRUE(qx::test::waitUntil([&] { return m_patch->finished(); }));
    }

    bool logged(const QString &part) const {
        for (const QString &line : lines)
            if (line.contains(part)) return true;
        return false;
    }

    QTemporaryDir m_root;
    std::unique_ptr<qx::UserDefaults> m_defaults;
    std::shared_ptr<FakeDelegate> m_delegate = std::make_shared<FakeDelegate>();
    std::unique_ptr<QXPatch> m_patch;
    QStringList evaluated;
    QStringList lines;
    int downloads = 0;
};

// ---- the crypto --------------------------------------------------------------------------------

TEST(PatchCryptoTest, DecryptsAKnownAnswerAndRefusesBadKeysAndPadding) {
    // Made with an independent implementation: AES-128-ECB, PKCS#7, key "0123456789abcdef".
    EXPECT_EQ(QXPatchCrypto::decryptScript(QStringLiteral("SKRi45fgSOHgm2UZL1puv67t2fwqeYZKI8doRvmQDOM="),
                                           QStringLiteral("0123456789abcdef")),
              QStringLiteral("QXLog(\"known answer\");"));
    // The writer agrees with it on the same vector.
    EXPECT_EQ(qx_patch_format::encryptScript("QXLog(\"known answer\");", "0123456789abcdef"),
              "SKRi45fgSOHgm2UZL1puv67t2fwqeYZKI8doRvmQDOM=");

    const QByteArray plainBlock = QByteArray::fromHex("72727e881edcfd0100a718687909b565"); // "0123456789abcdef"
    const QByteArray padBlock = QByteArray::fromHex("377222e061a924c591cd9c27ea163ed4");    // 16 x 0x10
    EXPECT_EQ(QXPatchCrypto::decryptData(plainBlock + padBlock, QStringLiteral("0123456789abcdef")),
              QByteArray("0123456789abcdef"));

    struct Case {
        const char *what;
        QByteArray data;
        QString key;
    } cases[] = {
        {"no padding block", plainBlock, QStringLiteral("0123456789abcdef")},
        {"not whole blocks", (plainBlock + padBlock).left(31), QStringLiteral("0123456789abcdef")},
        {"empty", QByteArray(), QStringLiteral("0123456789abcdef")},
        {"15-byte key", plainBlock + padBlock, QStringLiteral("0123456789abcde")},
        {"17-byte key", plainBlock + padBlock, QStringLiteral("0123456789abcdefg")},
        {"16 characters, 17 bytes", plainBlock + padBlock, QStringLiteral("0123456789abcdeé")},
        {"another key", plainBlock + padBlock, QStringLiteral("fedcba9876543210")},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(QXPatchCrypto::decryptData(c.data, c.key)) << c.what;
    EXPECT_FALSE(QXPatchCrypto::decryptScript(QStringLiteral("not base64!"), QStringLiteral("0123456789abcdef")));
}

TEST(PatchCryptoTest, SignaturesVerifyOnlyWithTheKeyOverTheSameBytes) {
    const QByteArray data("QXLog('signed');");
    const QByteArray signature = QByteArray::fromStdString(signer().sign(data.toStdString()));
    const QString key = QString::fromStdString(signer().publicPem());
    EXPECT_TRUE(QXPatchCrypto::verify(data, signature, key));
    struct Case {
        const char *what;
        QByteArray data, signature;
        QString key;
    } cases[] = {
        {"no key", data, signature, QString()},
        {"another key", data, signature, QString::fromStdString(otherSigner().publicPem())},
        {"changed bytes", data + " ", signature, key},
        {"no signature", data, QByteArray(), key},
        {"garbage signature", data, QByteArray("garbage"), key},
        {"garbage key", data, signature, QStringLiteral("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----")},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(QXPatchCrypto::verify(c.data, c.signature, c.key, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

// ---- the archive -------------------------------------------------------------------------------

TEST(PatchArchiveTest, EntryNames) {
    const std::pair<const char *, bool> cases[] = {
        {"pkg/manifest.json", true}, {"pkg/scripts/a.js", true}, {"pkg/", true},
        {"/etc/passwd", false},      {"../x", false},            {"pkg/../../x", false},
        {"pkg/./x", false},          {"pkg\\..\\x", false},      {"C:/x", false},
        {"pkg//x", false},           {"", false},                {"pkg/\x01x", false},
    };
    for (const auto &[name, safe] : cases)
        EXPECT_EQ(QXPatchArchive::isSafeEntryName(QString::fromUtf8(name)), safe) << name;
}

TEST(PatchArchiveTest, AnEscapingEntryRefusesTheWholeArchiveBeforeWritingAndAWrongPasswordFails) {
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("Hotfix/inner"));
    const QString archive = root.filePath(QStringLiteral("evil.zip"));
    ASSERT_TRUE(qx_patch_format::writeZip(archive.toStdString(),
                                          {{"pkg/manifest.json", "{}"}, {"pkg/../../escaped.txt", "x"}},
                                          kPassword.toStdString()));
    QString error;
    EXPECT_FALSE(QXPatchArchive::unzip(archive, folder, kPassword, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("unsafe entry")));
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("Hotfix/escaped.txt"))));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("pkg/manifest.json"))));

    const QString good = root.filePath(QStringLiteral("good.zip"));
    ASSERT_TRUE(qx_patch_format::writeZip(good.toStdString(), {{"pkg/manifest.json", "{\"a\":1}"}},
                                          kPassword.toStdString()));
    EXPECT_FALSE(QXPatchArchive::unzip(good, folder, QStringLiteral("wrong password"), &error));
    EXPECT_TRUE(QXPatchArchive::unzip(good, folder, kPassword, &error)) << error.toStdString();
    QFile manifest(QDir(folder).filePath(QStringLiteral("pkg/manifest.json")));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    EXPECT_EQ(manifest.readAll(), QByteArray("{\"a\":1}"));
}

TEST(PatchNamesTest, ServerNamesBecomeSafeBaseNames) {
    const struct {
        const char *suggested, *url, *stored;
    } cases[] = {
        {"fix.zip", "https://h/a.zip", "fix.zip"},
        {"../../evil.zip", "https://h/a.zip", "evil.zip"},
        {"..\\..\\evil.zip", "https://h/a.zip", "evil.zip"},
        {"..", "https://h/a.zip", "a.zip"},
        {"", "https://h/dir/p-1.zip?x=1", "p-1.zip"},
        {"", "https://h/", "patch.zip"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QXPatch::packageFileName(QString::fromUtf8(c.suggested), QString::fromUtf8(c.url)),
                  QString::fromUtf8(c.stored))
            << c.suggested << " " << c.url;
    EXPECT_EQ(QXPatch::fileName(QStringLiteral("https://h/dir/Fix-2.zip")), QStringLiteral("Fix-2"));
}

// ---- records -> outcome --------------------------------------------------------------------------

TEST_F(PatchTest, RecordsLeadToTheirOutcome) {
    writePackage(packages(), {"fix-1", {{"9.3.2", {"a.js"}}}, {{"a.js", "QXLog('a')"}}});
    struct Case {
        const char *what;
        QXPatchUpgradeModelPtr record;
        quint64 runMode;
        QString line;
        bool evaluates;
    } cases[] = {
        {"no record", nullptr, 2, QStringLiteral("UpgradeModel is nil."), false},
        {"installer", record(QStringLiteral("http://patch.test/QuarnTrade-9.4.0.dmg")), 2,
         QStringLiteral("UpgradeModel is nil."), false},
        {"debug record, server mode", record(QStringLiteral("http://patch.test/fix-1.zip"), R"({"enableDebug":true})"),
         2, QStringLiteral("local debug switch is disable"), false},
        {"debug record, debug accepted", record(QStringLiteral("http://patch.test/fix-1.zip"), R"({"enableDebug":true})"),
         1, QStringLiteral("Unzip finished"), true},
        {"empty address", record(QString()), 2, QStringLiteral("File name in download url is empty!"), false},
        {"unsafe name", record(QStringLiteral("http://patch.test/..%5C..%5Cevil.zip")), 2, QStringLiteral("unsafe"), false},
        {"new name", record(QStringLiteral("http://patch.test/fix-1.zip")), 2, QStringLiteral("Unzip finished"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        makePatch();
        evaluated.clear();
        lines.clear();
        QXPatchConfiguration config = configuration();
        config.runMode = c.runMode;
        cycle(c.record, config);
        EXPECT_TRUE(logged(c.line)) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(evaluated, c.evaluates ? QStringList{QStringLiteral("QXLog('a')")} : QStringList());
    }
    // The empty address removed the folder and the saved name.
    makePatch();
    cycle(record(QString()), configuration());
    EXPECT_FALSE(QDir(hotfix()).exists());
    EXPECT_TRUE(m_patch->lastDownloadPatchFileName().isEmpty());
}

TEST_F(PatchTest, TheSameNameInAnotherCaseAppliesTheLocalPackageWithoutDownloading) {
    writePackage(packages(), {"fix-2", {{"9.3.2", {"a.js"}}}, {{"a.js", "QXLog('local')"}}});
    cycle(record(QStringLiteral("http://patch.test/fix-2.zip")), configuration());
    ASSERT_EQ(m_patch->lastDownloadPatchFileName(), QStringLiteral("fix-2"));
    EXPECT_FALSE(QFile::exists(QDir(hotfix()).filePath(QStringLiteral("fix-2.zip")))); // the package file went

    makePatch(); // a new process
    evaluated.clear();
    cycle(record(QStringLiteral("http://patch.test/FIX-2.zip")), configuration());
    EXPECT_EQ(downloads, 1);
    EXPECT_TRUE(logged(QStringLiteral("Patch already download, will apply local patch.")));
    EXPECT_EQ(evaluated, QStringList{QStringLiteral("QXLog('local')")});
}

TEST_F(PatchTest, APackageIsEvaluatedOncePerProcessWhateverTheTimerSays) {
    writePackage(packages(), {"fix-3", {{"9.3.2", {"a.js"}}}, {{"a.js", "QXLog('once')"}}});
    qx::ManualClock clock;
    makePatch(&clock);
    m_delegate->record = record(QStringLiteral("http://patch.test/fix-3.zip"));
    m_patch->start(configuration());
    ASSERT_TRUE(qx::test::waitUntil([&] { return m_patch->finished(); }));
    ASSERT_EQ(m_delegate->queries, 1);
    for (int hour = 1; hour <= 2; ++hour) {
        clock.advance(std::chrono::seconds(3600));
        ASSERT_TRUE(qx::test::waitUntil([&] { return m_delegate->queries == 1 + hour; }));
    }
    ASSERT_TRUE(qx::test::waitUntil([&] { return logged(QStringLiteral("Patch already applied in this run")); }));
    EXPECT_EQ(evaluated, QStringList{QStringLiteral("QXLog('once')")});
    EXPECT_EQ(downloads, 1);
}

// ---- signatures, names and keys in a package -------------------------------------------------------

TEST_F(PatchTest, AScriptThatFailsItsCheckIsSkippedAndTheOthersRun) {
    writePackage(packages(), {"fix-4",
                              {{"9.3.2", {"1.js", "2.js", "3.js", "4.js", "../../outside.js"}}},
                              {{"1.js", "one"}, {"2.js", "two", Sig::wrongKey}, {"3.js", "three"},
                               {"4.js", "four", Sig::tampered}}});
    cycle(record(QStringLiteral("http://patch.test/fix-4.zip")), configuration());
    EXPECT_EQ(evaluated, (QStringList{QStringLiteral("one"), QStringLiteral("three")}));
    EXPECT_TRUE(logged(QStringLiteral("热修复脚本签名校验失败")));
    EXPECT_TRUE(logged(QStringLiteral("热修复脚本名称不安全")));
}

TEST_F(PatchTest, PackagesThatFailAsAWholeRunNothingAndLeaveNothingOutsideTheFolder) {
    struct Case {
        const char *what;
        Package package;
        QString publicKey; // "-": the right one
        QString scriptKey;
        QString line;
    } cases[] = {
        {"unsigned manifest", {"p-a", {{"9.3.2", {"a.js"}}}, {{"a.js", "x"}}, Sig::none}, QStringLiteral("-"), kKey,
         QStringLiteral("Manifest signature check failed")},
        {"manifest signed by another key", {"p-b", {{"9.3.2", {"a.js"}}}, {{"a.js", "x"}}, Sig::wrongKey},
         QStringLiteral("-"), kKey, QStringLiteral("Manifest signature check failed")},
        {"unsigned scripts", {"p-c", {{"9.3.2", {"a.js"}}}, {{"a.js", "x", Sig::none}}}, QStringLiteral("-"), kKey,
         QStringLiteral("热修复脚本签名校验失败")},
        {"no public key", {"p-d", {{"9.3.2", {"a.js"}}}, {{"a.js", "x"}}}, QString(), kKey,
         QStringLiteral("Manifest signature check failed")},
        {"escaping entry",
         {"p-e", {{"9.3.2", {"a.js"}}}, {{"a.js", "x"}}, Sig::good, {{"p-e/../../escaped.js", "evil"}}},
         QStringLiteral("-"), kKey, QStringLiteral("unsafe entry")},
        {"15-byte script key", {"p-f", {{"9.3.2", {"a.js"}}}, {{"a.js", "x"}}}, QStringLiteral("-"),
         QStringLiteral("Hf4Tq9Zr2Lm7Wc3"), QStringLiteral("AES 密钥为空，无法解密!")},
        {"17-byte script key", {"p-g", {{"9.3.2", {"a.js"}}}, {{"a.js", "x"}}}, QStringLiteral("-"),
         QStringLiteral("Hf4Tq9Zr2Lm7Wc3KX"), QStringLiteral("AES 密钥为空，无法解密!")},
        {"no script for this version", {"p-h", {{"9.3.1", {"a.js"}}}, {{"a.js", "x"}}}, QStringLiteral("-"), kKey,
         QStringLiteral("Manifest文件中，当前版本未匹配到任何热修复脚本，curVersion: 9.3.2, manifest: {\"9.3.1\":[\"a.js\"]}")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writePackage(packages(), c.package);
        makePatch();
        evaluated.clear();
        lines.clear();
        QXPatchConfiguration config = configuration();
        if (c.publicKey != QStringLiteral("-")) config.scriptPublicKey = c.publicKey;
        config.scriptDecryptKey = c.scriptKey;
        cycle(record(QStringLiteral("http://patch.test/") + QString::fromStdString(c.package.name) +
                     QStringLiteral(".zip")),
              config);
        EXPECT_TRUE(logged(c.line)) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(evaluated.isEmpty());
        // Nothing beside the hot-fix folder and the served packages.
        QStringList outside;
        QDirIterator it(m_root.path(), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.startsWith(hotfix() + QLatin1Char('/')) && !path.startsWith(packages() + QLatin1Char('/')) &&
                !path.endsWith(QStringLiteral(".plist")))
                outside << path;
        }
        EXPECT_TRUE(outside.isEmpty()) << outside.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(PatchTest, StartNeedsAVersionAndAPasswordAndTheLogBlockTakesEveryLine) {
    QXPatchConfiguration config = configuration();
    config.unzipPassword.clear();
    m_patch->start(config);
    EXPECT_FALSE(m_patch->isStarted());
    EXPECT_EQ(m_delegate->queries, 0);

    // Local debug mode evaluates nothing the delegate does not answer, through the log block only.
    config = configuration();
    config.runMode = 0;
    m_patch->start(config);
    EXPECT_TRUE(m_patch->isStarted());
    EXPECT_EQ(m_delegate->queries, 0);
    EXPECT_TRUE(logged(QStringLiteral("Enter debug mode, but delegate: ")));
    EXPECT_TRUE(logged(QStringLiteral("脚本内容为空，无法执行!")));
    EXPECT_FALSE(m_patch->finished());
}

} // namespace patch_test

namespace patch_test {

// The debug script of the delegate, through the real engine, with the globals the manager adds.
class DebugDelegate final : public QXPatchProtocol {
public:
    void queryServerPatchInfos(QueryCompletion) override {}
    bool respondsToDebugLocalPatchScript() const override { return true; }
    std::optional<QString> debugLocalPatchScript() override { return script; }
    QString script;
};

TEST(PatchGlobalsTest, TheScriptGlobalsOfTheManager) {
    auto delegate = std::make_shared<DebugDelegate>();
    delegate->script = QStringLiteral(
        "QXLog('targets ' + isTargetQT() + ' ' + isTargetQTL() + ' ' + isTargetPX());"
        "var demo = cls('QXPatchDemo').shared();"
        "QXLog('class ' + NSStringFromClass(demo));"
        "var box = weak(demo);"
        "QXLog('strong ' + NSStringFromClass(strong(box)));"
        "QXLog('null ' + strong(null));");
    QStringList lines;
    QXPatch patch(QXPatch::Options{});
    patch.setDelegate(delegate);
    QXPatchConfiguration c;
    c.appVersion = QStringLiteral("9.3.2");
    c.unzipPassword = QStringLiteral("x");
    c.runMode = 0;
    c.target = 2;
    c.isScriptEncrypted = false; // the shipped debug script is plain
    c.customLogBlock = [&lines](const QString &line) { lines << line; };
    patch.start(c);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("JS Log: targets false true false"),
                                  QStringLiteral("JS Log: class QXPatchDemo"),
                                  QStringLiteral("JS Log: strong QXPatchDemo"), QStringLiteral("JS Log: null null")}));
    TTEngine::deInitSDK();
}

} // namespace patch_test
