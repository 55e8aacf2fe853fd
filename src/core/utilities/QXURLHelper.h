// Query and fragment parameters of URLs, and header fields of requests.
//
// Names and values written into a URL are percent-encoded (every byte but letters, digits
// and "-._~"), so a value holding "&", "=", "#", "+" or "%" stays one value and cannot add
// parameters or cut the URL. Reading gives the parameters in the encoded form written in the
// URL; decode a value with QUrl::fromPercentEncoding() where the text itself is wanted.
//
// A dictionary's keys and values become texts as the platform writes them: texts as they
// are, numbers in plain decimal digits, Booleans as 1 and 0, null as the empty text, lists and
// maps as JSON.
#pragma once

#include "platform/value.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

class QXURLHelper {
public:
    using HeaderFields = QList<QPair<QString, QString>>;

    // "k=v&k=v" with keys sorted by plain text comparison, names and values encoded.
    static QString URLQueryString(const qx::ValueMap &dictionary);

    // The URL with one query item per entry appended (existing items stay, also those of
    // the same name); the URL itself for an empty dictionary. Nothing when no valid URL results.
    static std::optional<QUrl> appendQueryItemsFromDictionary(const QUrl &url,
                                                              const qx::ValueMap &dictionary);
    // The URL with its fragment replaced by URLQueryString(); the URL itself for an empty
    // dictionary.
    static std::optional<QUrl> resetFragmentWithDictionary(const QUrl &url, const qx::ValueMap &dictionary);
    // Drops the first item named "random" (and every item equal to it) and appends "random"
    // with a fresh random unsigned 32-bit number, so that nothing cached is reused.
    static std::optional<QUrl> resetRandomQueryItem(const QUrl &url);
    // Both changes at once; the URL itself for an empty dictionary.
    static std::optional<QUrl> resetRandomURLAndFragmentWithDictionary(const QUrl &url,
                                                                       const qx::ValueMap &dictionary);

    // Pairs of a query-style text split at "&" and "="; a part without exactly one "=" is
    // skipped; later duplicates win. Nothing for a null or empty text. No decoding.
    static std::optional<QMap<QString, QString>> getParamsFromUrlContent(const QString &content);
    static std::optional<QMap<QString, QString>> queryParams(const QUrl &url);
    static std::optional<QMap<QString, QString>> fragmentParams(const QUrl &url);

    // Host and path joined with one "/"; the one that is present alone; a null text for neither.
    static QString hostAndPath(const QUrl &url);

    // Adds the entries to the fields, replacing fields of the same name (names ignore case).
    static void appendHeaderFields(HeaderFields &fields, const QMap<QString, QString> &headers);

    // The text of a dictionary key or value in a URL (before encoding).
    static QString parameterText(const qx::Value &value);
    // Percent-encoding of a query name or value.
    static QString encodeQueryComponent(const QString &text);
};
