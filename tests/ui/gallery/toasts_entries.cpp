// Contact sheet: the message toast (text only and with each image type) and the view toast.
#include "gallery.h"

#include "ui/popups/QXMessageToast.h"
#include "ui/popups/QXViewToast.h"

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

const Registration galleryMessageToast{
    {QStringLiteral("message_toast"),
     {QStringLiteral("text"), QStringLiteral("success"), QStringLiteral("pending"),
      QStringLiteral("warning")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         using Type = QXMessageToast::ImageType;
         const Type type = context.state == u"success"   ? Type::success
                           : context.state == u"pending" ? Type::pending
                           : context.state == u"warning" ? Type::warning
                                                         : Type::none;
         const QString text =
             type == Type::none ? QStringLiteral("Copied to the clipboard")
                                : QStringLiteral("The order was placed. It shows in the order list once the "
                                                 "exchange accepts it.");
         const QXMessageToast::Config config =
             type == Type::none ? QXMessageToast::Config() : QXMessageToast::Config(type);
         // Built and placed but not shown: it has no timer, and the sheet deletes it.
         const QImage image = QXMessageToast::imageOfType(type);
         return std::make_unique<QXMessageToast>(image.isNull() ? image : context.uses(image), text, config);
     }}};

const Registration galleryViewToast{
    {QStringLiteral("view_toast"), {QStringLiteral("normal")}, [](Context &) -> std::unique_ptr<QWidget> {
         auto *toast = new QXViewToast(QStringLiteral("Import finished"),
                                       QStringLiteral("12 orders were imported, 2 failed. "
                                                      "<a href=\"qx-details\">Download the details</a>"),
                                       QXViewToast::defaultShowWidth);
         toast->customizeIfNeeded();
         toast->resize(toast->width(), toast->fittingHeight());
         return onBackdrop({toast});
     }}};

} // namespace
