#include "ui/utilities/QXTextAttachmentCell.h"

#include "ui/appearance/QXImages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QSizeF textAttachmentSize(const QXTextAttachment &attachment, const QImage &image) {
    if (attachment.size.isValid() && !attachment.size.isEmpty())
        return attachment.size;
    return image.isNull() ? QSizeF() : QSizeF(image.size()) / image.devicePixelRatio();
}

} // namespace

void QXTextAttachmentCell::registerOn(QTextDocument *document) {
    if (!document)
        return;
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    if (dynamic_cast<QXTextAttachmentCell *>(layout->handlerForObject(kObjectType)))
        return;
    layout->registerHandler(kObjectType, new QXTextAttachmentCell(document));
}

void QXTextAttachmentCell::insert(QTextCursor &cursor, const QXTextAttachment &attachment) {
    QTextCharFormat format = cursor.charFormat();
    format.setObjectType(kObjectType);
    format.setProperty(kAttachmentProperty, QVariant::fromValue(attachment));
    cursor.insertText(QString(QChar(QChar::ObjectReplacementCharacter)), format);
}

std::optional<QXTextAttachment> QXTextAttachmentCell::attachment(const QTextFormat &format) {
    const QVariant value = format.property(kAttachmentProperty);
    if (value.metaType() != QMetaType::fromType<QXTextAttachment>())
        return std::nullopt;
    return value.value<QXTextAttachment>();
}

QSizeF QXTextAttachmentCell::intrinsicSize(QTextDocument *, int, const QTextFormat &format) {
    const std::optional<QXTextAttachment> a = attachment(format);
    if (!a)
        return {};
    return textAttachmentSize(*a, a->size.isEmpty() ? QXImages::imageForReference(a->imageIdentifier) : QImage());
}

void QXTextAttachmentCell::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                                      const QTextFormat &format) {
    const std::optional<QXTextAttachment> a = attachment(format);
    if (!a || !painter)
        return;
    const QImage image = QXImages::imageForReference(a->imageIdentifier);
    if (image.isNull())
        return;
    // Up by the baseline offset (the view's y grows downwards), right by the horizontal one.
    painter->drawImage(QRectF(rect.topLeft() + QPointF(a->horizontalOffset, -a->baselineOffset), rect.size()), image);
}
