// The appearance of the general button in one control state. The button keeps one per state,
// made on first use. Colours keep their theme identifier so that they re-resolve against the
// current theme whenever the button draws (correctParam); a button that is chameleonDisabled
// stores them without identifier, so they stay as given.
#pragma once

#include "core/utilities/QXAttributedText.h"
#include "ui/appearance/APPAppearanceManager.h"

#include <QIcon>
#include <QString>

#include <optional>

struct QXButtonAppearance {
    APPColor titleColor;
    APPColor backgroundColor;
    QString title;
    APPImage image;
    std::optional<QXAttributedText> attibutedTitle;

    // Stores a colour, dropping its identifier for a disabled button.
    static APPColor storedColor(const APPColor &color, bool chameleonDisabled) {
        return chameleonDisabled ? APPColor(color.color) : color;
    }
    void setTitleColor(const APPColor &color, bool chameleonDisabled) {
        titleColor = storedColor(color, chameleonDisabled);
    }
    void setBackgroundColor(const APPColor &color, bool chameleonDisabled) {
        backgroundColor = storedColor(color, chameleonDisabled);
    }
};
