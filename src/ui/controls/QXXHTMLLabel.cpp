#include "ui/controls/QXXHTMLLabel.h"

#include "core/utilities/QXAttributedTextHTML.h"
#include "core/utilities/QXStringUtil.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <utility>

namespace {

QXXHTMLLabel::ExternalOpener &htmlLabelExternalOpener() {
    static QXXHTMLLabel::ExternalOpener opener = [](const QUrl &link) { QDesktopServices::openUrl(link); };
    return opener;
}

// The character format of a run: what a label shows of its attributes.
QTextCharFormat htmlLabelCharFormat(const QXTextAttributes &attributes, const std::optional<QFont> &font) {
    QTextCharFormat format;
    if (font)
        format.setFont(*font);
    else if (attributes.font)
        format.setFont(QXFontFromDescriptor(*attributes.font));
    if (attributes.foregroundColor)
        format.setForeground(QXPalette::colorForReference(*attributes.foregroundColor).correctParam());
    if (attributes.underline.value_or(false) || attributes.underlineStyle.value_or(0) != 0)
        format.setFontUnderline(true);
    if (attributes.strikethrough.value_or(false)) format.setFontStrikeOut(true);
    if (attributes.link) {
        format.setAnchor(true);
        format.setAnchorHref(*attributes.link);
    }
    return format;
}

} // namespace

QXXHTMLLabel::QXXHTMLLabel(QWidget *parent)
    : QTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::NoWrap);
    setAcceptRichText(true);
    setUndoRedoEnabled(false);
    document()->setDocumentMargin(0);
    // Draws no background: whatever is behind shows through.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    QPalette transparent = palette();
    transparent.setColor(QPalette::Base, Qt::transparent);
    setPalette(transparent);
    setMinimumSize(20, 20);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void QXXHTMLLabel::setHTMLString(const QString &html) {
    if (!QXIsNonEmptyString(html)) return;
    document()->setHtml(html);
    textDidChange();
}

void QXXHTMLLabel::setCustomizedHTMLString(const QString &text) {
    if (!QXIsNonEmptyString(text)) return;
    setAttributedDocument(text, std::nullopt);
}

void QXXHTMLLabel::setCustomizedHTMLString(const QString &text, const QFont &font) {
    if (!QXIsNonEmptyString(text)) return;
    setAttributedDocument(text, font);
}

void QXXHTMLLabel::setAttributedDocument(const QString &text, const std::optional<QFont> &font) {
    QXAttributedText attributed;
    if (font) {
        // The links carry only their address; the font covers everything below.
        attributed =
            QXAttributedTextHTML::replaceHTMLLinksFromString(text, std::nullopt, [](const QString &address) {
                QXTextAttributes link;
                if (!address.isEmpty() && QUrl(address, QUrl::StrictMode).isValid()) link.link = address;
                return link;
            });
    } else {
        attributed = QXAttributedTextHTML::replaceHTMLLinksFromString(text);
    }
    // The text goes in character by character: nothing of it is read as markup.
    document()->clear();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (const QXAttributedText::Run &run : attributed.runs())
        cursor.insertText(attributed.text().mid(run.start, run.length),
                          htmlLabelCharFormat(run.attributes, font));
    cursor.endEditBlock();
    textDidChange();
}

void QXXHTMLLabel::textDidChange() {
    document()->adjustSize();
    updateGeometry();
    viewport()->update();
}

void QXXHTMLLabel::setTextContainerWidth(std::optional<qreal> width) {
    m_containerWidth = width;
    if (width) {
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(int(std::ceil(*width)));
    } else {
        setLineWrapMode(QTextEdit::NoWrap);
    }
    updateGeometry();
}

QSize QXXHTMLLabel::intrinsicContentSize() const {
    QTextDocument *doc = document();
    if (doc->isEmpty()) return QSize(0, 0);
    const QSizeF size = doc->documentLayout()->documentSize();
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

QSize QXXHTMLLabel::sizeHint() const {
    return intrinsicContentSize().expandedTo(minimumSizeHint());
}

QSize QXXHTMLLabel::minimumSizeHint() const {
    return QSize(20, 20);
}

bool QXXHTMLLabel::opensLinkByDefault(const QUrl &link) {
    const QString scheme = link.scheme().toLower();
    return link.isValid() && (scheme == u"http" || scheme == u"https");
}

QXXHTMLLabel::ExternalOpener QXXHTMLLabel::setExternalOpener(ExternalOpener opener) {
    return std::exchange(htmlLabelExternalOpener(), std::move(opener));
}

void QXXHTMLLabel::clickedOnLink(const QUrl &link, quint64 index) {
    if (m_linkClickAction) {
        m_linkClickAction(link, index);
        return;
    }
    // Links come from server texts: anything but a web page is not ours to open.
    if (opensLinkByDefault(link) && htmlLabelExternalOpener()) htmlLabelExternalOpener()(link);
}

void QXXHTMLLabel::mousePressEvent(QMouseEvent *event) {
    m_pressedAnchor = event->button() == Qt::LeftButton ? anchorAt(event->position().toPoint()) : QString();
    QTextEdit::mousePressEvent(event);
}

void QXXHTMLLabel::mouseReleaseEvent(QMouseEvent *event) {
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const QString anchor = anchorAt(at);
    const QString pressed = std::exchange(m_pressedAnchor, QString());
    if (anchor.isEmpty() || anchor != pressed) return;
    clickedOnLink(QUrl(anchor), quint64(std::max(0, cursorForPosition(at).position())));
}
