// The base views and the buttons: boxes, dots, divider lines, the focus frame, the general
// button in every look and the system button in each of the terminal's styles.
#include "gallery.h"

#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/controls/QXControlHelpers.h"
#include "ui/controls/QXKeyView.h"
#include "ui/controls/QXSystemButton.h"
#include "ui/controls/QXXButton.h"
#include "ui/views/QXBox.h"
#include "ui/views/QXDividerLine.h"
#include "ui/views/QXDot.h"
#include "ui/views/QXFocusFrame.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

QIcon controlsIcon(Context &context, const QImage &image) {
    return QIcon(QPixmap::fromImage(context.uses(image)));
}

// Boxes on the panel colour, so that the custom box's window colour shows.
const Registration galleryBoxes{{QStringLiteral("box"),
                                 {QStringLiteral("box"), QStringLiteral("custom_box")},
                                 [](Context &context) -> std::unique_ptr<QWidget> {
                                     QXBox *box = context.state == u"box" ? new QXBox : new QXCustomBox;
                                     box->setFixedSize(120, 60);
                                     return onBackdrop({box}, true);
                                 }}};

const Registration galleryDots{
    {QStringLiteral("dot"),
     {QStringLiteral("default"), QStringLiteral("rise_fall"), QStringLiteral("large")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         if (context.state == u"default") return onBackdrop({new QXDot});
         if (context.state == u"rise_fall")
             return onBackdrop({new QXDot(QXPalette::riseColor(), 4), new QXDot(QXPalette::fallColor(), 4)});
         return onBackdrop({new QXDot(QXPalette::C102(), 12)});
     }}};

const Registration galleryDividers{
    {QStringLiteral("divider_line"),
     {QStringLiteral("horizontal"), QStringLiteral("vertical"), QStringLiteral("inset")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *line = context.state == u"inset"
                          ? QXXDividerLine::dividerLineWithColor(QXPalette::C013(), QMarginsF(0, 0, 0, 0))
                          : QXXDividerLine::dividerLineWithColor(QXPalette::C013());
         if (context.state == u"vertical")
             line->setFixedSize(1, 80);
         else
             line->setFixedSize(200, 1);
         if (context.state == u"inset") {
             // Twenty points kept free on the left and right of a taller view.
             line->setInsets(QMarginsF(20, 4, 20, 4));
             line->setFixedSize(200, 9);
         }
         return onBackdrop({line}, true);
     }}};

// The focus frame around a text field, as the key-view helpers place it.
const Registration galleryFocusFrame{
    {QStringLiteral("focus_frame"),
     {QStringLiteral("around_field")},
     [](Context &) -> std::unique_ptr<QWidget> {
         auto backdrop = onBackdrop({}, true);
         backdrop->setFixedSize(240, 60);
         const QRect fieldFrame(20, 16, 200, 28);
         new QXFocusView(QXFocusView::frameForView(fieldFrame), backdrop.get());
         auto *field = new QLineEdit(QStringLiteral("600519"), backdrop.get());
         field->setFrame(false);
         field->setGeometry(fieldFrame);
         return backdrop;
     }}};

// The general button: each look shown through the look machine, with per-look titles, colours
// and images.
const Registration galleryXButton{
    {QStringLiteral("xbutton"),
     {QStringLiteral("normal"), QStringLiteral("hover"), QStringLiteral("selected"),
      QStringLiteral("disabled"), QStringLiteral("image_only"), QStringLiteral("title_and_image")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *button = QXXButton::buttonWithTitle(QStringLiteral("Buy"), nullptr, [] {});
         button->setFixedSize(120, 32);
         button->setTitle(QStringLiteral("Buy"), QXXButtonState::normal);
         button->setTitle(QStringLiteral("Buy ▸"), QXXButtonState::hover);
         button->setTitle(QStringLiteral("Bought"), QXXButtonState::selected);
         button->setTitleColor(QXPalette::C101(), QXXButtonState::normal);
         button->setTitleColor(QXPalette::C101(), QXXButtonState::hover);
         button->setTitleColor(QXPalette::C106(), QXXButtonState::selected);
         button->setTitleColor(QXPalette::C107(), QXXButtonState::disabled);
         button->setBackgroundColor(QXPalette::C010(), QXXButtonState::normal);
         button->setBackgroundColor(QXPalette::C013(), QXXButtonState::hover);
         button->setBackgroundColor(QXPalette::C002(), QXXButtonState::selected);
         button->setBackgroundColor(QXPalette::C003(), QXXButtonState::disabled);
         if (context.state == u"image_only" || context.state == u"title_and_image") {
             button->setImage(QXImages::appImage(context.uses(QXImages::settingNormalImage())),
                              QXXButtonState::normal);
             button->setImage(QXImages::appImage(context.uses(QXImages::settingHoverImage())),
                              QXXButtonState::hover);
             button->setImageOnly(context.state == u"image_only");
             if (context.state == u"image_only") button->setFixedSize(32, 32);
         }
         if (context.state == u"hover") button->setButtonState(QXXButtonState::hover);
         if (context.state == u"selected") button->setSelectedState();
         if (context.state == u"disabled") button->setEnabled(false);
         return onBackdrop({button});
     }}};

// The system button in the terminal's styles: confirm, cancel, plain, the on/off switch and the
// image button.
const Registration gallerySystemButton{
    {QStringLiteral("system_button"),
     {QStringLiteral("confirm"), QStringLiteral("cancel"), QStringLiteral("plain"),
      QStringLiteral("disabled"), QStringLiteral("switch_off"), QStringLiteral("switch_on"),
      QStringLiteral("image")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         QXSystemButton *button = nullptr;
         if (context.state == u"confirm") {
             button = baseConfirmButtonTitle(QStringLiteral("Confirm"), nullptr, [] {});
         } else if (context.state == u"cancel") {
             button = baseCancelButtonTitle(QStringLiteral("Cancel"), nullptr, [] {});
         } else if (context.state == u"plain" || context.state == u"disabled") {
             button = qx_buttonWithTitle(QStringLiteral("Details"), nullptr, [] {});
             button->setTitleColor(QXPalette::C101());
             button->setBackgroundColor(QXPalette::C010());
             button->setEnabled(context.state != u"disabled");
         } else if (context.state.startsWith(u"switch")) {
             // The switch draws these two assets: checked here so a missing one fails the sheet.
             context.uses(QXImages::safeImageNamed(QStringLiteral("btn-off")));
             context.uses(QXImages::safeImageNamed(QStringLiteral("btn-on")));
             button = qx_switchButtonWithTarget(nullptr, [] {});
             button->setChecked(context.state == u"switch_on");
         } else {
             // Its two images are plain icons, fixed when the button is made.
             context.followsThemeSwitch = false;
             button = QXSystemButton::initWithMouseEnterImage(
                 controlsIcon(context, QXImages::settingHoverImage()),
                 controlsIcon(context, QXImages::settingNormalImage()), nullptr, [] {});
         }
         if (!button->testAttribute(Qt::WA_Resized))
             button->setFixedSize(button->sizeHint().expandedTo(QSize(88, 28)));
         return onBackdrop({button});
     }}};

// A key view with keyboard focus: its focus frame sits behind it, 2 points larger.
std::unique_ptr<QWidget> makeKeyView(Context &) {
    auto backdrop = onBackdrop({}, true);
    backdrop->setFixedSize(160, 64);
    auto *button = QXXButton::buttonWithTitle(QStringLiteral("Place order"), nullptr, [] {});
    button->setParent(backdrop.get());
    button->setTitleColor(QXPalette::C101(), QXXButtonState::normal);
    button->setBackgroundColor(QXPalette::C010(), QXXButtonState::normal);
    button->setGeometry(20, 16, 120, 32);
    setCanBeKeyView(button, true);
    becomeKeyView(button);
    return backdrop;
}

const Registration galleryKeyView{
    {QStringLiteral("key_view"), {QStringLiteral("focused_button")}, makeKeyView}};

// The terminal's menus: the digit font at the title size, with checked and disabled items.
std::unique_ptr<QWidget> makeMenu(Context &context) {
    std::unique_ptr<QMenu> menu(qxmenu());
    menu->addAction(QStringLiteral("Buy 600519"));
    menu->addAction(QStringLiteral("Sell 600519"));
    if (context.state == u"checked_and_disabled") {
        menu->addSeparator();
        QAction *checked = menu->addAction(QStringLiteral("Show extended hours"));
        checked->setCheckable(true);
        checked->setChecked(true);
        menu->addAction(QStringLiteral("Margin trading"))->setEnabled(false);
    }
    return menu;
}

const Registration galleryMenu{
    {QStringLiteral("menu"), {QStringLiteral("plain"), QStringLiteral("checked_and_disabled")}, makeMenu}};

} // namespace
