// One request as the transport sends it: method, URL, header fields and body.
//
// The URL is held in its encoded form; wirePath() and wireQuery() give exactly the bytes of
// the request line (the signature is computed over them, so they must match what the
// transport writes).
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

class QXURLRequest {
public:
    using HeaderFields = QList<QPair<QByteArray, QByteArray>>;

    QXURLRequest() = default;
    explicit QXURLRequest(QUrl url, QByteArray method = QByteArrayLiteral("GET"));

    const QUrl &URL() const { return m_url; }
    void setURL(QUrl url) { m_url = std::move(url); }
    const QByteArray &HTTPMethod() const { return m_method; }
    void setHTTPMethod(QByteArray method) { m_method = std::move(method); }

    const HeaderFields &allHTTPHeaderFields() const { return m_headerFields; }
    void setAllHTTPHeaderFields(HeaderFields fields) { m_headerFields = std::move(fields); }
    // Name lookups ignore case; a null value reads as absent.
    QByteArray valueForHTTPHeaderField(QByteArrayView name) const;
    // Replaces a field of the same name (ignoring case) or appends one; an empty name does nothing.
    void setValueForHTTPHeaderField(const QByteArray &value, const QByteArray &name);
    void removeHTTPHeaderField(QByteArrayView name);

    const QByteArray &HTTPBody() const { return m_body; }
    void setHTTPBody(QByteArray body) { m_body = std::move(body); }
    // A streamed body (multipart uploads): sent, but not visible as body bytes to the signature.
    bool hasBodyStream() const { return m_bodyStream; }
    void setHasBodyStream(bool stream) { m_bodyStream = stream; }

    // Idle time-out in milliseconds: the transfer fails when nothing moves for this long.
    int timeoutInterval() const { return m_timeoutMs; }
    void setTimeoutInterval(int ms) { m_timeoutMs = ms; }

    // The path and query of the request line, percent-encoded as written to the wire.
    QByteArray wirePath() const;
    QByteArray wireQuery() const;
    // Both with "?" between, as in the request line.
    QByteArray wireTarget() const;

    // The URL the transport sends (the request line above, on the URL's authority).
    static QByteArray wireTargetOfURL(const QUrl &url);

private:
    QUrl m_url;
    QByteArray m_method = QByteArrayLiteral("GET");
    HeaderFields m_headerFields;
    QByteArray m_body;
    bool m_bodyStream = false;
    int m_timeoutMs = 60000;
};
