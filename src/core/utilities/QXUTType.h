// Small conveniences: the file types of open and save panels as values, JSON read from bytes or
// a file without error handling, and the user's number texts ("1,234.5") read as numbers.
#pragma once

#include "platform/value.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// A file type an open or save panel allows. Four well-known types and any other file name
// extension; each has the text the panel is given.
class QXUTType {
public:
    enum class Kind { filenameExtension, commaSeparatedText, json, zip, log };

    static QXUTType filenameExtension(const QString &extension) {
        return QXUTType(Kind::filenameExtension, extension);
    }
    static QXUTType commaSeparatedText() { return QXUTType(Kind::commaSeparatedText); }
    static QXUTType json() { return QXUTType(Kind::json); }
    static QXUTType zip() { return QXUTType(Kind::zip); }
    static QXUTType log() { return QXUTType(Kind::log); }

    // The type of a panel text: one of the four well-known texts (compared exactly), else a
    // file name extension carrying the text.
    static QXUTType fromText(const QString &text);

    Kind kind() const { return m_kind; }
    // The carried extension of filenameExtension; empty for the other kinds.
    QString extension() const { return m_extension; }
    // The text given to the panel: the carried extension unchanged,
    // "public.comma-separated-values-text", "json", "zip" or "log".
    QString text() const;
    // The file name extension files of this type carry: "csv" for comma-separated text, else
    // the text.
    QString fileExtension() const;

    bool operator==(const QXUTType &other) const = default;

private:
    explicit QXUTType(Kind kind, QString extension = QString())
        : m_kind(kind)
        , m_extension(std::move(extension)) {}

    Kind m_kind;
    QString m_extension;
};

// The reading options of the JSON readers. Containers and leaves are values here, so the two
// mutability options change nothing; they are kept so that callers pass what they mean.
enum QXJSONReadingOptions : unsigned {
    QXJSONReadingMutableContainers = 1u << 0,
    QXJSONReadingMutableLeaves = 1u << 1,
    // A top-level value other than an object or an array (a text, a number, true, null) is
    // accepted; without it such a document reads as nothing.
    QXJSONReadingFragmentsAllowed = 1u << 2,
};

class QXJSONSerialization {
public:
    // The value of the JSON document, or nothing when the data is empty or not valid JSON
    // (the error is dropped).
    static std::optional<qx::Value> qx_jsonObject(const QByteArray &data, unsigned options = 0);
    // The value of the JSON document in a local file, read whole, with the same options.
    // Nothing when the location is empty or not a local file, the file cannot be read, or its
    // content is not valid JSON.
    static std::optional<qx::Value> qx_jsonObjectWithContentsOfFile(const QUrl &location,
                                                                    unsigned options = 0);
};

// A number text as the terminal writes it: an optional sign, digits with "," between groups of
// three, and an optional "." with decimals ("-1,234.5", "12.9", ".5"); spaces around it are
// ignored. The reading never depends on the locale: in a locale that groups with "." and
// writes decimals with "," the same text still means the same number. Anything else
// (letters, misplaced separators, an empty text) is nothing.
std::optional<double> qx_doubleValue(const QString &text);
// The same reading cut toward zero ("12.9" → 12, "-12.9" → -12); nothing beyond the 64-bit range.
std::optional<qint64> qx_integerValue(const QString &text);
