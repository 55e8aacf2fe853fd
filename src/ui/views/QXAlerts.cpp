#include "ui/views/QXAlerts.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/views/QXWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QPointer>
#include <QThread>
#include <QTimer>

QMessageBox *qx_alertWithTitle(const QString &title, const QString &message) {
    auto *alert = new QMessageBox();
    alert->setIcon(QMessageBox::Warning);
    alert->setAttribute(Qt::WA_QuitOnClose, false);
    // Texts (often the server's messages) are shown as they stand: no markup, no placeholders.
    alert->setTextFormat(Qt::PlainText);
    if (!title.isEmpty()) alert->setText(title);
    if (!message.isEmpty()) {
        alert->setInformativeText(message);
        // The message box gives its own format to the main text only.
        if (auto *informative = alert->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            informative->setTextFormat(Qt::PlainText);
    }
    QPushButton *ok = alert->addButton(localizedString(QStringLiteral("desktop_comm_common_ok"), "确定"),
                                       QMessageBox::AcceptRole);
    alert->setDefaultButton(ok);
    alert->setEscapeButton(ok);
    return alert;
}

QMessageBox *qx_alertWithMessage(const QString &message) {
    return qx_alertWithTitle(QString(), message);
}

void qx_runAlertModal(QMessageBox *alert) {
    if (!alert) return;
    QPointer<QMessageBox> guarded(alert);
    qx_runModal(alert);
    // The session is over and its loop gone, so nothing of the alert is on the stack any more.
    delete guarded.data();
}

void qx_showAlert(const QString &title, const QString &message) {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) return;
    if (QThread::currentThread() == app->thread()) {
        qx_runAlertModal(qx_alertWithTitle(title, message));
        return;
    }
    QMetaObject::invokeMethod(app, [title, message] {
        QTimer::singleShot(alertRunDelayMs, QCoreApplication::instance(),
                           [title, message] { qx_runAlertModal(qx_alertWithTitle(title, message)); });
    }, Qt::QueuedConnection);
}
