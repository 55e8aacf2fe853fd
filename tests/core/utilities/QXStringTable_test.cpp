// The string tables: every key used in the sources has a text in all three tables, and the
// three tables agree on keys and placeholders.
#include "core/utilities/QXStringTable.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cstdlib>

namespace QXStringTableTest {

const QXLanguageType kLanguages[] = {QXLanguageTypeSimplifiedChinese, QXLanguageTypeTraditionalChinese,
                                     QXLanguageTypeEnglish};

// Where each key is used: key -> "file:line".
QMap<QString, QString> keysUsedInSources(const QString &sourceDir) {
    // A key is a string literal with one of the two key prefixes. A literal that ends with
    // "_" or "." is the fixed part of a key built at run time and cannot be checked here.
    static const QRegularExpression literal(
        R"re("((?:desktop_mac_common_|desktop_comm_common_)[^"\\\s]*)")re");
    QMap<QString, QString> keys;
    for (const QString &folder : {QStringLiteral("src"), QStringLiteral("app")}) {
        QDirIterator it(sourceDir + u'/' + folder, {"*.h", "*.cpp"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) continue;
            int line = 0;
            while (!file.atEnd()) {
                const QString text = QString::fromUtf8(file.readLine());
                ++line;
                auto matches = literal.globalMatch(text);
                while (matches.hasNext()) {
                    const QString key = matches.next().captured(1);
                    if (key.endsWith(u'_') || key.endsWith(u'.')) continue;
                    if (!keys.contains(key))
                        keys.insert(key,
                                    QStringLiteral("%1:%2").arg(path.mid(sourceDir.size() + 1)).arg(line));
                }
            }
        }
    }
    return keys;
}

// The placeholders of a text: "{name}" (in lower case, as they are filled ignoring case)
// and the count of "%@".
QStringList placeholdersOf(const QString &text) {
    static const QRegularExpression named("\\{([^{}]+)\\}");
    QStringList names;
    auto it = named.globalMatch(text);
    while (it.hasNext())
        names.append(it.next().captured(1).toLower());
    names.sort();
    names.append(QStringLiteral("%@ x%1").arg(text.count(QStringLiteral("%@"))));
    return names;
}

TEST(QXStringTable, TablesLoadAndAgreeOnKeysAndPlaceholders) {
    const QXStringTable &tables = QXStringTable::shared();
    const QHash<QString, QString> &reference = tables.table(QXLanguageTypeSimplifiedChinese);
    ASSERT_FALSE(reference.isEmpty()) << "the simplified-Chinese table did not load";
    for (QXLanguageType language : kLanguages) {
        const QHash<QString, QString> &table = tables.table(language);
        SCOPED_TRACE(QXStringTable::fileName(language).toStdString());
        QStringList missing;
        QStringList extra;
        for (auto it = reference.begin(); it != reference.end(); ++it)
            if (!table.contains(it.key())) missing.append(it.key());
        for (auto it = table.begin(); it != table.end(); ++it) {
            if (!reference.contains(it.key())) extra.append(it.key());
            EXPECT_FALSE(it.value().trimmed().isEmpty()) << "empty text for " << it.key().toStdString();
            if (reference.contains(it.key())) {
                EXPECT_EQ(placeholdersOf(it.value()), placeholdersOf(reference.value(it.key())))
                    << "placeholders differ for " << it.key().toStdString();
            }
        }
        EXPECT_TRUE(missing.isEmpty()) << "missing: " << missing.join(", ").toStdString();
        EXPECT_TRUE(extra.isEmpty()) << "not in zh-Hans: " << extra.join(", ").toStdString();
    }
}

TEST(QXStringTable, EveryKeyUsedInTheSourcesHasAllThreeTexts) {
    const char *sourceDir = std::getenv("QX_SOURCE_DIR");
    if (!sourceDir || !*sourceDir) GTEST_SKIP() << "QX_SOURCE_DIR is not set (ctest sets it)";
    const QMap<QString, QString> used = keysUsedInSources(QString::fromLocal8Bit(sourceDir));
    ASSERT_FALSE(used.isEmpty()) << "no key found under " << sourceDir << "/src";
    for (QXLanguageType language : kLanguages) {
        QStringList missing;
        for (auto it = used.begin(); it != used.end(); ++it)
            if (QXStringTable::shared().text(it.key(), language).isNull())
                missing.append(it.key() + " (" + it.value() + ")");
        EXPECT_TRUE(missing.isEmpty()) << "resources/i18n/" << QXStringTable::fileName(language).toStdString()
                                       << " lacks:\n  " << missing.join("\n  ").toStdString();
    }
}

TEST(QXStringTable, BrokenTableFilesGiveAClearError) {
    QTemporaryDir dir;
    const struct {
        const char *content;
        const char *errorPart;
    } cases[] = {
        {"{\"a\": \"x\",", "not a JSON object"},
        {"[\"a\"]", "not a JSON object"},
        {"{\"a\": 1}", "\"a\" is not a text"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content);
        const QString path = dir.filePath("table.json");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        QHash<QString, QString> table{{"kept", "as it was"}};
        QString error;
        EXPECT_FALSE(QXStringTable::load(path, &table, &error));
        EXPECT_TRUE(error.contains(c.errorPart)) << error.toStdString();
        EXPECT_TRUE(error.contains(path));
        EXPECT_EQ(table.value("kept"), "as it was"); // nothing half-loaded
    }
    QString error;
    QHash<QString, QString> table;
    EXPECT_FALSE(QXStringTable::load(dir.filePath("missing.json"), &table, &error));
    EXPECT_TRUE(error.contains("cannot be read"));
}

} // namespace QXStringTableTest
