#include "core/persistence/QXPreference.h"

#include "core/utilities/QXNumberFormat.h"

QXPreference::QXPreference() {
    QXNumberFormat::setGroupingEnabled(m_needGroupingSeparator.load());
}

QXPreference &QXPreference::shared() {
    static QXPreference preference;
    return preference;
}

bool QXPreference::needGroupingSeparator() const {
    return m_needGroupingSeparator.load();
}

void QXPreference::setNeedGroupingSeparator(bool need) {
    m_needGroupingSeparator.store(need);
    QXNumberFormat::setGroupingEnabled(need);
}

QString QXPreference::dateFormat() const {
    std::lock_guard lock(m_mutex);
    return m_dateFormat;
}

void QXPreference::setDateFormat(const QString &format) {
    std::lock_guard lock(m_mutex);
    m_dateFormat = format;
}
