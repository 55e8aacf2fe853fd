#include "ui/controls/QXTextView.h"

#include <QPainter>
#include <QTextDocument>

namespace {
// The padding of a line inside its container, on both sides.
constexpr qreal kTextViewLinePadding = 5;
} // namespace

QXTextView::QXTextView(QWidget *parent)
    : QPlainTextEdit(parent) {
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(0);
    setTextContainerInset(QSizeF());
    connect(this, &QPlainTextEdit::textChanged, viewport(), qOverload<>(&QWidget::update));
}

void QXTextView::setPlaceholderString(const std::optional<QString> &placeholder) {
    m_placeholderString = placeholder;
    viewport()->update();
}

void QXTextView::setPlaceholderColor(const std::optional<QColor> &color) {
    m_placeholderColor = color;
    viewport()->update();
}

void QXTextView::setTextContainerInset(const QSizeF &inset) {
    m_inset = inset;
    const int horizontal = qRound(inset.width() + kTextViewLinePadding);
    const int vertical = qRound(inset.height());
    setViewportMargins(horizontal, vertical, horizontal, vertical);
    viewport()->update();
}

QRectF QXTextView::placeholderRect(const QPointF &origin, const QSizeF &viewSize) {
    const qreal x = origin.x() + 6;
    return QRectF(x, origin.y() - 1, viewSize.width() - 2 * x, viewSize.height());
}

bool QXTextView::isShowingPlaceholder() const {
    return m_placeholderString && document()->isEmpty();
}

QColor QXTextView::effectivePlaceholderColor() const {
    return m_placeholderColor.value_or(palette().color(QPalette::Text));
}

void QXTextView::paintEvent(QPaintEvent *event) {
    QPlainTextEdit::paintEvent(event);
    if (!isShowingPlaceholder()) return;
    QPainter painter(viewport());
    // The rectangle is the view's; the viewport sits inside the margins.
    painter.translate(-viewport()->geometry().topLeft());
    painter.setFont(font());
    painter.setPen(effectivePlaceholderColor());
    painter.drawText(placeholderRect(textContainerOrigin(), QSizeF(size())),
                     Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, *m_placeholderString);
}

void QXTextView::focusInEvent(QFocusEvent *event) {
    viewport()->update();
    if (m_didBecomeFirstResponder) m_didBecomeFirstResponder();
    QPlainTextEdit::focusInEvent(event);
}

void QXTextView::focusOutEvent(QFocusEvent *event) {
    viewport()->update();
    QPlainTextEdit::focusOutEvent(event);
}
