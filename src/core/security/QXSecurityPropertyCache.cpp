#include "core/security/QXSecurityPropertyCache.h"

#include "core/persistence/QXPersistence.h"
#include "core/persistence/QXPreference.h"
#include "core/persistence/QXPreferencesChanges.h"
#include "core/utilities/QXNumberFormat.h"
#include "platform/number.h"

#include <atomic>

namespace qx_display_cache_detail {

// The convention is asked for every coloured cell, and the preference store answers with a lock
// and a lookup; so it is kept here and read again after the preferences announce a change of it
// or the store switches users (the preferences reload first: they observe the store before this).
std::atomic<qint64> g_quoteColor{0}; // 0: to be read

qint64 preferredQuoteColor() {
    if (const qint64 color = g_quoteColor.load(std::memory_order_relaxed)) return color;
    static const bool observing = [] {
        QXPreference::shared();
        qx::NotificationCenter::defaultCenter().observe(
            QXPreferencesChanges::notificationName(), [](const qx::Notification &notification) {
                if (QXPreferencesChanges::changedNames(notification)
                        .contains(QXPreferencesChanges::quoteColor()))
                    g_quoteColor.store(0, std::memory_order_relaxed);
            });
        QXPersistence::sharedPersistence().observeIdentifierChange(
            [] { g_quoteColor.store(0, std::memory_order_relaxed); });
        return true;
    }();
    (void)observing;
    const qint64 color = QXPreference::shared().quoteColor();
    g_quoteColor.store(color, std::memory_order_relaxed);
    return color;
}

} // namespace qx_display_cache_detail

QXHook<qint64()> &QXQuoteColorPreferenceHook() {
    static QXHook<qint64()> hook([] { return qx_display_cache_detail::preferredQuoteColor(); });
    return hook;
}

QXHook<bool()> &QXGroupingSeparatorPreferenceHook() {
    static QXHook<bool()> hook([] { return QXNumberFormat::isGroupingEnabled(); });
    return hook;
}

QXColorRef QXQuoteColorRef(QXQuoteColorRole role) {
    static const QXColorRef red = QXColorRef::theme(QStringLiteral("colors/C2/C203"));
    static const QXColorRef green = QXColorRef::theme(QStringLiteral("colors/C2/C204"));
    static const QXColorRef neutral = QXColorRef::theme(QStringLiteral("colors/C1/C101"));
    if (role == QXQuoteColorRole::neutral) return neutral;
    const bool redRises = QXQuoteColorPreferenceHook()() == 1;
    return (role == QXQuoteColorRole::rise) == redRises ? red : green;
}

QXSecurityPropertyCacheModel::QXSecurityPropertyCacheModel()
    : QXBaseModel(fromMessage) {
    recordRedGreen();
    recordCacheType();
}

QXQuoteColorRole QXSecurityPropertyCacheModel::textColor() const {
    if (m_textColorState == 2) return QXQuoteColorRole::fall;
    if (m_textColorState == 1) return QXQuoteColorRole::rise;
    return QXQuoteColorRole::neutral;
}

const QString &QXSecurityPropertyCacheModel::stringValue() const {
    static const QString placeholder = QStringLiteral("--");
    return m_stringValue.isNull() ? placeholder : m_stringValue;
}

void QXSecurityPropertyCacheModel::setStringValue(const QString &text) {
    m_stringValue = text;
    recordCacheType();
}

const std::optional<QXAttributedText> &QXSecurityPropertyCacheModel::attributedStringValue() {
    if (!m_attributedStringValue || !isRedGreenChanged()) return m_attributedStringValue;
    recordRedGreen();
    if (m_textColorState == 0) return m_attributedStringValue;
    // The text again with the colour of the convention now in force.
    QXTextAttributes attributes;
    attributes.foregroundColor = QXQuoteColorRef(textColor());
    attributes.paragraphStyle = paragraphStyle();
    m_attributedStringValue = QXAttributedText(stringValue(), attributes);
    return m_attributedStringValue;
}

bool QXSecurityPropertyCacheModel::isRedGreenChanged() const {
    return m_quoteColorType != QXQuoteColorPreferenceHook()();
}

void QXSecurityPropertyCacheModel::recordRedGreen() {
    m_quoteColorType = QXQuoteColorPreferenceHook()();
}

void QXSecurityPropertyCacheModel::recordCacheType() {
    m_cacheType = (m_cacheType & ~quint64(1)) | (QXGroupingSeparatorPreferenceHook()() ? 1 : 0);
}

bool QXSecurityPropertyCacheModel::isValueEqualToValue(const qx::Value &newValue,
                                                       const qx::Value &cached) const {
    if (qx::isNullValue(newValue) || qx::isNullValue(cached)) return false;
    if (bool(m_cacheType & 1) != QXGroupingSeparatorPreferenceHook()()) return false;
    static const QMetaType decimal = QMetaType::fromType<qx::Decimal>();
    if (newValue.metaType() == decimal && cached.metaType() == decimal)
        return *static_cast<const qx::Decimal *>(newValue.constData()) ==
               *static_cast<const qx::Decimal *>(cached.constData());
    const std::optional<qx::Number> a = qx::Number::fromValue(newValue);
    const std::optional<qx::Number> b = qx::Number::fromValue(cached);
    if (a && b) return *a == *b;
    if (newValue.metaType() != cached.metaType()) return false;
    if (newValue.metaType() == QMetaType::fromType<QString>())
        return newValue.toString() == cached.toString();
    return false; // values without an order never count as the same
}

std::optional<bool> QXSecurityPropertyCacheModel::sameDecimal(const std::optional<qx::Decimal> &newValue,
                                                              const qx::Value &cached) {
    if (!newValue || qx::isNullValue(cached)) return false;
    if (cached.metaType() != QMetaType::fromType<qx::Decimal>()) return std::nullopt;
    return *newValue == *static_cast<const qx::Decimal *>(cached.constData());
}

bool QXSecurityPropertyCacheModel::isGroupingCurrent() const {
    return bool(m_cacheType & 1) == QXGroupingSeparatorPreferenceHook()();
}

bool QXSecurityPropertyCacheModel::isEqualToCacheValue(const std::optional<qx::Decimal> &newValue) const {
    const std::optional<bool> same = sameDecimal(newValue, m_value1);
    if (!same) return isValueEqualToValue(qx::decimalValue(*newValue), m_value1);
    return *same && isGroupingCurrent();
}

bool QXSecurityPropertyCacheModel::isEqualToCacheValue(const std::optional<qx::Decimal> &new1,
                                                       const std::optional<qx::Decimal> &new2) const {
    const std::optional<bool> first = sameDecimal(new1, m_value1);
    if (!first) return isValueEqualToValue(qx::decimalValue(*new1), m_value1) && isEqualToCacheValue(new2);
    if (!*first) return false;
    const std::optional<bool> second = sameDecimal(new2, m_value2);
    if (!second) return isValueEqualToValue(qx::decimalValue(*new2), m_value2);
    return *second && isGroupingCurrent();
}

void QXSecurityPropertyCacheModel::clearCache() {
    m_value1 = {};
    m_value2 = {};
    setStringValue(QString());
    m_attributedStringValue.reset();
    m_textColorState = 0;
    m_cacheType = 0;
}

QXSecurityPropertyCacheModel &QXSecurityCacheSlots::slot(QXSecurityColumn column) {
    auto &held = m_slots[std::size_t(column)];
    if (!held) held = std::make_shared<QXSecurityPropertyCacheModel>();
    return *held;
}
