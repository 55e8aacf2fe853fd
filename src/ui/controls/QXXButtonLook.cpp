#include "ui/controls/QXXButtonLook.h"

bool QXXButtonLook::setButtonState(QXXButtonState state) {
    m_shown = state;
    return true;
}

bool QXXButtonLook::pointerEntered(bool enabled) {
    if (m_shown == QXXButtonState::hover) return false;
    m_enterPreview = m_shown;
    if (!enabled) return false;
    m_shown = QXXButtonState::hover;
    return true;
}

bool QXXButtonLook::pointerExited() {
    m_shown = m_enterPreview;
    return true;
}

bool QXXButtonLook::clicked(bool on) {
    m_shown = on ? QXXButtonState::selected : QXXButtonState::normal;
    m_enterPreview = m_shown;
    m_disablePreview = m_shown;
    return true;
}

bool QXXButtonLook::setEnabled(bool enabled) {
    m_shown = enabled ? m_disablePreview : QXXButtonState::disabled;
    return true;
}

bool QXXButtonLook::setSelectedState() {
    return clicked(true);
}

bool QXXButtonLook::setNormalState() {
    return clicked(false);
}

void QXXButtonLook::clearPreviewState() {
    m_enterPreview = QXXButtonState::normal;
    m_disablePreview = QXXButtonState::normal;
}

void QXXButtonLook::clearMouseEnterState() {
    m_enterPreview = m_shown;
}

QXXButtonAppliedLook QXXButtonLook::resolve(const QMap<unsigned, QXXButtonLookRecord> &records,
                                            QXXButtonState state) {
    const auto own = records.constFind(unsigned(state));
    const auto normal = records.constFind(unsigned(QXXButtonState::normal));
    const bool hasOwn = own != records.cend();
    const bool fallsBack = state == QXXButtonState::selected && normal != records.cend();

    QXXButtonAppliedLook look;
    if (hasOwn && own->hasBackgroundColor)
        look.backgroundColor = own->appearance.backgroundColor;
    else if (fallsBack && normal->hasBackgroundColor)
        look.backgroundColor = normal->appearance.backgroundColor;

    if (hasOwn && own->hasTitleColor)
        look.titleColor = own->appearance.titleColor;
    else if (fallsBack && normal->hasTitleColor)
        look.titleColor = normal->appearance.titleColor;

    if (hasOwn && !own->appearance.title.isNull())
        look.title = own->appearance.title;
    else if (fallsBack && !normal->appearance.title.isNull())
        look.title = normal->appearance.title;

    if (hasOwn && !own->appearance.image.isNull())
        look.image = own->appearance.image;
    else if (fallsBack && !normal->appearance.image.isNull())
        look.image = normal->appearance.image;

    if (hasOwn && own->appearance.attibutedTitle)
        look.attibutedTitle = own->appearance.attibutedTitle;
    else if (fallsBack && normal->appearance.attibutedTitle)
        look.attibutedTitle = normal->appearance.attibutedTitle;
    return look;
}
