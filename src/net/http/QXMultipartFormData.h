// The parts of a multipart/form-data body, as request engines append them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QXMultipartFormData {
public:
    explicit QXMultipartFormData(QByteArray boundary = makeBoundary());

    // A file part: Content-Disposition with name and file name, and the content type.
    void appendPartWithFileData(const QByteArray &data, const QString &name, const QString &fileName,
                                const QString &mimeType);
    // A plain field.
    void appendPartWithFormData(const QByteArray &data, const QString &name);
    // A part with headers of the caller's choosing.
    void appendPartWithHeaders(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &body);

    const QByteArray &boundary() const { return m_boundary; }
    // "multipart/form-data; boundary=…"
    QByteArray contentType() const;
    // The whole body, closing boundary included.
    QByteArray body() const;
    bool isEmpty() const { return m_parts.isEmpty(); }

    static QByteArray makeBoundary();

private:
    struct Part {
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
    };
    QByteArray m_boundary;
    QList<Part> m_parts;
};
