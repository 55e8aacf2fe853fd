#include "ui/controls/QXInputFormatter.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>

QXInputFormatter::QXInputFormatter(QObject *parent)
    : QValidator(parent) {}

QXInputFormatter *QXInputFormatter::inputFormatterWithMaxLength(qint64 maxLength, QObject *parent) {
    auto *formatter = new QXInputFormatter(parent);
    formatter->setMaxLength(maxLength);
    return formatter;
}

QXInputFormatter *
QXInputFormatter::inputFormatterWithPartialValidater(std::function<bool(const QString &)> validater,
                                                     QObject *parent) {
    if (!validater) return nullptr;
    auto *formatter = new QXInputFormatter(parent);
    formatter->setPartialValidater(std::move(validater));
    return formatter;
}

QXInputFormatter *QXInputFormatter::inputFormatterWithPartialPattern(const QString &pattern,
                                                                     QObject *parent) {
    if (pattern.isEmpty()) return nullptr;
    auto *formatter = new QXInputFormatter(parent);
    formatter->setPartialPattern(pattern);
    return formatter;
}

QXInputFormatter *
QXInputFormatter::inputFormatterWithDelegate(const std::shared_ptr<QXInputFormatterDelegate> &delegate,
                                             QObject *parent) {
    if (!delegate) return nullptr;
    auto *formatter = new QXInputFormatter(parent);
    formatter->setDelegate(delegate);
    return formatter;
}

bool QXInputFormatter::isPartialStringValid(const QString &partialString,
                                            std::optional<QString> *newEditingString, QString *) {
    if (m_maxLength > 0 && partialString.size() > m_maxLength) return false;
    if (!m_spaceEnable && partialString.contains(QLatin1Char(' '))) return false;

    QString text = partialString;
    bool replaced = false;
    for (const auto &[key, value] : m_replacedStringPairs) {
        if (!key.isEmpty() && text.contains(key)) {
            text.replace(key, value);
            replaced = true;
        }
    }

    if (!text.isEmpty()) {
        bool accepted = true;
        if (m_partialValidater) {
            accepted = m_partialValidater(text);
        } else if (!m_partialPattern.isEmpty()) {
            accepted = validateString(text, m_partialPattern);
        } else if (m_hasDelegate || !m_delegate.expired()) {
            // A delegate that is gone accepts, as one that answers nothing.
            if (const auto delegate = m_delegate.lock()) {
                QString proposed;
                accepted = delegate->inputFormatter(this, text, &proposed);
                if (!proposed.isNull() && newEditingString) *newEditingString = proposed;
            }
        } else if (m_invalidCharacters) {
            for (const QChar c : text)
                if (m_invalidCharacters->contains(c)) {
                    accepted = false;
                    break;
                }
        }
        if (!accepted) {
            beep();
            return false;
        }
    }
    if (replaced) {
        if (newEditingString) *newEditingString = text;
        return false;
    }
    return true;
}

bool QXInputFormatter::getObjectValue(QVariant *object, const QString &string, QString *) const {
    if (object) *object = string;
    return true;
}

QString QXInputFormatter::stringForObjectValue(const QVariant &object) {
    return object.isNull() ? QString(QLatin1String("")) : object.toString();
}

bool QXInputFormatter::validateString(const QString &text, const QString &pattern) {
    const QRegularExpression expression(pattern);
    return expression.isValid() && expression.match(text).hasMatch();
}

QValidator::State QXInputFormatter::validate(QString &input, int &pos) const {
    // Checking has no lasting effect apart from the beep; QValidator's interface is const.
    auto *self = const_cast<QXInputFormatter *>(this);
    std::optional<QString> replacement;
    if (self->isPartialStringValid(input, &replacement)) return Acceptable;
    if (!replacement) return Invalid;
    pos = std::max(0, int(pos + replacement->size() - input.size()));
    input = *replacement;
    return Acceptable;
}

void QXInputFormatter::beep() {
    QApplication::beep();
}

// ---- prices -------------------------------------------------------------------------------------

QXPriceNumberInputFormatter::QXPriceNumberInputFormatter(QObject *parent)
    : QXInputFormatter(parent) {
    setMaxLength(10);
    QPointer<QXPriceNumberInputFormatter> weak(this);
    setPartialValidater([weak](const QString &text) { return weak && weak->validateOfString(text); });
}

bool QXPriceNumberInputFormatter::validateOfString(const QString &text) const {
    if (text.size() > maxLength()) return false;
    QString pattern = QStringLiteral("^");
    if (needNegativePrefix && needPositivePrefix)
        pattern += QStringLiteral("[+\\-]?");
    else if (needPositivePrefix)
        pattern += QStringLiteral("\\+?");
    else if (needNegativePrefix)
        pattern += QStringLiteral("\\-?");
    pattern += QStringLiteral("\\d*");
    pattern += needFraction ? QStringLiteral("\\.?\\d*$") : QStringLiteral("$");
    return validateString(text, pattern);
}

// ---- integers -----------------------------------------------------------------------------------

QXIntegerInputFormatter::QXIntegerInputFormatter(qint64 numberMaxLength, QObject *parent)
    : QXInputFormatter(parent) {
    setMaxLength(numberMaxLength);
    setPartialPattern(QStringLiteral("^\\d{0,%1}$").arg(numberMaxLength));
}

QXIntegerInputFormatter *QXIntegerInputFormatter::formatterWithNumberMaxLength(qint64 numberMaxLength,
                                                                               QObject *parent) {
    return new QXIntegerInputFormatter(numberMaxLength, parent);
}
