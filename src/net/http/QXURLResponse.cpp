#include "net/http/QXURLResponse.h"

#include <QRegularExpression>

QXURLResponse::QXURLResponse(QUrl url, int statusCode, HeaderFields headerFields)
    : m_url(std::move(url))
    , m_statusCode(statusCode)
    , m_headerFields(std::move(headerFields)) {}

QByteArray QXURLResponse::valueForHTTPHeaderField(QByteArrayView name) const {
    for (const auto &field : m_headerFields) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0) return field.second;
    }
    return {};
}

qx::ValueMap QXURLResponse::allHeaderFields() const {
    qx::ValueMap fields;
    for (const auto &field : m_headerFields) {
        const QString name = QString::fromLatin1(field.first);
        const QString value = QString::fromLatin1(field.second);
        auto it = fields.find(name);
        if (it == fields.end())
            fields.insert(name, value);
        else
            *it = it->toString() + QStringLiteral(", ") + value;
    }
    return fields;
}

QString QXURLResponse::MIMEType() const {
    const QByteArray type = valueForHTTPHeaderField("Content-Type");
    const qsizetype semicolon = type.indexOf(';');
    return QString::fromLatin1(semicolon < 0 ? type : type.left(semicolon)).trimmed().toLower();
}

QString QXURLResponse::suggestedFilename() const {
    const QString disposition = QString::fromUtf8(valueForHTTPHeaderField("Content-Disposition"));
    if (!disposition.isEmpty()) {
        // filename*=UTF-8''name first (RFC 6266), then filename="name" or filename=name.
        static const QRegularExpression extended(QStringLiteral(R"re(filename\*\s*=\s*[^']*'[^']*'([^;\s]+))re"),
                                                 QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression plain(QStringLiteral(R"re(filename\s*=\s*(?:"([^"]*)"|([^;\s]+)))re"),
                                              QRegularExpression::CaseInsensitiveOption);
        QRegularExpressionMatch match = extended.match(disposition);
        if (match.hasMatch()) {
            const QString name = QUrl::fromPercentEncoding(match.captured(1).toUtf8());
            if (!name.isEmpty()) return name;
        }
        match = plain.match(disposition);
        if (match.hasMatch()) {
            const QString name = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
            if (!name.isEmpty()) return name;
        }
    }
    const QString last = m_url.fileName(QUrl::FullyDecoded);
    return last.isEmpty() ? QStringLiteral("Unknown") : last;
}
