// A text field whose text sits vertically centred in a field of any height, with a horizontal
// inset (5 points unless set), a callback each time it takes focus, and an optional pattern
// that pasted text must match as a whole.
//
// The paste filter covers every way text is pasted: Ctrl+V and Shift+Insert, the context
// menu's Paste, a middle click (the selection) and a drop. Text that does not match is
// dropped silently; copying is never affected.
#pragma once

#include "ui/controls/QXTextField.h"

#include <QRectF>

#include <functional>
#include <optional>

class QMimeData;

// The centring arithmetic of the field cells, shared by every vertically centred field.
struct QXVerticalCenterTextFieldCell {
    // floor(H / 2 − (A + D)) + extra, with H the height, A the ascender and D the descender
    // (negative below the baseline, so A + D = QFontMetricsF::ascent() − descent()). This
    // field uses extra 1; other fields add their own.
    static int verticalInset(double height, double ascender, double descender, int extra = 1);
    // The rectangle inset by the horizontal inset left and right and the vertical inset top and
    // bottom (the raw value: it may be negative).
    static QRectF adjustedFrameToVerticallyCenterText(const QRectF &rect, double ascender, double descender,
                                                      double horizontalInset, int extra = 1);
    // The same with the ascender and descender of a font.
    static QRectF adjustedFrameToVerticallyCenterText(const QRectF &rect, const QFont &font,
                                                      double horizontalInset, int extra = 1);
    static constexpr double kDefaultHorizontalInset = 5;
};

// Whether a paste of `text` is let through: always without a pattern, else only when the whole
// text matches it.
bool qx_pasteAllowed(const QString &text, const std::optional<QString> &pattern);

class QXVerticalCenterTextField : public QXTextField {
    Q_OBJECT
public:
    explicit QXVerticalCenterTextField(QWidget *parent = nullptr);

    std::optional<double> horizontalInset() const { return m_horizontalInset; }
    void setHorizontalInset(std::optional<double> inset);
    std::optional<QString> pasteValidPattern() const { return m_pasteValidPattern; }
    void setPasteValidPattern(std::optional<QString> pattern) { m_pasteValidPattern = std::move(pattern); }
    std::function<void()> firstResponderCallBack() const { return m_firstResponderCallBack; }
    void setFirstResponderCallBack(std::function<void()> callBack) {
        m_firstResponderCallBack = std::move(callBack);
    }

    // The text rectangle in the field's bounds, before the clamp that margins need.
    QRectF textRect() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateTextMargins();
    bool mimeDataAllowed(const QMimeData *data) const;

    std::optional<double> m_horizontalInset;
    std::optional<QString> m_pasteValidPattern;
    std::function<void()> m_firstResponderCallBack;
};
