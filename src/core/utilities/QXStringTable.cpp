#include "core/utilities/QXStringTable.h"

#include "platform/log.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

const QXStringTable &QXStringTable::shared() {
    static const QXStringTable tables;
    return tables;
}

QXStringTable::QXStringTable() {
    const struct {
        QXLanguageType language;
        QHash<QString, QString> *table;
    } tables[] = {{QXLanguageTypeSimplifiedChinese, &m_simplified},
                  {QXLanguageTypeTraditionalChinese, &m_traditional},
                  {QXLanguageTypeEnglish, &m_english}};
    for (const auto &t : tables) {
        QString error;
        // A missing table shows keys instead of texts: say so once.
        if (!load(QStringLiteral(":/i18n/") + fileName(t.language), t.table, &error))
            qx::log::error("String table not loaded: %1", error);
    }
}

QString QXStringTable::text(const QString &key, QXLanguageType language) const {
    const QHash<QString, QString> &t = table(language);
    const auto it = t.constFind(key);
    return it == t.constEnd() ? QString() : it.value();
}

const QHash<QString, QString> &QXStringTable::table(QXLanguageType language) const {
    switch (language) {
    case QXLanguageTypeSimplifiedChinese:
        return m_simplified;
    case QXLanguageTypeTraditionalChinese:
        return m_traditional;
    default:
        return m_english;
    }
}

QString QXStringTable::fileName(QXLanguageType language) {
    switch (language) {
    case QXLanguageTypeSimplifiedChinese:
        return QStringLiteral("zh-Hans.json");
    case QXLanguageTypeTraditionalChinese:
        return QStringLiteral("zh-Hant.json");
    default:
        return QStringLiteral("en.json");
    }
}

bool QXStringTable::load(const QString &path, QHash<QString, QString> *out, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("%1: cannot be read (%2)").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("%1: not a JSON object (%2 at byte %3)")
                         .arg(path, parseError.errorString())
                         .arg(parseError.offset);
        return false;
    }
    const QJsonObject object = doc.object();
    QHash<QString, QString> table;
    table.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString()) {
            if (error) *error = QStringLiteral("%1: the value of \"%2\" is not a text").arg(path, it.key());
            return false;
        }
        table.insert(it.key(), it.value().toString());
    }
    *out = std::move(table);
    return true;
}
