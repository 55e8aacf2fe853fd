// Percent-encoding of the parts of request URLs and form bodies.
//
// Names and values of query items and form fields are encoded fully (every byte but
// letters, digits and "-._~"), so a value holding "&", "=", "+", "#" or "%" stays one value.
// Path segments made from symbols, ids or typed text go through encodePathSegment() before
// they join a path; encodePath() only escapes what may never appear in a path and keeps
// escapes already there.
#pragma once

#include "platform/value.h"

#include <QByteArray>
#include <QString>

class QXURLEncoding {
public:
    // Text of a parameter: texts as they are, integers and decimals in plain digits, other
    // numbers in shortest form, Booleans as 1 and 0, null as the empty text, lists and maps
    // as JSON.
    static QString parameterText(const qx::Value &value);
    static QByteArray encodeQueryComponent(const QString &text);
    // "k=v&k=v", keys in plain text order, names and values encoded.
    static QByteArray queryString(const qx::ValueMap &parameters);
    // One path segment: "/" and everything else outside "-._~", letters and digits is encoded.
    static QString encodePathSegment(const QString &text);
    // A path as written into a URL: "%XX" escapes stay, other bytes outside the path's
    // characters (letters, digits, "-._~!$&'()*+,;=:@/") are encoded.
    static QByteArray encodePath(const QString &path);
};
