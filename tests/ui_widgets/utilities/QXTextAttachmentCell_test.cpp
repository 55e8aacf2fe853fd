// Inline images in a text document: drawn at their size, moved by their offsets.
#include "ui/utilities/QXTextAttachmentCell.h"

#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXImagesManifest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

namespace qx_text_attachment_cell_test {

class QXTextAttachmentCellTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile manifest(dir.filePath("manifest.json"));
        ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
        manifest.write(R"({"assets": {"sq": {"glyph": "sq"}}})");
        QFile glyph(dir.filePath("sq.svg"));
        ASSERT_TRUE(glyph.open(QIODevice::WriteOnly));
        glyph.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16"/></svg>)");
        QXImagesManifest::setPath(dir.filePath("manifest.json"));
    }
    void TearDown() override { QXImagesManifest::setPath({}); }

    // The first row of a rendered "x" + attachment that shows the glyph's colour; -1 when none.
    static int topRowOfImage(const QXTextAttachment &attachment, QSizeF *laidOut = nullptr) {
        QTextDocument document;
        QXTextAttachmentCell::registerOn(&document);
        QXTextAttachmentCell::registerOn(&document); // once is enough, twice is harmless
        QTextCursor cursor(&document);
        cursor.insertText("x");
        QXTextAttachmentCell::insert(cursor, attachment);
        if (laidOut)
            *laidOut = document.size();
        QImage canvas(100, 60, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        {
            QPainter p(&canvas);
            p.translate(0, 10);
            document.drawContents(&p);
        }
        const QColor tint = QXImages::tintColor("dark", "normal");
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (canvas.pixelColor(x, y) == tint)
                    return y;
        return -1;
    }
    QTemporaryDir dir;
};

TEST_F(QXTextAttachmentCellTest, DrawsTheImageMovedByItsOffset) {
    QSizeF plainSize;
    const int plain = topRowOfImage(QXImageRef{"sq", {10, 10}}.textAttachmentWithOffsetCreator(), &plainSize);
    ASSERT_GE(plain, 0) << "the image is drawn";
    EXPECT_EQ(topRowOfImage(QXImageRef{"sq", {10, 10}}.textAttachmentWithOffsetCreator([] { return QPointF(0, -3); })),
              plain + 3)
        << "three points lower";
    EXPECT_EQ(topRowOfImage(QXImageRef{"sq", {10, 10}}.textAttachmentWithOffsetCreator([] { return QPointF(0, 2); })),
              plain - 2);
    // No size: the image's own (16 points) sets the line.
    QSizeF naturalSize;
    EXPECT_GE(topRowOfImage(QXImageRef{"sq", {}}.textAttachmentWithOffsetCreator(), &naturalSize), 0);
    EXPECT_GT(naturalSize.height(), plainSize.height());
}

TEST_F(QXTextAttachmentCellTest, CarriesTheAttachmentInItsFormat) {
    const QXTextAttachment a{"images/general/close_n", {12, 12}, -3, 1};
    QTextCharFormat format;
    format.setProperty(QXTextAttachmentCell::kAttachmentProperty, QVariant::fromValue(a));
    EXPECT_EQ(QXTextAttachmentCell::attachment(format), a);
    EXPECT_EQ(QXTextAttachmentCell::attachment(QTextCharFormat()), std::nullopt);
}

} // namespace qx_text_attachment_cell_test
