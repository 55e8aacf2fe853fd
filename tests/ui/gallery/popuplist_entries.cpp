// The pop-up list control closed (with a choice, with its placeholder, without a frame, disabled)
// and open (single choice, multiple choice with the all-item partly and fully chosen), the titled
// pop-up view, and the custom popover on each side of its anchor. Open menus and popovers are
// separate windows: they are drawn into one picture with their control, so those states do not
// follow a theme switch.
#include "gallery.h"

#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/popups/QXCustomPopover.h"
#include "ui/popups/QXPopupView.h"
#include "ui/popups/QXTitledPopupView.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

using qx::gallery::Context;
using qx::gallery::Registration;

QXPopupView *popuplistGalleryControl(Context &context, QXPopupViewMode mode, QXPopupViewStyle style) {
    context.uses(QXImages::triangleDownNormalImage());
    auto *view = QXView::make<QXPopupView>(mode, style, false);
    view->setFixedSize(160, 24);
    return view;
}

// The control with its menu under it, as one picture.
std::unique_ptr<QWidget> popuplistGalleryOpen(Context &context, QXPopupView *view) {
    context.followsThemeSwitch = false;
    auto backdrop = qx::gallery::onBackdrop({view});
    QMenu *menu = nullptr;
    view->setCustomShowListBlock([&](QMenu *shown) { menu = shown; });
    view->showMenu();
    backdrop->adjustSize();
    const QPixmap control = backdrop->grab();
    QPixmap menuPicture;
    if (menu) {
        menu->ensurePolished();
        menu->adjustSize();
        menuPicture = menu->grab();
    }
    const qreal ratio = control.devicePixelRatio();
    const QSize controlSize = control.size() / ratio,
                menuSize = menuPicture.size() / menuPicture.devicePixelRatio();
    QPixmap picture(QSize(std::max(controlSize.width(), 12 + menuSize.width() + 12),
                          controlSize.height() + menuSize.height() + 12) *
                    ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(QXPalette::C001().correctParam());
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, control);
    painter.drawPixmap(12, controlSize.height() - 10, menuPicture);
    painter.end();
    auto label = std::make_unique<QLabel>();
    label->setPixmap(picture);
    return label;
}

const Registration galleryPopupList{
    {QStringLiteral("popup_list"),
     {QStringLiteral("closed"), QStringLiteral("placeholder"), QStringLiteral("no_border"),
      QStringLiteral("disabled"), QStringLiteral("open"), QStringLiteral("open_all_item_mixed"),
      QStringLiteral("open_all_item_full"), QStringLiteral("open_multi_ordered")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         const QString &state = context.state;
         const bool multi = state.startsWith(u"open_all") || state == u"open_multi_ordered";
         QXPopupView *view = popuplistGalleryControl(
             context, multi ? QXPopupViewMode::multi : QXPopupViewMode::single,
             state == u"no_border" ? QXPopupViewStyle::noBorder : QXPopupViewStyle::border);
         if (state.startsWith(u"open_all")) {
             view->setIsMultiAllEnabled(true);
             view->reload(QXPopupViewTextItem::makeList({"All markets", "US", "HK", "CN"}));
             view->setSelectedValues(QXPopupViewTextItem::makeList(
                 state == u"open_all_item_full" ? QStringList{"All markets"} : QStringList{"US", "CN"}));
             return popuplistGalleryOpen(context, view);
         }
         if (state == u"open_multi_ordered") {
             view->setShouldOrderedSelection(true);
             view->reload(QXPopupViewItemList{
                 QXPopupViewTextItem::make("Stocks"), QXPopupViewTextItem::make("ETFs"),
                 QXPopupViewTextItem::make("Options", QXPopupViewTextItem::makeList({"Calls", "Puts"}))});
             view->setSelectedValues(QXPopupViewTextItem::makeList({"Puts", "Stocks"}));
             return popuplistGalleryOpen(context, view);
         }
         view->reload(QXPopupViewTextItem::makeList({"1 day", "5 days", "1 month", "1 year"}));
         view->setPlaceholder(QStringLiteral("Choose a period"));
         view->setSelectedValues(state == u"placeholder"
                                     ? QXPopupViewItemList{}
                                     : QXPopupViewItemList{QXPopupViewTextItem::make("5 days")});
         if (state == u"disabled") view->setIsUserInteractionEnabled(false);
         if (state == u"open") return popuplistGalleryOpen(context, view);
         return qx::gallery::onBackdrop({view});
     }}};

struct PopuplistGalleryAction : QXPopupViewEquatableItem<PopuplistGalleryAction> {
    PopuplistGalleryAction(int c, QString t)
        : code(c)
        , text(std::move(t)) {}
    int code;
    QString text;
    QString title() const override { return text; }
    friend bool operator==(const PopuplistGalleryAction &a, const PopuplistGalleryAction &b) {
        return a.code == b.code;
    }
};

const Registration galleryTitledPopupView{
    {QStringLiteral("titled_popup_view"),
     {QStringLiteral("normal")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         context.uses(QXImages::triangleDownNormalImage());
         auto reject = std::make_shared<PopuplistGalleryAction>(0, QStringLiteral("Reject the order"));
         auto submit = std::make_shared<PopuplistGalleryAction>(1, QStringLiteral("Submit anyway"));
         auto *view = new QXTitledPopupView<PopuplistGalleryAction>(
             QStringLiteral("When an account lacks margin:"), reject, {reject, submit}, 200);
         return qx::gallery::onBackdrop({view});
     }}};

const Registration galleryCustomPopover{
    {QStringLiteral("custom_popover"),
     {QStringLiteral("below"), QStringLiteral("above"), QStringLiteral("left"), QStringLiteral("right")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         context.followsThemeSwitch = false;
         // A host window with an anchor in its middle, the popover placed beside it; both drawn
         // into one picture.
         QWidget host;
         setApp_backgroundColor(&host, QXPalette::C001());
         host.setGeometry(200, 200, 360, 220);
         auto *anchor = new QLabel(QStringLiteral("Anchor"), &host);
         anchor->setAlignment(Qt::AlignCenter);
         setApp_backgroundColor(anchor, QXPalette::C004());
         setApp_textColor(anchor, QXPalette::C101());
         anchor->setGeometry(140, 95, 80, 30);
         host.show();

         auto *popover = new QXCustomPopover(QXCustomPopover::applicationDefined);
         auto *content = QXView::make<QXView>(QRect(0, 0, 110, 60));
         setApp_backgroundColor(content, QXPalette::C004());
         auto *text = new QLabel(QStringLiteral("Popover"), content);
         setApp_textColor(text, QXPalette::C101());
         text->setGeometry(0, 0, 110, 60);
         text->setAlignment(Qt::AlignCenter);
         popover->setContentView(content);
         popover->setNeedBecomeKey(false);
         const QXRectEdge edge = context.state == u"above"   ? QXRectEdge::maxY
                                 : context.state == u"left"  ? QXRectEdge::minX
                                 : context.state == u"right" ? QXRectEdge::maxX
                                                             : QXRectEdge::minY;
         popover->showWithRelativeOf(anchor, edge);
         QApplication::processEvents();

         QPixmap picture = host.grab();
         if (popover->window()) {
             QPainter painter(&picture);
             painter.drawPixmap(popover->window()->geometry().topLeft() - host.geometry().topLeft(),
                                popover->window()->grab());
         }
         delete popover;
         auto label = std::make_unique<QLabel>();
         label->setPixmap(picture);
         return label;
     }}};

} // namespace
