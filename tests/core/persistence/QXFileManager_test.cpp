#include "core/persistence/QXFileManager.h"

#include "QXPersistenceTestSupport.h"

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

} // namespace
