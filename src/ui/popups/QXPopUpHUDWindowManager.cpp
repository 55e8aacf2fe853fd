#include "ui/popups/QXPopUpHUDWindowManager.h"

#include "core/persistence/QXPersistence.h"
#include "core/persistence/QXPreference.h"
#include "core/trading/QXOrderAdaptor.h"
#include "core/trading/QXOrderModel.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXTools.h"
#include "data/accounts/QXAccountCore.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXUserCore.h"
#include "net/http/QXHTTPFailedInfoModel.h"
#include "net/services/QXCustomerServiceProviders.h"
#include "net/services/QXOAuthEngine.h"
#include "net/services/QXStockEngine.h"
#include "net/services/QXTesseractEngine.h"
#include "platform/dispatch.h"
#include "ui/popups/QXAlertView.h"
#include "ui/popups/QXHUDTextView.h"
#include "ui/popups/QXPopUpHUDWindowPages.h"
#include "ui/popups/QXToast.h"
#include "ui/views/QXWindow.h"

#include <QLabel>
#include <QTimeZone>

#include <mutex>

namespace {

namespace hudRules = QXPopUpHUDWindowRules;

std::mutex &hudPresenterMutex() {
    static std::mutex mutex;
    return mutex;
}

QXPopUpHUDWindowManager::Presenter &hudPresenterSlot() {
    static QXPopUpHUDWindowManager::Presenter presenter;
    return presenter;
}

// The default presenter: the notice as an alert view.
void hudShowAsAlert(const QXHUDNotice &notice) {
    QXAlertView *alert = QXPopUpHUDWindowManager::alertForNotice(notice);
    if (!notice.modal)
        alert->show();
    else if (notice.closeButton)
        alert->run();
    else
        alert->runWithoutCloseButton();
}

QXAlertView::Handler hudAlertAction(std::function<void()> run) {
    if (!run) return {};
    return [run = std::move(run)](QWidget *, QWidget *) { run(); };
}

QXAlertView *hudMakeAlert(const QXHUDNotice &notice) {
    const auto action = hudAlertAction;
    QXAlertView *alert = nullptr;
    QWidget *body = nullptr;
    if (!notice.highlighted.isEmpty()) {
        auto *text = new QXHUDTextView;
        text->setFixedHeight(50);
        text->addConentString(notice.message, notice.highlighted,
                              [run = notice.highlightedAction](QXHUDTextView *) {
                                  if (run) run();
                              });
        body = text;
    }
    if (body) {
        alert =
            notice.cancelTitle.isEmpty()
                ? QXAlertView::viewWithTitle(notice.title, body, notice.confirmTitle, action(notice.confirm))
                : QXAlertView::viewWithTitle(notice.title, body, notice.confirmTitle, action(notice.confirm),
                                             notice.cancelTitle, action(notice.cancel));
    } else if (notice.messageIsHTML) {
        auto *label = new QLabel(notice.message);
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        label->setOpenExternalLinks(false);
        QObject::connect(label, &QLabel::linkActivated,
                         [](const QString &pageKey) { QXPopUpHUDWindowPages::openPageKey(pageKey); });
        alert =
            notice.cancelTitle.isEmpty()
                ? QXAlertView::viewWithTitle(notice.title, label, notice.confirmTitle, action(notice.confirm))
                : QXAlertView::viewWithTitle(notice.title, label, notice.confirmTitle, action(notice.confirm),
                                             notice.cancelTitle, action(notice.cancel));
    } else {
        alert = notice.cancelTitle.isEmpty()
                    ? QXAlertView::viewWithTitle(notice.title, notice.message, notice.confirmTitle,
                                                 action(notice.confirm))
                    : QXAlertView::viewWithTitle(notice.title, notice.message, notice.confirmTitle,
                                                 action(notice.confirm), notice.cancelTitle,
                                                 action(notice.cancel));
    }
    if (notice.width > 0) alert->setWidth(notice.width);
    if (notice.tabFocus) alert->setCanSelectByTab(true);
    if (!notice.identifier.isEmpty()) alert->setWindowIdentifier(notice.identifier);
    return alert;
}

// Shows the notice on main through the installed presenter.
void hudPresent(QXHUDNotice notice) {
    qx::dispatch::runOnMain([notice = std::move(notice)] {
        QXPopUpHUDWindowManager::Presenter presenter;
        {
            std::lock_guard lock(hudPresenterMutex());
            presenter = hudPresenterSlot();
        }
        if (presenter)
            presenter(notice);
        else
            hudShowAsAlert(notice);
    });
}

QXHUDNotice hudPromptNotice(const QString &message) {
    QXHUDNotice notice;
    notice.title =
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.promptNameKey"), "提示");
    notice.confirmTitle =
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.sureNameKey"), "确定");
    notice.message = message;
    return notice;
}

void hudAnswer(const QXPopUpHUDWindowManager::BoolHandler &handler, bool value) {
    if (handler) handler(value);
}

} // namespace

void QXPopUpHUDWindowManager::setNoticePresenter(Presenter presenter) {
    std::lock_guard lock(hudPresenterMutex());
    hudPresenterSlot() = std::move(presenter);
}

void QXPopUpHUDWindowManager::presentNotice(QXHUDNotice notice) {
    hudPresent(std::move(notice));
}

QXAlertView *QXPopUpHUDWindowManager::alertForNotice(const QXHUDNotice &notice) {
    return hudMakeAlert(notice);
}

QXHook<void()> &QXPopUpHUDWindowManager::closeRatePopover() {
    static QXHook<void()> hook([] {});
    return hook;
}

QXHook<void(const qx::ValueMap &)> &QXPopUpHUDWindowManager::bridgeRedirectSetting() {
    static QXHook<void(const qx::ValueMap &)> hook([](const qx::ValueMap &) { showSettingWindow(); });
    return hook;
}

void QXPopUpHUDWindowManager::popUpHUDAlertStatusBySymbol(const QString &symbol, BoolHandler handler) {
    QXStockEngine::getRiskStatusWithSymbol(symbol)->execute(
        [symbol, handler](const qx::Value &status, const std::optional<qx::Error> &error) {
            // The status is a Boolean (or a number); anything else counts as a failure.
            const int type = status.typeId();
            const bool numeric = type == QMetaType::Bool || type == QMetaType::Int ||
                                 type == QMetaType::LongLong || type == QMetaType::ULongLong ||
                                 type == QMetaType::UInt || type == QMetaType::Double;
            if (error || !numeric) return hudAnswer(handler, false);
            if (!status.toBool()) return hudAnswer(handler, true);
            QXOAuthEngine::stockAlertSymbol(symbol, 0)->execute(
                [symbol, handler](const qx::Value &answer, const std::optional<qx::Error> &readError) {
                    if (readError) return hudAnswer(handler, false);
                    if (answer.toMap().value(QStringLiteral("has_alerted")).toBool())
                        return hudAnswer(handler, true);
                    QXHUDNotice notice = hudPromptNotice(localizedString(
                        QStringLiteral("desktop_mac_common_com.iquarn.trade.MaoPiaoAlertNameKey"),
                        "仙股风险提示"));
                    notice.width = 400;
                    notice.confirm = [symbol, handler] { submitMaoPiaoStatusWithSymbol(symbol, handler); };
                    hudPresent(std::move(notice));
                });
        });
}

void QXPopUpHUDWindowManager::submitMaoPiaoStatusWithSymbol(const QString &symbol, BoolHandler handler) {
    QXOAuthEngine::stockAlertSymbol(symbol, 1)->execute(
        [handler](const qx::Value &, const std::optional<qx::Error> &error) { hudAnswer(handler, !error); });
}

void QXPopUpHUDWindowManager::showTokenInvaildWindow() {
    if (qx_containsWindowWithIdentifier(hudRules::kTokenInvalidWindowIdentifier)) return;
    QXTesseractEngine::fetchUserAccountStatusInfo()->execute(
        [](const qx::Value &, const std::optional<qx::Error> &error) {
            if (!error) return;
            const std::optional<QXHTTPFailedInfoModel> record = QXErrorConstructor::HTTPFailedMessage(*error);
            if (!record) return;
            // The server's own description: the record's reading falls back to other texts.
            const QString description = QXErrorConstructor::originalMessage(*error)
                                            .toMap()
                                            .value(QStringLiteral("error_description"))
                                            .toString();
            if (!hudRules::isTokenInvalidCode(record->error_code(), description)) return;
            qx::dispatch::runOnMain([description] {
                if (qx_containsWindowWithIdentifier(hudRules::kOtherDeviceWindowIdentifier)) return;
                QXHUDNotice notice = hudPromptNotice(description);
                notice.identifier = hudRules::kTokenInvalidWindowIdentifier;
                notice.confirm = [] { QXTools::logout(); };
                hudPresent(std::move(notice));
            });
        });
}

void QXPopUpHUDWindowManager::showCompareStockNoKLineDataAlert(const QString &name, int periodMinutes) {
    const std::optional<QString> periodKey = hudRules::periodWordKey(periodMinutes);
    if (!periodKey || name.isEmpty()) return;
    const QString periodWord = localizedString(*periodKey);
    if (periodWord.isEmpty()) return;
    const QString format =
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.stock.stockStackNoKLineDataTipNameKey"),
                        "{1}暂无{0}数据，无法叠加");
    hudPresent(hudPromptNotice(hudRules::substitutePositional(format, {periodWord, name})));
}

void QXPopUpHUDWindowManager::otherDeviceSigninWith(const QString &device, qint64 signinAt) {
    const QDateTime at = QDateTime::fromSecsSinceEpoch(signinAt, QTimeZone::systemTimeZone());
    const QString time = at.toString(hudRules::signinTimePattern(QXPreference::shared().dateFormat()));
    const QString format = localizedString(
        QStringLiteral(
            "desktop_mac_common_com.iquarn.lMultipleDevicesAccessIsCurrentlyNotSupportedTipsNameKey"),
        "您的账号于{0}在{1}登录，暂不支持多设备同时登录，当前设备已退出登录。");
    QXHUDNotice notice = hudPromptNotice(hudRules::substitutePositional(
        format, hudRules::otherDeviceArguments(int(QXLanguageUtil::currentAPPLanguageType()), device, time)));
    notice.identifier = hudRules::kOtherDeviceWindowIdentifier;
    notice.confirm = [] { QXTools::logout(); };
    hudPresent(std::move(notice));
}

QString QXPopUpHUDWindowManager::switchContextMessage(bool isModify, const QString &accountName) {
    const QString key =
        isModify ? QStringLiteral("desktop_comm_common_modifying_only_done_under_the_order_located")
                 : QStringLiteral("desktop_comm_common_reordering_only_done_under_the_order_located");
    return hudRules::substituteNamed(localizedString(key), QStringLiteral("name"), accountName);
}

void QXPopUpHUDWindowManager::networkDisconnectChangePasswordReminderWindow() {
    QXHUDNotice notice = hudPromptNotice(localizedString(
        QStringLiteral("desktop_mac_common_com.ivelta.newtwork.internetNotWorkingNameKey"), "网络不可用"));
    notice.confirmTitle = localizedString(
        QStringLiteral("desktop_mac_common_com.iquarn.localized.reminder.iKnowItNameKey"), "我知道了");
    hudPresent(std::move(notice));
}

void QXPopUpHUDWindowManager::warrentCanNotShortReminderWindow() {
    QXHUDNotice notice = hudPromptNotice(localizedString(
        QStringLiteral("desktop_mac_common_com.iquarn.tips.optional.warrentCanNotShortNameKey"),
        "窝轮不支持卖空"));
    notice.confirmTitle = localizedString(
        QStringLiteral("desktop_mac_common_com.iquarn.localized.reminder.understanndNameKey"), "知道了");
    notice.tabFocus = true;
    hudPresent(std::move(notice));
}

void QXPopUpHUDWindowManager::showStockStackOver2StockReminderWindow() {
    hudPresent(hudPromptNotice(localizedString(
        QStringLiteral("desktop_mac_common_com.iquarn.stock.superimposedStockLimitHasBeenReachedNameKey"),
        "已达到叠加股票上限")));
}

void QXPopUpHUDWindowManager::showAddStockToWatchlistFailAlert(const qx::Error &error,
                                                               std::function<void()> handler) {
    const bool english = QXLanguageUtil::currentAPPLanguageType() == 3;
    const qx::Value message = QXErrorConstructor::originalMessage(error).toMap().value(
        english ? QStringLiteral("msg") : QStringLiteral("msgCn"));
    if (message.typeId() != QMetaType::QString || message.toString().isEmpty()) return;
    QXHUDNotice notice = hudPromptNotice(message.toString());
    notice.confirm = std::move(handler);
    hudPresent(std::move(notice));
}

void QXPopUpHUDWindowManager::showInsitutionSetTradePasswordWindow() {
    QXHUDNotice notice = hudPromptNotice(localizedString(
        QStringLiteral("desktop_mac_common_com.iquarn.trade.insititionUserCannotSetTradePasswordNameKey"),
        "机构用户暂不支持在此设置交易密码"));
    notice.confirmTitle =
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.trade.toSetUpNameKey"), "去设置");
    notice.cancelTitle =
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.cancelNameKey"), "取消");
    notice.tabFocus = true;
    notice.confirm = [] {
        QXPopUpHUDWindowPages::openPageKey(QStringLiteral("institutionTradePasswordKey"));
    };
    hudPresent(std::move(notice));
}

void QXPopUpHUDWindowManager::showTradePermissionAlert(QXPopUpHUDWindowRules::TradePermission permission,
                                                       BoolHandler dismissed) {
    const hudRules::TradePermissionAlert alert =
        hudRules::tradePermissionAlert(permission, QXCustomerServiceProviders::isInstitutionLogin()());
    QXHUDNotice notice;
    notice.title = localizedString(
        QStringLiteral("desktop_mac_common_com.iquarn.localized.tips.tradeAlertsNameKey"), "交易提醒");
    notice.message = localizedString(alert.messageKey);
    notice.confirmTitle =
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.goToOpenNameKey"), "去开通");
    notice.cancelTitle =
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.cancelNameKey"), "取消");
    notice.tabFocus = true;
    notice.confirm = [pageKey = alert.pageKey, dismissed] {
        QXPopUpHUDWindowPages::openPageKey(pageKey);
        hudAnswer(dismissed, true);
    };
    notice.cancel = [dismissed] { hudAnswer(dismissed, false); };
    hudPresent(std::move(notice));
}

void QXPopUpHUDWindowManager::openFractionalShareNotification(qint64 accountOpenType) {
    const bool confirmed =
        QXPersistence::defaultPersistence().boolForKey(hudRules::kFractionTradeNotificationKey);
    if (!hudRules::isFractionalShareNoticeDue(accountOpenType, confirmed)) return;
    QXHUDNotice notice;
    notice.title = localizedString(QStringLiteral("desktop_comm_common_pxa_fractional_share_notification"),
                                   "碎股交易须知");
    notice.message = hudRules::substitutePositional(
        localizedString(QStringLiteral("desktop_comm_common_pxa_fractional_share_notification_content")),
        {QStringLiteral("fractionalShareNotificationURLStringKey")});
    notice.confirmTitle = localizedString(
        QStringLiteral("desktop_mac_common_com.iquarn.localized.main.completeButtonNameKey"), "完成");
    notice.messageIsHTML = true;
    notice.width = 310;
    notice.tabFocus = true;
    notice.closeButton = true;
    notice.confirm = [] { confirmFractionalShareNotification(); };
    hudPresent(std::move(notice));
}

void QXPopUpHUDWindowManager::confirmFractionalShareNotification() {
    QXPersistence &store = QXPersistence::defaultPersistence();
    store.setBoolValueForKey(true, hudRules::kFractionTradeNotificationKey);
    store.synchronize();
}

void QXPopUpHUDWindowManager::showSwitchContextWithOrder(const std::shared_ptr<QXOrderModel> &order,
                                                         bool isModify) {
    if (!order) return;
    const hudRules::SwitchContextLookup lookup = hudRules::switchContextLookup(
        order->adaptor().containsAttr(QXOrderAttr::superOrder), order->groupId(), order->accountId());
    const std::shared_ptr<QXAccountUserInfo> user = QXAccountUserInfo::current();
    const std::shared_ptr<QXAccountInstitution> institution = user ? user->institution() : nullptr;
    const std::optional<QXInstitutionWrapModel> wrapped =
        institution ? institution->wrapModelFromUnderlyingId(lookup.underlyingId, lookup.isGroup)
                    : std::nullopt;
    if (!wrapped) {
        QXHUDNotice notice = hudPromptNotice(localizedString(
            QStringLiteral("desktop_comm_common_no_account_group_available"), "暂无可用的账户或账户组"));
        notice.modal = false;
        hudPresent(std::move(notice));
        return;
    }
    QXHUDNotice notice = hudPromptNotice(switchContextMessage(isModify, wrapped->globalTitle));
    notice.confirmTitle = localizedString(QStringLiteral("desktop_comm_common_switch_now"), "立即切换");
    notice.cancelTitle =
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.cancelNameKey"), "取消");
    notice.tabFocus = true;
    notice.closeButton = true;
    notice.confirm = [model = *wrapped] {
        const std::shared_ptr<QXAccountUserInfo> current = QXAccountUserInfo::current();
        const std::shared_ptr<QXApplication> application = QXApplication::sharedApplication();
        const std::shared_ptr<QXUserCore> userCore = application ? application->userCore() : nullptr;
        if (!current || !userCore) return;
        QXAccountCore::accountCoreOfUserCore(userCore)->switchInstitutionAccountWithAccountType(
            hudRules::kSwitchContextAccountType, current->userCurrentTradeAccountCustomId(), model);
    };
    hudPresent(std::move(notice));
}

void QXPopUpHUDWindowManager::showHongKongStockRightsOccupiedWindow() {
    QXHUDNotice notice =
        hudPromptNotice(localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.reminder."
                                                       "hongKongStockRightsOccupiedStringReminderString"),
                                        "您的港股实时行情已在其他设备使用"));
    notice.identifier = hudRules::kHongKongStockRightsOccupiedWindowIdentifier;
    hudPresent(std::move(notice));
}

void QXPopUpHUDWindowManager::showHongKongStockLevelLimitedWindow() {
    QXHUDNotice notice =
        hudPromptNotice(localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.reminder."
                                                       "hongkongStockIsDowngradedByAreaLimitReminderString"),
                                        "受地区限制，您的港股行情已降级"));
    notice.identifier = hudRules::kHongKongStockQuotesLimitedWindowIdentifier;
    hudPresent(std::move(notice));
}

void QXPopUpHUDWindowManager::showSwitchDeviceAlert() {
    QXHUDNotice notice;
    notice.title = localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.reminder."
                                                  "doYouChooseToUseLevel2OnYouCurrentPCReminderString"),
                                   "是否在当前电脑上使用高级行情？");
    notice.message = localizedString(
        QStringLiteral("desktop_mac_common_com.iquarn.localized.reminder.multipleLoginReminderString"),
        "您的账号已在多个设备登录，高级行情只能在一个设备上使用。");
    notice.confirmTitle =
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.upgrade.chooseNameKey"), "选择");
    notice.cancelTitle =
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.cancelNameKey"), "取消");
    notice.tabFocus = true;
    notice.confirm = [] {
        const std::shared_ptr<QXApplication> application = QXApplication::sharedApplication();
        if (const std::shared_ptr<QXUserCore> userCore = application ? application->userCore() : nullptr)
            userCore->switchDevice();
    };
    hudPresent(std::move(notice));
}

void QXPopUpHUDWindowManager::showSwitchAccountTypeReminderWindowWithSubtype(int subtype) {
    Q_UNUSED(subtype)
    const std::shared_ptr<QXAccountUserInfo> user = QXAccountUserInfo::current();
    const QString title = user ? user->currentAccountDisplayTitle().value_or(QString()) : QString();
    const QString text =
        localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.main.youHaveSwitchedTheAccountTo"),
            "已切换至账户") +
        title;
    qx::dispatch::runOnMain([text] { QXToast::toastWithLabelString(text); });
}

void QXPopUpHUDWindowManager::popUpHUDBasicPriceReminderWindow() {
    QXPopUpHUDWindowPages::openPageKey(QStringLiteral("openBasicPricePageStringKey"));
}

void QXPopUpHUDWindowManager::popUpHUDTextViewWithContent(const QString &content,
                                                          const QString &highlighted) {
    QXHUDNotice notice = hudPromptNotice(content);
    notice.highlighted = highlighted;
    notice.highlightedAction = [] { bridgeRedirectSetting()({}); };
    // Later on main, from any thread.
    qx::dispatch::postToMain([notice = std::move(notice)]() mutable { hudPresent(std::move(notice)); });
}

void QXPopUpHUDWindowManager::invalidAccountReminderWindow() {
    popUpHUDTextViewWithContent(
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.tips.optional.invalidAccountNameKey"),
                        "当前账户不可用，请在账户信息中查看"),
        localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.main.accountInformationButtonNameKey"),
            "账户信息"));
}

void QXPopUpHUDWindowManager::isNotTradeTimeReminderWindow() {
    popUpHUDTextViewWithContent(
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.tips.optional.isNotTradeTimeNameKey"),
                        "当前不在交易时间，可在账户类型中查看"),
        localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.main.accountTypeTextFieldNameKey"),
            "账户类型"));
}

void QXPopUpHUDWindowManager::accountCannotSupportShortReminderWindow() {
    popUpHUDTextViewWithContent(
        localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.tips.optional.accountCannotSupportShortNameKey"),
            "当前账户不支持卖空，请在账户信息中查看"),
        localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.main.accountInformationButtonNameKey"),
            "账户信息"));
}

void QXPopUpHUDWindowManager::showNoOTCTradeReminderWindow() {
    showNoOTCTradeReminderWindowDismissed({});
}

void QXPopUpHUDWindowManager::showNoOTCTradeReminderWindowDismissed(BoolHandler dismissed) {
    showTradePermissionAlert(hudRules::TradePermission::overTheCounter, std::move(dismissed));
}

void QXPopUpHUDWindowManager::signOpenOTCAgreement() {
    QXPopUpHUDWindowPages::openPageKey(
        hudRules::tradePermissionAlert(hudRules::TradePermission::overTheCounter,
                                       QXCustomerServiceProviders::isInstitutionLogin()())
            .pageKey);
}

void QXPopUpHUDWindowManager::showAUStockTradePremissionAlert() {
    showAUStockTradePremissionAlertDismissed({});
}

void QXPopUpHUDWindowManager::showAUStockTradePremissionAlertDismissed(BoolHandler dismissed) {
    showTradePermissionAlert(hudRules::TradePermission::australianStocks, std::move(dismissed));
}

void QXPopUpHUDWindowManager::showDigiFuturesTradePermissionAlert() {
    showDigiFuturesTradePermissionAlertDismissed({});
}

void QXPopUpHUDWindowManager::showDigiFuturesTradePermissionAlertDismissed(BoolHandler dismissed) {
    showTradePermissionAlert(hudRules::TradePermission::digitalAssetFutures, std::move(dismissed));
}
