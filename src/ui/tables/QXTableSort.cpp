#include "ui/tables/QXTableSort.h"

#include <QDateTime>
#include <QSet>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace {

bool sortIsFloating(const qx::Value &value) {
    const int id = value.metaType().id();
    return id == QMetaType::Double || id == QMetaType::Float;
}

bool sortIsNaN(const qx::Value &value) {
    if (sortIsFloating(value)) return std::isnan(value.toDouble());
    if (qx::isDecimalValue(value)) return value.value<qx::Decimal>().isNaN();
    return false;
}

qx::Decimal sortDecimalOf(const qx::Value &value) {
    if (qx::isDecimalValue(value)) return value.value<qx::Decimal>();
    switch (value.metaType().id()) {
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UInt:
    case QMetaType::UShort:
        return qx::Decimal(value.toULongLong());
    default:
        return qx::Decimal(value.toLongLong());
    }
}

std::weak_ordering sortCompareNumbers(const qx::Value &a, const qx::Value &b) {
    if (sortIsFloating(a) || sortIsFloating(b)) {
        const double x = qx::isDecimalValue(a) ? a.value<qx::Decimal>().toDouble() : a.toDouble();
        const double y = qx::isDecimalValue(b) ? b.value<qx::Decimal>().toDouble() : b.toDouble();
        return x < y ? std::weak_ordering::less : y < x ? std::weak_ordering::greater : std::weak_ordering::equivalent;
    }
    return qx::Decimal::compare(sortDecimalOf(a), sortDecimalOf(b));
}

std::weak_ordering sortCompareWithinKind(QXTableSortRules::ValueKind kind, const qx::Value &a, const qx::Value &b) {
    switch (kind) {
    case QXTableSortRules::ValueKind::number:
        return sortCompareNumbers(a, b);
    case QXTableSortRules::ValueKind::text: {
        const int c = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
        return c < 0 ? std::weak_ordering::less : c > 0 ? std::weak_ordering::greater : std::weak_ordering::equivalent;
    }
    case QXTableSortRules::ValueKind::date: {
        const qint64 x = a.toDateTime().toMSecsSinceEpoch();
        const qint64 y = b.toDateTime().toMSecsSinceEpoch();
        return x <=> y;
    }
    default:
        return std::weak_ordering::equivalent;
    }
}

// Han to Latin, then without combining marks; built once, used under a lock.
class PinyinTransliterator {
public:
    static PinyinTransliterator &shared() {
        static PinyinTransliterator *instance = new PinyinTransliterator; // lives for the process
        return *instance;
    }
    QString transliterate(const QString &text) {
        std::lock_guard lock(m_mutex);
        if (!m_transliterator) return text;
        icu::UnicodeString buffer(reinterpret_cast<const UChar *>(text.utf16()), static_cast<int32_t>(text.size()));
        m_transliterator->transliterate(buffer);
        return QString(reinterpret_cast<const QChar *>(buffer.getBuffer()), buffer.length());
    }

private:
    PinyinTransliterator() {
        UErrorCode status = U_ZERO_ERROR;
        m_transliterator.reset(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Han-Latin; NFD; [:Nonspacing Mark:] Remove; NFC"), UTRANS_FORWARD, status));
        if (U_FAILURE(status)) m_transliterator.reset();
    }
    std::mutex m_mutex;
    std::unique_ptr<icu::Transliterator> m_transliterator;
};

} // namespace

QXTableSortRules::ValueKind QXTableSortRules::kindOf(const std::optional<qx::Value> &value) {
    if (!value || qx::isNullValue(*value) || sortIsNaN(*value)) return ValueKind::missing;
    if (qx::isNumberValue(*value)) return ValueKind::number;
    const int id = value->metaType().id();
    if (id == QMetaType::QString) return ValueKind::text;
    if (id == QMetaType::QDateTime) return ValueKind::date;
    return ValueKind::other;
}

std::weak_ordering QXTableSortRules::compareSortValues(const std::optional<qx::Value> &a,
                                                       const std::optional<qx::Value> &b, QXSortType sortType) {
    const ValueKind ka = kindOf(a);
    const ValueKind kb = kindOf(b);
    if (ka != kb) return int(ka) <=> int(kb);
    if (ka == ValueKind::missing) return std::weak_ordering::equivalent;
    if (sortType == QXSortTypeAscending) return sortCompareWithinKind(ka, *a, *b);
    if (sortType == QXSortTypeDescending) return sortCompareWithinKind(ka, *b, *a);
    return std::weak_ordering::equivalent;
}

QString QXTableSortRules::pinyinSortKey(const QString &text) {
    return PinyinTransliterator::shared().transliterate(text).toUpper();
}

QString QXTableSortValueCache::translated(const QXTableRowObject *row, const QString &columnIdentifier,
                                          const QString &text) {
    if (!row) return QXTableSortRules::pinyinSortKey(text);
    auto &columns = m_rows[row];
    const auto found = columns.constFind(columnIdentifier);
    if (found != columns.constEnd() && found->original == text) return found->translated;
    const QString result = QXTableSortRules::pinyinSortKey(text);
    ++m_translations;
    if (!columnIdentifier.isNull() && !text.isNull()) columns.insert(columnIdentifier, Entry{text, result});
    return result;
}

void QXTableSortValueCache::prune(const QList<QXTableRow> &rows) {
    QSet<const QXTableRowObject *> kept;
    for (const QXTableRow &row : rows) kept.insert(row.get());
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (kept.contains(it->first)) ++it;
        else it = m_rows.erase(it);
    }
}
