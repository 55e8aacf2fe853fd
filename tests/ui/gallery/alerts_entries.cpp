// Alerts: the message box with only its informative text, and with a title and a message. Drawn
// as a plain widget (never run), so nothing here waits for a click.
#include "gallery.h"

#include "ui/views/QXAlerts.h"

#include <QMessageBox>

namespace {

using qx::gallery::Context;
using qx::gallery::Registration;

const Registration galleryAlert{{QStringLiteral("alert"),
                                 {QStringLiteral("message"), QStringLiteral("title_and_message")},
                                 [](Context &context) -> std::unique_ptr<QWidget> {
                                     const QString message =
                                         QStringLiteral("The order could not be placed. Please try again later.");
                                     QMessageBox *alert =
                                         context.state == u"message"
                                             ? qx_alertWithMessage(message)
                                             : qx_alertWithTitle(QStringLiteral("Order failed"), message);
                                     // The box keeps the desktop's own warning icon: not one of our images.
                                     alert->setWindowModality(Qt::NonModal);
                                     return std::unique_ptr<QWidget>(alert);
                                 }}};

} // namespace
