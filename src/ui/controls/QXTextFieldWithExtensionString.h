// A common text field for numbers with a fixed suffix, the extension string (a space and a
// currency code after an amount, say).
//
// The suffix is shown only while the field rests with text, is taken off when the field takes
// focus and put back when the edit ends; reading the value never includes it. By its input
// type the field keeps leading zeros out of what is typed and, for prices, takes at most nine
// integer and two fraction digits and can pass the value through a price formatter:
//
//     auto *amount = new QXTextFieldWithExtensionString(
//         QXAttributedText(QStringLiteral(" USD")), QXTradeInputType::amount, std::nullopt, parent);
//     amount->setText(QXAttributedText(QStringLiteral("1200"))); // shows "1200 USD"
//
// The line edit shows the characters of the value in the field's own font and colour; the
// attributes of the value and of the suffix are kept with it for whoever reads it.
#pragma once

#include "core/utilities/QXAttributedText.h"
#include "core/utilities/QXNumberFormatter.h"
#include "ui/controls/QXCommonTextField.h"
#include "ui/controls/QXTradeInputType.h"

#include <optional>

// The attributed text with its whole text replaced by `string`, which takes the attributes of
// the old text's first character (none when it was empty). `text` is not changed. The
// allocation detail cells use the same rule.
QXAttributedText qx_replacingText(const QString &string, const QXAttributedText &text);

class QXTextFieldWithExtensionString : public QXCommonTextField {
    Q_OBJECT
public:
    // The only way to make one. A price field refuses what does not fit "^\d{0,9}(\.\d{0,2})?$".
    QXTextFieldWithExtensionString(std::optional<QXAttributedText> extensionString,
                                   QXTradeInputType inputType,
                                   std::optional<QXNumberFormatter> priceFormatter,
                                   QWidget *parent = nullptr);

    static QString pricePattern() { return QStringLiteral("^\\d{0,9}(\\.\\d{0,2})?$"); }

    const std::optional<QXAttributedText> &extensionString() const { return m_extensionString; }
    virtual void setExtensionString(std::optional<QXAttributedText> extension) {
        m_extensionString = std::move(extension);
    }
    QXTradeInputType inputType() const { return m_inputType; }
    virtual void setInputType(QXTradeInputType type) { m_inputType = type; }
    const std::optional<QXNumberFormatter> &priceFormatter() const { return m_priceFormatter; }
    virtual void setPriceFormatter(std::optional<QXNumberFormatter> formatter) {
        m_priceFormatter = std::move(formatter);
    }

    // The value without the suffix.
    QXAttributedText attributedStringValue() const;
    // The value as the field holds it, suffix included.
    void setAttributedStringValue(const QXAttributedText &value);
    QXAttributedText storedStringValue() const;

    // Puts a value in: sets it, then reformats it (suffix included).
    virtual void setText(const QXAttributedText &text);
    using QLineEdit::setText;
    // The value without suffix, through the price formatter for a price field that has one, and
    // the suffix after it when there is text.
    virtual void reformatText();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void textDidEndEditing() override;
    // After each edit of the user: leading zeros go for every known input type.
    virtual void textDidChange();

private:
    std::optional<QXAttributedText> m_extensionString;
    QXTradeInputType m_inputType;
    std::optional<QXNumberFormatter> m_priceFormatter;
    QXAttributedText m_value;
};
