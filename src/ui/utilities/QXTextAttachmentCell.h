// Inline images of texts (QXTextAttachment, core/utilities/QXAttributedText.h) inside a
// QTextDocument. The cell draws the attachment's image at its size, moved up by its baseline
// offset (negative: down) and right by its horizontal offset; the line keeps the image's height.
//
//     QXTextAttachmentCell::registerOn(label->document());
//     QTextCursor cursor(document);
//     QXTextAttachmentCell::insert(cursor, QXImageRef{"images/general/warning_n", {12, 12}}
//                                              .textAttachmentWithOffsetCreator([] { return QPointF(0, -3); }));
#pragma once

#include "core/utilities/QXAttributedText.h"

#include <QObject>
#include <QTextObjectInterface>

#include <optional>

class QTextCursor;
class QTextDocument;

class QXTextAttachmentCell : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    static constexpr int kObjectType = QTextFormat::UserObject + 37;
    static constexpr int kAttachmentProperty = QTextFormat::UserProperty + 37;

    // Makes the document draw attachments; once per document (the cell is its child).
    static void registerOn(QTextDocument *document);
    // Inserts one attachment character at the cursor, in the cursor's character format.
    static void insert(QTextCursor &cursor, const QXTextAttachment &attachment);
    // The attachment an object format carries, if any.
    static std::optional<QXTextAttachment> attachment(const QTextFormat &format);

    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int position,
                    const QTextFormat &format) override;

private:
    explicit QXTextAttachmentCell(QObject *parent) : QObject(parent) {}
};
