// The gateway signature against vectors computed independently (HMAC-SHA256 over the five
// lines, secret of the test pair).
#include "net/http/QXAPISignature.h"
#include "platform/utf8.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

const QXHTTPHeaderMap kHeaders = {{QStringLiteral("x-ca-key"), QStringLiteral("QX_TESTS")},
                                  {QStringLiteral("x-ca-nonce"), QStringLiteral("0F0E0D0C-0B0A-0908-0706-050403020100")},
                                  {QStringLiteral("x-ca-timestamp"), QStringLiteral("1700000000000")}};
const QString kSecret = QStringLiteral("t3st9ab");

QXURLRequest request(const char *encodedUrl, const char *method, const QByteArray &contentType = {},
                     const QByteArray &body = {}) {
    QXURLRequest r(QUrl::fromEncoded(encodedUrl, QUrl::StrictMode), method);
    if (!contentType.isEmpty()) r.setValueForHTTPHeaderField(contentType, "Content-Type");
    r.setHTTPBody(body);
    return r;
}

struct Vector {
    const char *name;
    QXURLRequest request;
    QString lines; // the first four lines
    QString signature;
};

TEST(QXAPISignatureTest, SignsFixedVectors) {
    const QByteArray json = QStringLiteral(R"({"name":"中","n":1})").toUtf8();
    QXURLRequest multipart = request("http://h/ipip/upload", "POST", "multipart/form-data; boundary=x", "--x\r\n");
    multipart.setHasBodyStream(true);
    const std::vector<Vector> vectors = {
        // Equal keys keep their order; a pair without "=" sorts by the whole pair.
        {"query", request("http://h/oauthlist/api/v1/x?b=2&a=1&a=0&flag", "GET"),
         QStringLiteral("GET\n/oauthlist/api/v1/x\na=1&a=0&b=2&flag\n"),
         QStringLiteral("RCsFwF6rcgCElQ1YWd6EiHxjxTvdSKOnwqvniKRkS5A=")},
        {"json body", request("http://h/oauthlist/api/v1/auth/signin", "POST", "application/json;charset=UTF-8", json),
         QStringLiteral("POST\n/oauthlist/api/v1/auth/signin\n\nc75722806ed2682c7f5ff5a63d6f4a65"),
         QStringLiteral("UOUD/Lcc0LCMa6GzVnKPE8gULTHnwFQ43q2m3zpGTh4=")},
        {"form body", request("http://h/ipip/lookup", "POST", "application/x-www-form-urlencoded", "z=1&b=%26x&b=2"),
         QStringLiteral("POST\n/ipip/lookup\n\nb=%26x&b=2&z=1"), QStringLiteral("LVLrTKNhsA00jhsUdEGXJYPYCJiYBo93O8Og26Iga+0=")},
        {"empty body", request("http://h/ipip/lookup", "POST", "application/json;charset=UTF-8"),
         QStringLiteral("POST\n/ipip/lookup\n\n"), QStringLiteral("kU3RJ4+TdrWM7Xd1LrtoGEByQvrJwqnPWdiWgzQBKcA=")},
        {"multipart body", multipart, QStringLiteral("POST\n/ipip/upload\n\n"), QString()},
        {"not utf-8 json", request("http://h/ipip/lookup", "POST", "application/json", QByteArray("\xff\xfe", 2)),
         QStringLiteral("POST\n/ipip/lookup\n\n"), QStringLiteral("kU3RJ4+TdrWM7Xd1LrtoGEByQvrJwqnPWdiWgzQBKcA=")},
        // Escapes are signed as written, never decoded or re-encoded.
        {"escaped", request("http://h/ipip/s/A%2FB%20%E4%B8%AD?q=%E4%B8%AD%26&p=1", "GET"),
         QStringLiteral("GET\n/ipip/s/A%2FB%20%E4%B8%AD\np=1&q=%E4%B8%AD%26\n"),
         QStringLiteral("XLjtVP+LJ0GicAqhWEGiovFh/wfDFTVR4AIrYGi2D48=")},
    };
    const QString headerLines = QStringLiteral(
        "x-ca-key:QX_TESTS\nx-ca-nonce:0F0E0D0C-0B0A-0908-0706-050403020100\nx-ca-timestamp:1700000000000");
    for (const Vector &v : vectors) {
        EXPECT_EQ(QXAPISignature::stringToSign(v.request, kHeaders), v.lines + QLatin1Char('\n') + headerLines)
            << v.name;
        if (!v.signature.isEmpty()) {
            EXPECT_EQ(QXAPISignature::signatureOfRequest(v.request, kHeaders, kSecret), v.signature) << v.name;
        }
    }
    // The multipart string is the empty-body string of another path.
    EXPECT_EQ(QXAPISignature::signatureOfRequest(multipart, kHeaders, kSecret)->size(), 44);
}

// The body line is computed over exactly the bytes that go out: a byte-order mark is part of them.
TEST(QXAPISignatureTest, BodyWithByteOrderMarkIsSignedAsSent) {
    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray json = bom + QStringLiteral(R"({"name":"中","n":1})").toUtf8();
    const QString jsonLines = QXAPISignature::stringToSign(
        request("http://h/ipip/lookup", "POST", "application/json;charset=UTF-8", json), kHeaders);
    EXPECT_EQ(jsonLines.section(QLatin1Char('\n'), 3, 3), QStringLiteral("eae02f1e4cb330615fb8ac5c9bcb07ca"));
    EXPECT_EQ(jsonLines.section(QLatin1Char('\n'), 3, 3),
              QString::fromLatin1(QCryptographicHash::hash(json, QCryptographicHash::Md5).toHex()));

    // A form body keeps the mark on its first pair (it sorts after plain keys), encoded as sent.
    const QXURLRequest form =
        request("http://h/ipip/lookup", "POST", "application/x-www-form-urlencoded", bom + "b=1&a=2");
    const QString formLine = QXAPISignature::stringToSign(form, kHeaders).section(QLatin1Char('\n'), 3, 3);
    EXPECT_EQ(formLine.toUtf8(), QByteArray("a=2&") + bom + "b=1");
}

// Bodies that are not strict UTF-8 leave the body line empty; their valid neighbours do not.
TEST(QXAPISignatureTest, StrictUtf8DecidesWhetherABodyIsText) {
    struct Case {
        const char *name;
        QByteArray bytes;
        bool utf8;
    };
    const std::vector<Case> cases = {
        {"ascii", "{\"a\":1}", true},
        {"two bytes", "\xC2\xA9", true},
        {"three bytes", "\xE4\xB8\xAD", true},
        {"last before surrogates", "\xED\x9F\xBF", true},
        {"first surrogate", "\xED\xA0\x80", false},
        {"last surrogate", "\xED\xBF\xBF", false},
        {"first after surrogates", "\xEE\x80\x80", true},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong C1", "\xC1\xBF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"smallest three bytes", "\xE0\xA0\x80", true},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", false},
        {"smallest four bytes", "\xF0\x90\x80\x80", true},
        {"largest code point", "\xF4\x8F\xBF\xBF", true},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"F5 lead", "\xF5\x80\x80\x80", false},
        {"FF byte", "\xFF", false},
        {"stray continuation", "\x80", false},
        {"truncated two", "a\xC2", false},
        {"truncated three", "\xE4\xB8", false},
        {"truncated four", "\xF0\x9F\x98", false},
        {"continuation missing", "\xE4\x41\xAD", false},
        {"byte-order mark", "\xEF\xBB\xBF{}", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(qx::isStrictUtf8(std::string_view(c.bytes.constData(), std::size_t(c.bytes.size()))), c.utf8)
            << c.name;
        const QString line = QXAPISignature::stringToSign(
            request("http://h/ipip/lookup", "POST", "application/json", c.bytes), kHeaders).section(QLatin1Char('\n'), 3, 3);
        EXPECT_EQ(line.isEmpty(), !c.utf8) << c.name;
    }
}

TEST(QXAPISignatureTest, SortedPairsAndMissingSecret) {
    EXPECT_EQ(QXAPISignature::sortedPairsOfString(QString()), QString());
    EXPECT_EQ(QXAPISignature::sortedPairsOfString(QStringLiteral("b=2&a=1&a=0")), QStringLiteral("a=1&a=0&b=2"));
    EXPECT_EQ(QXAPISignature::sortedPairsOfString(QStringLiteral("ab&a=1&a")), QStringLiteral("a=1&a&ab"));
    // Byte order: capitals before lower case.
    EXPECT_EQ(QXAPISignature::sortedPairsOfString(QStringLiteral("b=1&B=2")), QStringLiteral("B=2&b=1"));
    EXPECT_FALSE(QXAPISignature::signatureOfRequest(request("http://h/x", "GET"), kHeaders, QString()));
}

TEST(QXAPISignatureTest, HeadersCarryKeyNonceTimestampAndSignature) {
    const QXHTTPHeaderMap headers = QXAPISignature::headersForRequest(request("http://h/oauthlist/x?a=1", "GET"));
    ASSERT_EQ(headers.size(), 4);
    EXPECT_EQ(headers.value(QStringLiteral("x-ca-key")), QXAPISignature::signatureKey());
    const QString nonce = headers.value(QStringLiteral("x-ca-nonce"));
    EXPECT_EQ(nonce.size(), 36);
    EXPECT_EQ(nonce, nonce.toUpper());
    bool ok = false;
    headers.value(QStringLiteral("x-ca-timestamp")).toLongLong(&ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(headers.value(QStringLiteral("x-ca-signature")).size(), 44);
    EXPECT_NE(QXAPISignature::headersForRequest(request("http://h/x", "GET")).value(QStringLiteral("x-ca-nonce")), nonce);
}

} // namespace
