// A text with formatting: runs of attributes over ranges of the text, and inline images.
//
// It is plain data, free of the drawing layer: colours are theme identifiers or fixed ARGB
// values, fonts are descriptions, images are identifiers. The views turn it into what they
// draw. Positions and lengths count UTF-16 units, like every QString; an inline image stands
// in the text as one object replacement character (U+FFFC) carrying an attachment.
#pragma once

#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

// A colour of the current theme by identifier, or a fixed colour.
struct QXColorRef {
    QString themeIdentifier; // e.g. "C101"; empty for a fixed colour
    quint32 argb = 0;        // the fixed colour when there is no identifier

    static QXColorRef theme(const QString &identifier) { return {identifier, 0}; }
    static QXColorRef fixed(quint32 argb) { return {QString(), argb}; }
    bool isThemed() const { return !themeIdentifier.isEmpty(); }
    friend bool operator==(const QXColorRef &, const QXColorRef &) = default;
};

// A font by description. An empty family means the system font.
struct QXFontDescriptor {
    // The first four keep their values; the lighter and heavier weights came later.
    enum class Weight { regular, medium, semibold, bold, ultralight, thin, light, heavy, black };

    QString family;
    double pointSize = 12;
    Weight weight = Weight::regular;
    // Digits of equal width (the digit fonts of tables and prices).
    bool monospacedDigits = false;
    // The family's italic face (a font named like "Arial Italic" resolves to Arial, italic).
    bool italic = false;

    friend bool operator==(const QXFontDescriptor &, const QXFontDescriptor &) = default;
};

// The system font with monospaced digits, the font of the terminal's texts.
inline QXFontDescriptor
QXDigitFontDescriptor(double pointSize, QXFontDescriptor::Weight weight = QXFontDescriptor::Weight::regular) {
    return QXFontDescriptor{QString(), pointSize, weight, true};
}

enum class QXTextAlignment { left = 0, right = 1, center = 2, justified = 3, natural = 4 };
enum class QXLineBreakMode {
    byWordWrapping = 0,
    byCharWrapping = 1,
    byClipping = 2,
    byTruncatingHead = 3,
    byTruncatingTail = 4,
    byTruncatingMiddle = 5
};

// The defaults are those of a plain paragraph; lengths are points, 0 meaning "none" for the
// line-height limits and the tail indent (a negative tail indent counts from the right edge).
struct QXParagraphStyle {
    QXTextAlignment alignment = QXTextAlignment::natural;
    QXLineBreakMode lineBreakMode = QXLineBreakMode::byWordWrapping;
    double lineSpacing = 0;
    double firstLineHeadIndent = 0;
    double headIndent = 0;
    double tailIndent = 0;
    double hyphenationFactor = 0;
    double lineHeightMultiple = 0;
    double maximumLineHeight = 0;
    double minimumLineHeight = 0;
    double paragraphSpacing = 0;
    double paragraphSpacingBefore = 0;
    friend bool operator==(const QXParagraphStyle &, const QXParagraphStyle &) = default;
};

// An inline image by identifier (a theme or resource image), at a size in points. It sits
// `baselineOffset` above the baseline (negative: below) and `horizontalOffset` to the right of
// where the text puts it.
struct QXTextAttachment {
    QString imageIdentifier;
    QSizeF size;
    double baselineOffset = 0;
    double horizontalOffset = 0;
    friend bool operator==(const QXTextAttachment &, const QXTextAttachment &) = default;
};

class QXAttributedText;

// An image by identifier with its natural size in points; the views load and draw it.
struct QXImageRef {
    QString identifier;
    QSizeF size;

    bool isNull() const { return identifier.isEmpty(); }
    // An attachment of the image at its size, moved by the creator's offset (x to the right,
    // y up); no creator: not moved.
    QXTextAttachment
    textAttachmentWithOffsetCreator(const std::function<QPointF()> &offsetCreator = {}) const;
    // The image as a text of one attachment character.
    QXAttributedText
    attributeStringWithOffsetCreator(const std::function<QPointF()> &offsetCreator = {}) const;
    friend bool operator==(const QXImageRef &, const QXImageRef &) = default;
};

// Underline styles: a line style (single, thick, double) combined with a pattern and the
// by-word flag. The values are those stored in attributes and handed to the views.
namespace QXUnderlineStyle {
inline constexpr quint32 none = 0x00;
inline constexpr quint32 single = 0x01;
inline constexpr quint32 thick = 0x02;
inline constexpr quint32 doubleLine = 0x09;
inline constexpr quint32 patternDot = 0x0100;
inline constexpr quint32 patternDash = 0x0200;
inline constexpr quint32 patternDashDot = 0x0300;
inline constexpr quint32 patternDashDotDot = 0x0400;
inline constexpr quint32 byWord = 0x8000;
} // namespace QXUnderlineStyle

struct QXTextShadow {
    QSizeF offset; // x to the right, y up
    double blurRadius = 0;
    std::optional<QXColorRef> color; // none: the shadow is not drawn
    friend bool operator==(const QXTextShadow &, const QXTextShadow &) = default;
};

// The attributes of one run. An unset member is not part of the run; when attributes are
// added over a range, the members set in the new attributes replace those of the range.
struct QXTextAttributes {
    std::optional<QXColorRef> foregroundColor;
    std::optional<QXColorRef> backgroundColor;
    std::optional<QXFontDescriptor> font;
    std::optional<QXParagraphStyle> paragraphStyle;
    std::optional<int> superscript;       // 1 raised, -1 lowered
    std::optional<double> baselineOffset; // points
    // A single underline. `underlineStyle`, when set, says how the line looks (QXUnderlineStyle
    // values, 0 for none) and takes precedence over `underline`.
    std::optional<bool> underline;
    std::optional<quint32> underlineStyle;
    std::optional<QXColorRef> underlineColor; // none: the text's colour
    std::optional<bool> strikethrough;
    std::optional<QXColorRef> strikethroughColor;
    // Outline: colour and width in percent of the font size; a negative width strokes and
    // fills the glyphs, a positive one only strokes them.
    std::optional<QXColorRef> strokeColor;
    std::optional<double> strokeWidth;
    std::optional<QXTextShadow> shadow;
    std::optional<double> kerning;           // points added after each character
    std::optional<double> ligature;          // 0 none, 1 the default ligatures, 2 all
    std::optional<double> obliqueness;       // skew; 0 upright
    std::optional<double> expansion;         // log of the horizontal stretch; 0 none
    std::optional<double> verticalGlyphForm; // 0 horizontal, 1 vertical
    std::optional<QString> link;
    std::optional<QXTextAttachment> attachment;

    bool isEmpty() const { return *this == QXTextAttributes{}; }
    // This run's attributes with the set members of `other` laid over them.
    QXTextAttributes mergedWith(const QXTextAttributes &other) const;
    friend bool operator==(const QXTextAttributes &, const QXTextAttributes &) = default;
};

class QXAttributedText {
public:
    struct Run {
        qsizetype start = 0;
        qsizetype length = 0;
        QXTextAttributes attributes;
        friend bool operator==(const Run &, const Run &) = default;
    };

    static constexpr char16_t kAttachmentCharacter = u'\uFFFC';

    QXAttributedText() = default;
    explicit QXAttributedText(QString text, const QXTextAttributes &attributes = {});
    // One inline image.
    static QXAttributedText image(const QXTextAttachment &attachment);

    const QString &text() const { return m_text; }
    qsizetype length() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }

    // The runs in text order, covering the whole text; neighbours differ in their
    // attributes. Runs without attributes are included.
    const QList<Run> &runs() const { return m_runs; }
    // The runs that carry attributes.
    QList<Run> attributedRuns() const;
    QXTextAttributes attributesAt(qsizetype position) const;

    // Lays the set members of `attributes` over the range (clipped to the text).
    void addAttributes(const QXTextAttributes &attributes, qsizetype start, qsizetype length);
    void addAttributes(const QXTextAttributes &attributes) { addAttributes(attributes, 0, length()); }
    // Replaces the attributes of the range.
    void setAttributes(const QXTextAttributes &attributes, qsizetype start, qsizetype length);
    // Lays the attributes over the first occurrence of `subString`, found ignoring case and
    // accents by the rules of the user's language; nothing when it does not occur (or is
    // empty).
    void addAttributeOfSubString(const QXTextAttributes &attributes, const QString &subString);
    // The same for a foreground colour or a font alone; nothing when it is not given.
    void addTextColor(const std::optional<QXColorRef> &color, const QString &subString);
    void addTextFont(const std::optional<QXFontDescriptor> &font, const QString &subString);

    void append(const QXAttributedText &other);
    void append(const QString &text, const QXTextAttributes &attributes = {});
    // Inserts at a position (clipped to the text).
    void insert(qsizetype position, const QXAttributedText &other);
    // Removes the range (clipped), or puts `other` in its place.
    void remove(qsizetype start, qsizetype length);
    void replace(qsizetype start, qsizetype length, const QXAttributedText &other);

    // The part of the text in the range (clipped), with its attributes.
    QXAttributedText mid(qsizetype start, qsizetype length) const;

    friend bool operator==(const QXAttributedText &, const QXAttributedText &) = default;

private:
    void splitAt(qsizetype position);
    void coalesce();
    template <class F> void forRange(qsizetype start, qsizetype length, F &&change);

    QString m_text;
    QList<Run> m_runs;
};

Q_DECLARE_METATYPE(QXImageRef)
Q_DECLARE_METATYPE(QXTextAttachment)
Q_DECLARE_METATYPE(QXAttributedText)
