#include "core/utilities/QXUserNotification.h"

#include "core/persistence/QXMultTarget.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXXTools.h"
#include "platform/clock.h"
#include "platform/desktop_notifications.h"
#include "platform/dispatch.h"
#include "platform/log.h"

#include <QPointer>

// ---- holder ----

std::shared_ptr<QXPrivateUserNotificationActions> QXPrivateUserNotificationActions::notification() {
    return std::make_shared<QXPrivateUserNotificationActions>();
}

QString QXPrivateUserNotificationActions::notificationID() {
    if (m_notificationID.isNull()) m_notificationID = QXXTools::genUUID();
    return m_notificationID;
}

// ---- both kinds ----

std::shared_ptr<QXPrivateUserNotificationActions> QXUserNotificationBase::privateUserNotificationActions() {
    if (!m_actions) m_actions = QXPrivateUserNotificationActions::notification();
    return m_actions;
}

QXUserNotificationBlock QXUserNotificationBase::actionButtonClickAction() {
    return privateUserNotificationActions()->actionButtonClickAction();
}

QString QXUserNotificationBase::notificationID() {
    return privateUserNotificationActions()->notificationID();
}

void QXUserNotificationBase::addUserInfo(const qx::ValueMap &userInfo) {
    if (!m_userInfo || userInfo.isEmpty()) return;
    qx::ValueMap merged = *m_userInfo;
    for (auto it = userInfo.begin(); it != userInfo.end(); ++it)
        merged.insert(it.key(), it.value());
    m_userInfo = std::move(merged);
}

void QXUserNotificationBase::initIdentifier() {
    m_userInfo = qx::ValueMap{{QXUserNotificationIDKey, notificationID()}};
    m_soundName = QXUserNotificationDefaultSoundName;
}

// ---- the older kind ----

QXUserNotification::Ptr QXUserNotification::notification() {
    auto n = std::make_shared<QXUserNotification>();
    n->initIdentifier();
    n->m_deliveryDate = qx::Clock::current().wallTime().addMSecs(200);
    return n;
}

QXUserNotification::Ptr QXUserNotification::notificationWithTitleSubTitleInformativeText(
    const QString &title, const QString &subTitle, const QString &informativeText) {
    Ptr n = notification();
    n->setTitle(title);
    if (!subTitle.isNull()) n->setSubtitle(subTitle);
    n->setInformativeText(informativeText);
    return n;
}

QXUserNotification::Ptr
QXUserNotification::notificationWithTitleInformativeText(const QString &title,
                                                         const QString &informativeText) {
    return notificationWithTitleSubTitleInformativeText(title, QString(), informativeText);
}

QXUserNotification::Ptr QXUserNotification::notificationWithInformativeText(const QString &informativeText) {
    return notificationWithTitleSubTitleInformativeText(QString(), QString(), informativeText);
}

void QXUserNotification::setupActionButtonTitleClickAction(const QString &title,
                                                           QXUserNotificationBlock clickAction) {
    if (title.isNull()) {
        m_hasActionButton = false;
        return;
    }
    m_hasActionButton = true;
    m_actionButtonTitle = title;
    if (clickAction) privateUserNotificationActions()->setActionButtonClickAction(std::move(clickAction));
}

void QXUserNotification::setupActionButtonTitle(const QString &title) {
    setupActionButtonTitleClickAction(title, {});
}

void QXUserNotification::setupDidDelieverAction(QXUserNotificationBlock action) {
    if (action) privateUserNotificationActions()->setDelieverAction(std::move(action));
}

QXUserNotificationBlock QXUserNotification::delieverAction() {
    return privateUserNotificationActions()->delieverAction();
}

bool QXUserNotification::actionable() {
    const auto actions = privateUserNotificationActions();
    return actions->actionButtonClickAction() || actions->delieverAction();
}

// ---- the newer kind ----

QXUserNotificationContent::Ptr QXUserNotificationContent::notification() {
    auto n = std::make_shared<QXUserNotificationContent>();
    n->initIdentifier();
    n->m_categoryIdentifier = QXUserNotificationReplayButtonCategory;
    return n;
}

QXUserNotificationContent::Ptr QXUserNotificationContent::notificationWithTitleSubTitleInformativeText(
    const QString &title, const QString &subTitle, const QString &informativeText) {
    Ptr n = notification();
    const auto localized = [](const QString &text) { return QXLanguageUtil::localizedWithKey(text, {}); };
    if (!title.isNull()) n->setTitle(localized(title));
    if (!subTitle.isNull()) n->setSubtitle(localized(subTitle));
    if (!informativeText.isNull()) n->setBody(localized(informativeText));
    return n;
}

QXUserNotificationContent::Ptr
QXUserNotificationContent::notificationWithTitleInformativeText(const QString &title,
                                                                const QString &informativeText) {
    return notificationWithTitleSubTitleInformativeText(title, QString(), informativeText);
}

QXUserNotificationContent::Ptr
QXUserNotificationContent::notificationWithInformativeText(const QString &informativeText) {
    return notificationWithTitleSubTitleInformativeText(QString(), QString(), informativeText);
}

void QXUserNotificationContent::setupActionButtonTitleClickAction(const QString &title,
                                                                  QXUserNotificationBlock clickAction) {
    if (title.isNull()) {
        m_categoryIdentifier = QXUserNotificationEmptyCategory;
        return;
    }
    QXUserNotificationCategory category;
    category.identifier = QXUserNotificationReplayButtonCategory;
    category.actions = {QXUserNotificationAction{QXUserNotificationReplayButtonAction, title, 0}};
    QXUserNotificationCenter::current().setNotificationCategories({category});
    if (clickAction) privateUserNotificationActions()->setActionButtonClickAction(std::move(clickAction));
}

void QXUserNotificationContent::setupActionButtonTitle(const QString &title) {
    setupActionButtonTitleClickAction(title, {});
}

bool QXUserNotificationContent::actionable() {
    return static_cast<bool>(actionButtonClickAction());
}

// ---- categories ----

QXUserNotificationCenter &QXUserNotificationCenter::current() {
    static QXUserNotificationCenter center;
    return center;
}

void QXUserNotificationCenter::setNotificationCategories(
    const QList<QXUserNotificationCategory> &categories) {
    std::lock_guard lock(m_mutex);
    m_categories = categories;
}

QList<QXUserNotificationCategory> QXUserNotificationCenter::notificationCategories() const {
    std::lock_guard lock(m_mutex);
    return m_categories;
}

std::optional<QXUserNotificationCategory>
QXUserNotificationCenter::category(const QString &identifier) const {
    std::lock_guard lock(m_mutex);
    for (const QXUserNotificationCategory &c : m_categories)
        if (c.identifier == identifier) return c;
    return std::nullopt;
}

// ---- the answer record ----

QXUserNotificationInfo QXUserNotificationInfo::infoWithData(const Data &data,
                                                            const QString &actionIdentifier) {
    QXUserNotificationInfo info;
    info.data = data;
    if (const auto *content = std::get_if<QXUserNotificationContent::Ptr>(&data); content && *content) {
        info.userInfo = (*content)->userInfo();
        info.activationType = actionIdentifier == QXUserNotificationReplayButtonAction
                                  ? QXUserNotificationActivationTypeActionButtonClicked
                                  : QXUserNotificationActivationTypeContentsClicked;
    } else if (const auto *old = std::get_if<QXUserNotification::Ptr>(&data); old && *old) {
        info.userInfo = (*old)->userInfo();
        info.activationType = (*old)->activationType();
    }
    return info;
}

// ---- delivery ----

namespace {

// The desktop shows the body as markup on most servers: the texts are ours to show, not to run.
QString qxNotificationMarkupEscaped(const QString &text) {
    return text.toHtmlEscaped();
}

QString qxNotificationBody(const QString &subtitle, const QString &text) {
    QStringList parts;
    if (!subtitle.isEmpty()) parts << subtitle;
    if (!text.isEmpty()) parts << text;
    return qxNotificationMarkupEscaped(parts.join(u'\n'));
}

} // namespace

QXUserNotificationSender::QXUserNotificationSender(qx::DesktopNotifications &desktop, QObject *parent)
    : QObject(parent)
    , m_desktop(desktop) {
    connect(&m_desktop, &qx::DesktopNotifications::shown, this, &QXUserNotificationSender::onShown);
    connect(&m_desktop, &qx::DesktopNotifications::actionInvoked, this, &QXUserNotificationSender::onAction);
    connect(&m_desktop, &qx::DesktopNotifications::closed, this,
            [this](const QString &identifier, uint) { onClosed(identifier); });
}

QXUserNotificationSender::~QXUserNotificationSender() = default;

QXUserNotificationSender &QXUserNotificationSender::shared() {
    static QXUserNotificationSender *instance = [] {
        auto *made =
            new QXUserNotificationSender(qx::DesktopNotifications::shared()); // lives for the process
        made->moveToThread(qx::DesktopNotifications::shared().thread());
        return made;
    }();
    return *instance;
}

void QXUserNotificationSender::setActivationHandler(ActivationHandler handler) {
    m_activationHandler = std::move(handler);
}

void QXUserNotificationSender::deliver(const QXUserNotification::Ptr &notification) {
    if (!notification) return;
    const QString identifier = notification->notificationID();
    m_pending.insert(identifier, notification);
    const QString button = notification->hasActionButton() ? notification->actionButtonTitle() : QString();
    const auto sendNow = [this, identifier, notification, button] {
        send(identifier, notification->title(),
             qxNotificationBody(notification->subtitle(), notification->informativeText()), button,
             notification->soundName());
    };
    const QDateTime &at = notification->deliveryDate();
    const qint64 delay = at.isValid() ? qx::Clock::current().wallTime().msecsTo(at) : 0;
    if (delay <= 0) {
        sendNow();
        return;
    }
    QPointer<QXUserNotificationSender> self(this);
    qx::dispatch::runOnMainAfter(delay, [self, sendNow] {
        if (self) sendNow();
    });
}

void QXUserNotificationSender::deliver(const QXUserNotificationContent::Ptr &content) {
    if (!content) return;
    const QString identifier = content->notificationID();
    m_pending.insert(identifier, content);
    // The button comes from the category registered under the content's category.
    QString button;
    if (const auto category = QXUserNotificationCenter::current().category(content->categoryIdentifier())) {
        for (const QXUserNotificationAction &action : category->actions)
            if (action.identifier == QXUserNotificationReplayButtonAction) button = action.title;
    }
    send(identifier, content->title(), qxNotificationBody(content->subtitle(), content->body()), button,
         content->soundName());
}

void QXUserNotificationSender::send(const QString &identifier, const QString &summary, const QString &body,
                                    const QString &buttonTitle, const QString &soundName) {
    qx::DesktopNotification n;
    n.identifier = identifier;
    n.appName = QXMultTarget::displayLocalizedAppName();
    n.summary = summary;
    n.body = body;
    n.actions = {qx::DesktopNotifications::kDefaultAction, QString()};
    if (!buttonTitle.isNull()) n.actions << QXUserNotificationReplayButtonAction << buttonTitle;
    if (!soundName.isEmpty()) n.hints.insert(QStringLiteral("sound-name"), soundName);
    m_desktop.send(n);
}

void QXUserNotificationSender::onShown(const QString &identifier, bool shown) {
    const auto it = m_pending.constFind(identifier);
    if (it == m_pending.cend()) return;
    if (!shown) {
        qx::log::info("User notification %1 was not shown", identifier);
        m_pending.erase(it);
        return;
    }
    if (const auto *old = std::get_if<QXUserNotification::Ptr>(&*it)) {
        const QXUserNotificationBlock delivered = (*old)->delieverAction();
        if (delivered) delivered();
    }
}

void QXUserNotificationSender::onAction(const QString &identifier, const QString &actionKey) {
    const auto it = m_pending.constFind(identifier);
    if (it == m_pending.cend()) return;
    const QXUserNotificationInfo::Data data = *it;
    m_pending.erase(it); // answered: the blocks run once
    QXUserNotificationBlock click;
    if (const auto *old = std::get_if<QXUserNotification::Ptr>(&data)) {
        (*old)->setActivationType(actionKey == QXUserNotificationReplayButtonAction
                                      ? QXUserNotificationActivationTypeActionButtonClicked
                                  : actionKey == qx::DesktopNotifications::kDefaultAction
                                      ? QXUserNotificationActivationTypeContentsClicked
                                      : QXUserNotificationActivationTypeAdditionalActionClicked);
        click = (*old)->actionButtonClickAction();
    } else if (const auto *content = std::get_if<QXUserNotificationContent::Ptr>(&data)) {
        click = (*content)->actionButtonClickAction();
    }
    const QXUserNotificationInfo info = QXUserNotificationInfo::infoWithData(data, actionKey);
    if (info.activationType == QXUserNotificationActivationTypeActionButtonClicked && click) click();
    if (m_activationHandler) m_activationHandler(info);
}

void QXUserNotificationSender::onClosed(const QString &identifier) {
    m_pending.remove(identifier);
}
