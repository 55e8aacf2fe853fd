#include "ui/views/QXDatePickerItems.h"

#include "core/models/QXCorporatesModel.h"

#include <typeinfo>

bool QXDatePickerItemProtocol::isSameItem(const QXDatePickerItemProtocol &other) const {
    if (typeid(*this) != typeid(other)) return false;
    if (displayText() != other.displayText() || isCorporateItem() != other.isCorporateItem() ||
        positionTime() != other.positionTime())
        return false;
    return isEqualTo(other);
}

bool operator==(const QXAnySlideItemModel &a, const QXAnySlideItemModel &b) {
    if (a.itemType != b.itemType) return false;
    if (!a.value || !b.value) return !a.value && !b.value;
    return a.value->isSameItem(*b.value);
}

double QXDatePickerMineMdoel::positionTime() const {
    constexpr double hour = 3600000.0;
    if (!m_modelList.isEmpty() && m_modelList.first()) {
        const std::any &data = m_modelList.first()->data();
        if (const auto *corporate = std::any_cast<std::shared_ptr<QXCorporatesModel>>(&data);
            corporate && *corporate && (*corporate)->reportTimeType().toLower() == u"pre")
            return m_timeStamp - hour;
    }
    return m_timeStamp + hour;
}

bool QXDatePickerMineMdoel::isEqualTo(const QXDatePickerItemProtocol &other) const {
    return *this == static_cast<const QXDatePickerMineMdoel &>(other);
}
