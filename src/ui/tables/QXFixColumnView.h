// The small numeric input with which the user chooses how many leading columns of a table stay
// fixed: a digits-only text field with an up and a down arrow beside it.
//
// QXFixColumnValue holds the arithmetic: the value stays within [minValue, maxValue] whenever it
// is set through setCurrentVal, and every shown value goes to the change callback. One arrow step
// reports twice (the clamping setter refreshes, then the step refreshes once more); typing
// reports twice as well. Typed text is read as a 64-bit number; a number too long for that is
// taken as the maximum.
//
// The owner assembles it: stores the start value without clamping (storeCurrentVal), sets the
// bounds, refreshes once, and only then sets the callback, so opening reports nothing and a
// start value above the maximum shows as it is until the first change.
//
//     auto *stepper = QXView::make<QXFixColumnView>();
//     stepper->value().storeCurrentVal(count);
//     stepper->setMaxValue(10);
//     stepper->refreshValue();
//     stepper->setChangeValAction([](qint64 n) { … });
//     stepper->placeParts();
#pragma once

#include "ui/controls/QXSystemButton.h"
#include "ui/controls/QXXTextField.h"
#include "ui/views/QXView.h"

#include <QPointer>
#include <QString>
#include <QVBoxLayout>

#include <functional>
#include <optional>

class QXFixColumnValue {
public:
    using ChangeAction = std::function<void(qint64)>;

    qint64 maxValue() const { return m_maxValue; }
    void setMaxValue(qint64 value) { m_maxValue = value; }
    qint64 minValue() const { return m_minValue; }
    void setMinValue(qint64 value) { m_minValue = value; }
    const std::optional<qint64> &stepper() const { return m_stepper; }
    void setStepper(std::optional<qint64> step) { m_stepper = step; }
    const std::optional<qint64> &currentVal() const { return m_currentVal; }
    // Stores the value; none stops there. A value at or above the maximum becomes the maximum,
    // one at or below the minimum the minimum; then refreshValue.
    void setCurrentVal(std::optional<qint64> value);
    // Stores the value as it is, refreshing nothing (the owner's start value).
    void storeCurrentVal(std::optional<qint64> value) { m_currentVal = value; }

    const ChangeAction &changeValAction() const { return m_changeValAction; }
    void setChangeValAction(ChangeAction action) { m_changeValAction = std::move(action); }
    // Where the text goes (the field).
    void setShowText(std::function<void(const QString &)> show) { m_showText = std::move(show); }

    // Shows the value as text and reports it; nothing without a value.
    void refreshValue();
    // One step up or down, kept within the bounds; nothing without a step or a value. A sum
    // beyond 64 bits saturates.
    void upButtonAction();
    void downButtonAction();
    // The field's text while typing: digits are read as a number, raised to the minimum or
    // lowered to the maximum (too long for 64 bits: the maximum); anything else is ignored.
    void textDidChange(const QString &text);
    // Editing ended: an empty field gets the last value back.
    void textDidEndEditing(const QString &text);

    // The text of a value (plain digits, a minus sign for negatives).
    static QString format(qint64 value) { return QString::number(value); }
    // The number of a typed text: none when it holds anything but digits (or is empty);
    // digits beyond the 64-bit range give `overflow`.
    static std::optional<qint64> parse(const QString &text, qint64 overflow);

private:
    qint64 m_maxValue = 10;
    qint64 m_minValue = 0;
    std::optional<qint64> m_stepper = 1;
    std::optional<qint64> m_currentVal = 0;
    ChangeAction m_changeValAction;
    std::function<void(const QString &)> m_showText;
};

class QXFixColumnView : public QXView {
    Q_OBJECT
public:
    explicit QXFixColumnView(QWidget *parent = nullptr);

    QXFixColumnValue &value() { return m_value; }
    const QXFixColumnValue &value() const { return m_value; }
    qint64 maxValue() const { return m_value.maxValue(); }
    void setMaxValue(qint64 value) { m_value.setMaxValue(value); }
    qint64 minValue() const { return m_value.minValue(); }
    void setMinValue(qint64 value) { m_value.setMinValue(value); }
    std::optional<qint64> currentVal() const { return m_value.currentVal(); }
    void setCurrentVal(std::optional<qint64> value) { m_value.setCurrentVal(value); }
    void setChangeValAction(QXFixColumnValue::ChangeAction action) {
        m_value.setChangeValAction(std::move(action));
    }
    virtual void refreshValue() { m_value.refreshValue(); }

    // Made on first use: the digits-only field (C101, no border, empty placeholder) and the two
    // repeating arrow buttons stacked in a column 1 apart with 1 above and below.
    QXXTextField *inputTextField();
    QWidget *stepperStackView();
    QXSystemButton *upButton();
    QXSystemButton *downButton();

    // The placement the field setting dialog uses: the field 8 in from the left, the arrows 1 in
    // from the right and starting where the field ends, both centred vertically.
    void placeParts();

    virtual void upButtonAction();
    virtual void downButtonAction();

protected:
    void customized() override;

private:
    void endEditing();

    QXFixColumnValue m_value;
    QPointer<QXXTextField> m_inputTextField;
    QPointer<QWidget> m_stepperStackView;
    QPointer<QXSystemButton> m_upButton, m_downButton;
};
