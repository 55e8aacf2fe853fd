#include "core/utilities/QXI18nIDKey.h"

#include <QVariant>

namespace {

// A switch's value as a Boolean; nothing for a value of another kind.
std::optional<bool> i18nSwitchValue(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong() != 0;
    default:
        return std::nullopt;
    }
}

} // namespace

QXHook<std::optional<QVariantMap>()> &QXI18nItemsHook() {
    static QXHook<std::optional<QVariantMap>()> hook(
        []() -> std::optional<QVariantMap> { return std::nullopt; });
    return hook;
}

bool QXI18nHelper::isHiddenOneClickTrade() {
    const std::optional<QVariantMap> items = QXI18nItemsHook()();
    if (!items) return false;
    const auto it = items->constFind(QXI18nIDKey::oneCLickTrade());
    if (it == items->constEnd()) return false;
    return i18nSwitchValue(it.value()).value_or(false);
}
