// Alerts: a message box with the terminal's texts, and a modal run that may be asked for from
// any thread.
#pragma once

#include <QString>

class QMessageBox;

// A new alert whose informative text is the message; the main text stays empty. The one button
// reads "OK" in the interface language. The caller owns it (qx_runAlertModal deletes it).
QMessageBox *qx_alertWithMessage(const QString &message);
// A new alert; a non-empty title becomes the main text, a non-empty message the informative
// text. Both texts are plain: markup, "%1" or "%@" in them show as they stand.
QMessageBox *qx_alertWithTitle(const QString &title, const QString &message);
// Runs the alert modally now (main thread) and deletes it afterwards; the response is dropped.
// A null alert is ignored.
void qx_runAlertModal(QMessageBox *alert);
// Builds the alert of qx_alertWithTitle and runs it modally: on the main thread now; from any
// other thread (where widgets cannot be made) on the main thread alertRunDelayMs later, and the
// call returns at once.
inline constexpr int alertRunDelayMs = 100;
void qx_showAlert(const QString &title, const QString &message);
