#include "ui/controls/QXModuleHideButton.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXImages.h"
#include "ui/views/QXSplitView.h" // QXShortcutDescriptionHook

QXModuleHideButton::QXModuleHideButton(ModuleHideDirection direction, QObject *target, Action action,
                                       QWidget *parent)
    : QXStatefulButton(QRect(), parent)
    , m_direction(direction) {
    setTitle(QString());
    setTarget(target, std::move(action));
    using Cat = QXStatefulTrackingCategory;
    setImage(unselectedNormalImage(), {Cat::unselectedNormal});
    setImage(selectedNormalImage(), {Cat::selectedNormal});
    setImage(unselectedHoverImage(), {Cat::unselectedHover});
    setImage(selectedHoverImage(), {Cat::selectedHover});
    updateToolTips(true);
    updateAppearance(QXStatefulControlState::normal);
}

QStringList QXModuleHideButton::imageAccessors(ModuleHideDirection direction) {
    // The arrow points to the module's edge while it is shown, the other way while hidden.
    QString shown;
    QString hidden;
    switch (direction) {
    case ModuleHideDirection::top:
        shown = QStringLiteral("Top"), hidden = QStringLiteral("Bottom");
        break;
    case ModuleHideDirection::left:
        shown = QStringLiteral("Left"), hidden = QStringLiteral("Right");
        break;
    case ModuleHideDirection::bottom:
        shown = QStringLiteral("Bottom"), hidden = QStringLiteral("Top");
        break;
    case ModuleHideDirection::right:
        shown = QStringLiteral("Right"), hidden = QStringLiteral("Left");
        break;
    }
    const auto name = [](const QString &edge, const char *state) {
        return QStringLiteral("hide") + edge + QStringLiteral("Module") + QLatin1String(state) +
               QStringLiteral("Image");
    };
    return {name(shown, "Normal"), name(hidden, "Normal"), name(shown, "Hover"), name(hidden, "Hover")};
}

APPImage QXModuleHideButton::madeImage(std::optional<APPImage> &slot, int index) {
    if (!slot) slot = QXImages::appImage(QXImages::imageForAccessor(imageAccessors(m_direction).at(index)));
    return *slot;
}

APPImage QXModuleHideButton::unselectedNormalImage() {
    return madeImage(m_unselectedNormalImage, 0);
}

APPImage QXModuleHideButton::selectedNormalImage() {
    return madeImage(m_selectedNormalImage, 1);
}

APPImage QXModuleHideButton::unselectedHoverImage() {
    return madeImage(m_unselectedHoverImage, 2);
}

APPImage QXModuleHideButton::selectedHoverImage() {
    return madeImage(m_selectedHoverImage, 3);
}

void QXModuleHideButton::setShortcutkey(const std::optional<QString> &key) {
    m_shortcutkey = key;
    updateToolTips(false);
    updateAppearance(QXStatefulControlState::normal);
}

void QXModuleHideButton::updateToolTips(bool force) {
    std::optional<QString> description;
    if (m_shortcutkey) description = QXShortcutDescriptionHook()(*m_shortcutkey);
    // An unchanged description keeps the tips.
    if (!force && description == m_shortCutToolTip) return;
    QString collapse = localizedString(QStringLiteral("desktop_comm_common_collapse"), QVariantMap(), "收起");
    QString expand = localizedString(QStringLiteral("desktop_comm_common_expand"), QVariantMap(), "展开");
    if (description) {
        collapse += *description;
        expand += *description;
    }
    setToolTip(collapse, Categories{QXStatefulTrackingCategory::unselectedNormal});
    setToolTip(expand, Categories{QXStatefulTrackingCategory::selectedNormal});
    m_shortCutToolTip = description;
}

void QXModuleHideButton::updateAppearance(QXStatefulControlState c) {
    updateToolTips(false);
    QXStatefulButton::updateAppearance(c);
}
