// The HUD window manager's notices as the default presenter shows them: the notice whose phrase
// opens the settings, the switch to an order's account, the device switch; and the stand-in
// pages of the quote level window and the short-selling disclosure until their features
// register the real ones.
#include "gallery.h"

#include "core/trading/QXOrderModel.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "ui/popups/QXAlertView.h"
#include "ui/popups/QXPopUpHUDWindowManager.h"
#include "ui/popups/QXPopUpHUDWindowPages.h"

#include <QApplication>

#include <vector>

namespace {

using qx::gallery::Context;
using qx::gallery::Registration;

// The notice the manager makes for `ask`, caught at the presenter (the manager's own presenter
// is put back afterwards).
QXHUDNotice hud2GalleryCatch(const std::function<void()> &ask) {
    std::vector<QXHUDNotice> caught;
    QXPopUpHUDWindowManager::setNoticePresenter([&](const QXHUDNotice &notice) { caught.push_back(notice); });
    ask();
    for (int turn = 0; turn < 10 && caught.empty(); ++turn)
        QApplication::processEvents();
    QXPopUpHUDWindowManager::setNoticePresenter({});
    return caught.empty() ? QXHUDNotice() : caught.front();
}

const Registration galleryHUDNoticeAlerts{
    {QStringLiteral("hud_notice_alert"),
     {QStringLiteral("hud_text"), QStringLiteral("switch_context"), QStringLiteral("no_account"),
      QStringLiteral("device_switch")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         QXHUDNotice notice;
         if (context.state == u"hud_text") {
             notice = hud2GalleryCatch([] { QXPopUpHUDWindowManager::invalidAccountReminderWindow(); });
         } else if (context.state == u"device_switch") {
             notice = hud2GalleryCatch([] { QXPopUpHUDWindowManager::showSwitchDeviceAlert(); });
         } else {
             const std::shared_ptr<QXAccountUserInfo> before = QXAccountUserInfo::current();
             if (context.state == u"switch_context") {
                 auto institution = std::make_shared<QXInstitutionRecord>();
                 institution->wrapModels = {
                     {QStringLiteral("8000002"), true, 0, 0, QStringLiteral("Asia Desk %s")}};
                 auto user = std::make_shared<QXAccountUserRecord>();
                 user->institutionLogin = true;
                 user->institutionWork = institution;
                 QXAccountUserInfo::setCurrent(user);
             } else {
                 QXAccountUserInfo::setCurrent(nullptr);
             }
             auto order = std::make_shared<QXOrderModel>();
             order->setAttrList({QStringLiteral("SUPER_ORDER")});
             order->setGroupId(8000002);
             notice =
                 hud2GalleryCatch([&] { QXPopUpHUDWindowManager::showSwitchContextWithOrder(order, true); });
             QXAccountUserInfo::setCurrent(before);
         }
         if (notice.message.isEmpty()) context.fail(QStringLiteral("the manager presented no notice"));
         return std::unique_ptr<QWidget>(QXPopUpHUDWindowManager::alertForNotice(notice));
     }}};

const Registration galleryHUDStandInPages{
    {QStringLiteral("hud_stand_in_pages"),
     {QStringLiteral("quote_level"), QStringLiteral("short_disclosure")},
     [](Context &context) -> std::unique_ptr<QWidget> {
         const bool quoteLevel = context.state == u"quote_level";
         std::unique_ptr<QWidget> page(QXPopUpHUDWindowPages::makePage(
             quoteLevel ? QXPopUpHUDWindowPages::kQuoteLevel : QXPopUpHUDWindowPages::kShortDisclosure, {}));
         // The windows' content sizes, halved for the sheet.
         page->resize(quoteLevel ? QSize(330, 310) : QSize(300, 340));
         return page;
     }}};

} // namespace
