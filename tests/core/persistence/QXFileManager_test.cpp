#include "core/persistence/QXFileManager.h"

#include "QXPersistenceTestSupport.h"
#include "core/utilities/QXXApp.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using FileLocations = qx::test::TempLocations;

TEST_F(FileLocations, FoldersAreCreatedUnderTheInjectedRoots) {
    EXPECT_EQ(QXFileManager::documentPath(), path("Documents"));
    EXPECT_EQ(QXFileManager::cachePath(), path("Caches"));
    EXPECT_EQ(QXFileManager::userPath(), path("Documents/User"));
    EXPECT_EQ(QXFileManager::downloadCachePath(), path("Documents/QXDownloadCache"));
    EXPECT_EQ(QXFileManager::cachePathWithFolderName("hosts"), path("Caches/hosts"));
    EXPECT_EQ(QXFileManager::userPathWithRelatePath("BrokerSeat"), path("Documents/User/BrokerSeat"));
    EXPECT_EQ(QXFileManager::panelTemplateCachePath(), path("Documents/PanelTemplate"));
    EXPECT_EQ(QXFileManager::hotfixDirectoryPath(), path("Documents/Hotfix"));
    for (const char *folder : {"Documents/User", "Documents/QXDownloadCache", "Caches/hosts",
                               "Documents/User/BrokerSeat", "Documents/Hotfix"})
        EXPECT_TRUE(QFileInfo(path(folder)).isDir()) << folder;
    const QString update = QXFileManager::cacheUpdateXMLPath();
    EXPECT_TRUE(update.endsWith("/update.xml"));
    EXPECT_TRUE(QFileInfo(QFileInfo(update).path()).isDir());
    EXPECT_EQ(QFileInfo(update).dir().dirName().size(), 32); // MD5 hex
}

TEST_F(FileLocations, PerUserFoldersNeedAValidSignedInUser) {
    EXPECT_TRUE(QXFileManager::currentUserPath().isEmpty());
    EXPECT_TRUE(QXFileManager::globalPath().isEmpty());
    EXPECT_TRUE(QXFileManager::panelCacheWithFileName("a.json").isEmpty());

    signIn("10086");
    EXPECT_EQ(QXFileManager::currentUserPath(), path("Documents/User/10086"));
    EXPECT_EQ(QXFileManager::globalPath(), path("Documents/User/10086/Global"));
    EXPECT_EQ(QXFileManager::chartLayoutPath(), path("Documents/User/10086/ChartLayout"));
    EXPECT_EQ(QXFileManager::chartLayoutPathWithRelatePath("layouts/main"),
              path("Documents/User/10086/ChartLayout/layouts/main"));
    EXPECT_EQ(QXFileManager::panelCacheWithFileName("a.json"),
              path("Documents/User/10086/Panel/Panels/a.json"));
    EXPECT_EQ(QXFileManager::panelCacheWithImageName("../../x.png"),
              path("Documents/User/10086/Panel/Images/x.png"));
    EXPECT_TRUE(QFileInfo(path("Documents/User/10086/Panel/Images")).isDir());

    // A server-supplied id that is no id never names a folder.
    for (const char *bad : {"../10086", "a/b", "..", "", "id with space", "\xe7\x94\xa8"}) {
        signIn(QString::fromUtf8(bad));
        EXPECT_TRUE(QXFileManager::currentUserID().isEmpty()) << bad;
        EXPECT_TRUE(QXFileManager::currentUserPath().isEmpty()) << bad;
    }
    EXPECT_FALSE(QFileInfo::exists(path("Documents/10086")));
}

TEST_F(FileLocations, UnsafeNamesGiveNoPath) {
    signIn("7");
    for (const char *bad : {"../x", "/etc", "a/../../b", "a//b", ".", "a\\b", ""}) {
        EXPECT_TRUE(QXFileManager::currentUserPathWithRelatePath(bad).isEmpty()) << bad;
        EXPECT_TRUE(QXFileManager::userPathWithRelatePath(bad).isEmpty()) << bad;
        EXPECT_TRUE(QXFileManager::chartLayoutPathWithRelatePath(bad).isEmpty()) << bad;
    }
    EXPECT_TRUE(QXFileManager::cachePathWithFolderName("..").isEmpty());
    EXPECT_EQ(QXFileManager::safeFileName("C:\\dir\\report.csv"), "report.csv");
    EXPECT_EQ(QXFileManager::safeFileName("/tmp/../evil.sh"), "evil.sh");
    EXPECT_TRUE(QXFileManager::safeFileName("dir/..").isEmpty());
    EXPECT_TRUE(QXFileManager::safeFileName(QStringLiteral("a\nb")).isEmpty());
}

TEST_F(FileLocations, RemoveFileWithPath) {
    EXPECT_FALSE(QXFileManager::removeFileWithPath(path("missing")));
    EXPECT_FALSE(QXFileManager::removeFileWithPath({}));
    QFile file(path("file.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(QXFileManager::removeFileWithPath(path("file.txt")));
    EXPECT_FALSE(QFileInfo::exists(path("file.txt")));
    ASSERT_TRUE(QDir().mkpath(path("tree/inner")));
    EXPECT_TRUE(QXFileManager::removeFileWithPath(path("tree")));
    EXPECT_FALSE(QFileInfo::exists(path("tree")));
}

// ---- encrypted content files -----------------------------------------------------------------

class ContentFiles : public qx::test::TempLocations {
protected:
    void SetUp() override {
        TempLocations::SetUp();
        m_key = qx::Settings::shared().string("storage.fileContentKey");
    }
    void TearDown() override {
        qx::Settings::shared().set("storage.fileContentKey", m_key);
        TempLocations::TearDown();
    }
    void write(const QString &name, const QByteArray &bytes) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private:
    QString m_key;
};

TEST_F(ContentFiles, BlocksRoundTripUnderTheKeyOfTheSettings) {
    EXPECT_FALSE(QXFileManager::fileContentKey().isEmpty());
    const QByteArray plain = "{\"panelID\":\"p1\",\"latestRequestTime\":1700000000000}";
    const auto block = QXFileManager::encryptContentWithData(plain);
    ASSERT_TRUE(block);
    // Header: the tag's length as ASCII digits padded with zero bytes, then "ver" + version.
    const QByteArray tag = "ver" + QXXApp::appVersion().toUtf8();
    QByteArray field = QByteArray::number(tag.size());
    field.append(4 - field.size(), '\0');
    EXPECT_EQ(block->left(4), field);
    EXPECT_EQ(block->mid(4, tag.size()), tag);
    EXPECT_FALSE(block->contains("panelID"));
    EXPECT_EQ(QXFileManager::decryptContentWithData(*block), plain);

    write("panel.json", *block);
    EXPECT_EQ(QXFileManager::decryptContentAtPath(path("panel.json")), plain);
    EXPECT_EQ(QXFileManager::encryptContentWithData(QByteArray("")), field + tag);
}

TEST_F(ContentFiles, WrongKeyAndDataThatIsNoBlock) {
    const QByteArray plain = "<plist><dict><key>k</key><string>v</string></dict></plist>";
    const auto block = QXFileManager::encryptContentWithData(plain);
    ASSERT_TRUE(block);
    // The cipher carries no check value: under another key the block deciphers to other
    // bytes, which the readers of content files then fail to parse.
    qx::Settings::shared().set("storage.fileContentKey", "another key");
    const auto wrong = QXFileManager::decryptContentWithData(*block);
    ASSERT_TRUE(wrong);
    EXPECT_NE(*wrong, plain);
    EXPECT_FALSE(wrong->contains("plist"));

    // Data without the header is no block: nothing, so callers fall back to the plain file.
    for (const QByteArray &bad : {QByteArray(), QByteArray("ab"), plain, QByteArray("12\0\0ver"),
                                  QByteArray("9999ver1"), QByteArray("-1\0\0abcdef")})
        EXPECT_FALSE(QXFileManager::decryptContentWithData(bad)) << bad.toStdString();
    EXPECT_FALSE(QXFileManager::decryptContentAtPath(path("missing.json")));
    EXPECT_FALSE(QXFileManager::decryptContentAtPath(QString()));
}

} // namespace
