#include "core/security/QXSecurityPropertyCache.h"

#include "core/utilities/QXNumberFormat.h"
#include "platform/number.h"

QXHook<qint64()> &QXQuoteColorPreferenceHook() {
    static QXHook<qint64()> hook([] { return qint64(2); });
    return hook;
}

QXHook<bool()> &QXGroupingSeparatorPreferenceHook() {
    static QXHook<bool()> hook([] { return QXNumberFormat::isGroupingEnabled(); });
    return hook;
}

QXColorRef QXQuoteColorRef(QXQuoteColorRole role) {
    switch (role) {
    case QXQuoteColorRole::rise:
        return QXColorRef::theme(QStringLiteral("riseColor"));
    case QXQuoteColorRole::fall:
        return QXColorRef::theme(QStringLiteral("fallColor"));
    default:
        return QXColorRef::theme(QStringLiteral("C101"));
    }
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

void QXSecurityPropertyCacheModel::setStringValue(const QString &text) {
    m_stringValue = text;
    recordCacheType();
}

std::optional<QXAttributedText> QXSecurityPropertyCacheModel::attributedStringValue() {
    if (!m_attributedStringValue || !isRedGreenChanged()) return m_attributedStringValue;
    recordRedGreen();
    if (m_textColorState == 0) return m_attributedStringValue;
    // The text again with the colour of the convention now in force.
    QXTextAttributes attributes;
    attributes.foregroundColor = QXQuoteColorRef(textColor());
    attributes.paragraphStyle =
        QXParagraphStyle{QXTextAlignment::right, QXLineBreakMode::byTruncatingTail, 0};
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
    const std::optional<qx::Number> a = qx::Number::fromValue(newValue);
    const std::optional<qx::Number> b = qx::Number::fromValue(cached);
    if (a && b) return *a == *b;
    if (newValue.metaType() != cached.metaType()) return false;
    if (newValue.metaType() == QMetaType::fromType<QString>())
        return newValue.toString() == cached.toString();
    return false; // values without an order never count as the same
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
