#include "terminal/app/shell/QXMainTabbarViewController.h"

#include "core/persistence/QXPersistence.h"
#include "core/persistence/QXPreference.h"
#include "core/persistence/QXPreferenceMonitor.h"
#include "core/persistence/QXPreferencesChanges.h"
#include "core/security/QXSecurity.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXTools.h"
#include "data/accounts/QXAccountUserInfo.h"
#include "data/loop/QXApplication.h"
#include "data/loop/QXLoop.h"
#include "data/loop/QXUserCore.h"
#include "diagnostics/analytics/QXTracking.h"
#include "diagnostics/rating/QXRateViewController.h"
#include "net/services/QXCommunityEngine.h"
#include "platform/dispatch.h"
#include "platform/log.h"
#include "platform/notification_center.h"
#include "terminal/quote/basics/QXQuoteOpenModel.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXControlHelpers.h"
#include "ui/controls/QXSimpleButton.h"
#include "ui/popups/QXAlertView.h"
#include "ui/popups/QXPopUpHUDWindowManager.h"
#include "ui/popups/QXRateScoreViewController.h"
#include "ui/popups/QXUserGuides.h"
#include "ui/views/QXEmptyDataView.h"
#include "ui/views/QXOverlayScrollView.h"
#include "ui/views/QXWindow.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>

namespace {

QPointer<QXMainTabbarViewController> &mainTabbarInstance() {
    static QPointer<QXMainTabbarViewController> instance;
    return instance;
}

QXMainTabUser mainTabbarSignedInUser() {
    QXMainTabUser user;
    if (const std::shared_ptr<QXAccountUserInfo> info = QXAccountUserInfo::current()) {
        user.institutionLogin = info->isInstitutionLogin();
        if (const std::shared_ptr<QXAccountInstitution> institution = info->institution())
            user.masterAccountCategoryType = institution->masterAccountCategoryType();
    }
    user.threeLoginOnly = QXThreeLoginOnlyHook()();
    if (const std::shared_ptr<QXApplication> app = QXApplication::sharedApplication())
        if (const std::shared_ptr<QXUserCore> core = app->userCore())
            user.i18nItems = core->userInfo()->i18nItems().value_or(QVariantMap());
    return user;
}

QString mainTabbarText(const char *key) {
    return localizedString(QString::fromUtf8(key), "");
}

} // namespace

QXMainTabbarViewController::Environment QXMainTabbarViewController::defaultEnvironment() {
    Environment env;
    env.user = mainTabbarSignedInUser;
    env.showQuant = [] { return QXPreference::shared().showQuant(); };
    env.language = [] { return QXLanguageUtil::currentAPPLanguageType(); };
    env.fetchUnreadCount = [](std::function<void(std::optional<qint64>)> done) {
        QXCommunityServiceService::fetchUserMessageUnmark()->execute(
            [done = std::move(done)](const qx::Value &result, const std::optional<qx::Error> &error) {
                if (error || !result.canConvert<qint64>())
                    done(std::nullopt);
                else
                    done(result.toLongLong());
            });
    };
    env.unreadPollFrequency = [] {
        const std::shared_ptr<QXApplication> app = QXApplication::sharedApplication();
        return app && app->frequencies() ? app->frequencies()->quotesLevel() : 0.0;
    };
    env.showRefusal = [](const QString &title, const QString &message, const QString &button) {
        QXAlertView *alert = QXAlertView::viewWithTitle(title, message, button, {});
        alert->runWithoutCloseButton();
    };
    env.openMessageCenter = [] {
        qx::log::info([] { return QStringLiteral("main tab bar: the message centre is not available yet"); });
    };
    env.openUserManual = [] {
        qx::log::info(
            [] { return QStringLiteral("main tab bar: the institution help centre is not available yet"); });
    };
    env.makeActivityPage = [] {
        return new QXEmptyDataView(
            QImage(), mainTabbarText("desktop_mac_common_com.iquarn.localized.main.activityButtonNameKey"));
    };
    env.makeRateContent = [] { return new QXRateScoreViewController; };
    env.identityGuideApplies = [] { return false; };
    return env;
}

QXMainTabbarViewController::QXMainTabbarViewController(QObject *parent)
    : QXMainTabbarViewController(defaultEnvironment(), parent) {}

QXMainTabbarViewController::QXMainTabbarViewController(Environment environment, QObject *parent)
    : QXViewController(parent)
    , m_env(std::move(environment))
    , m_loopAnchor(std::make_shared<int>(0)) {
    const Environment defaults = defaultEnvironment();
    if (!m_env.user) m_env.user = defaults.user;
    if (!m_env.showQuant) m_env.showQuant = defaults.showQuant;
    if (!m_env.language) m_env.language = defaults.language;
    if (!m_env.fetchUnreadCount) m_env.fetchUnreadCount = defaults.fetchUnreadCount;
    if (!m_env.unreadPollFrequency) m_env.unreadPollFrequency = defaults.unreadPollFrequency;
    if (!m_env.showRefusal) m_env.showRefusal = defaults.showRefusal;
    if (!m_env.openMessageCenter) m_env.openMessageCenter = defaults.openMessageCenter;
    if (!m_env.openUserManual) m_env.openUserManual = defaults.openUserManual;
    if (!m_env.makeActivityPage) m_env.makeActivityPage = defaults.makeActivityPage;
    if (!m_env.makeRateContent) m_env.makeRateContent = defaults.makeRateContent;
    if (!m_env.identityGuideApplies) m_env.identityGuideApplies = defaults.identityGuideApplies;
}

QXMainTabbarViewController::~QXMainTabbarViewController() {
    m_quoteOpenRetry.cancel();
    for (quint64 token : m_observers)
        qx::NotificationCenter::defaultCenter().removeObserver(token);
    if (m_loopRegistered)
        QXLoop::shared().removeLoopWorkWithIdentifier(QXMainTabbarActionRules::unreadLoopIdentifier());
    if (m_ratePopover) m_ratePopover->deleteLater();
}

QXMainTabbarViewController *QXMainTabbarViewController::mainTabbar() {
    return mainTabbarInstance();
}

void QXMainTabbarViewController::installHooks() {
    QXPopUpHUDWindowManager::closeRatePopover().set([] {
        if (QXMainTabbarViewController *bar = mainTabbar()) bar->closeRatePopover();
    });
}

void QXMainTabbarViewController::setMainTabViewController(QXMainTabViewController *controller) {
    m_mainTabViewController = controller;
    if (isViewLoaded()) syncSelection();
}

// ---- view ------------------------------------------------------------------------------------

void QXMainTabbarViewController::loadView() {
    auto *view = new QWidget;
    // The strip's own material: the themed base background, the column and grid on it.
    setQx_backgroundColor(view, QXPalette::C001());
    const bool english = m_env.language() == QXLanguageTypeEnglish;
    view->setFixedWidth(barWidth(m_env.language()));
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_scrollView = new QXOverlayScrollView(view);
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setHasVerticalScroller(true);
    m_column = new QWidget;
    m_column->setAutoFillBackground(false);
    m_scrollView->viewport()->setAutoFillBackground(false);
    m_column->setAcceptDrops(true);
    m_column->installEventFilter(this);
    auto *columnLayout = new QVBoxLayout(m_column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    columnLayout->addStretch(1);
    m_scrollView->setDocumentView(m_column);
    m_column->setFixedWidth(QXMainTabbarItemView::itemSize(english).width());
    layout->addWidget(m_scrollView, 1);
    setView(view);
}

void QXMainTabbarViewController::viewDidLoad() {
    mainTabbarInstance() = this;
    m_model.setPreviewModuleName(QXMainModuleNameStock);

    const QXMainTabUser user = m_env.user();
    m_actionView = new QXMainTabbarActionView(
        user, [this](QXMainTabbarAction action, QXSimpleButton *sender) { performAction(action, sender); },
        view());
    m_actionView->setGptButtonHidden(!m_hasGptAuthorization);
    static_cast<QVBoxLayout *>(view()->layout())->addWidget(m_actionView, 0);
    initData();

    // The unread-message work: registered now, it polls only while the bar is shown.
    const double interval = QXMainTabbarActionRules::unreadPollInterval(m_env.unreadPollFrequency());
    QPointer<QXMainTabbarViewController> weak(this);
    QXLoop::shared().loopWithTargetLoopWork(
        m_loopAnchor,
        [weak] {
            if (weak) weak->loopUserMessageUnmarkAction();
        },
        QXMainTabbarActionRules::unreadLoopIdentifier(), interval);
    m_loopRegistered = true;

    qx::NotificationCenter &center = qx::NotificationCenter::defaultCenter();
    m_observers.append(center.observe(
        this, switchMainModulePageNotification(),
        [this](const qx::Notification &note) {
            const QXMainModuleName module = qx::mainmodule::fromNumber(note.object.toULongLong());
            if (module == QXMainModuleNameNone) return;
            switchToTabWithModuleName(module);
            if (module != QXMainModuleNameIPO || note.userInfo.isEmpty() || !m_mainTabViewController) return;
            // The IPO page reloads its fragment when it is a bridged web page that can.
            if (QXViewController *page = m_mainTabViewController->viewControllerOfModuleName(module))
                if (page->metaObject()->indexOfMethod("reloadFragmentWithParams(QVariantMap)") >= 0)
                    QMetaObject::invokeMethod(page, "reloadFragmentWithParams",
                                              Q_ARG(QVariantMap, note.userInfo));
        },
        qx::NotificationCenter::Delivery::Main));
    m_observers.append(center.observe(
        this, sideOpenNotification(),
        [this](const qx::Notification &note) {
            const auto model = note.objectAs<std::shared_ptr<QXQuoteOpenModel>>();
            if (model && m_mainTabViewController)
                m_mainTabViewController->compileQuotesInfoSideNotification(model);
        },
        qx::NotificationCenter::Delivery::Main));
    m_observers.append(center.observe(
        this, selectNewContractNotification(),
        [this](const qx::Notification &note) {
            if (const auto model = note.objectAs<std::shared_ptr<QXQuoteOpenModel>>())
                quoteOpenNotification(model);
        },
        qx::NotificationCenter::Delivery::Main));
    QXPreferenceMonitor::monitorPreferenceBlock(this, QXPreferencesChanges::showQuant(),
                                                [this](const qx::Notification &) { updateData(); });
    QPointer<QXMainTabbarViewController> self(this);
    qx::dispatch::runOnMain([self] {
        if (self) self->trackingSettingAlertState();
    });
}

void QXMainTabbarViewController::viewWillAppear() {
    QXViewController::viewWillAppear();
    messageUnmarkWork(true);
}

void QXMainTabbarViewController::viewDidAppear() {
    QXViewController::viewDidAppear();
    if (m_env.identityGuideApplies() && m_model.user().institutionLogin == false)
        QXUserGuides::shared().showGuide(QXUserGuides::GuideID::updateUserIdentity);
}

void QXMainTabbarViewController::viewWillDisappear() {
    QXViewController::viewWillDisappear();
    messageUnmarkWork(false);
}

// ---- the list --------------------------------------------------------------------------------

void QXMainTabbarViewController::initData() {
    m_model.initData(m_env.user(),
                     QXPersistence::sharedPersistence().objectForKey(QXMainTabModel::mainTabsSortKey()),
                     m_env.showQuant());
    rebuildItems();
    if (!m_model.user().isHidden(QXMainTabModel::quantI18nKey())) storeOrder();
}

void QXMainTabbarViewController::updateData() {
    const QXMainTabModel::QuantUpdate update = m_model.quantUpdate(m_env.showQuant(), tabControllerModule());
    if (!update.applies) return;
    if (update.selectStockFirst) applySelection(m_model.moduleAt(m_model.stockIndex()));
    m_model.applyQuant(m_env.showQuant());
    rebuildItems();
    storeOrder();
}

void QXMainTabbarViewController::rebuildItems() {
    if (!m_column) return;
    auto *layout = static_cast<QVBoxLayout *>(m_column->layout());
    for (QXMainTabbarItemView *item : m_itemViews)
        delete item;
    m_itemViews.clear();
    const bool english = m_env.language() == QXLanguageTypeEnglish;
    for (int i = 0; i < m_model.count(); ++i) {
        auto *item = new QXMainTabbarItemView(QXMainTabModel::item(m_model.moduleAt(i)), english, m_column);
        connect(item, &QXMainTabbarItemView::clicked, this,
                [this, item] { selectItemAtIndex(int(m_itemViews.indexOf(item))); });
        connect(item, &QXMainTabbarItemView::dragRequested, this, [this, item] { startDrag(item); });
        layout->insertWidget(i, item);
        m_itemViews.append(item);
    }
    syncSelection();
    registerIdentityGuide();
}

QXMainModuleName QXMainTabbarViewController::tabControllerModule() const {
    if (m_mainTabViewController)
        return qx::mainmodule::fromNumber(m_mainTabViewController->currentSelectedModuleName());
    return m_model.currentSelectedModuleName();
}

void QXMainTabbarViewController::syncSelection() {
    QXMainModuleName current = tabControllerModule();
    if (current == QXMainModuleNameNone)
        current = qx::mainmodule::fromNumber(QXPersistence::sharedPersistence()
                                                 .objectForKey(QXMainTabModel::mainTabsSelectedItemKey())
                                                 .toULongLong());
    const QXMainModuleName shown = m_model.syncedModule(current);
    if (const std::optional<int> index = m_model.indexOf(shown)) {
        const QXMainModuleName previous = m_model.previewModuleName();
        m_model.select(*index);
        m_model.setPreviewModuleName(previous);
    }
    applySelection(m_model.currentSelectedModuleName());
}

void QXMainTabbarViewController::refreshLooks() {
    const std::optional<int> selected = m_model.selectedIndex();
    for (int i = 0; i < m_itemViews.size(); ++i)
        m_itemViews.at(i)->setSelected(selected && *selected == i);
}

void QXMainTabbarViewController::applySelection(QXMainModuleName module) {
    if (module == QXMainModuleNameNone) {
        refreshLooks();
        return;
    }
    if (m_model.currentSelectedModuleName() != module)
        if (const std::optional<int> index = m_model.indexOf(module)) m_model.select(*index);
    refreshLooks();
    if (const std::optional<int> index = m_model.selectedIndex();
        index && m_scrollView && *index < m_itemViews.size())
        m_scrollView->ensureWidgetVisible(m_itemViews.at(*index), 0, m_scrollView->viewport()->height() / 2);
    if (m_mainTabViewController && m_mainTabViewController->currentSelectedModuleName() != module)
        m_mainTabViewController->setCurrentSelectedModuleName(module);
    QXPersistence &store = QXPersistence::sharedPersistence();
    store.setObjectForKey(qint64(module), QXMainTabModel::mainTabsSelectedItemKey());
    store.synchronize();
}

void QXMainTabbarViewController::storeOrder() {
    QXPersistence &store = QXPersistence::sharedPersistence();
    store.setObjectForKey(m_model.sortValue(), QXMainTabModel::mainTabsSortKey());
    store.synchronize();
}

// ---- selection -------------------------------------------------------------------------------

void QXMainTabbarViewController::switchToTabWithModuleName(quint64 moduleName) {
    const QXMainModuleName module = qx::mainmodule::fromNumber(moduleName);
    switch (m_model.switchTo(module)) {
    case QXMainTabModel::Switch::switched:
        applySelection(module);
        break;
    case QXMainTabModel::Switch::unavailable:
        qx::log::info([module] {
            return QStringLiteral("main tab bar: switch to module %1 ignored, the user may not open it")
                .arg(quint64(module));
        });
        break;
    case QXMainTabModel::Switch::current:
    case QXMainTabModel::Switch::missing:
        break;
    }
}

void QXMainTabbarViewController::previewNavigationBar() {
    if (m_model.previous()) applySelection(m_model.currentSelectedModuleName());
}

void QXMainTabbarViewController::nextNavigationBar() {
    if (m_model.next()) applySelection(m_model.currentSelectedModuleName());
}

void QXMainTabbarViewController::backToPreviewModule() {
    if (m_model.back() != QXMainTabModel::Switch::switched) return;
    applySelection(m_model.currentSelectedModuleName());
    if (m_column && m_column->window()) m_column->setFocus(Qt::OtherFocusReason);
}

void QXMainTabbarViewController::selectItemAtIndex(int index) {
    if (index < 0 || index >= m_model.count()) return;
    const QXMainModuleName wanted = m_model.moduleAt(index);
    if (!m_model.userSelect(index)) {
        m_env.showRefusal(
            mainTabbarText("desktop_mac_common_com.iquarn.localized.main.promptNameKey"),
            mainTabbarText("desktop_mac_common_com.iquarn.localized.institutionHasNoAccountErrorNameKey"),
            mainTabbarText("desktop_mac_common_com.iquarn.localized.reminder.understanndNameKey"));
        applySelection(m_model.currentSelectedModuleName());
        return;
    }
    applySelection(wanted);
    QXTracking::trackingBehaviorWithModel(QStringLiteral("公共部分"), QStringLiteral("左侧导航栏"),
                                          QXMainTabModel::item(wanted).buriedPointString);
}

// ---- drag ------------------------------------------------------------------------------------

std::optional<QByteArray> QXMainTabbarViewController::dragPayloadForIndex(int index) const {
    if (!m_model.canDrag(index)) return std::nullopt;
    return QXMainTabModel::encodeDragPayload({index});
}

bool QXMainTabbarViewController::acceptDrop(const QByteArray &payload, int target, QObject *source) {
    auto *sourceItem = qobject_cast<QXMainTabbarItemView *>(source);
    if (!sourceItem || !m_itemViews.contains(sourceItem)) return false;
    const std::optional<QList<int>> indices = QXMainTabModel::decodeDragPayload(payload, m_model.count());
    if (!indices) return false;
    const QXMainTabModel::Drop result = m_model.drop(indices->first(), target);
    if (result == QXMainTabModel::Drop::outOfRange) return false;
    storeOrder();
    if (result == QXMainTabModel::Drop::moved) {
        auto *layout = static_cast<QVBoxLayout *>(m_column->layout());
        QXMainTabbarItemView *moving = m_itemViews.takeAt(indices->first());
        m_itemViews.insert(target, moving);
        layout->removeWidget(moving);
        layout->insertWidget(target, moving);
        layout->activate();
        refreshLooks();
    }
    return true;
}

int QXMainTabbarViewController::dropIndexAt(const QPoint &columnPoint) const {
    for (int i = 0; i < m_itemViews.size(); ++i)
        if (columnPoint.y() < m_itemViews.at(i)->geometry().bottom() + 1) return i;
    return int(m_itemViews.size()) - 1;
}

void QXMainTabbarViewController::startDrag(QXMainTabbarItemView *item) {
    const std::optional<QByteArray> payload = dragPayloadForIndex(int(m_itemViews.indexOf(item)));
    if (!payload) return;
    auto *drag = new QDrag(item);
    auto *mime = new QMimeData;
    mime->setData(QXMainTabModel::dragType(), *payload);
    drag->setMimeData(mime);
    drag->setPixmap(item->grab());
    drag->setHotSpot(QPoint(item->width() / 2, item->height() / 2));
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

bool QXMainTabbarViewController::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_column) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            auto *source = qobject_cast<QXMainTabbarItemView *>(drag->source());
            if (source && m_itemViews.contains(source) &&
                drag->mimeData()->hasFormat(QXMainTabModel::dragType())) {
                drag->setDropAction(Qt::MoveAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const bool taken = acceptDrop(drop->mimeData()->data(QXMainTabModel::dragType()),
                                          dropIndexAt(drop->position().toPoint()), drop->source());
            if (taken) {
                drop->setDropAction(Qt::MoveAction);
                drop->accept();
            } else {
                drop->ignore();
            }
            return true;
        }
        default:
            break;
        }
    }
    return QXViewController::eventFilter(watched, event);
}

// ---- quote-open requests ---------------------------------------------------------------------

void QXMainTabbarViewController::quoteOpenNotification(const std::shared_ptr<QXQuoteOpenModel> &model) {
    if (!model) return;
    const bool switchDisabled = model->isStockTabSwitchDisabled();
    auto open = [this, model, switchDisabled] {
        if (m_mainTabViewController) m_mainTabViewController->compileQuotesInfoNotification(model);
        if (!switchDisabled) switchToTabWithModuleName(QXMainModuleNameStock);
    };
    const QWidget *window = isViewLoaded() && view() ? view()->window() : nullptr;
    if (window && window->isVisible()) {
        open();
        return;
    }
    m_quoteOpenRetry.cancel();
    QPointer<QXMainTabbarViewController> self(this);
    m_quoteOpenRetry = qx::dispatch::runOnMainAfter(qint64(50), [self, open] {
        if (self) open();
    });
}

// ---- identity-update guide -------------------------------------------------------------------

void QXMainTabbarViewController::registerIdentityGuide() {
    if (m_model.user().institutionLogin || !m_env.identityGuideApplies()) return;
    const std::optional<int> assets = m_model.indexOf(QXMainModuleNameAsset);
    if (!assets || *assets >= m_itemViews.size()) return;
    QXUserGuides &guides = QXUserGuides::shared();
    if (guides.isActive(QXUserGuides::GuideID::updateUserIdentity))
        guides.registerStep(QXUserGuides::GuideID::updateUserIdentity, 0, m_itemViews.at(*assets));
}

// ---- analytics at load -----------------------------------------------------------------------

void QXMainTabbarViewController::trackingSettingAlertState() {
    const QXPreference &preference = QXPreference::shared();
    const std::pair<QString, bool> states[] = {
        {QStringLiteral("提醒-通知提醒-交易通知提醒-提交成功提醒"), preference.showOrderPlacedNotice()},
        {QStringLiteral("提醒-通知提醒-交易通知提醒-部分成交提醒"), preference.showOrderPartFilledNotice()},
        {QStringLiteral("提醒-通知提醒-交易通知提醒-撤单提醒"), preference.showOrderCancelledNotice()},
    };
    for (const auto &[name, on] : states)
        QXTracking::trackingBehaviorWithModelPrivate_parameter(
            QStringLiteral("通用"), QStringLiteral("设置"), name,
            {{QStringLiteral("Setting_type"), on ? QStringLiteral("开") : QStringLiteral("关")}});
}

// ---- action buttons --------------------------------------------------------------------------

void QXMainTabbarViewController::setHasGptAuthorization(bool authorized) {
    m_hasGptAuthorization = authorized;
    if (m_actionView) m_actionView->setGptButtonHidden(!authorized);
}

void QXMainTabbarViewController::setMessageButtonWithRedDot(bool redDot) {
    if (m_actionView) m_actionView->setMessageButtonWithRedDot(redDot);
}

QMenu *QXMainTabbarViewController::makeMoreMenu(QWidget *parent) {
    QMenu *menu = qxmenu(parent);
    for (QXMainTabbarAction action : QXMainTabbarActionRules::moreMenuItems(m_model.user())) {
        QAction *item = itemWithTitle(
            localizedString(QXMainTabbarActionRules::toolTipKey(action), ""),
            [this, action] { performAction(action); }, menu);
        item->setIcon(QIcon(
            QPixmap::fromImage(QXImages::imageForAccessor(QXMainTabbarActionRules::normalImage(action)))));
        item->setData(int(action));
        menu->addAction(item);
    }
    return menu;
}

void QXMainTabbarViewController::showRatePopover() {
    QXSimpleButton *more = m_actionView ? m_actionView->button(QXMainTabbarAction::more) : nullptr;
    if (!more) return;
    auto *popover = new QXPopover(0);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setContentViewController(m_env.makeRateContent());
    m_ratePopover = popover;
    qx_showRelativeToRect(popover, more->rect(), more, QXPopoverEdgeRight);
    QXTracking::trackingBehaviorWithModel(
        QStringLiteral("通用"), QStringLiteral("NPS模块"), QStringLiteral("PC-NPS模块曝光"),
        QStringLiteral("zuzezureduzi.c17603.behavior.pcBehavior"), qint64(805));
    QXRateViewController::setShouldShowRate(false);
}

void QXMainTabbarViewController::closeRatePopover() {
    if (m_ratePopover) m_ratePopover->close();
}

void QXMainTabbarViewController::messageUnmarkWork(bool resume) {
    if (!m_loopRegistered) return;
    if (resume) {
        loopUserMessageUnmarkAction();
        QXLoop::shared().resumeWorkWithIdentifier(QXMainTabbarActionRules::unreadLoopIdentifier());
    } else {
        QXLoop::shared().suspendWorkWithIdentifier(QXMainTabbarActionRules::unreadLoopIdentifier());
    }
}

void QXMainTabbarViewController::loopUserMessageUnmarkAction() {
    if (!isViewHadAppeared()) return;
    QPointer<QXMainTabbarViewController> weak(this);
    m_env.fetchUnreadCount([weak](std::optional<qint64> count) {
        if (weak && count) weak->setMessageButtonWithRedDot(QXMainTabbarActionRules::redDotForCount(*count));
    });
}

void QXMainTabbarViewController::performAction(QXMainTabbarAction action, QWidget *sender) {
    const QString common = QStringLiteral("公共部分");
    const QString bar = QStringLiteral("导航栏");
    switch (action) {
    case QXMainTabbarAction::setting:
        QXTracking::trackingBehaviorWithModel(common, bar, QStringLiteral("PC-顶部-设置按钮"));
        QXPopUpHUDWindowManager::bridgeRedirectSetting()({});
        break;
    case QXMainTabbarAction::service:
        QXPopUpHUDWindowManager::showServiceWindowWithParams({});
        QXTracking::trackingBehaviorWithModel(common, bar, QStringLiteral("PC-顶部-客服按钮"));
        break;
    case QXMainTabbarAction::message:
        m_env.openMessageCenter();
        QXTracking::trackingBehaviorWithModel(common, bar, QStringLiteral("PC-顶部-消息按钮"));
        break;
    case QXMainTabbarAction::quarnGpt:
        QXPopUpHUDWindowManager::showGptWindow(m_gptWindowFrame, QString());
        QXTracking::trackingBehaviorWithModel(common, bar, QStringLiteral("PC-顶部-QuarnGPT"));
        break;
    case QXMainTabbarAction::more: {
        QMenu *menu = makeMoreMenu(sender);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const QWidget *anchor = sender ? sender : (m_actionView ? m_actionView->button(action) : nullptr);
        const QPoint at =
            anchor ? anchor->mapToGlobal(QXMainTabbarActionRules::moreMenuPoint(anchor->width())) : QPoint();
        menu->popup(at);
        break;
    }
    case QXMainTabbarAction::feedback:
        QXTools::feedbackAction();
        break;
    case QXMainTabbarAction::manual:
        m_env.openUserManual();
        break;
    case QXMainTabbarAction::activity:
        openActivityCenter();
        break;
    case QXMainTabbarAction::rate:
        QXPopUpHUDWindowManager::showRateWindowWithScore(-1, false, [] {});
        QXTracking::trackingBehaviorWithModel(
            QStringLiteral("通用"), QStringLiteral("NPS固定入口"), QStringLiteral("PC-NPS固定入口点击"),
            QStringLiteral("zuzezureduzi.c17603.d17610.behavior.pcBehavior"), qint64(805));
        break;
    }
}

void QXMainTabbarViewController::openActivityCenter() {
    if (QWidget *open = qx_windowWithIdentifier(activityWindowIdentifier())) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    QWidget *page = m_env.makeActivityPage();
    page->resize(450, 600);
    QXXWindow *window =
        QXXWindow::windowWithContentView(page, QXWindowStyleMaskTitled | QXWindowStyleMaskClosable);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setTitle(mainTabbarText("desktop_mac_common_com.iquarn.localized.main.activityButtonNameKey"));
    window->setMinimumSize(450, 600);
    qx_setWindowIdentifier(window, activityWindowIdentifier());
    window->show();
}
