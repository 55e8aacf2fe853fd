// Toasts (plain text and HTML with a link) and the HUD panel with one and with three buttons.
#include "gallery.h"

#include "ui/controls/QXXHTMLLabel.h"
#include "ui/popups/QXHUDViewController.h"
#include "ui/popups/QXToast.h"

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

const Registration galleryToast{
    {QStringLiteral("toast"),
     {QStringLiteral("plain"), QStringLiteral("html")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         // Kept up far longer than the sheet needs; the sheet deletes it.
         constexpr double hudGalleryToastSeconds = 3600;
         if (context.state == u"plain")
             return std::unique_ptr<QWidget>(QXToast::toastWithLabelString(
                 QStringLiteral(
                     "Copied to the clipboard. The order list refreshes when the next fill arrives."),
                 hudGalleryToastSeconds));
         QXToast *toast = QXToast::toastWithHTMLString(QStringLiteral(
             "Saved <b>3</b> layouts. See <a href=\"https://example.com/help\">the help page</a> "
             "for how layouts follow you to other computers."));
         // The HTML factory closes after 2 s: hand the sheet a copy that stays.
         auto *content = QXToast::htmlWithString(toast->text());
         toast->close();
         return std::unique_ptr<QWidget>(QXToast::toastWithView(content, hudGalleryToastSeconds));
     }}};

const Registration galleryHUD{
    {QStringLiteral("hud"),
     {QStringLiteral("one_button"), QStringLiteral("three_buttons")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         const bool three = context.state == u"three_buttons";
         const QStringList buttons =
             three ? QStringList{QStringLiteral("Later"), QStringLiteral("Details"), QStringLiteral("Cancel")}
                   : QStringList();
         auto *hud = QXHUDViewController::hudWithTitle(
             QStringLiteral("Sign-in expired"),
             QStringLiteral("Your session ended on another device.\\nPlease sign in again to keep trading."),
             buttons, {});
         hud->showCloseButton(true);
         QWidget *view = hud->view();
         // The view owns its controller here.
         hud->setParent(view);
         view->adjustSize();
         return onBackdrop({view});
     }}};

} // namespace
