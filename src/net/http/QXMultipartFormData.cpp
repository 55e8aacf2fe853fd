#include "net/http/QXMultipartFormData.h"

#include <QRandomGenerator>

namespace qx_http_multipart {

// Quotes and line breaks may not end a quoted header parameter early.
QByteArray quotedParameter(const QString &text) {
    QByteArray utf8 = text.toUtf8();
    utf8.replace('\\', "\\\\").replace('"', "\\\"").replace('\r', ' ').replace('\n', ' ');
    return '"' + utf8 + '"';
}

} // namespace qx_http_multipart

QXMultipartFormData::QXMultipartFormData(QByteArray boundary)
    : m_boundary(std::move(boundary)) {}

QByteArray QXMultipartFormData::makeBoundary() {
    return QByteArrayLiteral("Boundary+") +
           QByteArray::number(QRandomGenerator::global()->generate64(), 16).toUpper().rightJustified(16, '0');
}

void QXMultipartFormData::appendPartWithFileData(const QByteArray &data, const QString &name,
                                                 const QString &fileName, const QString &mimeType) {
    using qx_http_multipart::quotedParameter;
    appendPartWithHeaders({{"Content-Disposition", "form-data; name=" + quotedParameter(name) +
                                                       "; filename=" + quotedParameter(fileName)},
                           {"Content-Type", mimeType.toUtf8()}},
                          data);
}

void QXMultipartFormData::appendPartWithFormData(const QByteArray &data, const QString &name) {
    appendPartWithHeaders({{"Content-Disposition", "form-data; name=" + qx_http_multipart::quotedParameter(name)}},
                          data);
}

void QXMultipartFormData::appendPartWithHeaders(const QList<QPair<QByteArray, QByteArray>> &headers,
                                                const QByteArray &body) {
    m_parts.append(Part{headers, body});
}

QByteArray QXMultipartFormData::contentType() const {
    return "multipart/form-data; boundary=" + m_boundary;
}

QByteArray QXMultipartFormData::body() const {
    QByteArray out;
    for (const Part &part : m_parts) {
        out += "--" + m_boundary + "\r\n";
        for (const auto &header : part.headers)
            out += header.first + ": " + header.second + "\r\n";
        out += "\r\n";
        out += part.body;
        out += "\r\n";
    }
    out += "--" + m_boundary + "--\r\n";
    return out;
}
