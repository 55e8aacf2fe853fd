#include "ui/controls/QXXTextField.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/controls/QXVerticalCenterTextField.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

#include <cmath>

namespace {

// Gives line edits a caret of no width, so that a field can paint its own.
class QXXTextFieldCaretlessStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override {
        if (metric == PM_TextCursorWidth) return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle *xTextFieldCaretlessStyle() {
    static QPointer<QXXTextFieldCaretlessStyle> style;
    if (!style) {
        style = new QXXTextFieldCaretlessStyle;
        style->setParent(qApp);
    }
    return style;
}

QColor xTextFieldLightGray() {
    return QColor(0xAA, 0xAA, 0xAA);
}

QColor xTextFieldResolved(const APPColor &color) {
    return color.isThemed() ? color.correctParam() : color.color;
}

bool xTextFieldHasWindow(const QWidget *field) {
    return field && (field->parentWidget() || field->isVisible());
}

} // namespace

// ---- caret --------------------------------------------------------------------------------------

QXFieldCaret::QXFieldCaret(QLineEdit *field)
    : m_field(field) {}

bool QXFieldCaret::needsOwnCaret(const QColor &caret, const QColor &text) {
    return caret.isValid() && caret != text;
}

void QXFieldCaret::setColor(const QColor &color) {
    m_color = color;
    refresh();
}

void QXFieldCaret::refresh() {
    if (!m_field) return;
    const bool own = needsOwnCaret(m_color, m_field->palette().color(QPalette::Text));
    if (own != m_own) {
        m_own = own;
        m_field->setStyle(own ? xTextFieldCaretlessStyle() : nullptr);
    }
    m_field->update();
}

void QXFieldCaret::paint(QPainter &painter, const QRect &cursorRect) const {
    if (!m_own || !m_field || !m_field->hasFocus() || m_field->isReadOnly() || m_field->hasSelectedText())
        return;
    // The line edit's caret rectangle reaches 5 points left of the caret.
    painter.fillRect(QRect(cursorRect.left() + 5, cursorRect.top(), 1, cursorRect.height()), m_color);
}

// ---- cells --------------------------------------------------------------------------------------

QRectF QXXTextFieldCell::adjustedFrameToVerticallyCenterText(const QRectF &rect, double ascender,
                                                             double descender, double xPadding) {
    if (rect.width() <= 0 || rect.height() <= 0) return rect;
    const QRectF inset = QXVerticalCenterTextFieldCell::adjustedFrameToVerticallyCenterText(
        rect, ascender, descender, xPadding, kVerticalExtra);
    if (inset.width() < 1 || inset.height() < 1) return rect;
    return inset;
}

QRectF QXXTextFieldCell::adjustedFrameToVerticallyCenterText(const QRectF &rect, const QFont &font,
                                                             double xPadding) {
    const QFontMetricsF metrics(font);
    return adjustedFrameToVerticallyCenterText(rect, metrics.ascent(), -metrics.descent(), xPadding);
}

QRectF QXXSecureTextFieldCell::adjustedFrameToVerticallyCenterText(const QRectF &rect, double ascender,
                                                                   double descender) {
    return QXVerticalCenterTextFieldCell::adjustedFrameToVerticallyCenterText(
        rect, ascender, descender, kHorizontalInset, QXXTextFieldCell::kVerticalExtra);
}

QRectF QXXSecureTextFieldCell::adjustedFrameToVerticallyCenterText(const QRectF &rect, const QFont &font) {
    const QFontMetricsF metrics(font);
    return adjustedFrameToVerticallyCenterText(rect, metrics.ascent(), -metrics.descent());
}

QMargins qx_textMarginsForRect(const QRectF &bounds, const QRectF &textRect) {
    const auto clamp = [](double v) { return std::max(0, static_cast<int>(std::lround(v))); };
    return QMargins(clamp(textRect.left() - bounds.left()), clamp(textRect.top() - bounds.top()),
                    clamp(bounds.right() - textRect.right()), clamp(bounds.bottom() - textRect.bottom()));
}

// ---- shared look --------------------------------------------------------------------------------

QXXTextFieldLook::QXXTextFieldLook(QLineEdit *field)
    : m_field(field)
    , m_caret(field) {}

void QXXTextFieldLook::setBorderColor(const APPColor &color) {
    m_borderColor = color;
    m_layer.borderColor = xTextFieldResolved(color);
    m_field->update();
}

void QXXTextFieldLook::setBorderWidth(double width) {
    m_layer.borderWidth = width;
    m_field->update();
}

void QXXTextFieldLook::setCornerRadius(double radius) {
    m_layer.cornerRadius = radius;
    m_field->update();
}

void QXXTextFieldLook::setCustomizeCursorColor(const APPColor &color) {
    if (!xTextFieldHasWindow(m_field)) return;
    m_caret.setColor(xTextFieldResolved(color));
}

QColor QXXTextFieldLook::shownPlaceholderColor() const {
    return m_field->palette().color(QPalette::PlaceholderText);
}

void QXXTextFieldLook::applyPlaceholderColor(const QColor &color) {
    QPalette palette = m_field->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::PlaceholderText, color);
    m_field->setPalette(palette);
}

void QXXTextFieldLook::resetPlaceholderColor() {
    const QPalette standard = QApplication::palette(m_field);
    QPalette palette = m_field->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::PlaceholderText, standard.color(group, QPalette::PlaceholderText));
    m_field->setPalette(palette);
}

void QXXTextFieldLook::lookFocusIn() {
    const QColor highlighted = xTextFieldResolved(m_highlightedBorderColor);
    if (highlighted.isValid()) {
        m_layer.borderColor = highlighted;
        m_field->update();
    }
}

void QXXTextFieldLook::lookFocusOut() {
    if (xTextFieldResolved(m_highlightedBorderColor).isValid()) {
        m_layer.borderColor = xTextFieldResolved(m_borderColor);
        m_field->update();
    }
}

void QXXTextFieldLook::lookMovedToWindow() {
    const QColor cursor = xTextFieldResolved(m_cursorColor);
    if (cursor.isValid()) m_caret.setColor(cursor);
}

void QXXTextFieldLook::lookPaint(QPainter &painter, const QRect &cursorRect) {
    m_caret.paint(painter, cursorRect);
}

// ---- text field ---------------------------------------------------------------------------------

namespace {

// What both fields set up alike: no frame or focus ring, black text on clear, one line with the
// tail cut, no completion, a light grey border of 1 with corners of 3.
void xTextFieldSetup(QLineEdit *field, QXXTextFieldLook *look) {
    field->setReadOnly(false);
    field->setFrame(false);
    QPalette palette = field->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setBrush(group, QPalette::Base, Qt::transparent);
    }
    field->setPalette(palette);
    field->setCompleter(nullptr);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    look->setBorderWidth(1);
    look->setBorderColor(xTextFieldLightGray());
    look->setCornerRadius(3);
}

} // namespace

QXXTextField::QXXTextField(QWidget *parent)
    : QLineEdit(parent)
    , QXXTextFieldLook(this) {
    xTextFieldSetup(this, this);
    setXPadding(5);
    setFont(QXDigitFont(13));
}

void QXXTextField::setPlaceholderString(const QString &placeholder) {
    setPlaceholderText(placeholder);
    setPlaceholderColor(m_placeholderColor);
}

void QXXTextField::setPlaceholderColor(const APPColor &color) {
    m_placeholderColor = color;
    const QColor resolved = xTextFieldResolved(color);
    if (resolved.isValid() && !placeholderText().isEmpty()) applyPlaceholderColor(resolved);
}

void QXXTextField::setXPadding(double padding) {
    m_xPadding = padding;
    updateTextMargins();
}

QRectF QXXTextField::textRect() const {
    return QXXTextFieldCell::adjustedFrameToVerticallyCenterText(QRectF(rect()), font(), m_xPadding);
}

void QXXTextField::updateTextMargins() {
    setTextMargins(qx_textMarginsForRect(QRectF(rect()), textRect()));
}

void QXXTextField::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    if (auto *delegate = dynamic_cast<QXXTextFieldDelegate *>(m_xDelegate.data()))
        delegate->xTextFieldDidBecomeFirstResponder();
    lookFocusIn();
}

void QXXTextField::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    lookFocusOut();
}

void QXXTextField::paintEvent(QPaintEvent *event) {
    {
        QPainter painter(this);
        qxLayer().paint(painter, QRectF(rect()));
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    lookPaint(painter, cursorRect());
}

void QXXTextField::resizeEvent(QResizeEvent *event) {
    QLineEdit::resizeEvent(event);
    updateTextMargins();
}

void QXXTextField::changeEvent(QEvent *event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) updateTextMargins();
    if (event->type() == QEvent::PaletteChange) lookPaletteChanged();
}

bool QXXTextField::event(QEvent *event) {
    const bool handled = QLineEdit::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) lookMovedToWindow();
    return handled;
}

// ---- secure field -------------------------------------------------------------------------------

QXXSecureTextField::QXXSecureTextField(QWidget *parent)
    : QLineEdit(parent)
    , QXXTextFieldLook(this) {
    setEchoMode(QLineEdit::Password);
    xTextFieldSetup(this, this);
    updateTextMargins();
}

void QXXSecureTextField::setPlaceholderString(const QString &placeholder) {
    setPlaceholderText(placeholder);
    resetPlaceholderColor();
}

void QXXSecureTextField::setPlaceholderColor(const APPColor &color) {
    m_placeholderColor = color;
    const QColor resolved = xTextFieldResolved(color);
    if (resolved.isValid() && !placeholderText().isEmpty()) applyPlaceholderColor(resolved);
}

QRectF QXXSecureTextField::textRect() const {
    return QXXSecureTextFieldCell::adjustedFrameToVerticallyCenterText(QRectF(rect()), font());
}

void QXXSecureTextField::updateTextMargins() {
    setTextMargins(qx_textMarginsForRect(QRectF(rect()), textRect()));
}

void QXXSecureTextField::focusInEvent(QFocusEvent *event) {
    lookFocusIn();
    QLineEdit::focusInEvent(event);
}

void QXXSecureTextField::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    lookFocusOut();
}

void QXXSecureTextField::paintEvent(QPaintEvent *event) {
    {
        QPainter painter(this);
        qxLayer().paint(painter, QRectF(rect()));
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    lookPaint(painter, cursorRect());
}

void QXXSecureTextField::resizeEvent(QResizeEvent *event) {
    QLineEdit::resizeEvent(event);
    updateTextMargins();
}

void QXXSecureTextField::changeEvent(QEvent *event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) updateTextMargins();
    if (event->type() == QEvent::PaletteChange) lookPaletteChanged();
}

bool QXXSecureTextField::event(QEvent *event) {
    const bool handled = QLineEdit::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) lookMovedToWindow();
    return handled;
}
