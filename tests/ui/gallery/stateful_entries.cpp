// The stateful button in each of its styles (text, radio, check box, confirm, cancel), on, off and
// mixed, resting, hovered, pressed and disabled; and the small controls built beside it.
//
// Hovered and pressed looks are shown by refreshing the button with that control state. A theme
// switch refreshes a button with its resting look, so those states are drawn per theme only.
#include "gallery.h"

#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXCenteredButton.h"
#include "ui/controls/QXColorButton.h"
#include "ui/controls/QXComboView.h"
#include "ui/controls/QXRadioView.h"
#include "ui/controls/QXStackButton.h"
#include "ui/controls/QXStatefulButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLayout>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;
using SCat = QXStatefulTrackingCategory;

const QStringList kStatefulControlStates{QStringLiteral("normal"), QStringLiteral("hover"),
                                         QStringLiteral("click"), QStringLiteral("disabled")};

// Shows the entry's control state on the button.
void statefulShowState(Context &context, QXStatefulButton *button) {
    if (context.state == u"disabled") {
        button->setEnabled(false);
        return;
    }
    if (context.state == u"normal") return;
    context.followsThemeSwitch = false;
    button->updateAppearance(context.state == u"hover" ? QXStatefulControlState::hover
                                                       : QXStatefulControlState::click);
}

// The images a radio or check-box style shows in this control state, checked for caution images.
void statefulUsesImages(Context &context, bool radio) {
    const QMap<SCat, QString> &accessors = radio ? QXStatefulTracking::radioButtonImageAccessors()
                                                 : QXStatefulTracking::checkButtonImageAccessors();
    for (const QString &accessor : accessors)
        context.uses(QXImages::imageForAccessor(accessor));
}

// On, off and mixed buttons of one style, side by side.
std::unique_ptr<QWidget> statefulTriple(Context &context,
                                        const std::function<QXStatefulButton *(const QString &)> &make) {
    QList<QWidget *> buttons;
    const std::pair<const char *, qint64> states[] = {{"On", 1}, {"Off", 0}, {"Mixed", -1}};
    for (const auto &[title, state] : states) {
        QXStatefulButton *button = make(QString::fromLatin1(title));
        button->setAllowsMixedState(true);
        button->setState(state);
        statefulShowState(context, button);
        button->setFixedSize(button->sizeHint().expandedTo(QSize(0, 20)));
        buttons.append(button);
    }
    return onBackdrop(buttons, true);
}

const Registration galleryStatefulRadio{{QStringLiteral("stateful_radio"), kStatefulControlStates,
                                         [](Context &context) -> std::unique_ptr<QWidget> {
                                             statefulUsesImages(context, true);
                                             return statefulTriple(context, [](const QString &title) {
                                                 return QXStatefulButton::initWithRadioButtonWithTitle(
                                                     title, nullptr, nullptr);
                                             });
                                         }}};

const Registration galleryStatefulCheck{
    {QStringLiteral("stateful_check"), kStatefulControlStates,
     [](Context &context) -> std::unique_ptr<QWidget> {
         statefulUsesImages(context, false);
         auto backdrop = statefulTriple(context, [](const QString &title) {
             return QXStatefulButton::initWithCheckboxWithTitle(title, nullptr, nullptr);
         });
         // A check box without a title, on.
         QXStatefulButton *only = QXStatefulButton::initWithCheckboxOnly(nullptr, nullptr);
         only->setState(1);
         statefulShowState(context, only);
         only->setFixedSize(20, 16);
         backdrop->layout()->addWidget(only);
         return backdrop;
     }}};

// A text button with a title colour, background and border per category, as toolbars set them.
const Registration galleryStatefulText{
    {QStringLiteral("stateful_text"), kStatefulControlStates,
     [](Context &context) -> std::unique_ptr<QWidget> {
         return statefulTriple(context, [](const QString &title) {
             auto *button = new QXStatefulButton(title, nullptr, nullptr);
             button->setColor(QXPalette::C103(), {SCat::unselectedNormal});
             button->setColor(QXPalette::C101(),
                              {SCat::unselectedHover, SCat::selectedNormal, SCat::mixedNormal});
             button->setColor(QXPalette::C116(),
                              {SCat::unselectedClick, SCat::selectedClick, SCat::mixedClick});
             button->setColor(QXPalette::C119(),
                              {SCat::unselectedDisable, SCat::selectedDisable, SCat::mixedDisable});
             button->setBackgroundColor(QXPalette::C031(), {SCat::unselectedNormal});
             button->setBackgroundColor(QXPalette::C039(), {SCat::unselectedHover, SCat::unselectedClick});
             button->setBackgroundColor(QXPalette::C013(), {SCat::selectedNormal, SCat::mixedNormal});
             button->setBorderColor(QXPalette::C525(), {SCat::selectedNormal});
             button->setContentInsets({2, 8, 2, 8});
             button->updateAppearance(QXStatefulControlState::normal);
             return button;
         });
     }}};

// The confirm and cancel buttons, and a confirm button greyed with objc_setIsEnabled.
const Registration galleryStatefulDialog{
    {QStringLiteral("stateful_dialog"), kStatefulControlStates + QStringList{QStringLiteral("greyed")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         QXStatefulButton *confirm =
             QXStatefulButton::initWithPositiveButtonWithTitle(QStringLiteral("Confirm"), nullptr, nullptr);
         QXStatefulButton *cancel =
             QXStatefulButton::initWithNegativeButtonWithTitle(QStringLiteral("Cancel"), nullptr, nullptr);
         if (context.state == u"greyed") {
             confirm->objc_setIsEnabled(false);
         } else {
             statefulShowState(context, confirm);
             statefulShowState(context, cancel);
         }
         confirm->setFixedSize(100, 30);
         cancel->setFixedSize(100, 30);
         return onBackdrop({confirm, cancel});
     }}};

} // namespace

// ---- the controls built beside it ---------------------------------------------------------------

namespace {

// The status bar's market strip: an image and a text, hovered or resting.
const Registration galleryStackButton{
    {QStringLiteral("stack_button"),
     {QStringLiteral("normal"), QStringLiteral("hover"), QStringLiteral("no_title")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *button = new QXStackButton;
         const QImage normal = context.uses(QXImages::settingNormalImage());
         const QImage hover = context.uses(QXImages::settingHoverImage());
         button->setImage(QXImages::appImage(normal));
         if (context.state != u"no_title") button->setTitle(QStringLiteral("HK 09:30"));
         button->setEnteredImage(QXImages::appImage(hover), QXImages::appImage(normal), QXPalette::C101(),
                                 QXPalette::C103());
         if (context.state == u"hover") {
             context.followsThemeSwitch = false;
             QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
             QApplication::sendEvent(button, &enter);
         }
         return onBackdrop({button}, true);
     }}};

// The link-group swatches: one with its hover border showing.
const Registration galleryColorButton{
    {QStringLiteral("color_button"),
     {QStringLiteral("normal"), QStringLiteral("hover")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         QList<QWidget *> swatches;
         for (const APPColor &fill : {QXPalette::C058(), QXPalette::C059(), QXPalette::C061()}) {
             QXColorButton *swatch = QXColorButton::buttonWithBorderColor(QXPalette::C101());
             setQx_backgroundColor(swatch, fill);
             swatch->setFixedSize(16, 16);
             swatches.append(swatch);
         }
         if (context.state == u"hover") {
             QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
             QApplication::sendEvent(swatches.first(), &enter);
         }
         return onBackdrop(swatches, true);
     }}};

// The bottom tabs of the stock page: selected, unselected, unselected under the pointer.
const Registration galleryCenteredButton{
    {QStringLiteral("centered_button"), {QStringLiteral("tabs")}, [](Context &) -> std::unique_ptr<QWidget> {
         _QXCenteredButton *selected =
             _QXCenteredButton::buttonWithTitle(QStringLiteral("Positions"), nullptr, {});
         _QXCenteredButton *plain = _QXCenteredButton::buttonWithTitle(QStringLiteral("Orders"), nullptr, {});
         _QXCenteredButton *hovered =
             _QXCenteredButton::buttonWithTitle(QStringLiteral("Filled"), nullptr, {});
         selected->setButtonState(1);
         plain->setButtonState(0);
         hovered->setButtonState(0);
         QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
         QApplication::sendEvent(hovered, &enter);
         for (QWidget *w : {static_cast<QWidget *>(selected), static_cast<QWidget *>(plain),
                            static_cast<QWidget *>(hovered)})
             w->setFixedSize(w->sizeHint().width(), 32);
         auto backdrop = onBackdrop({selected, plain, hovered}, true);
         backdrop->layout()->setSpacing(0);
         return backdrop;
     }}};

// A radio group in a row and in a column, the second item selected.
const Registration galleryRadioView{
    {QStringLiteral("radio_view"),
     {QStringLiteral("row"), QStringLiteral("column")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         statefulUsesImages(context, true);
         auto *view =
             new QXRadioView(context.state == u"column" ? 1 : 0, context.state == u"column" ? 8 : 20);
         view->addItemWithTitles({QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month")});
         view->selectedDefaultItem(1);
         view->setFixedSize(view->sizeHint());
         return onBackdrop({view}, true);
     }}};

// A settings row with a combo box, a switch, a field with a tip and a pop-up.
const Registration galleryComboView{
    {QStringLiteral("combo_view"), {QStringLiteral("row")}, [](Context &context) -> std::unique_ptr<QWidget> {
         context.uses(QXImages::safeImageNamed(QStringLiteral("btn-off")));
         context.uses(QXImages::safeImageNamed(QStringLiteral("btn-on")));
         auto *row = new QXComboView(QStringLiteral("Alert"));
         row->addComboBoxTitles({QStringLiteral("Price"), QStringLiteral("Change")}, QStringLiteral("Pick"),
                                -1, nullptr);
         row->addButtonState(true, nullptr);
         row->addTextFieldWithPlaceholderString(QStringLiteral("Price"), QStringLiteral("HKD"), nullptr,
                                                nullptr, nullptr);
         row->addInputFieldWithDescribeString(QStringLiteral("%"), nullptr, nullptr);
         row->addPopUpButtonWithTitles({QStringLiteral("Once"), QStringLiteral("Daily")}, 0, nullptr);
         row->setFixedSize(row->sizeHint().width() + 10, 64);
         return onBackdrop({row}, true);
     }}};

} // namespace
