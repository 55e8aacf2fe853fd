// The titled pop-up menu closed (framed, without a frame, with a tip, vertical, disabled) and open
// with its two-line items, and the menu rows on their own: a check mark on, off and mixed, a
// two-line row and a one-line row; the quantity menu of a ticket (amount row, estimate sections,
// most-used quantities and their settings entry). Open menus are separate windows: they are drawn into one
// picture with their control, so those states do not follow a theme switch.
#include "gallery.h"

#include "core/security/QXSecurity.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/controls/QXQuantityMenu.h"
#include "ui/popups/QXMenuRows.h"
#include "ui/popups/QXTitledPopupMenuView.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

using qx::gallery::Context;
using qx::gallery::Registration;

QList<QXTitledPopUpModel> menusGallerySessions() {
    return {QXTitledPopUpModel(QStringLiteral("Regular hours only"), QStringLiteral("RTH"),
                               QStringLiteral("9:30am to 4:00pm ET")),
            QXTitledPopUpModel(QStringLiteral("Pre-market, regular and after-hours"), QStringLiteral("RTH+"),
                               QStringLiteral("4:00am to 8:00pm ET")),
            QXTitledPopUpModel(QStringLiteral("Overnight")),
            // The title holds the description's text: only the second line is styled small.
            QXTitledPopUpModel(QStringLiteral("Auction (auction)"), std::nullopt, QStringLiteral("auction"))};
}

QPixmap menusGalleryMenuPicture(QMenu *menu) {
    menu->ensurePolished();
    menu->adjustSize();
    return menu->grab();
}

// The control with its menu under it, as one picture.
std::unique_ptr<QWidget> menusGalleryOpen(QWidget *control, QMenu *menu) {
    auto backdrop = qx::gallery::onBackdrop({control});
    backdrop->adjustSize();
    const QPixmap top = backdrop->grab();
    const QPixmap menuPicture = menusGalleryMenuPicture(menu);
    const qreal ratio = top.devicePixelRatio();
    const QSize topSize = top.size() / ratio, menuSize = menuPicture.size() / menuPicture.devicePixelRatio();
    QPixmap picture(QSize(std::max(topSize.width(), 12 + menuSize.width() + 12),
                          topSize.height() + menuSize.height() + 12) *
                    ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(QXPalette::C001().correctParam());
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, top);
    painter.drawPixmap(12, topSize.height() - 6, menuPicture);
    painter.end();
    auto label = std::make_unique<QLabel>();
    label->setPixmap(picture);
    return label;
}

const Registration galleryTitledPopupMenu{
    {QStringLiteral("titled_popup_menu"),
     {QStringLiteral("closed"), QStringLiteral("no_border"), QStringLiteral("tip"),
      QStringLiteral("vertical"), QStringLiteral("disabled"), QStringLiteral("open")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         const QString &state = context.state;
         context.uses(QXImages::triangleDownNormalImage());
         auto *view = new QXTitledPopupMenuView(QStringLiteral("Session"), menusGallerySessions(),
                                                state == u"vertical");
         view->setFixedWidth(state == u"vertical" ? 134 : 220);
         if (state == u"no_border") view->setHasBorder(false);
         if (state == u"tip") view->setTipString(QStringLiteral("Which hours the order may fill in"));
         if (state == u"disabled") view->setIsEnable(false);
         if (state == u"open") {
             context.followsThemeSwitch = false;
             view->setSelectedIndex(1);
             return menusGalleryOpen(view, view->popupMenu());
         }
         return qx::gallery::onBackdrop({view});
     }}};

const Registration galleryMenuRows{
    {QStringLiteral("menu_rows"),
     {QStringLiteral("checks"), QStringLiteral("validity")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         context.followsThemeSwitch = false;
         auto owner = std::make_unique<QWidget>();
         QMenu *menu = new QMenu(owner.get());
         if (context.state == u"checks") {
             const QList<QPair<QString, QXMenuCheckState>> rows = {
                 {QStringLiteral("All markets"), QXMenuCheckState::mixed},
                 {QStringLiteral("US"), QXMenuCheckState::on},
                 {QStringLiteral("HK"), QXMenuCheckState::off},
                 {QStringLiteral("CN"), QXMenuCheckState::on}};
             for (const auto &[title, state] : rows) {
                 QXTwoLineMenuRowStyle style;
                 style.titleColor = QXPalette::C101();
                 style.subtitleColor = QXPalette::C103();
                 auto *row = new QXTwoLineMenuRowView(title, std::nullopt, style);
                 row->setFixedWidth(160);
                 QWidgetAction *action = qx_menuRowAction(row, menu);
                 qx_setMenuRowCheckState(action, state);
                 menu->addAction(action);
             }
         } else {
             const QList<QXTitledPopUpModel> entries = QXTitledPopupMenuView::validityEntries();
             for (int i = 0; i < entries.size(); ++i) {
                 auto *item = new QXTwoLineMenuItem(entries.at(i), nullptr, {}, menu);
                 qx_setMenuRowCheckState(item, i == 0 ? QXMenuCheckState::on : QXMenuCheckState::off);
                 menu->addAction(item);
             }
         }
         auto label = std::make_unique<QLabel>();
         label->setPixmap(menusGalleryMenuPicture(menu));
         return label;
     }}};

struct MenusGalleryAdopter : QXTradeAmountInputViewAdaptor {
    QMenu *menu = nullptr;
    std::shared_ptr<QXSecurity> shown;
    std::optional<QXTradeEstimateModel> estimates;
    QMenu *contextMenu() const override { return menu; }
    std::optional<QXTradeEstimateModel> estimateQuantity() const override { return estimates; }
    std::shared_ptr<QXSecurity> security() const override { return shown; }
};

QXTradeEstimateItem menusGalleryEstimate(const QString &name, const char *all, const char *half) {
    QXTradeEstimateItem item;
    item.menuEntries = [name, all, half](const QXSecurity *, int) {
        return QList<QXTradeEstimateEntry>{
            {name + QStringLiteral(" (all)"), qx::Decimal::fromString(all), QString()},
            {name + QStringLiteral(" (1/2)"), qx::Decimal::fromString(half), QString()}};
    };
    return item;
}

const Registration galleryQuantityMenu{
    {QStringLiteral("quantity_menu"),
     {QStringLiteral("full")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         context.followsThemeSwitch = false;
         context.uses(QXImages::editNormalImage());
         auto owner = std::make_unique<QWidget>();
         MenusGalleryAdopter adopter;
         adopter.menu = new QMenu(owner.get());
         adopter.shown = std::make_shared<QXSecurity>(QStringLiteral("US"), QStringLiteral("AAPL"),
                                                      QStringLiteral("STK"));
         QXTradeEstimateModel estimates;
         estimates.cashItem = menusGalleryEstimate(QStringLiteral("Cash"), "1234", "617");
         estimates.marginItem = menusGalleryEstimate(QStringLiteral("Margin"), "2468", "1234");
         adopter.estimates = estimates;
         QXTradeQuantityManager::shared().setMostUsedModel(
             QStringLiteral("US"), QStringLiteral("STK"),
             QXTradeMostUsedQuantityModel{
                 QList<qx::Decimal>{qx::Decimal(100), qx::Decimal(0), qx::Decimal(1500)},
                 QStringLiteral("US")});
         adopter.buildAmountMenu(nullptr, {}, QStringLiteral("25000"), {}, owner.get());
         adopter.buildQuantityMenu(menusGalleryEstimate(QStringLiteral("Position"), "-200", "-100"), 1, 1,
                                   nullptr, {});
         adopter.buildCommonQuantityMenu(nullptr, false, {});
         QXTradeQuantityManager::shared().setMostUsedModel(QStringLiteral("US"), QStringLiteral("STK"),
                                                           std::nullopt);
         auto label = std::make_unique<QLabel>();
         label->setPixmap(menusGalleryMenuPicture(adopter.menu));
         return label;
     }}};

} // namespace
