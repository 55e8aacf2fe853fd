#include "ui/utilities/QXWorkspace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace QXWorkspaceTest {

TEST(QXWorkspace, OnlyWebAndMailLinksAndExistingFoldersReachTheDesktop) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath(QStringLiteral("run.sh"));
    const QString launcher = dir.filePath(QStringLiteral("app.desktop"));
    for (const QString &path : {script, launcher}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(script, dir.filePath(QStringLiteral("folder-looking"))));
    const QString folderUrl = QUrl::fromLocalFile(dir.path()).toString();

    std::vector<QUrl> opened;
    const QXHookOverride guard = QXWorkspace::opener().override([&](const QUrl &url) {
        opened.push_back(url);
        return true;
    });
    const struct {
        QString text;
        bool opens;
    } cases[] = {
        {QStringLiteral("https://www.example.com/help?lang=en"), true},
        {QStringLiteral("HTTP://example.com"), true},
        {QStringLiteral("mailto:support@example.com"), true},
        {folderUrl, true},
        {QStringLiteral("file://localhost") + QDir(dir.path()).absolutePath(), true},
        {QUrl::fromLocalFile(script).toString(), false},
        {QUrl::fromLocalFile(launcher).toString(), false},
        {QUrl::fromLocalFile(dir.filePath(QStringLiteral("folder-looking"))).toString(), false},
        {QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing"))).toString(), false},
        {QStringLiteral("file://otherhost") + QDir(dir.path()).absolutePath(), false},
        {QStringLiteral("javascript:alert(1)"), false},
        {QStringLiteral("ftp://example.com/a"), false},
        {QStringLiteral("quarntrade://order?symbol=00700"), false},
        {QStringLiteral("http:nohost"), false},
        {QStringLiteral("www.example.com"), false},
        {QStringLiteral("http://exa mple.com"), false},
        {QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        opened.clear();
        EXPECT_EQ(QXWorkspace::qx_openURLString(c.text), c.opens);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    }
}

TEST(QXWorkspace, TheDesktopRefusingIsReported) {
    const QXHookOverride guard = QXWorkspace::opener().override([](const QUrl &) { return false; });
    EXPECT_FALSE(QXWorkspace::qx_openURL(QUrl(QStringLiteral("https://example.com"))));
}

} // namespace QXWorkspaceTest
