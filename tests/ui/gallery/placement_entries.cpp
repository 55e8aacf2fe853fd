// Controllers: the split view controller (thin, zero and inert dividers), the page controller on
// its first and second page, and a view controller shown in a window of its own.
#include "gallery.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXOwnWindow.h"
#include "ui/controls/QXPageController.h"
#include "ui/controls/QXSplitViewController.h"
#include "ui/views/QXSplitView.h"
#include "ui/views/QXViewController.h"
#include "ui/views/QXWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

using qx::gallery::Context;
using qx::gallery::Registration;

class GalleryZeroDividerController : public QXSplitViewController {
public:
    bool zeroDivider() const override { return true; }
};

// The controller's view in a plain holder that also keeps the controller (a controller must not
// be a child of its own view: it would release the view a second time).
std::unique_ptr<QWidget> placementGalleryHolder(QXViewController *controller, const QSize &size) {
    auto holder = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(holder.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(controller->view());
    holder->setFixedSize(size);
    controller->setParent(holder.get());
    return holder;
}

// A pane with a centred label on a themed background.
QWidget *placementGalleryPane(const QString &text, const APPColor &background) {
    auto *pane = new QWidget;
    pane->setAutoFillBackground(true);
    setApp_backgroundColor(pane, background);
    auto *layout = new QVBoxLayout(pane);
    auto *label = new QLabel(text, pane);
    label->setAlignment(Qt::AlignCenter);
    setApp_textColor(label, QXPalette::C101());
    layout->addWidget(label);
    return pane;
}

const Registration gallerySplitViewController{
    {QStringLiteral("split_view_controller"),
     {QStringLiteral("thin_divider"), QStringLiteral("zero_divider"), QStringLiteral("inert_divider")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         QXSplitViewController *controller =
             context.state == u"zero_divider" ? new GalleryZeroDividerController : new QXSplitViewController;
         QXSplitView *split = controller->splitView();
         split->addWidget(placementGalleryPane(QStringLiteral("List"), QXPalette::C004()));
         split->addWidget(placementGalleryPane(QStringLiteral("Detail"), QXPalette::C001()));
         split->addWidget(placementGalleryPane(QStringLiteral("Side"), QXPalette::C003()));
         if (context.state == u"inert_divider") controller->setNeedDisableCursorIndex({1});
         std::unique_ptr<QWidget> holder = placementGalleryHolder(controller, QSize(364, 120));
         split->setSizes({120, 120, 120});
         return holder;
     }}};

const Registration galleryPageController{
    {QStringLiteral("page_controller"),
     {QStringLiteral("first_page"), QStringLiteral("second_page")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *controller = new QXPageController;
         controller->addPage(placementGalleryPane(QStringLiteral("Page 1 of 2"), QXPalette::C004()));
         controller->addPage(placementGalleryPane(QStringLiteral("Page 2 of 2"), QXPalette::C003()));
         if (context.state == u"second_page") controller->navigateForward();
         return placementGalleryHolder(controller, QSize(240, 100));
     }}};

const Registration galleryOwnWindow{
    {QStringLiteral("own_window"),
     {QStringLiteral("floating"), QStringLiteral("fixed_size")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         // The content is transparent: the window's own background shows around the text.
         auto *content = new QLabel(QStringLiteral("A view controller in its own window"));
         content->setAlignment(Qt::AlignCenter);
         setApp_textColor(content, QXPalette::C101());
         auto *controller = new QXViewController(content);
         QXWindowConfiguration configuration;
         configuration.title = QStringLiteral("Own window");
         const bool floating = context.state == u"floating";
         configuration.style = floating ? 11 : 7;
         configuration.level = floating ? 3 : 0;
         configuration.defaultSize = floating ? QSize(320, 160) : QSize(240, 120);
         configuration.backgroundColor = QXPalette::C004();
         QXXWindow *shown = nullptr;
         showWindow(controller, configuration, [&shown](QXXWindow *window) { shown = window; });
         if (!shown) return nullptr;
         shown->hide();
         return std::unique_ptr<QWidget>(shown);
     }}};

} // namespace
