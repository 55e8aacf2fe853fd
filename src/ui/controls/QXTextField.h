// The base editable text field of the terminal, and the helpers every field and label shares.
//
// QXTextField is a QLineEdit with a backing layer (background, border, corner radius, set by
// the themed setters) painted under the line edit, a placeholder colour that survives changes
// of the placeholder text (C120 from the start), and an optional switch to Latin input: a
// field that takes only numbers or Latin text turns the input method off when the pointer
// comes over it and half a second after it takes focus.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/views/QXLayer.h"

#include "core/utilities/QXAttributedText.h"

#include <QLineEdit>

#include <optional>

class QLabel;

class QXTextField : public QLineEdit, public QXLayerHost {
    Q_OBJECT
public:
    explicit QXTextField(QWidget *parent = nullptr);

    bool canMouseDownToChangeInputSourceToEnglish() const { return m_changeToEnglish; }
    // On: the field turns the input method off (see changeToABC). Off again: input methods
    // come back on.
    void setCanMouseDownToChangeInputSourceToEnglish(bool on);
    // Turns the input method off when the flag is on; nothing otherwise.
    void changeToABC();

    // The placeholder, drawn in placeholderColor.
    void setPlaceholderString(const QString &placeholder);
    QString placeholderString() const { return placeholderText(); }
    APPColor placeholderColor() const { return m_placeholderColor; }
    // A themed colour follows theme switches; none is stored and leaves the placeholder as it is.
    void setPlaceholderColor(const APPColor &color);
    // The colour the placeholder is drawn in now.
    QColor shownPlaceholderColor() const;

    // The delay between taking focus and turning the input method off.
    static constexpr qint64 kChangeToABCDelayMs = 500;

    QXLayer &qxLayer() override { return m_layer; }
    QWidget *qxLayerWidget() override { return this; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_changeToEnglish = false;
    APPColor m_placeholderColor;
    QXLayer m_layer;
};

// ---- helpers of every text field and label ------------------------------------------------------
// They take a QLabel or a QLineEdit (any other widget is left alone).

// The shared label look: read-only, no frame, the 14-point digit font, text colour C101, clear
// background, empty text.
void qx_labelStyle(QWidget *textField);
void qx_clearString(QWidget *textField);
// The caret colour of a field (kept on the field; fields that draw their own caret use it).
void setCustomizeCursorColor(QWidget *textField, const APPColor &color);
// Text and tool tip together: none removes only the tool tip; a text (or styled text) becomes
// the value and its tool tip qx_toolTipForText of its characters.
void setTipAndText(QWidget *textField, std::nullopt_t);
void setTipAndText(QWidget *textField, const QString &text);
void setTipAndText(QWidget *textField, const QXAttributedText &text);
// The text itself when it holds something besides blanks and line breaks; none otherwise.
std::optional<QString> qx_toolTipForText(const QString &text);

// Label factories: empty labels in the 12-point digit font, in the given colour, the primary
// text colour (C101) or the secondary one (C103); the wrapping ones wrap words.
struct QXHelper {
    static QLabel *labelWithTextColor(const APPColor &color, QWidget *parent = nullptr);
    static QLabel *wrappingLabelWithTextColor(const APPColor &color, QWidget *parent = nullptr);
    static QLabel *label(QWidget *parent = nullptr);
    static QLabel *wrappingLabel(QWidget *parent = nullptr);
    static QLabel *secondaryLabel(QWidget *parent = nullptr);
    static QLabel *secondaryWrappingLabel(QWidget *parent = nullptr);
};
