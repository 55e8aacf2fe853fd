// A read-only, transparent text view used as a label whose text holds links: agreement lines,
// tips with a link, permission notes.
//
// It shows either an HTML document (setHTMLString, rendered by QTextDocument: no scripts and
// nothing fetched from the network) or a plain string in which only link tags
// <a href="…">…</a> become links (setCustomizedHTMLString; everything else is literal text,
// never read as markup). It sizes itself to its laid-out text, and is never smaller than
// 20 × 20.
//
// A click on a link goes to linkClickAction with the link and the character index of the
// click. Without an action, only http and https links open, in the desktop's browser; any
// other scheme is ignored.
//
// Owners set the font, the text colour and the width of the text (setTextContainerWidth);
// without a width each paragraph takes one line.
#pragma once

#include <QTextEdit>
#include <QUrl>

#include <functional>
#include <optional>

class QXXHTMLLabel : public QTextEdit {
    Q_OBJECT
public:
    using LinkClickAction = std::function<void(const QUrl &link, quint64 index)>;

    explicit QXXHTMLLabel(QWidget *parent = nullptr);

    // Empty or blank text leaves the current text as it is.
    void setHTMLString(const QString &html);
    void setCustomizedHTMLString(const QString &text);
    // The whole text in the font, the links without a colour of their own.
    void setCustomizedHTMLString(const QString &text, const QFont &font);

    const LinkClickAction &linkClickAction() const { return m_linkClickAction; }
    void setLinkClickAction(LinkClickAction action) { m_linkClickAction = std::move(action); }

    // The width the text wraps at; none: no wrapping.
    std::optional<qreal> textContainerWidth() const { return m_containerWidth; }
    void setTextContainerWidth(std::optional<qreal> width);

    // The laid-out text's size; zero without text.
    QSize intrinsicContentSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // What a click on the link does without an action: true when the link is opened (http
    // and https only).
    static bool opensLinkByDefault(const QUrl &link);
    // Opens links for the default handling (the desktop's browser); tests install their own.
    // Returns the previous opener.
    using ExternalOpener = std::function<void(const QUrl &)>;
    static ExternalOpener setExternalOpener(ExternalOpener opener);

    // Handles a click on the link at the index, as a click with the mouse does.
    void clickedOnLink(const QUrl &link, quint64 index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setAttributedDocument(const QString &text, const std::optional<QFont> &font);
    void textDidChange();

    LinkClickAction m_linkClickAction;
    std::optional<qreal> m_containerWidth;
    QString m_pressedAnchor;
};
