// Hover help: the tip label with and without its tip, the tip icon at rest and hovered, the
// one-cancels-other icon, and the question button's help text as its popover shows it.
#include "gallery.h"
#include "ui/appearance/QXImages.h"
#include "ui/controls/QXQuestionButton.h"
#include "ui/popups/QXPopoverController.h"
#include "ui/popups/QXTipImageView.h"

#include <QLabel>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

const Registration galleryTipLabel{
    {QStringLiteral("tip_label"),
     {QStringLiteral("caption"), QStringLiteral("with_tip"), QStringLiteral("icon_only")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         context.uses(QXImages::informationNormalImage());
         QXTipLabel *label = nullptr;
         if (context.state == u"icon_only")
             label = new QXTipLabel(QStringLiteral("The margin the position holds."));
         else
             label = new QXTipLabel(QStringLiteral("Initial margin"),
                                    context.state == u"with_tip"
                                        ? std::optional<QString>(QStringLiteral("The margin the position holds."))
                                        : std::nullopt);
         label->adjustSize();
         return onBackdrop({label});
     }}};

const Registration galleryTipImageView{
    {QStringLiteral("tip_image_view"),
     {QStringLiteral("normal"), QStringLiteral("hovered"), QStringLiteral("oca")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         QXTipImageView *view = nullptr;
         if (context.state == u"oca") {
             context.uses(QXImages::safeImageNamed(QStringLiteral("advance_oca_icon")));
             view = QXTipImageView::ocaIcon();
             view->setToolTip(QStringLiteral("One cancels the other"));
         } else {
             context.uses(QXImages::informationNormalImage());
             context.uses(QXImages::informationHoverImage());
             view = QXTipImageView::informationIcon();
             view->setFixedSize(16, 16);
             view->setContentView(new QLabel(QStringLiteral("tip")));
             // Not in a shown window: only the image swaps.
             if (context.state == u"hovered") view->showTip();
         }
         return onBackdrop({view});
     }}};

// The help popover of a question button, opened below an anchor as it shows on hover: at the
// configured 350 x 60, and fitted to the short text after updatePopoverContent.
const Registration galleryQuestionHelpText{
    {QStringLiteral("question_help_text"),
     {QStringLiteral("configured"), QStringLiteral("fitted")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         context.uses(QXImages::informationNormalImage());
         QXQuestionButton *button = QXQuestionButton::buttonWithHelpText(
             QStringLiteral("Costs are averaged over all buys."), QXPopoverEdgeBottom, QSize(350, 60),
             QMargins(8, 8, 8, 8));
         if (context.state == u"fitted") button->updatePopoverContent();
         // The sheet keeps the popover; the button goes.
         auto popover = std::unique_ptr<QXPopover>(button->helpPopover());
         popover->setParent(nullptr, popover->windowFlags());
         delete button;
         popover->showRelativeToScreenRect(QRect(200, 100, 16, 16), QXPopoverEdgeBottom);
         return popover;
     }}};

} // namespace
