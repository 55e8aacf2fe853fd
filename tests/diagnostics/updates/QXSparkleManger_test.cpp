// The silent update path against a fake fetcher: what the hot-check records lead to (newer,
// older, same, unsigned, bad signature, a stuck item), progress only for the expected build,
// the install request, and the error chain of an abort.
#include "diagnostics/updates/QXPackageVerifier.h"
#include "diagnostics/updates/QXSparkleManger.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/ecp.h>
#include <mbedtls/entropy.h>
#include <mbedtls/pk.h>
#include <mbedtls/sha256.h>

#include <map>

namespace sparkle_manager_test {

// A signing key pair made for the test run.
class TestSigner {
public:
    TestSigner() {
        mbedtls_entropy_init(&m_entropy);
        mbedtls_ctr_drbg_init(&m_drbg);
        mbedtls_pk_init(&m_key);
        mbedtls_ctr_drbg_seed(&m_drbg, mbedtls_entropy_func, &m_entropy, nullptr, 0);
        mbedtls_pk_setup(&m_key, mbedtls_pk_info_from_type(MBEDTLS_PK_ECKEY));
        mbedtls_ecp_gen_key(MBEDTLS_ECP_DP_SECP256R1, mbedtls_pk_ec(m_key), mbedtls_ctr_drbg_random, &m_drbg);
        unsigned char pem[1024] = {};
        mbedtls_pk_write_pubkey_pem(&m_key, pem, sizeof pem);
        publicPem = QString::fromLatin1(reinterpret_cast<const char *>(pem));
    }
    ~TestSigner() {
        mbedtls_pk_free(&m_key);
        mbedtls_ctr_drbg_free(&m_drbg);
        mbedtls_entropy_free(&m_entropy);
    }
    QByteArray sign(const QByteArray &data) {
        unsigned char hash[32];
        mbedtls_sha256_ret(reinterpret_cast<const unsigned char *>(data.constData()),
                           static_cast<size_t>(data.size()), hash, 0);
        unsigned char signature[MBEDTLS_PK_SIGNATURE_MAX_SIZE];
        size_t length = 0;
        mbedtls_pk_sign(&m_key, MBEDTLS_MD_SHA256, hash, sizeof hash, signature, &length,
                        mbedtls_ctr_drbg_random, &m_drbg);
        return QByteArray(reinterpret_cast<const char *>(signature), static_cast<qsizetype>(length));
    }
    QString publicPem;

private:
    mbedtls_entropy_context m_entropy;
    mbedtls_ctr_drbg_context m_drbg;
    mbedtls_pk_context m_key;
};

TestSigner &signer() {
    static TestSigner instance;
    return instance;
}

// Serves files from a map at once: the size, two chunks, the end. A missing file fails.
class FakeFetcher final : public QXUpdatePackageFetcher {
public:
    void fetch(const QString &url, const QString &destination, Started started, Received received,
               Done done) override {
        fetched.push_back(url);
        const auto found = files.find(url);
        if (found == files.end()) return done(QStringLiteral("HTTP 404"));
        QFile file(destination);
        if (!file.open(QIODevice::WriteOnly)) return done(QStringLiteral("cannot write"));
        file.write(found->second);
        file.close();
        const quint64 size = static_cast<quint64>(found->second.size());
        if (started) started(size);
        if (received) {
            received(size / 2);
            received(size - size / 2);
        }
        done(std::nullopt);
    }
    void cancel() override { ++cancels; }

    std::map<QString, QByteArray> files;
    std::vector<QString> fetched;
    int cancels = 0;
};

class Delegate final : public QXSparkleDelegate {
public:
    bool canCheckNowForManger(QXSparkleManger &) override { return allow; }
    void manger(QXSparkleManger &, const QXSparkleUpdateItemPtr &item) override { prepared.push_back(item); }
    bool allow = true;
    std::vector<QXSparkleUpdateItemPtr> prepared;
};

const QString kBase = QStringLiteral("https://updates.example.invalid/");

QXSettingUpgradeModelPtr hotRecord(const QString &version, const QString &file) {
    auto model = std::make_shared<QXSettingUpgradeModel>();
    model->upgrade = true;
    model->version = version;
    model->downloadUrl = kBase + file;
    return model;
}

class SparkleManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QXSettingUpgradeModel::setRunningVersionForTesting(QStringLiteral("9.3.2"));
        qx::Settings::shared().set(QXPackageVerifier::publicKeySetting(), signer().publicPem);
        const QByteArray signedBytes(4096, 'a');
        fetcher->files[kBase + QStringLiteral("new.dmg")] = signedBytes;
        fetcher->files[kBase + QStringLiteral("new.dmg.sig")] = signer().sign(signedBytes);
        fetcher->files[kBase + QStringLiteral("newer.dmg")] = QByteArray(2048, 'n');
        fetcher->files[kBase + QStringLiteral("newer.dmg.sig")] = signer().sign(QByteArray(2048, 'n'));
        fetcher->files[kBase + QStringLiteral("old.dmg")] = signedBytes;
        fetcher->files[kBase + QStringLiteral("old.dmg.sig")] = signer().sign(signedBytes);
        fetcher->files[kBase + QStringLiteral("unsigned.dmg")] = signedBytes;
        fetcher->files[kBase + QStringLiteral("bad.dmg")] = signedBytes;
        fetcher->files[kBase + QStringLiteral("bad.dmg.sig")] = signer().sign(QByteArray(4096, 'b'));

        QXSparkleManger::Options options;
        options.fetcher = fetcher;
        options.cacheXMLPath = dir.filePath(QStringLiteral("update.xml"));
        options.packageFolder = dir.filePath(QStringLiteral("packages"));
        manager = std::make_unique<QXSparkleManger>(options);
        manager->setDelegate(delegate);
        manager->setup();
    }
    void TearDown() override {
        manager.reset();
        QXSettingUpgradeModel::setRunningVersionForTesting(QString());
        qx::Settings::shared().reset();
    }

    QTemporaryDir dir;
    std::shared_ptr<FakeFetcher> fetcher = std::make_shared<FakeFetcher>();
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
    std::unique_ptr<QXSparkleManger> manager;
};

TEST_F(SparkleManagerTest, UpdateDecisionTable) {
    struct Case {
        const char *name;
        const char *version;
        const char *file;
        bool prepared;
        bool failed;
        bool finished;
    };
    const std::vector<Case> cases = {
        {"newer, signed", "9.4.0", "new.dmg", true, false, true},
        {"older", "9.2.0", "old.dmg", false, false, true},
        {"same", "9.3.2", "old.dmg", false, false, true},
        {"unsigned", "9.4.1", "unsigned.dmg", false, true, false},
        {"bad signature", "9.4.2", "bad.dmg", false, true, false},
    };
    for (const Case &c : cases) {
        SetUp();
        manager->hotFixWithModel(hotRecord(QString::fromLatin1(c.version), QString::fromLatin1(c.file)));
        const QXSparkleUpdateItemPtr item = manager->updateItem();
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(manager->hasPreparedUpdate(), c.prepared) << c.name;
        EXPECT_EQ(delegate->prepared.size(), c.prepared ? 1u : 0u) << c.name;
        EXPECT_EQ(item->hasFailed(), c.failed) << c.name;
        EXPECT_EQ(item->isLoadFinish(), c.finished) << c.name;
        if (c.prepared) {
            EXPECT_DOUBLE_EQ(item->progress(), 1.0) << c.name;
        }
        if (c.failed) {
            EXPECT_DOUBLE_EQ(item->progress(), 0.0) << c.name;
            // Nothing of this download is kept.
            const QString build =
                QString::fromLatin1(c.version).remove(QLatin1Char('.')).insert(1, QLatin1Char('0'));
            for (const QString &name : QDir(dir.filePath(QStringLiteral("packages"))).entryList(QDir::Files))
                EXPECT_FALSE(name.contains(build)) << c.name << " " << name.toStdString();
        }
        // An older or the same version is never even downloaded.
        if (QString::fromLatin1(c.version) <= QStringLiteral("9.3.2")) {
            EXPECT_TRUE(fetcher->fetched.empty()) << c.name;
        }
        TearDown();
        delegate = std::make_shared<Delegate>();
        fetcher = std::make_shared<FakeFetcher>();
    }
}

TEST_F(SparkleManagerTest, NoKeyNoOffer) {
    qx::Settings::shared().set(QXPackageVerifier::publicKeySetting(), QString());
    manager->hotFixWithModel(hotRecord(QStringLiteral("9.4.0"), QStringLiteral("new.dmg")));
    EXPECT_FALSE(manager->hasPreparedUpdate());
    EXPECT_TRUE(manager->updateItem()->hasFailed());
    EXPECT_TRUE(delegate->prepared.empty());
}

TEST_F(SparkleManagerTest, AGateThatSaysNoDownloadsNothing) {
    delegate->allow = false;
    manager->hotFixWithModel(hotRecord(QStringLiteral("9.4.0"), QStringLiteral("new.dmg")));
    EXPECT_TRUE(fetcher->fetched.empty());
    EXPECT_FALSE(manager->updateItem()->isLoadFinish());
}

TEST_F(SparkleManagerTest, StuckItemsGiveWayToLaterRecords) {
    // A failed download does not hold its place against the next record.
    manager->hotFixWithModel(hotRecord(QStringLiteral("9.4.1"), QStringLiteral("unsigned.dmg")));
    ASSERT_TRUE(manager->updateItem()->hasFailed());
    manager->hotFixWithModel(hotRecord(QStringLiteral("9.4.0"), QStringLiteral("new.dmg")));
    EXPECT_EQ(manager->updateItem()->updateModel()->version, QStringLiteral("9.4.0"));
    manager->resetUpdateCycle(); // the next scheduled check
    EXPECT_TRUE(manager->hasPreparedUpdate());
    EXPECT_EQ(delegate->prepared.size(), 1u);

    // An item that waits for the same version keeps it: no second download.
    const auto fetches = fetcher->fetched.size();
    manager->hotFixWithModel(hotRecord(QStringLiteral("9.4.0"), QStringLiteral("new.dmg")));
    manager->resetUpdateCycle();
    EXPECT_EQ(fetcher->fetched.size(), fetches);
    EXPECT_TRUE(manager->hasPreparedUpdate());
}

TEST_F(SparkleManagerTest, AFirstRecordWithNothingNewerDoesNotBlockALaterOne) {
    manager->hotFixWithModel(hotRecord(QStringLiteral("9.3.2"), QStringLiteral("old.dmg")));
    ASSERT_TRUE(manager->updateItem()->isLoadFinish());
    manager->hotFixWithModel(hotRecord(QStringLiteral("9.5.0"), QStringLiteral("newer.dmg")));
    EXPECT_EQ(manager->updateItem()->updateModel()->version, QStringLiteral("9.5.0"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("update.xml"))));
    manager->resetUpdateCycle();
    EXPECT_TRUE(manager->hasPreparedUpdate());
}

TEST_F(SparkleManagerTest, FirstAnswerWithoutRecordIsFinishedAndWritesNoAppcast) {
    QXSparkleUpdateItemPtr sent;
    bool completed = false;
    qx::Disposable subscription =
        manager->initialUpdateItemSignal().subscribe([&](const QXSparkleUpdateItemPtr &item) { sent = item; },
                                                     [](const qx::Error &) {}, [&] { completed = true; });
    manager->hotFixWithModel(nullptr);
    ASSERT_TRUE(sent);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(sent->updateModel());
    EXPECT_TRUE(sent->isLoadFinish());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("update.xml"))));
    // A later answer without a record drops the item and any prepared update.
    manager->hotFixWithModel(hotRecord(QStringLiteral("9.4.0"), QStringLiteral("new.dmg")));
    manager->resetUpdateCycle();
    ASSERT_TRUE(manager->hasPreparedUpdate());
    manager->hotFixWithModel(nullptr);
    EXPECT_FALSE(manager->updateItem());
    EXPECT_FALSE(manager->hasPreparedUpdate());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("update.xml"))));
}

TEST_F(SparkleManagerTest, ProgressCountsOnlyForTheExpectedBuild) {
    auto item =
        QXSparkleUpdateItem::itemWithModel(hotRecord(QStringLiteral("9.4.0"), QStringLiteral("new.dmg")));
    item->updateDownloadLengthWithRecieveLength(100); // no total yet
    EXPECT_DOUBLE_EQ(item->progress(), 0.0);
    item->updateTotalLength(400);
    item->updateDownloadLengthWithRecieveLength(100);
    EXPECT_DOUBLE_EQ(item->progress(), 0.5);
    item->markAsFailed();
    item->updateDownloadLengthWithRecieveLength(200);
    EXPECT_DOUBLE_EQ(item->progress(), 0.0);

    QXAppcastItem other;
    other.versionString = QStringLiteral("90500");
    auto waiting =
        QXSparkleUpdateItem::itemWithModel(hotRecord(QStringLiteral("9.4.0"), QStringLiteral("new.dmg")));
    waiting->finishWithAppCastItemIfNeeded(other);
    EXPECT_FALSE(waiting->isLoadFinish());
    other.versionString = QStringLiteral("90400");
    waiting->finishWithAppCastItemIfNeeded(other);
    EXPECT_TRUE(waiting->isLoadFinish());
}

TEST_F(SparkleManagerTest, InstallGoesToTheHookOnlyWithAPreparedUpdate) {
    std::vector<bool> answers;
    manager->tryUpdateAndRelauchWithResponse([&](bool began) { answers.push_back(began); });
    manager->tryUpdateAndRelauchWithResponse({}); // no callback: only logs
    QString installed;
    const QXHookOverride installer =
        QXSparkleManger::installPreparedPackageHook().override([&](const QString &path) {
            installed = path;
            return true;
        });
    manager->hotFixWithModel(hotRecord(QStringLiteral("9.4.0"), QStringLiteral("new.dmg")));
    manager->tryUpdateAndRelauchWithResponse([&](bool began) { answers.push_back(began); });
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(installed, manager->preparedPackagePath());
    QFile package(installed);
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    EXPECT_EQ(package.readAll(), QByteArray(4096, 'a'));
}

TEST(QXSparkleMangerErrors, SignatureSitsBesideThePackageWhateverTheQuery) {
    EXPECT_EQ(QXSparkleManger::signatureURLOfPackage(QStringLiteral("https://h.invalid/a/QuarnTrade.dmg")),
              QStringLiteral("https://h.invalid/a/QuarnTrade.dmg.sig"));
    EXPECT_EQ(
        QXSparkleManger::signatureURLOfPackage(QStringLiteral("https://h.invalid/QuarnTrade.dmg?t=1&u=2")),
        QStringLiteral("https://h.invalid/QuarnTrade.dmg.sig?t=1&u=2"));
}

TEST(QXSparkleMangerErrors, ChainStopsAtTenLevels) {
    qx::ValueMap inner;
    for (int n = 11; n >= 1; --n) {
        qx::ValueMap level{{QStringLiteral("domain"), QStringLiteral("d%1").arg(n)},
                           {QStringLiteral("code"), n},
                           {QStringLiteral("message"), QStringLiteral("m%1").arg(n)}};
        if (!inner.isEmpty()) level.insert(QStringLiteral("underlyingError"), inner);
        inner = level;
    }
    const qx::Error error{QStringLiteral("d0"), 0, QString(),
                          qx::ValueMap{{QStringLiteral("failureReason"), QStringLiteral("why")},
                                       {QStringLiteral("underlyingError"), inner}}};
    const QString text = QXSparkleManger::errorChainDescription(error);
    EXPECT_EQ(text.count(QStringLiteral("Error Level ")), 10);
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Error Level 0:\nDomain: d0\nCode: 0\nFailureReason: why\n\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Error Level 9:\nDomain: d9\nCode: 9\nDescription: m9\n\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("d10")));
}

} // namespace sparkle_manager_test
