// The refresh and busy confirm buttons, the pin and module hide buttons, the multi-line check
// box and the question button with its popover.
#include "gallery.h"

#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXCustomRefreshButton.h"
#include "ui/controls/QXModuleHideButton.h"
#include "ui/controls/QXMultiLineButton.h"
#include "ui/controls/QXPinButton.h"
#include "ui/controls/QXQuestionButton.h"
#include "ui/controls/QXRefreshButton.h"
#include "ui/views/QXViewController.h"

#include <QLabel>
#include <QVariantAnimation>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

const Registration galleryRefreshButton{
    {QStringLiteral("refresh_button"),
     {QStringLiteral("normal"), QStringLiteral("hover"), QStringLiteral("turning"), QStringLiteral("done")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         context.uses(QXImages::refreshNormalImage());
         context.uses(QXImages::refreshHoverImage());
         context.uses(QXImages::refreshSuccessNormalImage());
         QList<QWidget *> buttons;
         for (int i = 0; i < 3; ++i) {
             QXRefreshButton *button = QXRefreshButton::standardRefreshButton();
             button->setFixedSize(16 + 8 * i, 16 + 8 * i);
             if (context.state == u"hover") {
                 button->setExternallyHovered(true);
             } else if (context.state == u"turning") {
                 // Stopped midway through a turn: 45°, 90°, 135°.
                 button->setAnimationMode(1);
                 button->startAnimation();
                 button->rotation()->pause();
                 button->rotation()->setCurrentTime(125 * (i + 1));
             } else if (context.state == u"done") {
                 button->setAnimationMode(1);
                 button->completeAnimation();
                 // The done image shows for 0.6 s of real time: the switched copy may be drawn
                 // after it went back to rest, so it is not compared.
                 context.followsThemeSwitch = false;
             }
             buttons.append(button);
         }
         return onBackdrop(buttons);
     }}};

// A form covered while the confirm button's work runs, beside the resting cancel button.
const Registration galleryBusyConfirmButton{
    {QStringLiteral("busy_confirm_button"),
     {QStringLiteral("normal"), QStringLiteral("busy"), QStringLiteral("disabled")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         context.uses(QXImages::refreshNormalImage());
         auto *form = new QLabel(QStringLiteral("Basket file: positions.csv"));
         form->setFixedSize(180, 30);
         setApp_textColor(form, QXPalette::C101());
         QXCustomRefreshButton *confirm = QXCustomRefreshButton::initWithPositiveButtonWithTitle(
             QStringLiteral("Import"), nullptr, nullptr);
         QXCustomRefreshButton *cancel = QXCustomRefreshButton::initWithNegativeButtonWithTitle(
             QStringLiteral("Cancel"), nullptr, nullptr);
         confirm->setFixedSize(100, 30);
         cancel->setFixedSize(100, 30);
         if (context.state == u"busy") {
             // Not on screen yet: the press shows the busy look without turning.
             confirm->setRelativeViews({form});
             confirm->sendAction();
             confirm->updateAppearance(QXStatefulControlState::normal); // the pointer has gone
             confirm->showMasks();
         } else if (context.state == u"disabled") {
             confirm->setEnabled(false);
             cancel->setEnabled(false);
         }
         return onBackdrop({form, confirm, cancel});
     }}};

const Registration galleryPinButton{
    {QStringLiteral("pin_button"),
     {QStringLiteral("normal"), QStringLiteral("hover"), QStringLiteral("disabled")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         context.uses(QXImages::pushpinNormalImage());
         context.uses(QXImages::pushpinOpenNormalImage());
         QList<QWidget *> buttons;
         for (const qint64 state : {0, 1}) {
             auto *pin = new QXPinButton(nullptr, nullptr);
             pin->setFixedSize(30, 30);
             pin->setState(state);
             if (context.state == u"hover") {
                 context.followsThemeSwitch = false;
                 pin->updateAppearance(QXStatefulControlState::hover);
             } else if (context.state == u"disabled") {
                 pin->setEnabled(false);
             }
             buttons.append(pin);
         }
         return onBackdrop(buttons, true);
     }}};

// The four directions, module shown (off) and hidden (on).
const Registration galleryModuleHideButton{
    {QStringLiteral("module_hide_button"),
     {QStringLiteral("shown"), QStringLiteral("hidden"), QStringLiteral("hover")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         using Direction = QXModuleHideButton::ModuleHideDirection;
         QList<QWidget *> buttons;
         for (const Direction direction :
              {Direction::top, Direction::left, Direction::bottom, Direction::right}) {
             for (const QString &accessor : QXModuleHideButton::imageAccessors(direction))
                 context.uses(QXImages::imageForAccessor(accessor));
             auto *button = new QXModuleHideButton(direction, nullptr, nullptr);
             button->setFixedSize(20, 20);
             if (context.state == u"hidden") button->setState(1);
             if (context.state == u"hover") {
                 context.followsThemeSwitch = false;
                 button->updateAppearance(QXStatefulControlState::hover);
             }
             buttons.append(button);
         }
         return onBackdrop(buttons, true);
     }}};

const Registration galleryMultiLineCheck{
    {QStringLiteral("multi_line_check"),
     {QStringLiteral("off"), QStringLiteral("on"), QStringLiteral("disabled")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         QXMultiLineButton *box = QXMultiLineButton::initWithCheckboxWithTitle(
             QStringLiteral(
                 "I understand that this sell order settles later than usual and that the proceeds "
                 "cannot be withdrawn until then."),
             nullptr, nullptr);
         QFont font = box->font();
         font.setPixelSize(12);
         box->setFont(font);
         if (context.state == u"on") box->setState(1);
         if (context.state == u"disabled") box->setEnabled(false);
         box->updateAppearance(QXStatefulControlState::normal);
         box->setFixedSize(240, box->heightForWidth(240));
         return onBackdrop({box});
     }}};

// The help button and, beside it, its popover as it shows while the pointer is over the button.
const Registration galleryQuestionButton{
    {QStringLiteral("question_button"),
     {QStringLiteral("normal")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         const QImage info = context.uses(QXImages::informationNormalImage());
         QXQuestionButton *button =
             QXQuestionButton::buttonWithImage(QXImages::appImage(info).image, nullptr, {});
         button->setFixedSize(16, 16);
         auto *popover = new QXQuestionPopover;
         popover->setWindowFlags(Qt::Widget); // drawn inside the sheet
         auto *text =
             new QLabel(QStringLiteral("The cost is the average price of all buys,\nfees included."));
         text->setMargin(8);
         setApp_textColor(text, QXPalette::C101());
         popover->setContentViewController(new QXViewController(text, popover));
         popover->adjustSize();
         popover->setFixedSize(popover->sizeHint());
         return onBackdrop({button, popover});
     }}};

} // namespace
