// The window base with its own title strip in each style, the title strip with and without the
// pin accessory, the on/off switch in every state at two sizes, and the overlay scroll view.
// (The shell's pin accessory controller and main window live in the terminal library, which the
// sheet does not link: the pin is shown here through a plain controller holding the same button.)
#include "gallery.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXPinButton.h"
#include "ui/popups/QXSwitch.h"
#include "ui/popups/QXWindowTitleView.h"
#include "ui/views/QXOverlayScrollView.h"
#include "ui/views/QXView.h"
#include "ui/views/QXViewController.h"
#include "ui/views/QXWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

QWidget *windowEntriesContent(const QString &text) {
    auto *content = QXView::instanceWithFrame(QRect(0, 0, 320, 140));
    setApp_backgroundColor(content, QXPalette::C004());
    auto *layout = new QVBoxLayout(content);
    auto *label = new QLabel(text, content);
    setApp_textColor(label, QXPalette::C101());
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return content;
}

const Registration galleryWindowBase{
    {QStringLiteral("window_base"),
     {QStringLiteral("style_11"), QStringLiteral("style_15"), QStringLiteral("full_size_32779"),
      QStringLiteral("closable_only_2"), QStringLiteral("borderless_0"), QStringLiteral("pinned")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         QXWindow::setLaunchedLoginWindowHasClosed(true);
         unsigned style = QXXWindow::defaultStyle;
         if (context.state == u"style_15") style = 15;
         if (context.state == u"full_size_32779") style = 32779;
         if (context.state == u"closable_only_2") style = 2;
         if (context.state == u"borderless_0") style = 0;
         std::unique_ptr<QXXWindow> window(
             QXXWindow::windowWithContentView(windowEntriesContent(QStringLiteral("style %1").arg(style)), style));
         window->setAttribute(Qt::WA_DeleteOnClose, false);
         window->setTitle(QStringLiteral("Order ticket"));
         if (context.state == u"pinned") {
             auto *pin = new QXPinButton(nullptr, nullptr);
             pin->setFixedSize(30, 30);
             pin->setState(1);
             auto *accessory = new QXViewController(window.get());
             accessory->setView(pin); // as it is: no background of its own
             window->addTitlebarAccessoryViewController(accessory);
         }
         return window;
     }}};

const Registration galleryWindowTitleView{
    {QStringLiteral("window_title_view"),
     {QStringLiteral("centre"), QStringLiteral("left_padding_12"), QStringLiteral("right_padding_12"),
      QStringLiteral("with_pin")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *strip = QXView::make<QXWindowTitleView>();
         strip->setFixedSize(320, 28);
         strip->setStringValue(QStringLiteral("Positions and orders"));
         if (context.state == u"left_padding_12") strip->setAlignment(Qt::AlignLeft, 12);
         if (context.state == u"right_padding_12") strip->setAlignment(Qt::AlignRight, 12);
         if (context.state == u"with_pin") {
             auto *pin = new QXPinButton(nullptr, nullptr, strip);
             pin->setGeometry(320 - 30, -1, 30, 30);
         }
         return onBackdrop({strip});
     }}};

const Registration galleryWindowSwitch{
    {QStringLiteral("window_switch"),
     {QStringLiteral("off"), QStringLiteral("on"), QStringLiteral("mixed"), QStringLiteral("disabled_off"),
      QStringLiteral("disabled_on")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         QList<QWidget *> controls;
         for (const QSize size : {QSize(34, 18), QSize(60, 24)}) {
             int state = QXSwitch::stateOff;
             if (context.state.endsWith(u"on")) state = QXSwitch::stateOn;
             if (context.state == u"mixed") state = QXSwitch::stateMixed; // shows as off
             auto *control = new QXSwitch(state, nullptr);
             control->setFixedSize(size);
             control->setEnabled(!context.state.startsWith(u"disabled"));
             controls.append(control);
         }
         return onBackdrop(controls, true);
     }}};

const Registration galleryOverlayScrollView{
    {QStringLiteral("overlay_scroll_view"),
     {QStringLiteral("scrolled")},
     [](Context &) -> std::unique_ptr<QWidget> {
         auto *view = new QXOverlayScrollView;
         view->setFixedSize(90, 200);
         auto *column = QXView::instanceWithFrame(QRect(0, 0, 90, 480));
         setApp_backgroundColor(column, QXPalette::C004());
         auto *layout = new QVBoxLayout(column);
         for (int i = 1; i <= 8; ++i) {
             auto *label = new QLabel(QStringLiteral("Module %1").arg(i), column);
             setApp_textColor(label, QXPalette::C101());
             label->setFixedHeight(50);
             layout->addWidget(label);
         }
         view->setDocumentView(column);
         view->setScrollerStyle(QXScrollerStyle::legacy); // stays overlay
         return onBackdrop({view});
     }}};

} // namespace
