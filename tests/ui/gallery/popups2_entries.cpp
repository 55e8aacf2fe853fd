// The alert button row, shell alerts, tool tips, the flat progress bar, market badges and the
// new-version dot. The split-view pane pop-out has no look of its own (a base window around the
// pane), so it has no entry; the docking shell that shows shell alerts lives in the terminal.
#include "gallery.h"

#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/popups/QXAlertControlView.h"
#include "ui/popups/QXMarketLabel.h"
#include "ui/popups/QXPopupCustomMenu.h"
#include "ui/popups/QXProgressView.h"
#include "ui/popups/QXShellAlert.h"
#include "ui/popups/QXToolTip.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLayout>

namespace {

using qx::gallery::Context;
using qx::gallery::Registration;

const Registration galleryAlertControlView{
    {QStringLiteral("alert_control_view"),
     {QStringLiteral("both"), QStringLiteral("confirm_disabled"), QStringLiteral("confirm_only"),
      QStringLiteral("cancel_only")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         const bool confirm = context.state != u"cancel_only";
         const bool cancel = context.state != u"confirm_only";
         auto *row = QXAlertControlView::viewWithConfirmButton(
             confirm ? QStringLiteral("Confirm") : QString(), {},
             cancel ? QStringLiteral("Cancel") : QString(), {}, nullptr);
         row->setFixedSize(row->sizeHint().width() + (confirm && cancel ? 47 : 0), 30);
         if (confirm) row->setIsConfirmEnabled(context.state != u"confirm_disabled");
         return qx::gallery::onBackdrop({row});
     }}};

const Registration galleryProgressBar{
    {QStringLiteral("progress_bar"),
     {QStringLiteral("half"), QStringLiteral("rounded"), QStringLiteral("over_one"),
      QStringLiteral("negative")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *bar = QXView::make<QXProgressView>();
         bar->setFixedSize(200, 6);
         bar->setNeedCornerRadius(context.state == u"rounded");
         bar->setProgress(context.state == u"over_one" ? 1.5 : context.state == u"negative" ? -0.5 : 0.5);
         return qx::gallery::onBackdrop({bar});
     }}};

const Registration galleryMarketLabel{
    {QStringLiteral("market_label"),
     {QStringLiteral("markets"), QStringLiteral("types")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         QList<QWidget *> labels;
         const auto add = [&](const char *market, const char *type) {
             labels << QXMarketLabel::labelOfMarket(QString::fromLatin1(market), QString::fromLatin1(type),
                                                    std::nullopt);
         };
         if (context.state == u"markets") {
             for (const char *market : {"US", "HK", "SH", "SZ", "SG", "AU", "LN", "NZ"})
                 add(market, "STK");
             labels << new QXMarketLabel; // nothing known: "?"
         } else {
             for (const char *type : {"FUT", "FUND", "FOREX", "BOND", "FCN"})
                 add("US", type);
         }
         return qx::gallery::onBackdrop(labels);
     }}};

const Registration galleryAlertImageView{
    {QStringLiteral("alert_image_view"),
     {QStringLiteral("dot")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         auto *dot = new QXAlertImageView;
         dot->setCurrentAlertVersion(QStringLiteral("6.2.0"));
         dot->setFixedSize(16, 16);
         setApp_image(dot, QXImages::appImage(context.uses(QXImages::messageRedDotImage())));
         return qx::gallery::onBackdrop({dot});
     }}};

const Registration galleryToolTipContent{
    {QStringLiteral("tool_tip_content"),
     {QStringLiteral("short"), QStringLiteral("long")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         // The popover's content as the tip shows it (the popover paints the same colour round it).
         auto *controller = new QXToolTipViewController;
         controller->setTipString(
             context.state == u"short"
                 ? QStringLiteral("Whole lots only")
                 : QStringLiteral("The price must be a multiple of the tick size; orders "
                                  "outside the day's limits are refused by the exchange."));
         std::unique_ptr<QWidget> view(controller->view());
         controller->setParent(view.get());
         view->layout()->activate();
         view->resize(view->sizeHint());
         return view;
     }}};

const Registration galleryToolTipView{{QStringLiteral("tool_tip_view"),
                                       {QStringLiteral("normal"), QStringLiteral("coloured")},
                                       [](Context &context) -> std::unique_ptr<QWidget> {
                                           auto *tip = new QXToolTipView;
                                           tip->setTitle(QStringLiteral("Trigger price 182.50"));
                                           if (context.state == u"coloured")
                                               tip->setTitleColor(QXPalette::C133());
                                           return qx::gallery::onBackdrop({tip});
                                       }}};

const Registration galleryShellAlert{
    {QStringLiteral("shell_alert"),
     {QStringLiteral("plain"), QStringLiteral("prompt_title"), QStringLiteral("link")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         // Laid over a component's content.
         auto component = std::make_unique<QWidget>();
         component->setFixedSize(420, 300);
         auto *underneath = new QLabel(QStringLiteral("Component content underneath"), component.get());
         underneath->setGeometry(20, 20, 380, 20);
         setApp_backgroundColor(component.get(), QXPalette::C001());
         auto *alert = new QXTextualShellAlert(component.get());
         alert->setGeometry(component->rect());
         if (context.state == u"plain")
             alert->displayMessage(QStringLiteral("This page is not available for your account. "
                                                  "<b>Sign in again</b> to refresh it."),
                                   QStringLiteral("Not available"));
         else if (context.state == u"prompt_title")
             alert->displayMessage(QStringLiteral("The data could not be loaded."));
         else
             alert->displayMessage(
                 QStringLiteral("See <a href=\"https://example.com/help\">the help page</a>."),
                 QStringLiteral("Help"), true);
         return component;
     }}};

const Registration galleryPopupCustomMenu{
    {QStringLiteral("popup_custom_menu"),
     {QStringLiteral("border"), QStringLiteral("border_hover"), QStringLiteral("no_border"),
      QStringLiteral("no_border_hover"), QStringLiteral("placeholder"), QStringLiteral("long_value")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         const bool framed = !context.state.startsWith(u"no_border");
         auto *menu = new QXPopupCustomMenu(
             framed ? QXPopupCustomMenu::Style::border : QXPopupCustomMenu::Style::noBorder, nullptr);
         menu->setFixedSize(140, QXPopupCustomMenu::intrinsicHeight);
         menu->setPlaceholder(QStringLiteral("Strategy"));
         if (context.state == u"placeholder")
             menu->updateValueLabel();
         else
             menu->select(QXPopupViewTextItem::make(context.state == u"long_value"
                                                        ? QStringLiteral("Iron condor with protective wings")
                                                        : QStringLiteral("Straddle")));
         if (context.state.endsWith(u"hover")) {
             QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
             QApplication::sendEvent(menu, &enter);
         }
         return qx::gallery::onBackdrop({menu});
     }}};

} // namespace
