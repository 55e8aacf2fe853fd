#include "core/utilities/QXURLHelper.h"

#include "platform/json.h"

#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>
#include <charconv>

namespace QXURLHelperDetail {

struct QueryItem {
    QString name;  // encoded, as written
    QString value; // encoded; null when the item has no "="
};

QList<QueryItem> queryItems(const QUrl &url) {
    QList<QueryItem> items;
    const QString query = url.query(QUrl::FullyEncoded);
    if (query.isEmpty()) return items;
    for (const QString &part : query.split(u'&')) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq < 0)
            items.append({part, QString()});
        else
            items.append({part.left(eq), part.mid(eq + 1)});
    }
    return items;
}

QString queryText(const QList<QueryItem> &items) {
    QStringList parts;
    parts.reserve(items.size());
    for (const QueryItem &item : items)
        parts.append(item.value.isNull() ? item.name : item.name + u'=' + item.value);
    return parts.join(u'&');
}

QString decoded(const QString &encoded) {
    return QUrl::fromPercentEncoding(encoded.toUtf8());
}

std::optional<QUrl> valid(const QUrl &url) {
    if (!url.isValid()) return std::nullopt;
    return url;
}

QUrl withRandomItem(QUrl url) {
    QList<QueryItem> items = queryItems(url);
    const auto first = std::find_if(items.cbegin(), items.cend(),
                                    [](const QueryItem &i) { return decoded(i.name) == u"random"; });
    if (first != items.cend()) {
        const QString name = decoded(first->name);
        const QString value = first->value.isNull() ? QString() : decoded(first->value);
        items.removeIf([&](const QueryItem &i) {
            const QString v = i.value.isNull() ? QString() : decoded(i.value);
            return decoded(i.name) == name && v.isNull() == value.isNull() && v == value;
        });
    }
    items.append({QStringLiteral("random"), QString::number(QRandomGenerator::global()->generate())});
    url.setQuery(queryText(items), QUrl::StrictMode);
    return url;
}

QUrl withFragment(QUrl url, const qx::ValueMap &dictionary) {
    url.setFragment(QXURLHelper::URLQueryString(dictionary), QUrl::StrictMode);
    return url;
}

} // namespace QXURLHelperDetail

QString QXURLHelper::parameterText(const qx::Value &value) {
    if (qx::isNullValue(value)) return QStringLiteral("");
    if (qx::isDecimalValue(value)) return value.value<qx::Decimal>().toString();
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Float: {
        // Shortest in float precision: 0.1f is "0.1", not the digits of its double widening.
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.toFloat()).ptr;
        return QString::fromLatin1(buffer, end - buffer);
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return QString::fromUtf8(qx::toJson(value));
    default:
        return value.toString();
    }
}

QString QXURLHelper::encodeQueryComponent(const QString &text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString QXURLHelper::URLQueryString(const qx::ValueMap &dictionary) {
    QList<QPair<QString, QString>> pairs;
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it)
        pairs.append({it.key(), parameterText(it.value())});
    std::sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList parts;
    for (const auto &[name, value] : pairs)
        parts.append(encodeQueryComponent(name) + u'=' + encodeQueryComponent(value));
    return parts.join(u'&');
}

std::optional<QUrl> QXURLHelper::appendQueryItemsFromDictionary(const QUrl &url,
                                                                const qx::ValueMap &dictionary) {
    using namespace QXURLHelperDetail;
    if (dictionary.isEmpty()) return url;
    QList<QueryItem> items = queryItems(url);
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it)
        items.append({encodeQueryComponent(it.key()), encodeQueryComponent(parameterText(it.value()))});
    QUrl result = url;
    result.setQuery(queryText(items), QUrl::StrictMode);
    return valid(result);
}

std::optional<QUrl> QXURLHelper::resetFragmentWithDictionary(const QUrl &url,
                                                             const qx::ValueMap &dictionary) {
    if (dictionary.isEmpty()) return url;
    return QXURLHelperDetail::valid(QXURLHelperDetail::withFragment(url, dictionary));
}

std::optional<QUrl> QXURLHelper::resetRandomQueryItem(const QUrl &url) {
    return QXURLHelperDetail::valid(QXURLHelperDetail::withRandomItem(url));
}

std::optional<QUrl> QXURLHelper::resetRandomURLAndFragmentWithDictionary(const QUrl &url,
                                                                         const qx::ValueMap &dictionary) {
    using namespace QXURLHelperDetail;
    if (dictionary.isEmpty()) return url;
    return valid(withRandomItem(withFragment(url, dictionary)));
}

std::optional<QMap<QString, QString>> QXURLHelper::getParamsFromUrlContent(const QString &content) {
    if (content.isEmpty()) return std::nullopt;
    QMap<QString, QString> params;
    for (const QString &part : content.split(u'&')) {
        const QStringList pieces = part.split(u'=');
        if (pieces.size() == 2) params.insert(pieces[0], pieces[1]);
    }
    return params;
}

std::optional<QMap<QString, QString>> QXURLHelper::queryParams(const QUrl &url) {
    return getParamsFromUrlContent(url.query(QUrl::FullyEncoded));
}

std::optional<QMap<QString, QString>> QXURLHelper::fragmentParams(const QUrl &url) {
    return getParamsFromUrlContent(url.fragment(QUrl::FullyEncoded));
}

QString QXURLHelper::hostAndPath(const QUrl &url) {
    const QString host = url.host();
    const QString path = url.path();
    if (!host.isEmpty() && !path.isEmpty()) return path.startsWith(u'/') ? host + path : host + u'/' + path;
    if (!host.isEmpty()) return host;
    if (!path.isEmpty()) return path;
    return QString();
}

void QXURLHelper::appendHeaderFields(HeaderFields &fields, const QMap<QString, QString> &headers) {
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        fields.removeIf([&](const QPair<QString, QString> &f) {
            return f.first.compare(it.key(), Qt::CaseInsensitive) == 0;
        });
        fields.append({it.key(), it.value()});
    }
}
