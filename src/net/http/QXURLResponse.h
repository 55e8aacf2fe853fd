// What a transfer learnt of the server's answer: the final URL, the HTTP status and the
// header fields. Values only; shared read-only between threads.
#pragma once

#include "platform/value.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>

class QXURLResponse {
public:
    using HeaderFields = QList<QPair<QByteArray, QByteArray>>;

    QXURLResponse() = default;
    QXURLResponse(QUrl url, int statusCode, HeaderFields headerFields);

    const QUrl &URL() const { return m_url; }
    // 0 for an answer that is no HTTP answer.
    int statusCode() const { return m_statusCode; }
    const HeaderFields &headerFields() const { return m_headerFields; }
    // Name lookups ignore case; a repeated field gives its first value.
    QByteArray valueForHTTPHeaderField(QByteArrayView name) const;
    // Every field as name -> text (later repeats joined with ", ").
    qx::ValueMap allHeaderFields() const;
    // The media type of "Content-Type" in lower case, without parameters ("application/json").
    QString MIMEType() const;
    // The file name the server proposes ("Content-Disposition"), else the last path
    // component of the URL, else "Unknown". Not yet safe as a file name.
    QString suggestedFilename() const;

    friend bool operator==(const QXURLResponse &a, const QXURLResponse &b) {
        return a.m_url == b.m_url && a.m_statusCode == b.m_statusCode && a.m_headerFields == b.m_headerFields;
    }

private:
    QUrl m_url;
    int m_statusCode = 0;
    HeaderFields m_headerFields;
};

using QXURLResponsePtr = std::shared_ptr<const QXURLResponse>;
Q_DECLARE_METATYPE(QXURLResponsePtr)
