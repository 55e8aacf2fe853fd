#include "ui/popups/QXAlertControlView.h"

#include "core/utilities/QXXTools.h"
#include "ui/controls/QXKeyView.h"

#include <QResizeEvent>

QXAlertControlLayout QXAlertControlLayout::layout(const QSize &size, bool hasConfirm, bool hasCancel) {
    QXAlertControlLayout result;
    if (hasConfirm && hasCancel) {
        // Right-aligned in the stack, which fills the row; buttons centred vertically.
        const int y = (size.height() - buttonHeight) / 2;
        const int confirmX = size.width() - trailingInset - buttonWidth;
        result.confirm = QRect(confirmX, y, buttonWidth, buttonHeight);
        result.cancel = QRect(confirmX - spacing - buttonWidth, y, buttonWidth, buttonHeight);
    } else if (hasConfirm || hasCancel) {
        // A single button is the row.
        (hasConfirm ? result.confirm : result.cancel) = QRect(QPoint(0, 0), size);
    }
    return result;
}

QSize QXAlertControlLayout::intrinsicSize(bool hasConfirm, bool hasCancel) {
    if (hasConfirm && hasCancel)
        return {std::max(preferredWidth, 2 * buttonWidth + spacing + trailingInset), buttonHeight};
    if (hasConfirm || hasCancel) return {buttonWidth, buttonHeight};
    return {0, 0};
}

QXAlertControlView::QXAlertControlView(const QString &confirmTitle, Action confirmAction,
                                       const QString &cancelTitle, Action cancelAction, QObject *target,
                                       QWidget *parent)
    : QXView(parent) {
    if (QXXTools::isLegalString(cancelTitle)) {
        m_cancelButton = QXStatefulButton::initWithNegativeButtonWithTitle(cancelTitle, target,
                                                                           std::move(cancelAction), this);
        setCanBeKeyView(m_cancelButton, true);
    }
    if (QXXTools::isLegalString(confirmTitle)) {
        m_confirmButton = QXStatefulButton::initWithPositiveButtonWithTitle(confirmTitle, target,
                                                                            std::move(confirmAction), this);
        setCanBeKeyView(m_confirmButton, true);
    }
    // Keyboard order follows the row: cancel, then confirm.
    if (m_cancelButton && m_confirmButton) setTabOrder(m_cancelButton, m_confirmButton);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    resize(sizeHint());
    layoutButtons();
}

QXAlertControlView *QXAlertControlView::viewWithConfirmButton(const QString &confirmTitle,
                                                              Action confirmAction,
                                                              const QString &cancelTitle, Action cancelAction,
                                                              QObject *target, QWidget *parent) {
    return QXView::make<QXAlertControlView>(confirmTitle, std::move(confirmAction), cancelTitle,
                                            std::move(cancelAction), target, parent);
}

QSize QXAlertControlView::sizeHint() const {
    return QXAlertControlLayout::intrinsicSize(m_confirmButton, m_cancelButton);
}

QXStatefulButton *QXAlertControlView::ringedButton() const {
    if (!m_ringShown) return nullptr;
    return m_isConfirmEnabled ? m_confirmButton.data() : m_cancelButton.data();
}

void QXAlertControlView::setIsConfirmEnabled(bool enabled) {
    m_isConfirmEnabled = enabled;
    m_ringShown = true;
    if (m_confirmButton) m_confirmButton->setEnabled(enabled);
    QXStatefulButton *from = enabled ? m_cancelButton.data() : m_confirmButton.data();
    QXStatefulButton *to = enabled ? m_confirmButton.data() : m_cancelButton.data();
    if (from) resignKeyView(from);
    if (to) becomeKeyView(to);
    if (m_confirmButton) m_confirmButton->objc_setIsEnabled(enabled);
}

void QXAlertControlView::setIsConfirmEnabled(bool enabled, bool needChangeResponder) {
    setIsConfirmEnabled(enabled);
    if (!needChangeResponder) return;
    QXStatefulButton *responder = m_isConfirmEnabled ? m_confirmButton.data() : m_cancelButton.data();
    if (responder) responder->setFocus(Qt::OtherFocusReason);
}

void QXAlertControlView::resizeEvent(QResizeEvent *event) {
    QXView::resizeEvent(event);
    layoutButtons();
}

void QXAlertControlView::layoutButtons() {
    const QXAlertControlLayout frames = QXAlertControlLayout::layout(size(), m_confirmButton, m_cancelButton);
    if (m_confirmButton) m_confirmButton->setGeometry(frames.confirm);
    if (m_cancelButton) m_cancelButton->setGeometry(frames.cancel);
    // The ring was placed around the button where it stood: follow it.
    if (QXStatefulButton *ringed = ringedButton()) becomeKeyView(ringed);
}
