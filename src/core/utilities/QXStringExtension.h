// Small text operations of the terminal: substrings by character offset, regular-expression
// matches, replacing and trimming, path joining, sign removal, digit capping for narrow
// columns, language-dependent punctuation, attributed labels in one call, and the reading of
// Base64 and JSON texts. Also the list filters by market and by futures quote permission.
//
// Offsets count characters as the user sees them (grapheme clusters: an emoji or a letter
// with its accents is one), except where a member takes a QXIndexRange, which counts UTF-16
// units. A null QString stands for "no result"; nothing here throws.
//
// Patterns are in ICU syntax, as in QXStringUtil.
#pragma once

#include "core/utilities/QXAttributedText.h"
#include "core/utilities/QXIndexSet.h"
#include "platform/value.h"

#include <QList>
#include <QRegularExpressionMatch>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QXStringExtension {
public:
    enum class QXStringLegalType { url, phoneNumber, pureIntNumber };

    // --- Substrings and positions (character offsets) ---

    // The characters from start up to, not including, end; null when an offset exceeds the
    // count, is negative, or end is before start; start == end gives the empty text.
    static QString qx_substring(const QString &text, qsizetype start, qsizetype end);
    // From start to the end; null when start is not below the count.
    static QString qx_substring(const QString &text, qsizetype start);
    // `length` characters from `location`; null for NotFound or a range past the end.
    static QString qx_substring(const QString &text, const QXIndexRange &range);
    // The first n + 1 characters; null when n is not below the count.
    static QString qx_character(const QString &text, qsizetype n);
    // The character at offset n; null when n is not below the count.
    static QString qx_characterValue(const QString &text, qsizetype n);
    // The text of the first match (case-sensitive); null when none.
    static QString qx_range(const QString &text, const QString &pattern);
    // Character offset of the first (or last) literal occurrence; -1 when absent or empty.
    static qsizetype qx_offset(const QString &text, const QString &of, bool backwards = false);
    // The whole text as a UTF-16 range.
    static QXIndexRange qx_fullRange(const QString &text);
    // The range when both its ends lie inside the text and on character boundaries.
    static std::optional<QXIndexRange> qx_stringRange(const QString &text, const QXIndexRange &range);
    // The number of characters, and the characters one by one.
    static qsizetype qx_characterCount(const QString &text);
    static QStringList qx_characters(const QString &text);

    // --- Regular expressions ---

    // Every match in text order (case-insensitive); an invalid pattern gives none.
    static QList<QRegularExpressionMatch> qx_matches(const QString &text, const QString &pattern);
    template <class F> static auto qx_matches(const QString &text, const QString &pattern, F transform) {
        QList<std::invoke_result_t<F, const QRegularExpressionMatch &>> out;
        for (const QRegularExpressionMatch &m : qx_matches(text, pattern))
            out.append(transform(m));
        return out;
    }
    // Per match: the whole match, then every group; a group that took no part is the empty text.
    static QList<QStringList> qx_matchGroups(const QString &text, const QString &pattern);
    // Whether the whole text matches (case-sensitive); an invalid pattern gives false.
    static bool qx_isMatch(const QString &text, const QString &regex);
    static bool qx_isLegal(const QString &text, QXStringLegalType type);
    // A backslash before every one of . \ ^ $ * + ? [ ] { } ( ) |.
    static QString qx_escapedRegexPattern(const QString &text);

    // --- Replacing and trimming ---

    static QString qx_replacingOccurrences(const QString &text, const QString &of, const QString &with,
                                           Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // Replaces the target when its first occurrence begins the text; otherwise unchanged.
    static QString qx_replacingPrefix(const QString &text, const QString &target, const QString &with);
    // Without leading and trailing whitespace and line breaks.
    static QString qx_trimmed(const QString &text);
    static QString qx_removingMinusSign(const QString &text);
    // Every "-" as the non-breaking hyphen U+2011.
    static QString qx_nonBreakingHyphens(const QString &text);
    // A number text for a column of n digits: an integer part longer than n becomes n nines
    // (and the fraction nines as well). Unchanged for n below 1 or texts that fit.
    static QString qx_cappedDigits(const QString &text, qsizetype n);

    // --- Paths ---

    // The two joined with exactly one "/" between them.
    static QString qx_appendingPathComponent(const QString &text, const QString &component);
    // The text after the last separator; null when it does not occur.
    static QString qx_suffix(const QString &text, const QString &afterLast);
    static QString qx_lastPathComponent(const QString &text);
    static QString qx_pathExtension(const QString &text);

    // --- Language-dependent texts ---

    // ":" in English, the full-width colon otherwise.
    static QString qx_colon();
    // The text in the brackets of the interface language ("desktop_comm_common_brackets").
    static QString qx_bracketed(const QString &text);
    static QString qx_tilde() { return QStringLiteral("~"); }

    // --- Conversions ---

    // The JSON object in a standard Base64 text; nothing for bad Base64, for JSON that is not
    // an object, and for bytes that are not JSON (which write one info line).
    static std::optional<qx::ValueMap> qx_base64DecodedDictionary(const QString &text);
    // The JSON value of the text; nothing when it does not parse.
    static std::optional<qx::Value> qx_JSONObject(const QString &text);

    // --- Attributed labels ---

    // The whole text in one colour (default the theme colour C101), one font (default the
    // 12-point digit font) and a paragraph style of that alignment and line-break mode.
    static QXAttributedText qx_make(const QString &text, const std::optional<QXColorRef> &color = {},
                                    const std::optional<QXFontDescriptor> &font = {},
                                    QXTextAlignment alignment = QXTextAlignment::natural,
                                    QXLineBreakMode lineBreakMode = QXLineBreakMode::byWordWrapping);
};

// Filters of lists: each tests one text (a market code or a quote-permission name).
class QXPredicate {
public:
    using Test = std::function<bool(const QString &)>;

    // The market contains "US", "HK", "UK", "SI", "AU" (case-sensitive).
    static Test USMarket();
    static Test HKMarket();
    static Test UKMarket();
    static Test SIMarket();
    static Test AUMarket();
    // The market is "SZ" or "SH".
    static Test CNMarket();
    // The permission name contains "FuturesQuoteLv".
    static Test futurePermission();

    // The items whose text passes the test, in order.
    template <class List, class Key> static List filtered(const List &items, const Test &test, Key key) {
        List out;
        for (const auto &item : items)
            if (test(key(item))) out.push_back(item);
        return out;
    }
};
