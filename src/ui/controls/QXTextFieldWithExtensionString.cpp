#include "ui/controls/QXTextFieldWithExtensionString.h"

#include "core/utilities/QXTextUtil.h"
#include "ui/controls/QXInputFormatter.h"
#include "ui/controls/QXTradeTool.h"

QXAttributedText qx_replacingText(const QString &string, const QXAttributedText &text) {
    return QXAttributedText(string, text.isEmpty() ? QXTextAttributes{} : text.attributesAt(0));
}

QXTextFieldWithExtensionString::QXTextFieldWithExtensionString(
    std::optional<QXAttributedText> extensionString, QXTradeInputType inputType,
    std::optional<QXNumberFormatter> priceFormatter, QWidget *parent)
    : QXCommonTextField(parent)
    , m_extensionString(std::move(extensionString))
    , m_inputType(inputType)
    , m_priceFormatter(std::move(priceFormatter)) {
    if (m_inputType == QXTradeInputType::price)
        setValidator(QXInputFormatter::inputFormatterWithPartialPattern(pricePattern(), this));
    connect(this, &QLineEdit::textEdited, this, [this] { textDidChange(); });
}

QXAttributedText QXTextFieldWithExtensionString::storedStringValue() const {
    // The line edit holds the characters; the attributes come from the last value set.
    if (m_value.text() == QLineEdit::text()) return m_value;
    return qx_replacingText(QLineEdit::text(), m_value);
}

void QXTextFieldWithExtensionString::setAttributedStringValue(const QXAttributedText &value) {
    m_value = value;
    QLineEdit::setText(value.text());
}

QXAttributedText QXTextFieldWithExtensionString::attributedStringValue() const {
    const QXAttributedText value = storedStringValue();
    if (!m_extensionString) return value;
    const qsizetype n = m_extensionString->length();
    if (!value.text().endsWith(m_extensionString->text())) return value;
    return value.mid(0, value.length() - n);
}

void QXTextFieldWithExtensionString::setText(const QXAttributedText &text) {
    setAttributedStringValue(text);
    reformatText();
}

void QXTextFieldWithExtensionString::reformatText() {
    QString text = attributedStringValue().text();
    if (m_inputType == QXTradeInputType::price && m_priceFormatter)
        text = m_priceFormatter->formate(QXTextUtil::qx_decimalNumber(text));
    QXAttributedText value(text);
    if (m_extensionString && !text.isEmpty()) value.append(*m_extensionString);
    setAttributedStringValue(value);
}

void QXTextFieldWithExtensionString::focusInEvent(QFocusEvent *event) {
    QXCommonTextField::focusInEvent(event);
    QXAttributedText bare = attributedStringValue();
    // A grouped price ("1,234.50") would fail the input pattern and block every edit: the
    // separators go while the number is edited; the formatter puts them back at the end.
    if (m_inputType == QXTradeInputType::price && bare.text().contains(QLatin1Char(',')))
        bare = qx_replacingText(QString(bare.text()).remove(QLatin1Char(',')), bare);
    if (m_extensionString || bare.text() != QLineEdit::text()) setAttributedStringValue(bare);
}

void QXTextFieldWithExtensionString::textDidEndEditing() {
    QXCommonTextField::textDidEndEditing();
    reformatText();
}

void QXTextFieldWithExtensionString::textDidChange() {
    if (m_inputType == QXTradeInputType::unknown) return;
    const QString text = attributedStringValue().text();
    const QString trimmed = QXTradeTool::trimLeadingZeros(text);
    if (trimmed == QLineEdit::text()) return;
    const int removed = int(text.size() - trimmed.size());
    const int position = cursorPosition();
    setAttributedStringValue(qx_replacingText(trimmed, storedStringValue()));
    setCursorPosition(std::max(0, position - removed));
}
