#include "ui/controls/QXTextField.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXControlHelpers.h"

#include "platform/dispatch.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>

QXTextField::QXTextField(QWidget *parent)
    : QLineEdit(parent) {
    setPlaceholderColor(QXPalette::C120());
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // A new field shows the word "Placeholder" until its owner gives it its own.
    setPlaceholderString(QStringLiteral("Placeholder"));
    setText(QString());
    setReadOnly(false);
    setFrame(true);
}

void QXTextField::setCanMouseDownToChangeInputSourceToEnglish(bool on) {
    m_changeToEnglish = on;
    if (!on) {
        setAttribute(Qt::WA_InputMethodEnabled, true);
        setInputMethodHints(inputMethodHints() & ~Qt::ImhLatinOnly);
    }
}

void QXTextField::changeToABC() {
    if (!m_changeToEnglish) return;
    changeTextInputSourceToABC(this);
    setInputMethodHints(inputMethodHints() | Qt::ImhLatinOnly);
}

void QXTextField::focusInEvent(QFocusEvent *event) {
    QLineEdit::focusInEvent(event);
    // Runs even when focus has moved on by then; it then does nothing unless the flag is on.
    QPointer<QXTextField> field(this);
    qx::dispatch::runOnMainAfter(kChangeToABCDelayMs, [field] {
        if (field) field->changeToABC();
    });
}

void QXTextField::enterEvent(QEnterEvent *event) {
    QLineEdit::enterEvent(event);
    changeToABC();
}

void QXTextField::setPlaceholderString(const QString &placeholder) {
    setPlaceholderText(placeholder);
    setPlaceholderColor(m_placeholderColor);
}

void QXTextField::setPlaceholderColor(const APPColor &color) {
    m_placeholderColor = color;
    if (!color.color.isValid() && !color.isThemed()) return; // none: the placeholder stays as it is
    qx_setThemedColor(this, QStringLiteral("__setPlaceholderColor:"), color,
                      [](QObject *object, const QColor &value) {
                          auto *field = static_cast<QXTextField *>(object);
                          QPalette palette = field->palette();
                          palette.setColor(QPalette::PlaceholderText, value);
                          field->setPalette(palette);
                      });
}

QColor QXTextField::shownPlaceholderColor() const {
    return palette().color(QPalette::PlaceholderText);
}

void QXTextField::paintEvent(QPaintEvent *event) {
    if (!hasFrame() && (m_layer.backgroundColor.isValid() || m_layer.borderColor.isValid())) {
        // A field drawn by its layer: the line edit's own panel stays clear.
        if (palette().brush(QPalette::Base) != Qt::transparent) {
            QPalette clear = palette();
            clear.setBrush(QPalette::Base, Qt::transparent);
            setPalette(clear);
        }
    }
    if (m_layer.backgroundColor.alpha() > 0 || (m_layer.borderColor.alpha() > 0 && m_layer.borderWidth > 0)) {
        QPainter painter(this);
        m_layer.paint(painter, QRectF(rect()));
    }
    QLineEdit::paintEvent(event);
}

// ---- helpers ------------------------------------------------------------------------------------

namespace {

void textFieldHelperSetText(QWidget *textField, const QString &text) {
    if (auto *edit = qobject_cast<QLineEdit *>(textField))
        edit->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(textField))
        label->setText(text);
}

QLabel *textFieldHelperLabel(const APPColor &color, bool wrapping, QWidget *parent) {
    auto *label = new QLabel(QString(), parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(QXDigitFont(12));
    label->setWordWrap(wrapping);
    setApp_textColor(label, color);
    return label;
}

} // namespace

void qx_labelStyle(QWidget *textField) {
    if (auto *edit = qobject_cast<QLineEdit *>(textField)) {
        edit->setReadOnly(true);
        edit->setFrame(false);
    } else if (auto *label = qobject_cast<QLabel *>(textField)) {
        label->setFrameShape(QFrame::NoFrame);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
    } else {
        return;
    }
    textField->setFont(QXDigitFont(14));
    setApp_textColor(textField, QXPalette::C101());
    setApp_backgroundColor(textField, QColor(Qt::transparent));
    textField->setAutoFillBackground(false);
    textFieldHelperSetText(textField, QString());
}

void qx_clearString(QWidget *textField) {
    textFieldHelperSetText(textField, QString());
}

void setCustomizeCursorColor(QWidget *textField, const APPColor &color) {
    if (textField) setApp_insertionPointColor(textField, color);
}

void setTipAndText(QWidget *textField, std::nullopt_t) {
    if (textField) textField->setToolTip(QString());
}

void setTipAndText(QWidget *textField, const QString &text) {
    if (!textField) return;
    textFieldHelperSetText(textField, text);
    textField->setToolTip(qx_toolTipForText(text).value_or(QString()));
}

void setTipAndText(QWidget *textField, const QXAttributedText &text) {
    // Labels and line edits show the characters; the styling of a run is not kept by them.
    setTipAndText(textField, text.text());
}

std::optional<QString> qx_toolTipForText(const QString &text) {
    for (QChar c : text)
        if (!c.isSpace()) return text;
    return std::nullopt;
}

QLabel *QXHelper::labelWithTextColor(const APPColor &color, QWidget *parent) {
    return textFieldHelperLabel(color, false, parent);
}
QLabel *QXHelper::wrappingLabelWithTextColor(const APPColor &color, QWidget *parent) {
    return textFieldHelperLabel(color, true, parent);
}
QLabel *QXHelper::label(QWidget *parent) {
    return labelWithTextColor(QXPalette::C101(), parent);
}
QLabel *QXHelper::wrappingLabel(QWidget *parent) {
    return wrappingLabelWithTextColor(QXPalette::C101(), parent);
}
QLabel *QXHelper::secondaryLabel(QWidget *parent) {
    return labelWithTextColor(QXPalette::C103(), parent);
}
QLabel *QXHelper::secondaryWrappingLabel(QWidget *parent) {
    return wrappingLabelWithTextColor(QXPalette::C103(), parent);
}
