// The small arrow at the edge of a window area that collapses a neighbouring module and expands
// it again. Off (0): the module is shown and the arrow points to the edge it sits at; on (1):
// the module is hidden and the arrow points the other way. The tool tips read "collapse" (off)
// and "expand" (on), followed directly by the description of the shortcut named by
// `shortcutkey` when one is assigned; every refresh looks the shortcut up again, so a shortcut
// reassigned in the settings reaches the tips at the next hover, click, state or theme change.
//
//     auto *hide = new QXModuleHideButton(QXModuleHideButton::ModuleHideDirection::right, this,
//                                         [this](QXStatefulButton *) { toggleRightColumn(); });
//     hide->setShortcutkey(u"WZKOpenHideRightColumnKey"_s);
#pragma once

#include "ui/controls/QXStatefulButton.h"

#include <optional>

class QXModuleHideButton : public QXStatefulButton {
    Q_OBJECT
public:
    // The edge at which the module sits; fixed at creation.
    enum class ModuleHideDirection : qint64 { top = 0, left = 1, bottom = 2, right = 3 };

    QXModuleHideButton(ModuleHideDirection direction, QObject *target, Action action,
                       QWidget *parent = nullptr);

    ModuleHideDirection direction() const { return m_direction; }
    std::optional<QString> shortcutkey() const { return m_shortcutkey; }
    // Stores the name, rebuilds the tips when the description changed, refreshes.
    void setShortcutkey(const std::optional<QString> &key);
    // The description the current tips were built with.
    std::optional<QString> shortCutToolTip() const { return m_shortCutToolTip; }

    // The arrows, made on first use from the direction.
    APPImage unselectedNormalImage();
    APPImage selectedNormalImage();
    APPImage unselectedHoverImage();
    APPImage selectedHoverImage();

    // The image accessor names by direction: unselected normal, selected normal, unselected
    // hover, selected hover.
    static QStringList imageAccessors(ModuleHideDirection direction);

    // Rebuilds the tips (collapse for off, expand for on) when forced or when the shortcut's
    // description changed.
    void updateToolTips(bool force);
    void updateAppearance(QXStatefulControlState c) override;

private:
    APPImage madeImage(std::optional<APPImage> &slot, int index);

    std::optional<QString> m_shortcutkey;
    ModuleHideDirection m_direction;
    std::optional<QString> m_shortCutToolTip;
    std::optional<APPImage> m_unselectedNormalImage;
    std::optional<APPImage> m_selectedNormalImage;
    std::optional<APPImage> m_unselectedHoverImage;
    std::optional<APPImage> m_selectedHoverImage;
};
