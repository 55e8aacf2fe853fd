#include "net/http/QXURLRequest.h"

QXURLRequest::QXURLRequest(QUrl url, QByteArray method)
    : m_url(std::move(url))
    , m_method(std::move(method)) {}

QByteArray QXURLRequest::valueForHTTPHeaderField(QByteArrayView name) const {
    for (const auto &field : m_headerFields) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0) return field.second;
    }
    return {};
}

void QXURLRequest::setValueForHTTPHeaderField(const QByteArray &value, const QByteArray &name) {
    if (name.isEmpty()) return;
    for (auto &field : m_headerFields) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0) {
            field.second = value;
            return;
        }
    }
    m_headerFields.append({name, value});
}

void QXURLRequest::removeHTTPHeaderField(QByteArrayView name) {
    m_headerFields.removeIf([name](const auto &field) { return field.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QByteArray QXURLRequest::wireTargetOfURL(const QUrl &url) {
    // The same form the HTTP stack writes into the request line: no scheme, authority or
    // fragment, fully encoded, "." and ".." segments resolved, "/" for an empty path.
    QUrl copy = url;
    QUrl::FormattingOptions format = QUrl::RemoveFragment | QUrl::RemoveUserInfo | QUrl::FullyEncoded |
                                     QUrl::RemovePort | QUrl::RemoveAuthority | QUrl::RemoveScheme;
    if (copy.path().isEmpty())
        copy.setPath(QStringLiteral("/"));
    else
        format |= QUrl::NormalizePathSegments;
    return copy.toEncoded(format);
}

QByteArray QXURLRequest::wireTarget() const {
    return wireTargetOfURL(m_url);
}

QByteArray QXURLRequest::wirePath() const {
    const QByteArray target = wireTarget();
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? target : target.left(mark);
}

QByteArray QXURLRequest::wireQuery() const {
    const QByteArray target = wireTarget();
    const qsizetype mark = target.indexOf('?');
    return mark < 0 ? QByteArray() : target.mid(mark + 1);
}
