// The stateful button in each of its styles (text, radio, check box, confirm, cancel), on, off and
// mixed, resting, hovered, pressed and disabled; and the small controls built beside it.
//
// Hovered and pressed looks are shown by refreshing the button with that control state. A theme
// switch refreshes a button with its resting look, so those states are drawn per theme only.
#include "gallery.h"

#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/controls/QXStatefulButton.h"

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
