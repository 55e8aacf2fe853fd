#include "core/utilities/QXFileManagerExtension.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace QXFileManagerExtensionTest {

bool writeFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

bool exists(const QString &path) {
    // A link counts as existing even when it points nowhere.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// A user folder (the temporary root) holding the folder to clear, and a folder outside it whose
// content must survive everything.
class ClearFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid() && outside.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("logs/nested")));
        logs = home.filePath(QStringLiteral("logs"));
        ASSERT_TRUE(writeFile(logs + QStringLiteral("/a.log")));
        ASSERT_TRUE(writeFile(logs + QStringLiteral("/.hidden")));
        ASSERT_TRUE(writeFile(logs + QStringLiteral("/nested/b.log")));
        ASSERT_TRUE(writeFile(outside.filePath(QStringLiteral("keep.txt"))));
        ASSERT_TRUE(QFile::link(outside.path(), logs + QStringLiteral("/to-outside")));
        ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("keep.txt")),
                                logs + QStringLiteral("/nested/keep-link")));
        ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("gone")), logs + QStringLiteral("/dangling")));
    }

    QTemporaryDir home;
    QTemporaryDir outside;
    QString logs;
    const QXHookOverride folders =
        QXFileManagerExtension::userFolders().override([this] { return QStringList{home.path()}; });
};

TEST_F(ClearFolderFixture, RemovesEveryEntryKeepsTheFolderAndNeverFollowsLinks) {
    QXFileManagerExtension::removeItemsOfPath(logs);
    EXPECT_TRUE(QFileInfo(logs).isDir());
    EXPECT_TRUE(QDir(logs)
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                    .isEmpty());
    EXPECT_TRUE(exists(outside.filePath(QStringLiteral("keep.txt"))));
}

TEST_F(ClearFolderFixture, ReachingTheFolderThroughALinkInsideTheUserFoldersIsFine) {
    ASSERT_TRUE(QFile::link(logs, home.filePath(QStringLiteral("logs-link"))));
    QXFileManagerExtension::removeItemsOfPath(QVariant(home.filePath(QStringLiteral("logs-link"))));
    EXPECT_FALSE(exists(logs + QStringLiteral("/a.log")));
    EXPECT_TRUE(exists(home.filePath(QStringLiteral("logs-link"))));
}

TEST_F(ClearFolderFixture, RefusesOrIgnoresEverythingElse) {
    ASSERT_TRUE(QFile::link(outside.path(), home.filePath(QStringLiteral("escape"))));
    ASSERT_TRUE(QDir(outside.path()).mkpath(QStringLiteral("victim")));
    ASSERT_TRUE(writeFile(outside.filePath(QStringLiteral("victim/v.txt"))));
    const struct {
        const char *name;
        QVariant path;
    } cases[] = {
        {"a user folder itself", home.path()},
        {"a user folder with a trailing slash", home.path() + u'/'},
        {"a folder outside", outside.filePath(QStringLiteral("victim"))},
        {"a link inside that leads outside", home.filePath(QStringLiteral("escape"))},
        {"a path that climbs out",
         logs + QStringLiteral("/../../") + QDir(outside.path()).dirName() + QStringLiteral("/victim")},
        {"a file", logs + QStringLiteral("/a.log")},
        {"a missing folder", home.filePath(QStringLiteral("missing"))},
        {"an empty text", QString()},
        {"a blank text", QStringLiteral("  ")},
        {"a null value", QVariant::fromValue(nullptr)},
        {"a number", QVariant(42)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QXFileManagerExtension::removeItemsOfPath(c.path);
        EXPECT_TRUE(exists(logs + QStringLiteral("/a.log")));
        EXPECT_TRUE(exists(outside.filePath(QStringLiteral("victim/v.txt"))));
        EXPECT_TRUE(exists(outside.filePath(QStringLiteral("keep.txt"))));
    }
}

} // namespace QXFileManagerExtensionTest
