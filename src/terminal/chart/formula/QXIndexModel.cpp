#include "terminal/chart/formula/QXIndexModel.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXFontsAndColors.h"

#include <array>

QColor QXIndexDisplayItem::lineColor(int fallbackIndex) const {
    static constexpr std::array<quint32, 7> kPalette = {0x82CFFF, 0xE95584, 0xF1C44B, 0x1255CC,
                                                        0xFF7767, 0x33CBAF, 0xB26BF7};
    if (const auto parsed = QXColorUtil::colorWithHexString(color); parsed && parsed->isValid())
        return *parsed;
    const int slot = ((fallbackIndex % 7) + 7) % 7;
    return QColor::fromRgb(kPalette[static_cast<std::size_t>(slot)]);
}

QString QXIndexModel::displayName() const {
    if (nameKey && !nameKey->isEmpty()) return localizedString(*nameKey);
    return name;
}
