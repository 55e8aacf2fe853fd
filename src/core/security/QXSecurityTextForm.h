// The text form of a security for copy and paste and for dragged items: a small JSON object
// naming the instrument by its quote-open parameters, with two marker keys that tell a security
// copied from this application from any other text.
//
//     {
//         "com.iquarn.pasteDataType.identifier": "security",
//         "com.iquarn.pastePackage.identifier": "<the application's bundle name>",
//         "market": "US", "secType": "OPT", "symbol": "AAPL", "right": "CALL", ...
//     }
//
// Writing and reading never report an error: a failure is nothing, and callers treat nothing as
// "no security" (a copy puts nothing on the clipboard, a paste does nothing).
#pragma once

#include <QString>

#include <memory>
#include <optional>

class QXSecurity;
class QXStockModel;

// The kind of data pasted; equality follows the raw value.
enum class QXPasteDataType { unknown, security };

// "unknown", "security".
QString QXPasteDataTypeRawValue(QXPasteDataType type);
// The case of an exact raw value; nothing for any other text (the comparison is case-sensitive).
std::optional<QXPasteDataType> QXPasteDataTypeFromRawValue(const QString &rawValue);

class QXSecurityTextForm {
public:
    // The clipboard and drag type the text form travels under (beside plain text).
    static QString pasteboardType() { return QStringLiteral("com.iquarn.security.copySymbolType"); }
    static QString dataTypeKey() { return QStringLiteral("com.iquarn.pasteDataType.identifier"); }
    static QString packageKey() { return QStringLiteral("com.iquarn.pastePackage.identifier"); }

    // The pretty-printed text form of the stock's quote-open parameters with the two markers; a
    // stock without a symbol gives the markers alone.
    static std::optional<QString> convertToOpenString(const QXStockModel &stock);
    // A new stock model from a text form of this application; nothing for any other text (not
    // JSON, not an object, a missing or other type marker, another application's package).
    static std::shared_ptr<QXStockModel> convertToStockModel(const QString &text);
    // The registry's shared record of convertToStockModel's stock; nothing when either fails.
    static std::shared_ptr<QXSecurity> convertToSecurity(const QString &text);
};
