// A text with formatting: runs of attributes over ranges of the text, and inline images.
//
// It is plain data, free of the drawing layer: colours are theme identifiers or fixed ARGB
// values, fonts are descriptions, images are identifiers. The views turn it into what they
// draw. Positions and lengths count UTF-16 units, like every QString; an inline image stands
// in the text as one object replacement character (U+FFFC) carrying an attachment.
#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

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
    enum class Weight { regular, medium, semibold, bold };

    QString family;
    double pointSize = 12;
    Weight weight = Weight::regular;
    // Digits of equal width (the digit fonts of tables and prices).
    bool monospacedDigits = false;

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

struct QXParagraphStyle {
    QXTextAlignment alignment = QXTextAlignment::natural;
    QXLineBreakMode lineBreakMode = QXLineBreakMode::byWordWrapping;
    double lineSpacing = 0;
    friend bool operator==(const QXParagraphStyle &, const QXParagraphStyle &) = default;
};

// An inline image by identifier (a theme or resource image), at a size in points.
struct QXTextAttachment {
    QString imageIdentifier;
    QSizeF size;
    double baselineOffset = 0;
    friend bool operator==(const QXTextAttachment &, const QXTextAttachment &) = default;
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
    std::optional<bool> underline;
    std::optional<bool> strikethrough;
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

    void append(const QXAttributedText &other);
    void append(const QString &text, const QXTextAttributes &attributes = {});
    // Inserts at a position (clipped to the text).
    void insert(qsizetype position, const QXAttributedText &other);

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
