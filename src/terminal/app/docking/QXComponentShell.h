// The docking shell around one component: so far only its shell alert, the message that covers
// the component's content instead of opening a window (an embedded page's "partial" alert).
//
// The shell keeps one textual shell alert, made hidden on first use and laid over its content
// area; each display fills it anew and shows it, hideAlert hides it, and so does a newly shared
// object from the shell's link group (sharedObjectDidChange).
#pragma once

#include "ui/popups/QXShellAlert.h"
#include "ui/views/QXView.h"

#include <QPointer>
#include <QString>

#include <optional>

class QXComponentShell : public QXView {
    Q_OBJECT
public:
    explicit QXComponentShell(QWidget *parent = nullptr);

    // The component's area: the content goes in here, the alert over it.
    QXView *contentView() const { return m_contentView; }

    void displayAlertWithMessage(const QString &message);
    void displayAlertWithMessage(const QString &message, const std::optional<QString> &title);
    void displayAlertWithMessage(const QString &message, const std::optional<QString> &title, bool isLink);
    void hideAlert();
    // Told by the link group when its shared object changes.
    void sharedObjectDidChange();

    // Made on first use, hidden.
    QXTextualShellAlert *shellAlert();
    bool isAlertShown() const { return m_alert && !m_alert->isHidden(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QXView *m_contentView = nullptr;
    QPointer<QXTextualShellAlert> m_alert;
};
