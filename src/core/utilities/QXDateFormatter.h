// Date formatters for a zone and a Unicode (LDML) date pattern ("yyyy/MM/dd HH:mm", "MMM dd,
// yyyy"), from a process-wide cache.
//
// Once a zone and a pattern have been seen, formatting a time creates nothing: the cache hands
// out the same formatter for the same key (the zone's name followed by the pattern). A formatter
// speaks "zh_Hans" when the interface language is simplified or traditional Chinese and "en_US"
// otherwise, as it was when the formatter was made. Formatters are shared between threads and
// never change after they are made.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <unicode/uversion.h>

#include <memory>
#include <mutex>

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

class QXDateFormatter {
public:
    // The cached formatter of the zone (invalid: local) and pattern.
    static std::shared_ptr<const QXDateFormatter> dateFormatterWithTimeZone(const QTimeZone &timeZone,
                                                                            const QString &pattern);
    static std::shared_ptr<const QXDateFormatter> dateFormatterWithZoneName(const QString &zoneName,
                                                                            const QString &pattern);
    static std::shared_ptr<const QXDateFormatter> dateFormatterWithAbbreviation(const QString &abbreviation,
                                                                                const QString &pattern);

    ~QXDateFormatter();
    QXDateFormatter(const QXDateFormatter &) = delete;
    QXDateFormatter &operator=(const QXDateFormatter &) = delete;

    const QString &pattern() const { return m_pattern; }
    const QTimeZone &timeZone() const { return m_timeZone; }
    // "zh_Hans" or "en_US".
    const QString &localeName() const { return m_localeName; }

    // The instant written with the pattern in the zone; null for an invalid date.
    QString stringFromDate(const QDateTime &date) const;
    // The instant a text written with the pattern stands for in the zone; invalid when the whole
    // text does not parse. Fields the pattern lacks are those of 1970-01-01 00:00:00.
    QDateTime dateFromString(const QString &text) const;

private:
    friend class QXDateFormatterCache;
    QXDateFormatter(QString pattern, QTimeZone timeZone, QString localeName);

    QString m_pattern;
    QTimeZone m_timeZone;
    QString m_localeName;
    mutable std::mutex m_mutex; // the ICU formatter is used by one thread at a time
    std::unique_ptr<icu::SimpleDateFormat> m_format;
};

// The formatter cache behind QXDateFormatter: one shared instance.
class QXDateFormatterCache {
public:
    static QXDateFormatterCache &shared();
    std::shared_ptr<const QXDateFormatter> dateFormatterWithTimeZone(const QTimeZone &timeZone,
                                                                     const QString &pattern);
    // How many formatters have been made (tests).
    int count() const;

private:
    QXDateFormatterCache();
    struct Private;
    std::unique_ptr<Private> d;
};
