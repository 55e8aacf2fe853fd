// The multi-line input of a few forms: a plain-text editor that draws a placeholder while it
// holds no text, focused or not, and calls an optional handler each time it receives the focus.
//
// Owners set the font, colours and the text container inset. The text container sits at the
// inset from the view's edges (its origin is (inset width, inset height)); lines start 5 points
// into it. The placeholder is drawn in the view's font, in placeholderColor or else the text
// colour, in the rectangle (ox + 6, oy − 1, W − 2 × (ox + 6), H) of the container origin
// (ox, oy) and the view's size W × H.
#pragma once

#include <QColor>
#include <QPlainTextEdit>
#include <QRectF>

#include <functional>
#include <optional>

class QXTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit QXTextView(QWidget *parent = nullptr);

    const std::function<void()> &didBecomeFirstResponderHandler() const { return m_didBecomeFirstResponder; }
    void setDidBecomeFirstResponderHandler(std::function<void()> handler) {
        m_didBecomeFirstResponder = std::move(handler);
    }

    std::optional<QString> placeholderString() const { return m_placeholderString; }
    // Shown at once on an empty view.
    void setPlaceholderString(const std::optional<QString> &placeholder);
    std::optional<QColor> placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const std::optional<QColor> &color);

    QSizeF textContainerInset() const { return m_inset; }
    void setTextContainerInset(const QSizeF &inset);
    QPointF textContainerOrigin() const { return QPointF(m_inset.width(), m_inset.height()); }

    // Where the placeholder is drawn, in the view's coordinates.
    static QRectF placeholderRect(const QPointF &containerOrigin, const QSizeF &viewSize);
    // Whether the placeholder shows now.
    bool isShowingPlaceholder() const;
    // The colour the placeholder is drawn in now.
    QColor effectivePlaceholderColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    std::function<void()> m_didBecomeFirstResponder;
    std::optional<QString> m_placeholderString;
    std::optional<QColor> m_placeholderColor;
    QSizeF m_inset;
};
