// The string tables: every user-visible text by key, per interface language.
//
// The tables ship as JSON objects of key to text under resources/i18n/ ("zh-Hans.json",
// "zh-Hant.json", "en.json"), compiled in as ":/i18n/<name>". They are read once, on first
// use, and never change afterwards, so lookups need no lock.
#pragma once

#include "core/utilities/QXLanguageType.h"

#include <QHash>
#include <QString>

class QXStringTable {
public:
    static const QXStringTable &shared();

    // The text of the key in the language's table, or a null QString when the table has no
    // entry. A language other than the three supported reads the English table.
    QString text(const QString &key, QXLanguageType language) const;
    const QHash<QString, QString> &table(QXLanguageType language) const;

    // "zh-Hans.json", "zh-Hant.json" or "en.json".
    static QString fileName(QXLanguageType language);
    // Reads one table file. On failure returns false with a readable reason in `error`;
    // every value must be a text.
    static bool load(const QString &path, QHash<QString, QString> *out, QString *error);

private:
    QXStringTable();

    QHash<QString, QString> m_simplified;
    QHash<QString, QString> m_traditional;
    QHash<QString, QString> m_english;
};
