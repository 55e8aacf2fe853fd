// Popovers and alerts: the alert view in each of its looks (a message with two buttons, a state
// icon, the check box with the left link, a caller's view, the bubble), a popover in the theme's
// colour and in a colour of its own, the popover window, and the hint panel.
#include "gallery.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/popups/QXAlertView.h"
#include "ui/popups/QXHintPanel.h"
#include "ui/popups/QXPopoverController.h"
#include "ui/popups/QXPopoverWindow.h"

#include <QLabel>

namespace {

using qx::gallery::Context;
using qx::gallery::Registration;

QLabel *popoversGalleryLabel(const QString &text) {
    auto *label = new QLabel(text);
    label->setContentsMargins(12, 8, 12, 8);
    setApp_textColor(label, QXPalette::C101());
    return label;
}

// Popovers open next to a place on screen, away from the sheet's own window.
const QRect popoversGalleryAnchor(400, 200, 40, 20);

const Registration galleryAlertView{
    {QStringLiteral("alert_view"),
     {QStringLiteral("message"), QStringLiteral("state_icon"), QStringLiteral("checkbox_and_link"),
      QStringLiteral("custom_view"), QStringLiteral("bubble")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         const QString title = QStringLiteral("Cancel order");
         const QString message = QStringLiteral("The order will be withdrawn.\\nFilled parts stay filled.");
         if (context.state == u"custom_view") {
             auto *alert =
                 QXAlertView::viewWithTitle(title, popoversGalleryLabel(QStringLiteral("A caller's view")),
                                            QStringLiteral("OK"), {}, QStringLiteral("Cancel"), {});
             return std::unique_ptr<QWidget>(alert);
         }
         if (context.state == u"checkbox_and_link") {
             auto *alert = QXAlertView::checkboxWithTitle(
                 title, message, QStringLiteral("Do not remind me again"), true, {}, QStringLiteral("OK"), {},
                 QStringLiteral("Cancel"), {});
             alert->addLeftButtonTitle(QStringLiteral("Learn more"), {});
             return std::unique_ptr<QWidget>(alert);
         }
         auto *alert = QXAlertView::viewWithTitle(title, message, QStringLiteral("OK"), {},
                                                  QStringLiteral("Cancel"), {});
         if (context.state == u"state_icon") {
             alert->setState(4);
             context.uses(alert->iconImageView()->pixmap().toImage());
         }
         if (context.state == u"bubble") {
             // The bubble keeps its fixed colours in both themes.
             context.followsThemeSwitch = false;
             alert->setTitle(QStringLiteral("Note"));
             QXPopover *popover = alert->bubbleAtScreenRect(popoversGalleryAnchor, QXPopoverEdgeBottom);
             popover->setAttribute(Qt::WA_DeleteOnClose, false);
             return std::unique_ptr<QWidget>(popover);
         }
         return std::unique_ptr<QWidget>(alert);
     }}};

const Registration galleryPopover{
    {QStringLiteral("popover"),
     {QStringLiteral("theme_colour"), QStringLiteral("own_colour_above"), QStringLiteral("right")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto popover = std::make_unique<QXPopover>();
         auto *controller = new QXPopoverController(popoversGalleryLabel(QStringLiteral("Popover content")));
         int edge = QXPopoverEdgeBottom;
         if (context.state == u"own_colour_above") {
             controller->setPopoverBackgroundColor(QColor(0x21, 0x8D, 0xF2));
             edge = QXPopoverEdgeTop;
         } else if (context.state == u"right") {
             edge = QXPopoverEdgeRight;
         }
         popover->setContentViewController(controller);
         popover->showRelativeToScreenRect(popoversGalleryAnchor, edge);
         return popover;
     }}};

const Registration galleryPopoverWindow{
    {QStringLiteral("popover_window"), {QStringLiteral("normal")}, [](Context &) -> std::unique_ptr<QWidget> {
         auto window = std::make_unique<QXPopoverWindow>(nullptr);
         auto *label = new QLabel(QStringLiteral("Popover window"));
         label->setContentsMargins(12, 8, 12, 8);
         setApp_textColor(label, QXPalette::C001());
         window->addSubview(label);
         return window;
     }}};

const Registration galleryHintPanel{
    {QStringLiteral("hint_panel"), {QStringLiteral("normal")}, [](Context &) -> std::unique_ptr<QWidget> {
         // Left open for the sheet: it closes itself only after an hour.
         QWidget *panel = QXHintPanel::hintPanelWithString(
             QStringLiteral("This list cannot be edited while it is shared"), 240, QPointF(100, 100), 3600);
         panel->setAttribute(Qt::WA_DeleteOnClose, false);
         return std::unique_ptr<QWidget>(panel);
     }}};

} // namespace
