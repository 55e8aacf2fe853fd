#include "ui/controls/QXStatefulButtonLook.h"

#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"

namespace {

using Cat = QXStatefulTrackingCategory;

// The group and control words of the image accessors, by raw value.
const char *const kStatefulGroupWords[] = {"Selected", "Unselected", "Mixed"};
const char *const kStatefulControlWords[] = {"Click", "Disable", "Hover", "Normal"};

QMap<Cat, QString> statefulAccessors(const QString &stem, int groups) {
    QMap<Cat, QString> map;
    for (int raw = 0; raw < 4 * groups; ++raw)
        map.insert(Cat(raw), stem + QLatin1String(kStatefulGroupWords[raw / 4]) +
                                 QLatin1String(kStatefulControlWords[raw % 4]) + QStringLiteral("Image"));
    return map;
}

QMap<Cat, APPImage> statefulImages(const QMap<Cat, QString> &accessors) {
    QMap<Cat, APPImage> map;
    for (auto it = accessors.cbegin(); it != accessors.cend(); ++it)
        map.insert(it.key(), QXImages::appImage(QXImages::imageForAccessor(it.value())));
    return map;
}

// A found colour record resolved for the current theme, keeping its identifier.
APPColor statefulResolved(const APPColor &record) {
    APPColor resolved = record;
    if (record.isThemed()) resolved.color = record.correctParam();
    return resolved;
}

template <class V> std::optional<APPColor> statefulColorLookup(const QMap<Cat, V> &map, Cat category) {
    const std::optional<APPColor> found = QXStatefulTracking::lookup(map, category);
    if (!found) return std::nullopt;
    return statefulResolved(*found);
}

} // namespace

// ---- categories ---------------------------------------------------------------------------------

std::optional<QXStatefulTrackingCategory> QXStatefulTracking::category(qint64 raw) {
    if (raw < 0 || raw > 11) return std::nullopt;
    return Cat(int(raw));
}

QXStatefulTrackingCategory QXStatefulTracking::category(qint64 state, QXStatefulControlState controlState) {
    const int group = state == QXStatefulStateOn ? 0 : state == QXStatefulStateMixed ? 2 : 1;
    return Cat(4 * group + int(controlState));
}

std::optional<QXStatefulTrackingCategory> QXStatefulTracking::fallback(QXStatefulTrackingCategory category) {
    const int raw = int(category);
    const int group = raw / 4;
    switch (QXStatefulControlState(raw % 4)) {
    case QXStatefulControlState::click:
        return Cat(4 * group + int(QXStatefulControlState::hover));
    case QXStatefulControlState::disable:
    case QXStatefulControlState::hover:
        return Cat(4 * group + int(QXStatefulControlState::normal));
    case QXStatefulControlState::normal:
        if (category == Cat::unselectedNormal) return std::nullopt;
        return Cat::unselectedNormal;
    }
    return std::nullopt;
}

std::optional<QXStatefulControlState> QXStatefulTracking::controlState(qint64 raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return QXStatefulControlState(int(raw));
}

QXStatefulControlState QXStatefulTracking::controlStateOf(QXStatefulTrackingCategory category) {
    return QXStatefulControlState(int(category) % 4);
}

// ---- default tables -----------------------------------------------------------------------------

const QMap<QXStatefulTrackingCategory, QString> &QXStatefulTracking::radioButtonImageAccessors() {
    static const QMap<Cat, QString> map = statefulAccessors(QStringLiteral("radioButton"), 2);
    return map;
}

const QMap<QXStatefulTrackingCategory, QString> &QXStatefulTracking::checkButtonImageAccessors() {
    static const QMap<Cat, QString> map = statefulAccessors(QStringLiteral("checkButton"), 3);
    return map;
}

const QMap<QXStatefulTrackingCategory, APPImage> &QXStatefulTracking::radioButtonImages() {
    static const QMap<Cat, APPImage> map = statefulImages(radioButtonImageAccessors());
    return map;
}

const QMap<QXStatefulTrackingCategory, APPImage> &QXStatefulTracking::checkButtonImages() {
    static const QMap<Cat, APPImage> map = statefulImages(checkButtonImageAccessors());
    return map;
}

const QMap<QXStatefulTrackingCategory, APPColor> &QXStatefulTracking::defaultTitleColors() {
    static const QMap<Cat, APPColor> map = [] {
        QMap<Cat, APPColor> m;
        for (int raw = 0; raw < 12; ++raw) {
            switch (QXStatefulControlState(raw % 4)) {
            case QXStatefulControlState::click:
                m.insert(Cat(raw), QXPalette::C116());
                break;
            case QXStatefulControlState::disable:
                m.insert(Cat(raw), QXPalette::C119());
                break;
            case QXStatefulControlState::hover:
                m.insert(Cat(raw), QXPalette::C032());
                break;
            case QXStatefulControlState::normal:
                m.insert(Cat(raw), QXPalette::C101());
                break;
            }
        }
        return m;
    }();
    return map;
}

std::optional<QColor> QXStatefulTracking::defaultTitleColor(QXStatefulTrackingCategory category) {
    const auto it = defaultTitleColors().constFind(category);
    if (it == defaultTitleColors().cend()) return std::nullopt;
    const QColor color = it->correctParam();
    return color.isValid() ? color : it->color;
}

APPColor QXStatefulTracking::positiveBackgroundColor(QXStatefulControlState state) {
    switch (state) {
    case QXStatefulControlState::click:
        return QXPalette::C524();
    case QXStatefulControlState::disable:
        return QXPalette::C522();
    case QXStatefulControlState::hover:
        return QXPalette::C523();
    case QXStatefulControlState::normal:
        break;
    }
    return QXPalette::C521();
}

APPColor QXStatefulTracking::negativeBackgroundColor(QXStatefulControlState state) {
    switch (state) {
    case QXStatefulControlState::click:
        return QXPalette::C528();
    case QXStatefulControlState::disable:
        return QXPalette::C526();
    case QXStatefulControlState::hover:
        return QXPalette::C527();
    case QXStatefulControlState::normal:
        break;
    }
    return QXPalette::C525();
}

APPColor QXStatefulTracking::positiveTitleColor(QXStatefulControlState state) {
    return state == QXStatefulControlState::disable ? QXPalette::C117() : QXPalette::C106();
}

APPColor QXStatefulTracking::negativeTitleColor(QXStatefulControlState state) {
    return state == QXStatefulControlState::disable ? QXPalette::C119() : QXPalette::C105();
}

// ---- lookups ------------------------------------------------------------------------------------

std::optional<APPImage> QXStatefulButtonLook::image(QXStatefulTrackingCategory category) const {
    const QMap<Cat, APPImage> &map =
        m_style == QXStatefulSystemState::radio   ? QXStatefulTracking::radioButtonImages()
        : m_style == QXStatefulSystemState::check ? QXStatefulTracking::checkButtonImages()
                                                  : m_caches.imagesCache;
    for (std::optional<Cat> c = category; c; c = QXStatefulTracking::fallback(*c)) {
        const auto it = map.constFind(*c);
        if (it == map.cend()) continue;
        const QIcon corrected = it->correctImage();
        if (corrected.isNull()) continue;
        APPImage found = *it;
        found.image = corrected;
        return found;
    }
    return std::nullopt;
}

std::optional<QColor> QXStatefulButtonLook::color(QXStatefulTrackingCategory category) const {
    const bool own = !m_style || !m_caches.colorsCache.isEmpty();
    const auto found =
        statefulColorLookup(own ? m_caches.colorsCache : QXStatefulTracking::defaultTitleColors(), category);
    if (!found || !found->color.isValid()) return std::nullopt;
    return found->color;
}

std::optional<APPColor> QXStatefulButtonLook::backgroundColor(QXStatefulTrackingCategory category) const {
    return statefulColorLookup(m_caches.backgroundColorsCache, category);
}

std::optional<APPColor> QXStatefulButtonLook::borderColor(QXStatefulTrackingCategory category) const {
    return statefulColorLookup(m_caches.borderColorsCache, category);
}

std::optional<QFont> QXStatefulButtonLook::font(QXStatefulTrackingCategory category) const {
    return QXStatefulTracking::lookup(m_caches.stateFontCache, category);
}

std::optional<QString> QXStatefulButtonLook::toolTip(QXStatefulTrackingCategory category) const {
    return QXStatefulTracking::lookup(m_caches.toolTipsCache, category);
}

QXStatefulLook QXStatefulButtonLook::resolve(qint64 state, bool enabled, QXStatefulControlState c) const {
    QXStatefulLook look;
    look.controlState = enabled ? c : QXStatefulControlState::disable;
    if (m_style == QXStatefulSystemState::positive || m_style == QXStatefulSystemState::negative) {
        const bool positive = m_style == QXStatefulSystemState::positive;
        look.paletteStyle = true;
        look.backgroundColor =
            statefulResolved(positive ? QXStatefulTracking::positiveBackgroundColor(look.controlState)
                                      : QXStatefulTracking::negativeBackgroundColor(look.controlState));
        // The title colours are the palette's own values.
        const APPColor title = positive ? QXStatefulTracking::positiveTitleColor(look.controlState)
                                        : QXStatefulTracking::negativeTitleColor(look.controlState);
        look.titleColor = title.color;
        return look;
    }
    const Cat k = QXStatefulTracking::category(state, look.controlState);
    look.category = k;
    if (const auto found = image(k)) look.image = *found;
    look.titleColor = color(k);
    look.backgroundColor = backgroundColor(k);
    look.borderColor = borderColor(k);
    look.font = font(k);
    look.toolTip = toolTip(k);
    return look;
}
