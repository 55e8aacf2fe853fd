// The formatter of the editable text fields: while the user types it accepts a partial text,
// refuses it (beeping when a validator refused it) or replaces it by a corrected text.
//
// One formatter combines a maximum length, a rule on spaces, substitutions applied in the order
// given, and the first configured validator of: a function, a regular expression, a delegate, a
// set of forbidden characters. As a QValidator it plugs into a QLineEdit:
//
//     field->setValidator(new QXPriceNumberInputFormatter(field));
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QValidator>

#include <functional>
#include <memory>
#include <optional>

class QXInputFormatter;

class QXInputFormatterDelegate {
public:
    virtual ~QXInputFormatterDelegate() = default;
    // May set *newEditingString.
    virtual bool inputFormatter(QXInputFormatter *formatter, const QString &partialString,
                                QString *newEditingString) = 0;
};

class QXInputFormatter : public QValidator {
    Q_OBJECT
public:
    explicit QXInputFormatter(QObject *parent = nullptr);

    static QXInputFormatter *inputFormatterWithMaxLength(qint64 maxLength, QObject *parent = nullptr);
    // None for an empty function.
    static QXInputFormatter *
    inputFormatterWithPartialValidater(std::function<bool(const QString &)> validater,
                                       QObject *parent = nullptr);
    // None for an empty pattern.
    static QXInputFormatter *inputFormatterWithPartialPattern(const QString &pattern,
                                                              QObject *parent = nullptr);
    // None for no delegate. The delegate is held weakly.
    static QXInputFormatter *
    inputFormatterWithDelegate(const std::shared_ptr<QXInputFormatterDelegate> &delegate,
                               QObject *parent = nullptr);

    QString partialPattern() const { return m_partialPattern; }
    void setPartialPattern(const QString &pattern) { m_partialPattern = pattern; }
    void setPartialValidater(std::function<bool(const QString &)> validater) {
        m_partialValidater = std::move(validater);
    }
    void setDelegate(const std::shared_ptr<QXInputFormatterDelegate> &delegate) {
        m_delegate = delegate;
        m_hasDelegate = bool(delegate);
    }
    // In UTF-16 code units; 0 or less: no limit.
    qint64 maxLength() const { return m_maxLength; }
    void setMaxLength(qint64 maxLength) { m_maxLength = maxLength; }
    // Characters that may not occur; none: no such validator.
    void setInvalidCharacterSet(std::optional<QString> characters) {
        m_invalidCharacters = std::move(characters);
    }
    bool spaceEnable() const { return m_spaceEnable; }
    void setSpaceEnable(bool enable) { m_spaceEnable = enable; }
    // Each key is replaced by its value, in this order, each on the result of the previous ones.
    void setReplacedStringPairs(QList<QPair<QString, QString>> pairs) {
        m_replacedStringPairs = std::move(pairs);
    }

    // Accepts (true), or refuses (false) leaving *newEditingString unset, or answers false with
    // *newEditingString set to the corrected text the field should show. The error is never set.
    bool isPartialStringValid(const QString &partialString, std::optional<QString> *newEditingString,
                              QString *error = nullptr);
    // The object value is the text itself.
    bool getObjectValue(QVariant *object, const QString &string, QString *error = nullptr) const;
    // The object's text; empty for none.
    static QString stringForObjectValue(const QVariant &object);
    // True when the pattern matches anywhere in the text (an invalid pattern matches nothing).
    static bool validateString(const QString &text, const QString &pattern);

    State validate(QString &input, int &pos) const override;

protected:
    // Sounds when a validator refuses a text.
    virtual void beep();

private:
    std::function<bool(const QString &)> m_partialValidater;
    QString m_partialPattern;
    std::weak_ptr<QXInputFormatterDelegate> m_delegate;
    bool m_hasDelegate = false;
    qint64 m_maxLength = 0;
    std::optional<QString> m_invalidCharacters;
    bool m_spaceEnable = false;
    QList<QPair<QString, QString>> m_replacedStringPairs;
};

// Prices: an optional sign, digits, an optional point and fraction; at most 10 characters.
class QXPriceNumberInputFormatter : public QXInputFormatter {
    Q_OBJECT
public:
    explicit QXPriceNumberInputFormatter(QObject *parent = nullptr);
    bool needPositivePrefix = true;
    bool needNegativePrefix = true;
    bool needFraction = true;
    bool validateOfString(const QString &text) const;
};

// At most N digits.
class QXIntegerInputFormatter : public QXInputFormatter {
    Q_OBJECT
public:
    explicit QXIntegerInputFormatter(qint64 numberMaxLength, QObject *parent = nullptr);
    static QXIntegerInputFormatter *formatterWithNumberMaxLength(qint64 numberMaxLength,
                                                                 QObject *parent = nullptr);
};

// At most 20 digits.
class QXPhoneNumberInputFormater : public QXIntegerInputFormatter {
    Q_OBJECT
public:
    explicit QXPhoneNumberInputFormater(QObject *parent = nullptr)
        : QXIntegerInputFormatter(20, parent) {}
};
