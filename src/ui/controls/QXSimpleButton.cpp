#include "ui/controls/QXSimpleButton.h"

namespace {

using SimpleCat = QXStatefulTrackingCategory;

APPImage simpleImageValue(const std::optional<APPImage> &image) {
    return image.value_or(APPImage());
}

// None is stored as an invalid plain colour, which the base treats as "remove".
APPColor simpleColorValue(const std::optional<APPColor> &color) {
    return color.value_or(APPColor());
}

} // namespace

QXSimpleButton::QXSimpleButton(QObject *target, Action action, QWidget *parent)
    : QXStatefulButton(target, std::move(action), parent) {
    simpleSetup(QString());
    updateAppearance(QXStatefulControlState::normal);
}

QXSimpleButton::QXSimpleButton(const QString &title, const APPImage &normalImage,
                               const APPImage &highlightedImage, QObject *target, Action action,
                               QWidget *parent)
    : QXStatefulButton(target, std::move(action), parent) {
    simpleSetup(title);
    // Taken as they are: the base's image entries stay empty.
    if (!normalImage.isNull()) m_normalImage = normalImage;
    if (!highlightedImage.isNull()) m_highlightedImage = highlightedImage;
    updateAppearance(QXStatefulControlState::normal);
}

QXSimpleButton::~QXSimpleButton() = default;

void QXSimpleButton::simpleSetup(const QString &title) {
    setImagePosition(ImagePosition::imageLeading);
    // Every category decision of the base uses the unselected group from here on.
    setCustomizedState(QXStatefulStateOff);
    setTitle(title.isNull() ? QStringLiteral("") : title);
}

void QXSimpleButton::setNormalImage(const std::optional<APPImage> &image) {
    m_normalImage = image && !image->isNull() ? image : std::nullopt;
    setImage(simpleImageValue(m_normalImage), {SimpleCat::unselectedNormal});
    updateAppearance(QXStatefulControlState::normal);
}

void QXSimpleButton::setHighlightedImage(const std::optional<APPImage> &image) {
    m_highlightedImage = image && !image->isNull() ? image : std::nullopt;
    setImage(simpleImageValue(m_highlightedImage), {SimpleCat::unselectedClick, SimpleCat::unselectedHover});
    updateAppearance(QXStatefulControlState::normal);
}

void QXSimpleButton::setDisableImage(const std::optional<APPImage> &image) {
    m_disableImage = image && !image->isNull() ? image : std::nullopt;
    setImage(simpleImageValue(m_disableImage),
             {SimpleCat::unselectedDisable, SimpleCat::mixedDisable, SimpleCat::selectedDisable});
    updateAppearance(QXStatefulControlState::disable);
}

void QXSimpleButton::setNormalTitleColor(const std::optional<APPColor> &color) {
    m_normalTitleColor = color;
    setColor(simpleColorValue(color), {SimpleCat::unselectedNormal});
}

void QXSimpleButton::setHighlightedTitleColor(const std::optional<APPColor> &color) {
    m_highlightedTitleColor = color;
    setColor(simpleColorValue(color), {SimpleCat::unselectedClick, SimpleCat::unselectedHover});
}

std::optional<APPImage> QXSimpleButton::imageFor(QXStatefulControlState c) const {
    switch (c) {
    case QXStatefulControlState::click:
    case QXStatefulControlState::hover:
        return m_highlightedImage ? m_highlightedImage : m_normalImage;
    case QXStatefulControlState::normal:
        return m_normalImage;
    case QXStatefulControlState::disable:
        return m_disableImage;
    }
    return std::nullopt;
}

void QXSimpleButton::updateAppearance(QXStatefulControlState c) {
    // The base refreshes with normal after a theme switch or an enabled change of an enclosing
    // view; a disabled button keeps its disable look through them.
    if (!isEnabled() || !QWidget::isEnabled()) c = QXStatefulControlState::disable;
    const std::optional<APPImage> image = imageFor(c);
    setShownImage(image ? image->correctImage() : QIcon());
    if (title().isEmpty()) return;
    const QXStatefulTrackingCategory category = QXStatefulTracking::category(QXStatefulStateOff, c);
    std::optional<QColor> titleColor = color(category);
    if (!titleColor) titleColor = QXStatefulTracking::defaultTitleColor(category);
    applyTitleAttributes(titleColor);
}
