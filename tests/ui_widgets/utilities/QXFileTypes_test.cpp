// The allowed file types of open and save panels: kept in order, and the panel really filters.
#include "ui/utilities/QXFileTypes.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>

namespace qx_file_types_test {

TEST(QXFileTypes, WrittenTypesReadBackInOrder) {
    QFileDialog panel;
    EXPECT_FALSE(QXFileTypes::qx_allowedFileTypes(&panel)) << "a new panel allows every type";

    QXFileTypes::setQx_allowedFileTypes(&panel, QList{QXUTType::commaSeparatedText(), QXUTType::zip()});
    EXPECT_EQ(QXFileTypes::qx_allowedFileTypes(&panel),
              (QList{QXUTType::commaSeparatedText(), QXUTType::zip()}));
    EXPECT_EQ(panel.nameFilters(), QStringList{"*.csv *.zip"});
    EXPECT_EQ(panel.defaultSuffix(), "csv");

    QXFileTypes::setQx_allowedFileTypes(&panel, QList{QXUTType::filenameExtension("png"), QXUTType::json()});
    EXPECT_EQ(QXFileTypes::qx_allowedFileTypes(&panel),
              (QList{QXUTType::filenameExtension("png"), QXUTType::json()}));
    EXPECT_EQ(panel.defaultSuffix(), "png");

    // The panel's own texts, as another part of the program may have set them.
    panel.setProperty(QXFileTypes::propertyName(),
                      QStringList{"png", "json", "public.comma-separated-values-text"});
    EXPECT_EQ(QXFileTypes::qx_allowedFileTypes(&panel),
              (QList{QXUTType::filenameExtension("png"), QXUTType::json(), QXUTType::commaSeparatedText()}));

    for (const auto &everyType : {std::optional<QList<QXUTType>>(), std::optional(QList<QXUTType>())}) {
        QXFileTypes::setQx_allowedFileTypes(&panel, QList{QXUTType::log()});
        QXFileTypes::setQx_allowedFileTypes(&panel, everyType);
        EXPECT_FALSE(QXFileTypes::qx_allowedFileTypes(&panel));
        EXPECT_EQ(panel.nameFilters(), QStringList{"*"});
        EXPECT_TRUE(panel.defaultSuffix().isEmpty());
    }

    // An extension that would change the filter's patterns stays a type, but filters nothing out.
    QXFileTypes::setQx_allowedFileTypes(&panel, QList{QXUTType::filenameExtension("a b*")});
    EXPECT_EQ(QXFileTypes::qx_allowedFileTypes(&panel), QList{QXUTType::filenameExtension("a b*")});
    EXPECT_EQ(panel.nameFilters(), QStringList{"*"});

    QXFileTypes::setQx_allowedFileTypes(nullptr, QList{QXUTType::zip()});
    EXPECT_FALSE(QXFileTypes::qx_allowedFileTypes(nullptr));
}

TEST(QXFileTypes, PanelListsOnlyAllowedFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"table.csv", "export.zip", "notes.txt", "trace.log"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFileDialog panel;
    panel.setOption(QFileDialog::DontUseNativeDialog);
    QXFileTypes::setQx_allowedFileTypes(&panel, QList{QXUTType::commaSeparatedText(), QXUTType::zip()});
    auto *model = panel.findChild<QFileSystemModel *>();
    ASSERT_NE(model, nullptr);
    bool loaded = false;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &panel,
                     [&](const QString &path) { loaded = loaded || path == dir.path(); });
    panel.setDirectory(dir.path());

    const auto listed = [&] {
        QStringList names;
        const QModelIndex folder = model->index(dir.path());
        for (int row = 0; row < model->rowCount(folder); ++row) {
            const QModelIndex index = model->index(row, 0, folder);
            if (model->flags(index) & Qt::ItemIsEnabled) names.append(model->fileName(index));
        }
        names.sort();
        return names;
    };
    ASSERT_TRUE(qx::test::waitUntil([&] { return loaded; }));
    EXPECT_EQ(listed(), (QStringList{"export.zip", "table.csv"}));

    QXFileTypes::setQx_allowedFileTypes(&panel, std::nullopt);
    EXPECT_TRUE(qx::test::waitUntil([&] { return listed().size() == 4; })) << listed().join(' ').toStdString();
}

} // namespace qx_file_types_test
