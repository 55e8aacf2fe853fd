// The single-line input field of the terminal's forms and its password twin.
//
// QXXTextField is a line edit without a frame whose border is painted by its layer (colour,
// width, corner radius), whose border takes a second colour while it has focus, whose caret and
// placeholder can be coloured, and whose text sits inside a horizontal padding, centred
// vertically. A focus delegate, held weakly, hears when the field takes focus:
//
//     auto *field = new QXXTextField(parent);
//     field->setHighlightedBorderColor(QXPalette::C032());
//     field->setXDelegate(this); // implements QXXTextFieldDelegate
//
// QXXSecureTextField hides what is typed; it has the same border handling and a fixed inset
// of 5 and neither padding nor delegate.
//
// The colours are resolved when they are set: the border keeps the colour it was given until
// the owner sets another one or focus swaps it.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/views/QXLayer.h"

#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <QRectF>

class QPainter;

// The caret of a field whose caret colour is not its text colour. Qt draws a line edit's caret
// in the text colour; such a field hides that caret (zero width through its style) and paints
// its own in the caret colour where the line edit would put it.
class QXFieldCaret {
public:
    explicit QXFieldCaret(QLineEdit *field);
    QColor color() const { return m_color; }
    // Invalid: the line edit's own caret.
    void setColor(const QColor &color);
    // Whether the field paints its own caret now.
    bool drawsOwnCaret() const { return m_own; }
    // A caret of its own is needed only for a colour that is set and differs from the text's.
    static bool needsOwnCaret(const QColor &caret, const QColor &text);
    // Call at the end of the field's paintEvent with the line edit's cursorRect().
    void paint(QPainter &painter, const QRect &cursorRect) const;
    // Re-decides after a change of the text colour.
    void refresh();

private:
    QPointer<QLineEdit> m_field;
    QColor m_color;
    bool m_own = false;
};

// The geometry of the text field's cell.
struct QXXTextFieldCell {
    // The rectangle inset by the padding left and right and by floor(h/2 − (a + d)) + 2 top and
    // bottom (a the ascender, d the negative descender). An empty given rectangle, or an inset
    // one narrower or lower than 1, gives the rectangle back unchanged.
    static QRectF adjustedFrameToVerticallyCenterText(const QRectF &rect, double ascender, double descender,
                                                      double xPadding);
    static QRectF adjustedFrameToVerticallyCenterText(const QRectF &rect, const QFont &font, double xPadding);
    static constexpr int kVerticalExtra = 2;
};

// The password cell: always 5 horizontally and the same vertical inset, without the checks.
struct QXXSecureTextFieldCell {
    static QRectF adjustedFrameToVerticallyCenterText(const QRectF &rect, double ascender, double descender);
    static QRectF adjustedFrameToVerticallyCenterText(const QRectF &rect, const QFont &font);
    static constexpr double kHorizontalInset = 5;
};

class QXXTextFieldDelegate {
public:
    virtual ~QXXTextFieldDelegate() = default;
    virtual void xTextFieldDidBecomeFirstResponder() {}
};

// The border, caret and placeholder handling both fields share.
class QXXTextFieldLook : public QXLayerHost {
public:
    explicit QXXTextFieldLook(QLineEdit *field);

    APPColor borderColor() const { return m_borderColor; }
    void setBorderColor(const APPColor &color);
    double borderWidth() const { return m_layer.borderWidth; }
    void setBorderWidth(double width);
    double cornerRadius() const { return m_layer.cornerRadius; }
    void setCornerRadius(double radius);
    // Stored only: taken on focus, and the resting colour comes back when editing ends.
    APPColor highlightedBorderColor() const { return m_highlightedBorderColor; }
    void setHighlightedBorderColor(const APPColor &color) { m_highlightedBorderColor = color; }
    // Stored only: applied when the field enters a window.
    APPColor cursorColor() const { return m_cursorColor; }
    void setCursorColor(const APPColor &color) { m_cursorColor = color; }
    // Sets the caret colour now; nothing while the field has no window.
    void setCustomizeCursorColor(const APPColor &color);
    QColor shownCaretColor() const { return m_caret.color(); }
    APPColor placeholderColor() const { return m_placeholderColor; }
    // The colour the layer's border is drawn in now.
    QColor shownBorderColor() const { return m_layer.borderColor; }
    QColor shownPlaceholderColor() const;

    QXLayer &qxLayer() override { return m_layer; }
    QWidget *qxLayerWidget() override { return m_field; }

protected:
    void applyPlaceholderColor(const QColor &color);
    void resetPlaceholderColor();
    void lookFocusIn();
    void lookFocusOut();
    void lookMovedToWindow();
    void lookPaint(QPainter &painter, const QRect &cursorRect);
    // A new text colour may make the own caret needed or not.
    void lookPaletteChanged() { m_caret.refresh(); }

    APPColor m_placeholderColor;

private:
    QLineEdit *m_field;
    QXLayer m_layer;
    APPColor m_borderColor;
    APPColor m_highlightedBorderColor;
    APPColor m_cursorColor;
    QXFieldCaret m_caret;
    bool m_inWindow = false;
};

class QXXTextField : public QLineEdit, public QXXTextFieldLook {
    Q_OBJECT
public:
    explicit QXXTextField(QWidget *parent = nullptr);

    // Keeps an earlier placeholder colour.
    void setPlaceholderString(const QString &placeholder);
    QString placeholderString() const { return placeholderText(); }
    // Shown once there is a placeholder; none leaves the placeholder as it is.
    void setPlaceholderColor(const APPColor &color);

    double xPadding() const { return m_xPadding; }
    void setXPadding(double padding);
    // Held weakly; told when it implements QXXTextFieldDelegate.
    QObject *xDelegate() const { return m_xDelegate; }
    void setXDelegate(QObject *delegate) { m_xDelegate = delegate; }

    // The text rectangle in the field's bounds, before the clamp that margins need.
    QRectF textRect() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateTextMargins();

    double m_xPadding = 5;
    QPointer<QObject> m_xDelegate;
};

class QXXSecureTextField : public QLineEdit, public QXXTextFieldLook {
    Q_OBJECT
public:
    explicit QXXSecureTextField(QWidget *parent = nullptr);

    // The platform's setter: a placeholder set after the colour is shown in the default
    // placeholder colour until the colour is set again.
    void setPlaceholderString(const QString &placeholder);
    QString placeholderString() const { return placeholderText(); }
    void setPlaceholderColor(const APPColor &color);

    QRectF textRect() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateTextMargins();
};

// Margins for a text rectangle inside bounds; a line edit takes no negative margin, so each
// side is clamped at 0.
QMargins qx_textMarginsForRect(const QRectF &bounds, const QRectF &textRect);
