// The rules of the multi-line input view, free of widgets: how characters are counted, which
// inserted text is kept, the layout of the box and the colour of its border.
//
// Characters are grapheme clusters (what a reader counts as one character): a letter with a
// combining accent, or an emoji with a skin-tone modifier, is one character.
#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// Filters applied to inserted text (typed, pasted, dropped or committed by an input method).
struct QXMultiLineTextFilterOptions {
    // Removes every character (grapheme cluster) holding a code point above U+FFFF, such as
    // emoji; the whole cluster goes, modifiers and joiners included.
    static constexpr int nonBMPCharacters = 1;

    int rawValue = 0;
    bool isEmpty() const { return rawValue == 0; }
    bool contains(int option) const { return (rawValue & option) != 0; }
    friend bool operator==(const QXMultiLineTextFilterOptions &,
                           const QXMultiLineTextFilterOptions &) = default;
};

// What to do with a change of the range [location, location + length) of the current text
// (UTF-16 units) to `replacement`.
struct QXMultiLineTextChange {
    enum class Kind {
        accept, // let the editor make the change as it is
        refuse, // make no change
        replace // make the change with the filtered text instead
    };
    Kind kind = Kind::accept;
    // With refuse: the editor's undo history is to be cleared (a range beyond the text).
    bool clearsUndo = false;
    // With replace: the filtered text to put in the range, the whole new text and the caret
    // (an empty selection directly after the inserted text).
    QString filtered;
    QString text;
    int caret = 0;
};

struct QXMultiLineInputRules {
    static constexpr int kDefaultTextLimit = 100;
    static constexpr qreal kSpacing = 4.5; // the "h" of the layout

    // Grapheme clusters of the text.
    static int characterCount(const QString &text);
    // The text without the characters the options remove.
    static QString filteredText(const QString &text, QXMultiLineTextFilterOptions options);
    // The decision for one change (see QXMultiLineTextChange).
    static QXMultiLineTextChange shouldChangeText(const QString &current, qsizetype location,
                                                  qsizetype length, const std::optional<QString> &replacement,
                                                  QXMultiLineTextFilterOptions options);
    // "105/100".
    static QString counterText(int count, int limit);

    // The frames inside the bordered box of the size, given the counter's, the warning's and
    // the placeholder's natural sizes: the editor 5 from the sides and 4.5 from the top, the
    // counter 10 from the right and 4.5 above the bottom with the editor 4.5 above it, the
    // warning 10 from the left on the counter's line, ending at least 4 before the counter
    // (narrowed when it does not fit), the placeholder at (5, 4.5).
    struct Layout {
        QRectF scroll;
        QRectF count;
        QRectF tip;
        QRectF placeholder;
    };
    static Layout layout(const QSizeF &box, const QSizeF &count, const QSizeF &tip,
                         const QSizeF &placeholder);
};

// The border of the box: "C014" at rest, "C002" while the pointer moves over the view or the
// editor has the focus. The events change it as they come, so the last one decides: leaving
// keeps the highlight while the editor has the focus, and the end of editing drops it even
// under the pointer. With highlighting disabled it never changes.
class QXMultiLineInputBorder {
public:
    QString colorCode() const { return m_highlighted ? QStringLiteral("C002") : QStringLiteral("C014"); }
    bool isHighlighted() const { return m_highlighted; }
    bool disableHighlighted() const { return m_disabled; }
    void setDisableHighlighted(bool disabled) { m_disabled = disabled; }

    void mouseMoved();
    void mouseExited(bool editorHasFocus);
    // The editor's selection changed (it was clicked or typed into).
    void selectionChanged(bool editorHasFocus);
    void editingEnded();

private:
    void highlight(bool on);
    bool m_highlighted = false;
    bool m_disabled = false;
};
