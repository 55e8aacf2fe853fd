// Text tests, regular expressions, encodings, digests and masking used across the terminal.
//
// A null QString stands for "no text" (nil): tests answer false and transforms give a null
// QString. Lengths and positions count UTF-16 units, like every QString.
//
// Patterns are written in ICU syntax (the form the validators and callers use); they are
// run on QRegularExpression after engineFormOfPattern() has rewritten the few ICU forms
// PCRE2 spells differently.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRegularExpressionMatch>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <functional>
#include <optional>

// True when the text is not null and not empty after trimming spaces and tabs (line breaks
// are not trimmed: a lone line break counts as text).
bool QXIsNonEmptyString(const QString &text);
// The same for a value: false unless it holds a QString.
bool QXIsNonEmptyString(const QVariant &object);

// The text trimmed of whitespace and line breaks when QXIsNonEmptyString holds and something
// is left; otherwise a null QString.
QString QXTrimmedStringOrNil(const QString &text);
QString QXTrimmedStringOrNil(const QVariant &object);

class QXStringUtil {
public:
    // Character classes of the platform: "whitespace" holds the space separators and tab,
    // "whitespace and newline" adds the line and paragraph breaks.
    static bool isWhitespace(char16_t c);
    static bool isWhitespaceOrNewline(char16_t c);
    static QStringView trimmedWhitespace(QStringView text);
    static QStringView trimmedWhitespaceAndNewlines(QStringView text);

    // Equal ignoring case and character width (full-width ASCII forms and the ideographic
    // space equal their ordinary forms). Null texts are never equal to anything.
    static bool equalsIgnoringCaseAndWidth(QStringView a, QStringView b);

    // --- Patterns (ICU syntax) ---

    // First match (case-sensitive), or a null QString.
    static QString matchResultWithPattern(const QString &text, const QString &pattern);
    // Whole-match texts of every match (case-insensitive).
    static QStringList matchResultsWithPattern(const QString &text, const QString &pattern);
    // Per match (case-insensitive): the whole match, then every capture group that took
    // part, in group order; groups that did not take part are left out.
    static QList<QStringList> matchSubResultsWithPattern(const QString &text, const QString &pattern);
    // Calls `matchResult` once per match, in text order, with the array described above.
    static void matchWithPattern(const QString &text, const QString &pattern,
                                 const std::function<void(const QStringList &)> &matchResult);
    // The text between the end of the first `from` and the start of the first `to`; the
    // whole text when either marker is missing or `to` begins before `from` ends.
    static QString subStringFrom(const QString &text, const QString &from, const QString &to);
    // Whether the whole text matches the pattern (case-sensitive). Invalid pattern: false.
    static bool isLegalObjectWithPattern(const QString &text, const QString &pattern);
    // Every case-insensitive match replaced by the template ($1 ... refer to groups, \ escapes).
    // The text unchanged when pattern or template is null or the pattern is invalid.
    static QString stringByReplacingWithPatternWithString(const QString &text, const QString &pattern,
                                                          const QString &replacement);
    // Called per match from the last to the first with the working copy, the match and a
    // stop flag; the match's range is replaced by the returned text (nothing: unchanged).
    // Setting *stop ends the walk after this replacement.
    using ReplaceBlock = std::function<std::optional<QString>(
        QString &text, const QRegularExpressionMatch &match, bool *stop)>;
    static QString stringByReplacingWithPatternReplaceBlock(const QString &text, const QString &pattern,
                                                            const ReplaceBlock &replaceBlock);
    // -1, 0 or 1. A null `other` orders the text after it; without a pattern the whole texts
    // are compared; otherwise the first matches of both when both have one.
    static int compare(const QString &text, const QString &other, const QString &pattern);

    // The ICU pattern rewritten for QRegularExpression: \uhhhh becomes \x{hhhh}, and a hyphen
    // right after a class escape inside brackets ([\w-.]) is escaped, as ICU reads it.
    static QString engineFormOfPattern(const QString &pattern);

    // --- Validators (the whole text must match) ---

    static bool isLegalURLString(const QString &text);
    static bool isLegalPhoneNumber(const QString &text);
    static bool isLegalEmailAddress(const QString &text);
    static bool isLegalPassword(const QString &text);
    static bool isLegalCommonEnglishCharacters(const QString &text);
    static bool isLegalFuturesPrice(const QString &text);
    static bool isPureNumberString(const QString &text);
    static bool isLegalIdCardNumber(const QString &text);

    // The patterns as written (ICU syntax).
    static const QString &urlPattern();
    static const QString &phonePattern();
    static const QString &emailPattern();
    static const QString &passwordPattern();
    static const QString &commonEnglishPattern();
    static const QString &futuresPricePattern();
    static const QString &pureNumberPattern();
    static const QString &idCardPattern();

    // --- Encodings and digests ---

    // Form encoding of the UTF-8 bytes: letters, digits and -._~ stay, space becomes +,
    // every other byte %XX (upper-case hex).
    static QString urlEncode(const QString &text);
    // Percent-decoding ("+" stays "+"); a null QString for a malformed sequence or bytes
    // that are not UTF-8.
    static QString urlDecode(const QString &text);
    // MD5 of the UTF-8 bytes (up to the first zero byte) as 32 upper-case hex digits.
    static QString MD5Hash(const QString &text);
    // HMAC-SHA256 keyed by the secret's ASCII bytes over the text's UTF-8 bytes (each up to
    // its first zero byte): 32 raw bytes. Null when the secret is null or not ASCII.
    static QByteArray HMACEncryptWithSecret(const QString &text, const QString &secret);

    // --- Comparison, search and trimming ---

    // False unless `other` passes QXIsNonEmptyString; otherwise equalsIgnoringCaseAndWidth.
    static bool isEqualToStringIgnoringCase(const QString &text, const QString &other);
    // Empty elements never match (an empty text is no prefix and is contained nowhere).
    static bool hasAnyPrefixs(const QString &text, const QStringList &prefixes);
    static bool containAnyStrings(const QString &text, const QStringList &strings);
    // Trimmed of whitespace and line breaks when usable; otherwise the empty text.
    static QString stringByTrimmingBothEndWhiteSpace(const QString &text);
    static QString stringByTrimmingBothEndWhiteSpace(const QVariant &object);

    // --- Masking for display ---

    // Longer than 6 units: the 4 units from position 3 become "****".
    static QString desensitizationMobilePhone(const QString &text);
    // "a****d@domain" when the text splits at "@" into two parts and the local part is
    // longer than 2 units; otherwise unchanged.
    static QString desensitizationEmail(const QString &text);

    // --- Measuring ---

    // 2 per UTF-16 unit of value 128 or more, 1 per other unit.
    static qsizetype characterLength(QStringView text);
};
