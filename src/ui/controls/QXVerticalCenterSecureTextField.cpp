#include "ui/controls/QXVerticalCenterSecureTextField.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/controls/QXVerticalCenterTextField.h"
#include "ui/controls/QXXTextField.h"

#include <QFontMetricsF>

QXSecureTextField::QXSecureTextField(QWidget *parent)
    : QLineEdit(parent) {
    initialization();
}

QString QXSecureTextField::defaultPlaceholder() {
    return QStringLiteral("请输入密码");
}

void QXSecureTextField::initialization() {
    setEchoMode(QLineEdit::Password);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The placeholder is light grey in the 15-point digit font; the typed text keeps the
    // field's font. Qt draws the placeholder in the field's font, so the field takes the
    // placeholder's size while it is empty.
    QPalette palette = this->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::PlaceholderText, QColor(0xAA, 0xAA, 0xAA));
    setPalette(palette);
    setFont(QXDigitFont(kPlaceholderFontSize));
    setPlaceholderText(defaultPlaceholder());
    setText(QString());
    setReadOnly(false);
    setFrame(true);
    setAutoFillBackground(true);
}

QRectF QXVerticalCenterSecureTextFieldCell::adjustedFrameToVerticallyCenterText(const QRectF &rect,
                                                                                double ascender,
                                                                                double descender) {
    return QXVerticalCenterTextFieldCell::adjustedFrameToVerticallyCenterText(
        rect, ascender, descender, kHorizontalInset, kVerticalExtra);
}

QRectF QXVerticalCenterSecureTextFieldCell::adjustedFrameToVerticallyCenterText(const QRectF &rect,
                                                                                const QFont &font) {
    const QFontMetricsF metrics(font);
    return adjustedFrameToVerticallyCenterText(rect, metrics.ascent(), -metrics.descent());
}

QXVerticalCenterSecureTextField::QXVerticalCenterSecureTextField(QWidget *parent)
    : QXSecureTextField(parent) {
    updateTextMargins();
}

QRectF QXVerticalCenterSecureTextField::textRect() const {
    return QXVerticalCenterSecureTextFieldCell::adjustedFrameToVerticallyCenterText(QRectF(rect()), font());
}

void QXVerticalCenterSecureTextField::updateTextMargins() {
    setTextMargins(qx_textMarginsForRect(QRectF(rect()), textRect()));
}

void QXVerticalCenterSecureTextField::focusInEvent(QFocusEvent *event) {
    QXSecureTextField::focusInEvent(event);
    if (m_firstResponderCallBack) m_firstResponderCallBack();
}

void QXVerticalCenterSecureTextField::resizeEvent(QResizeEvent *event) {
    QXSecureTextField::resizeEvent(event);
    updateTextMargins();
}

void QXVerticalCenterSecureTextField::changeEvent(QEvent *event) {
    QXSecureTextField::changeEvent(event);
    if (event->type() == QEvent::FontChange) updateTextMargins();
}
