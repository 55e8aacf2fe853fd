#include "ui/controls/QXPinButton.h"

#include "core/utilities/QXLanguageUtil.h"
#include "platform/dispatch.h"
#include "ui/appearance/QXImages.h"

#include <QPointer>
#include <QShowEvent>

namespace {

const char *const kPinWindowLevelProperty = "qxWindowLevel";

} // namespace

QXPinButton::QXPinButton(QObject *target, Action action, QWidget *parent)
    : QXStatefulButton(target, std::move(action), parent) {
    using Cat = QXStatefulTrackingCategory;
    setImage(QXImages::appImage(QXImages::pushpinNormalImage()), {Cat::unselectedNormal});
    setImage(QXImages::appImage(QXImages::pushpinHoverImage()), {Cat::unselectedHover});
    setImage(QXImages::appImage(QXImages::pushpinOpenNormalImage()), {Cat::selectedNormal});
    setImage(QXImages::appImage(QXImages::pushpinOpenHoverImage()), {Cat::selectedHover});
    // A click turns the pin on and off before the action.
    setTogglesOnClick(true);
    updateAppearance(QXStatefulControlState::normal);
}

void QXPinButton::setState(qint64 state) {
    QXStatefulButton::setState(state);
    if (m_isViewDidAppeared) updatePinState();
}

bool QXPinButton::sendAction() {
    const bool sent = QXStatefulButton::sendAction();
    updatePinState();
    return sent;
}

void QXPinButton::showEvent(QShowEvent *event) {
    QXStatefulButton::showEvent(event);
    if (m_isViewDidAppeared || event->spontaneous()) return;
    m_isViewDidAppeared = true;
    // After the window's own show has finished: a level change may show the window again.
    QPointer<QXPinButton> self(this);
    qx::dispatch::postToMain([self] {
        if (self) self->updatePinState();
    });
}

void QXPinButton::updatePinState() {
    const bool pinned = state() == QXStatefulStateOn;
    QAbstractButton::setToolTip(
        pinned ? localizedString(QStringLiteral("desktop_comm_common_cancel_top"), "取消置顶")
               : localizedString(QStringLiteral("desktop_comm_common_top"), "置顶"));
    QWidget *w = window();
    if (w == this) return; // not in a window of its own
    setWindowLevel(w, windowLevelFor(state(), m_topLevel));
}

qint64 QXPinButton::windowLevelFor(qint64 state, qint64 topLevel) {
    return state == QXStatefulStateOn ? topLevel : 0;
}

qint64 QXPinButton::windowLevel(const QWidget *window) {
    return window ? window->property(kPinWindowLevelProperty).toLongLong() : 0;
}

void QXPinButton::setWindowLevel(QWidget *window, qint64 level) {
    if (!window) return;
    window->setProperty(kPinWindowLevelProperty, level);
    const bool onTop = level != 0;
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    // Changing the flag hides the window: show it again where it was.
    const bool shown = window->isVisible();
    const QRect geometry = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown) {
        window->setGeometry(geometry);
        window->show();
    }
}
