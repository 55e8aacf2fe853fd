#include "terminal/app/docking/QXComponentShell.h"

#include <QVBoxLayout>

QXComponentShell::QXComponentShell(QWidget *parent)
    : QXView(parent) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_contentView = new QXView(this);
    layout->addWidget(m_contentView);
}

QXTextualShellAlert *QXComponentShell::shellAlert() {
    if (!m_alert) {
        m_alert = new QXTextualShellAlert(this);
        m_alert->hide();
        m_alert->setGeometry(m_contentView->geometry());
    }
    return m_alert;
}

void QXComponentShell::displayAlertWithMessage(const QString &message) {
    displayAlertWithMessage(message, std::nullopt, false);
}

void QXComponentShell::displayAlertWithMessage(const QString &message, const std::optional<QString> &title) {
    displayAlertWithMessage(message, title, false);
}

void QXComponentShell::displayAlertWithMessage(const QString &message, const std::optional<QString> &title,
                                               bool isLink) {
    QXTextualShellAlert *alert = shellAlert();
    alert->setGeometry(m_contentView->geometry());
    alert->show();
    alert->raise();
    alert->displayMessage(message, title, isLink);
}

void QXComponentShell::hideAlert() {
    if (m_alert) m_alert->hide();
}

void QXComponentShell::sharedObjectDidChange() {
    hideAlert();
}

void QXComponentShell::resizeEvent(QResizeEvent *event) {
    QXView::resizeEvent(event);
    if (m_alert) m_alert->setGeometry(m_contentView->geometry());
}
