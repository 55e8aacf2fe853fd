// The gateway signature of the services that require one (sign-in and geolocation).
//
// Headers "x-ca-key" (key id), "x-ca-nonce" (a new upper-case UUID), "x-ca-timestamp"
// (server-corrected milliseconds) and "x-ca-signature": the Base64 HMAC-SHA256, keyed with
// the secret, of five lines joined by "\n":
//     method
//     path as on the wire (percent-encoded)
//     query as on the wire, pairs stably sorted by key
//     body digest: lower-case hex MD5 of a JSON body, sorted pairs of a form body, else empty
//     "x-ca-key:K\nx-ca-nonce:N\nx-ca-timestamp:T"
// The key id and secret are settings ("network.signatureKey", "network.signatureSecret"; the
// test pair "network.signatureTestKey", "network.signatureTestSecret").
#pragma once

#include "net/http/QXRequestHeader.h"
#include "net/http/QXURLRequest.h"

#include <optional>

class QXAPISignature {
public:
    // The four headers for the request as it stands (its final content type included);
    // without a secret, the first three alone.
    static QXHTTPHeaderMap headersForRequest(const QXURLRequest &request);
    // Base64 of the HMAC; nothing without a secret.
    static std::optional<QString> signatureOfRequest(const QXURLRequest &request, const QXHTTPHeaderMap &headers,
                                                     const QString &secret);
    // The five lines (what the HMAC is computed over).
    static QString stringToSign(const QXURLRequest &request, const QXHTTPHeaderMap &headers);

    // The sorted form of an encoded query.
    static QString queryOfComponents(const QByteArray &encodedQuery);
    static QString bodyOfRequest(const QXURLRequest &request);
    // "k:v" lines, keys in plain text order.
    static QString headerStringOfHeaders(const QXHTTPHeaderMap &headers);
    // Pairs split at "&", stably sorted by key, joined again; values untouched.
    static QString sortedPairsOfString(const QString &text);
    // The text before the first "=", or the whole pair.
    static QString keyOfPair(const QString &pair);

    static bool shouldUseTestCredential() { return false; }
    static QString signatureKey();
    static QString signatureSecret();
};
