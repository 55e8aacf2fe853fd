// The user's preferences that every layer reads: thousands grouping and the date style.
#pragma once

#include <QString>

#include <atomic>
#include <mutex>

class QXPreference {
public:
    static QXPreference &shared();

    // Whether numbers show thousands separators (default on). Setting it also sets the fast
    // formatter's grouping flag, which the number formatters read at every call.
    bool needGroupingSeparator() const;
    void setNeedGroupingSeparator(bool need);

    // The user's date style: "yyyy/MM/dd", "MMM dd, yyyy" or "dd/MM/yyyy"; null when never
    // chosen.
    QString dateFormat() const;
    void setDateFormat(const QString &format);

private:
    QXPreference();

    std::atomic<bool> m_needGroupingSeparator{true};
    mutable std::mutex m_mutex;
    QString m_dateFormat;
};
