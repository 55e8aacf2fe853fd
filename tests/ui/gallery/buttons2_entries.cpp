// Buttons and the scrollable tab strip: the system button's hover looks and disabled colours,
// the inset button, the simple button in each pointer state, and the tab bar of the component
// windows with tabs that fit and that do not.
#include "gallery.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXAnimationContext.h"
#include "ui/controls/QXInsetButton.h"
#include "ui/controls/QXScrollableTabsControl.h"
#include "ui/controls/QXSimpleButton.h"
#include "ui/controls/QXSystemButton.h"
#include "ui/controls/QXTabsControl.h"

#include <QLabel>
#include <QScrollBar>

#include <memory>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

QIcon buttons2Icon(Context &context, const QImage &image) {
    return QIcon(QPixmap::fromImage(context.uses(image)));
}

APPImage buttons2AppImage(Context &context, const QImage &image) {
    return QXImages::appImage(context.uses(image));
}

// The system button with hover looks: a text button that turns C101 from C103 under the
// pointer, with the setting icon swapping beside it.
const Registration gallerySystemButtonHover{
    {QStringLiteral("system_button_hover"),
     {QStringLiteral("exit"), QStringLiteral("entered"), QStringLiteral("selected_highlighted"),
      QStringLiteral("disabled_background"), QStringLiteral("disabled_title"), QStringLiteral("elided_title"),
      QStringLiteral("untitled_colour")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         // The images are plain icons, fixed when the button is made.
         context.followsThemeSwitch = false;
         QXSystemButton *button = nullptr;
         if (context.state == u"disabled_background") {
             button = QXSystemButton::initWithTitle(QStringLiteral("Details"), QIcon(), nullptr, [] {});
             button->setTitleColor(QXPalette::C101(), QXPalette::C010());
             button->setEnabled(false);
         } else if (context.state == u"untitled_colour") {
             // No title colour: black text.
             button = QXSystemButton::initWithTitle(QStringLiteral("Details"), QIcon(), nullptr, [] {});
             button->setBackgroundColor(QXPalette::C010());
         } else {
             button = QXSystemButton::initWithTitle(
                 context.state == u"elided_title" ? QStringLiteral("Export every filled order of the day")
                                                  : QStringLiteral("Export"),
                 buttons2Icon(context, QXImages::downloadNormalImage()), nullptr, [] {});
             button->setupEnterImage(buttons2Icon(context, QXImages::downloadHoverImage()),
                                     buttons2Icon(context, QXImages::downloadNormalImage()));
             button->setMouseEnterColor(QXPalette::C101());
             button->setMouseExitColor(QXPalette::C103());
             button->setTitleColor(QXPalette::C103());
             if (context.state == u"entered") button->mouseMoving(QPoint(2, 2));
             if (context.state == u"selected_highlighted") {
                 button->mouseMoving(QPoint(2, 2));
                 button->setSelectedWithHighlighted(true);
                 button->mouseExitAction();
             }
             if (context.state == u"disabled_title") button->setEnabled(false);
         }
         button->setFixedSize(context.state == u"elided_title" ? QSize(120, 28) : QSize(96, 28));
         return onBackdrop({button});
     }}};

// The inset button without and with the account menu's insets on the accent background.
const Registration galleryInsetButton{{QStringLiteral("inset_button"),
                                       {QStringLiteral("plain"), QStringLiteral("account_insets")},
                                       [](Context &context) -> std::unique_ptr<QWidget> {
                                           auto *button = QXInsetButton::buttonWithTitle(
                                               QStringLiteral("Open account"), nullptr, [] {});
                                           button->setFont(QXDigitFont(12));
                                           if (context.state == u"account_insets") {
                                               button->setContentInsets({1.5, 4, 1.5, 4});
                                               setQx_backgroundColor(button, QXPalette::C521());
                                               button->qxLayer().cornerRadius = 2;
                                               button->setTitleColor(QXPalette::C106());
                                           }
                                           button->setFixedSize(button->sizeHint());
                                           return onBackdrop({button});
                                       }}};

// The simple button: the paging arrow in each pointer state, and a titled one with its
// title colours.
const Registration gallerySimpleButton{
    {QStringLiteral("simple_button"),
     {QStringLiteral("normal"), QStringLiteral("hover"), QStringLiteral("click"), QStringLiteral("disabled"),
      QStringLiteral("disabled_without_image"), QStringLiteral("titled_normal"),
      QStringLiteral("titled_hover"), QStringLiteral("titled_disabled")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         // Without a disabled image a disabled button shows only its title.
         const bool titled =
             context.state.startsWith(u"titled") || context.state == u"disabled_without_image";
         auto *button = new QXSimpleButton(titled ? QStringLiteral("Next page") : QString(),
                                           buttons2AppImage(context, QXImages::titleRightNormalImage()),
                                           buttons2AppImage(context, QXImages::titleRightHoverImage()),
                                           nullptr, nullptr);
         if (context.state != u"disabled_without_image")
             button->setDisableImage(buttons2AppImage(context, QXImages::titleRightDisableImage()));
         if (titled) {
             button->setNormalTitleColor(QXPalette::C103());
             button->setHighlightedTitleColor(QXPalette::C101());
             button->setImagePosition(QXStatefulButton::ImagePosition::imageTrailing);
         }
         button->setEnabled(!context.state.contains(u"disabled"));
         // A theme switch refreshes with the resting look: the pointer states do not follow it.
         if (context.state.endsWith(u"hover")) {
             context.followsThemeSwitch = false;
             button->updateAppearance(QXStatefulControlState::hover);
         } else if (context.state == u"click") {
             context.followsThemeSwitch = false;
             button->updateAppearance(QXStatefulControlState::click);
         }
         button->setFixedSize(titled ? QSize(100, 24) : QSize(24, 24));
         return onBackdrop({button});
     }}};

QXTabItemView *buttons2Tab(const QString &title, bool selected) {
    auto *tab = new QXTabItemView;
    auto *label = new QLabel(title);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QXDigitFont(12));
    setApp_textColor(label, selected ? QXPalette::C101() : QXPalette::C103());
    tab->addSubview(label);
    label->setGeometry(0, 0, 138, 30);
    if (selected) tab->setBackgroundColor(QXPalette::C004());
    tab->setSelected(selected);
    return tab;
}

// The component windows' tab bar, 400 wide: two tabs that fit (the add button follows them),
// and six that do not, scrolled to the start, the middle and the end.
const Registration galleryScrollableTabs{
    {QStringLiteral("scrollable_tabs"),
     {QStringLiteral("fits"), QStringLiteral("overflow_start"), QStringLiteral("overflow_middle"),
      QStringLiteral("overflow_end")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         context.uses(QXImages::titleLeftNormalImage());
         context.uses(QXImages::titleRightNormalImage());
         context.uses(QXImages::newCreateLevel1NormalImage());
         auto bar = std::make_unique<QXScrollableTabsControl>(QRect(0, 0, 400, 30));
         const int count = context.state == u"fits" ? 2 : 6;
         for (int i = 0; i < count; ++i)
             bar->tabsControl()->addItemView(buttons2Tab(QStringLiteral("页面 %1").arg(i + 1), i == 1));
         bar->setFixedSize(400, 30);
         bar->setNeedsDisplay();
         if (context.state == u"overflow_middle") bar->handleLeftRightButtonEvent(bar->nextButton());
         if (context.state == u"overflow_end") bar->scrollToEnd();
         QXAnimationContext::finishAll();
         bar->scrollView()->finishScrolling();
         return bar;
     }}};

} // namespace
