// The look machine of the general button, kept apart from the widget so that its rules can be
// checked as tables: which look is shown, which look the button returns to when the pointer
// leaves (mouseEnterdPreviewState) and which when it is enabled again
// (cacheDisablePreviewState), and which stored per-look values a look change applies.
#pragma once

#include "ui/appearance/QXButtonAppearance.h"

#include <QMap>

#include <optional>

// The look shown by a general button.
enum class QXXButtonState : unsigned { normal = 0, selected = 1, disabled = 2, hover = 3 };

// The values stored for one look. A colour that was set (even to none) counts as present, so
// the presence flags sit beside the record.
struct QXXButtonLookRecord {
    QXButtonAppearance appearance;
    bool hasTitleColor = false;
    bool hasBackgroundColor = false;
};

// What applying a look hands on to the widget: only the values present (see resolve).
struct QXXButtonAppliedLook {
    std::optional<APPColor> backgroundColor;
    std::optional<APPColor> titleColor;
    std::optional<QString> title;
    std::optional<APPImage> image;
    std::optional<QXAttributedText> attibutedTitle;
};

class QXXButtonLook {
public:
    QXXButtonState shown() const { return m_shown; }
    QXXButtonState mouseEnterdPreviewState() const { return m_enterPreview; }
    QXXButtonState cacheDisablePreviewState() const { return m_disablePreview; }

    // Each event returns true when the shown look must be applied again.
    bool setButtonState(QXXButtonState state);
    bool pointerEntered(bool enabled);
    bool pointerExited();
    // A click, before the action is sent; `on` is the button's on/off state after the click.
    bool clicked(bool on);
    bool setEnabled(bool enabled);
    bool setSelectedState();
    bool setNormalState();
    void clearPreviewState();
    void clearMouseEnterState();

    // The values a change to `state` applies: the look's own, and for `selected` only, the
    // normal look's in place of a missing one. Other looks without a value leave the value of
    // the previous look in place (nothing is returned for it).
    static QXXButtonAppliedLook resolve(const QMap<unsigned, QXXButtonLookRecord> &records,
                                        QXXButtonState state);

private:
    QXXButtonState m_shown = QXXButtonState::normal;
    QXXButtonState m_enterPreview = QXXButtonState::normal;
    QXXButtonState m_disablePreview = QXXButtonState::normal;
};
