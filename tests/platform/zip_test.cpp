#include "platform/zip.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <unzip.h>

namespace {

QByteArray readEntry(const QString &archive, const char *name) {
    unzFile uf = unzOpen64(QFile::encodeName(archive).constData());
    if (!uf) return "<no archive>";
    QByteArray out = "<no entry>";
    if (unzLocateFile(uf, name, 1) == UNZ_OK && unzOpenCurrentFile(uf) == UNZ_OK) {
        out.clear();
        char buf[4096];
        int n = 0;
        while ((n = unzReadCurrentFile(uf, buf, sizeof buf)) > 0) out.append(buf, n);
        unzCloseCurrentFile(uf);
    }
    unzClose(uf);
    return out;
}

TEST(Zip, WritesEveryFileUnderItsBaseNameAndReplacesAnOldArchive) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.log"));
    const QString b = dir.filePath(QStringLiteral("日志 b.log"));
    QByteArray big(300000, 'x');
    for (int i = 0; i < big.size(); i += 7) big[i] = char('a' + i % 26);
    for (const auto &[path, content] : {std::pair{a, QByteArray("first\n")}, std::pair{b, big}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QString archive = dir.filePath(QStringLiteral("out.zip"));
    QFile old(archive);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("stale");
    old.close();

    QString error;
    ASSERT_TRUE(qx::zip::zipFiles(archive, {a, b}, &error)) << error.toStdString();
    EXPECT_EQ(readEntry(archive, "a.log"), QByteArray("first\n"));
    EXPECT_EQ(readEntry(archive, "日志 b.log"), big);
    EXPECT_FALSE(QFile::exists(archive + QStringLiteral(".partial")));
}

TEST(Zip, AMissingInputFailsWithAReasonAndLeavesNoArchive) {
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("out.zip"));
    QString error;
    EXPECT_FALSE(qx::zip::zipFiles(archive, {dir.filePath(QStringLiteral("absent.log"))}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("absent.log")));
    EXPECT_FALSE(QFile::exists(archive));
    EXPECT_FALSE(QFile::exists(archive + QStringLiteral(".partial")));
}

} // namespace
