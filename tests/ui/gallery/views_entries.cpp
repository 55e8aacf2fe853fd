// The base view and the windows: QXView with its layer, QXWindow with a content view, and
// QXXWindow with the system title or its own title strip.
#include "gallery.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXView.h"
#include "ui/views/QXViewController.h"
#include "ui/views/QXWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

using qx::gallery::Context;
using qx::gallery::onBackdrop;
using qx::gallery::Registration;

const Registration galleryView{{QStringLiteral("view"),
                                {QStringLiteral("background"), QStringLiteral("border"),
                                 QStringLiteral("rounded_border"), QStringLiteral("banned_click")},
                                [](Context &context) -> std::unique_ptr<QWidget> {
                                    auto *view = QXView::instanceWithFrame(QRect(0, 0, 160, 80));
                                    view->setFixedSize(160, 80);
                                    setApp_backgroundColor(view, QXPalette::C004());
                                    if (context.state != u"background") {
                                        view->qxLayer().borderWidth = 1;
                                        setApp_borderColor(view, QXPalette::C013());
                                    }
                                    if (context.state == u"rounded_border") view->qxLayer().cornerRadius = 6;
                                    auto *label = new QLabel(QStringLiteral("QXView"), view);
                                    setApp_textColor(label, QXPalette::C101());
                                    label->setGeometry(12, 28, 136, 24);
                                    // The overlay that takes the clicks is transparent: the view looks the
                                    // same.
                                    if (context.state == u"banned_click") view->setBannedMouseClick(true);
                                    return onBackdrop({view});
                                }}};

QWidget *viewsWindowContent() {
    auto *content = QXView::instanceWithFrame(QRect(0, 0, 320, 160));
    setApp_backgroundColor(content, QXPalette::C004());
    auto *layout = new QVBoxLayout(content);
    auto *label = new QLabel(QStringLiteral("Window content"), content);
    setApp_textColor(label, QXPalette::C101());
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return content;
}

// Top-level windows, drawn off screen at their own size (no frame of a window manager).
const Registration galleryWindow{{QStringLiteral("window"),
                                  {QStringLiteral("titled"), QStringLiteral("borderless")},
                                  [](Context &context) -> std::unique_ptr<QWidget> {
                                      QXWindow::setLaunchedLoginWindowHasClosed(true);
                                      const unsigned style =
                                          context.state == u"titled"
                                              ? unsigned(QXWindowStyleMaskTitled | QXWindowStyleMaskClosable)
                                              : unsigned(QXWindowStyleMaskBorderless);
                                      auto window = std::make_unique<QXWindow>(viewsWindowContent(), style);
                                      window->setAttribute(Qt::WA_DeleteOnClose, false);
                                      window->resize(360, 200);
                                      return window;
                                  }}};

const Registration galleryXWindow{
    {QStringLiteral("xwindow"),
     {QStringLiteral("titled"), QStringLiteral("full_size_content"), QStringLiteral("borderless")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         QXWindow::setLaunchedLoginWindowHasClosed(true);
         unsigned style = QXWindowStyleMaskTitled | QXWindowStyleMaskClosable;
         if (context.state == u"full_size_content") style |= QXWindowStyleMaskFullSizeContentView;
         if (context.state == u"borderless") style = QXWindowStyleMaskBorderless;
         auto window = std::make_unique<QXXWindow>(nullptr, style);
         window->setAttribute(Qt::WA_DeleteOnClose, false);
         window->setContentView(viewsWindowContent());
         window->setTitle(QStringLiteral("Order ticket"));
         window->resize(360, 220);
         return window;
     }}};

} // namespace
