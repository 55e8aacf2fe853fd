// The confirm-and-cancel pair at the foot of dialogs other than the alert view (order details,
// batch confirmation, stacked securities): buttons in the alert's styles, right-aligned, driven
// by target and action.
//
//     auto *row = QXAlertControlView::viewWithConfirmButton(tr("Confirm"), confirm, tr("Cancel"),
//                                                           cancel, this);
//     row->setIsConfirmEnabled(false); // the cancel button shows the focus ring
//
// A button is made only for a title that is not blank (QXXTools::isLegalString). With both, the
// cancel button sits left of the confirm button, 10 apart, and the confirm button's right edge 3
// inside the row's; with one, it fills the row; each button is 70 × 20 (QXAlertControlLayout).
#pragma once

#include "ui/controls/QXStatefulButton.h"
#include "ui/views/QXView.h"

#include <QPointer>
#include <QRect>
#include <QSize>

// Where the buttons go in a row of `size`: pure, top-left origin. An absent button gets an
// empty rectangle.
struct QXAlertControlLayout {
    static constexpr int buttonWidth = 70;
    static constexpr int buttonHeight = 20;
    static constexpr int spacing = 10;
    static constexpr int trailingInset = 3;
    // The stack's wish; it gives way to the buttons' fixed widths.
    static constexpr int preferredWidth = 150;

    QRect confirm;
    QRect cancel;

    static QXAlertControlLayout layout(const QSize &size, bool hasConfirm, bool hasCancel);
    // The row's own size: 153 × 20 with both buttons, 70 × 20 with one, empty with none.
    static QSize intrinsicSize(bool hasConfirm, bool hasCancel);
};

class QXAlertControlView : public QXView {
    Q_OBJECT
public:
    using Action = QXStatefulButton::Action;

    // Titles that are null or blank leave their button out. The actions run while `target`
    // lives (none: while the buttons live).
    QXAlertControlView(const QString &confirmTitle, Action confirmAction, const QString &cancelTitle,
                       Action cancelAction, QObject *target, QWidget *parent = nullptr);
    static QXAlertControlView *viewWithConfirmButton(const QString &confirmTitle, Action confirmAction,
                                                     const QString &cancelTitle, Action cancelAction,
                                                     QObject *target, QWidget *parent = nullptr);

    QXStatefulButton *confirmButton() const { return m_confirmButton; }
    QXStatefulButton *cancelButton() const { return m_cancelButton; }
    bool isConfirmEnabled() const { return m_isConfirmEnabled; }

    // Enables or disables the confirm button (with its own disabled look) and puts the focus
    // ring on it when enabled, else on the cancel button.
    void setIsConfirmEnabled(bool enabled);
    // The same; with needChangeResponder the keyboard focus follows the ring.
    void setIsConfirmEnabled(bool enabled, bool needChangeResponder);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutButtons();
    // The button showing the focus ring, or null before setIsConfirmEnabled.
    QXStatefulButton *ringedButton() const;

    bool m_isConfirmEnabled = false;
    bool m_ringShown = false;
    QPointer<QXStatefulButton> m_confirmButton;
    QPointer<QXStatefulButton> m_cancelButton;
};
