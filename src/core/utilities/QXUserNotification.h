// User notifications: two builders with a stable identifier, an optional action button and
// blocks to run when the button is clicked or the notification has been delivered; the record
// of an answered notification; and the sender that hands them to the desktop.
//
// QXUserNotification is the older kind (title, subtitle, informative text, its own action
// button, a delivery date, a delivered block). QXUserNotificationContent is the newer kind
// (title, subtitle, body, a category whose registered action gives the button). Both carry
// their identifier in their user information under QXUserNotificationIDKey, so it comes back
// with the answer. Blocks live with the notification object: the sender keeps every object it
// delivered until the desktop has answered or closed it.
//
// A notification is built and used on one thread (the main thread for delivery). The category
// registration of the newer kind is process-wide: the last button title registered is the one
// shown for every notification of that category.
#pragma once

#include "platform/value.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

namespace qx {
class DesktopNotifications;
}

inline const QString QXUserNotificationIDKey = QStringLiteral("com.iquarn.notification.userNotificationID");
// The newer kind's category with the action button, its one action, and the category of
// notifications without a button.
inline const QString QXUserNotificationReplayButtonCategory = QStringLiteral("REPLAY_BUTTON_IDENTIFIER");
inline const QString QXUserNotificationReplayButtonAction =
    QStringLiteral("com.iquarn.notification.replayButton");
inline const QString QXUserNotificationEmptyCategory =
    QStringLiteral("com.iquarn.notification.emptyIdentifier");
// The desktop's sound for a new message (freedesktop sound naming).
inline const QString QXUserNotificationDefaultSoundName = QStringLiteral("message-new-instant");

enum QXUserNotificationActivationType : qint64 {
    QXUserNotificationActivationTypeNone = 0,
    QXUserNotificationActivationTypeContentsClicked = 1,
    QXUserNotificationActivationTypeActionButtonClicked = 2,
    QXUserNotificationActivationTypeReplied = 3,
    QXUserNotificationActivationTypeAdditionalActionClicked = 4,
};

using QXUserNotificationBlock = std::function<void()>;

// What one notification holds besides its content: the blocks and the identifier. (Named
// without a leading underscore: an underscore and a capital begin a name reserved in C++.)
class QXPrivateUserNotificationActions {
public:
    static std::shared_ptr<QXPrivateUserNotificationActions> notification();

    const QXUserNotificationBlock &actionButtonClickAction() const { return m_actionButtonClickAction; }
    void setActionButtonClickAction(QXUserNotificationBlock block) {
        m_actionButtonClickAction = std::move(block);
    }
    const QXUserNotificationBlock &delieverAction() const { return m_delieverAction; }
    void setDelieverAction(QXUserNotificationBlock block) { m_delieverAction = std::move(block); }

    // A new UUID text on the first read, the same one afterwards.
    QString notificationID();
    void setNotificationID(const QString &identifier) { m_notificationID = identifier; }

private:
    QXUserNotificationBlock m_actionButtonClickAction;
    QXUserNotificationBlock m_delieverAction;
    QString m_notificationID;
};

// What both kinds share: the attached holder and the user information.
class QXUserNotificationBase {
public:
    virtual ~QXUserNotificationBase() = default;

    // The attached holder, made on first access.
    std::shared_ptr<QXPrivateUserNotificationActions> privateUserNotificationActions();
    QXUserNotificationBlock actionButtonClickAction();
    QString notificationID();
    virtual bool actionable() = 0;

    // Nothing when the notification has no user information.
    const std::optional<qx::ValueMap> &userInfo() const { return m_userInfo; }
    void setUserInfo(std::optional<qx::ValueMap> userInfo) { m_userInfo = std::move(userInfo); }
    // The entries are added to existing user information (replacing equal keys); a
    // notification without user information stays without.
    void addUserInfo(const qx::ValueMap &userInfo);

    const QString &title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    const QString &subtitle() const { return m_subtitle; }
    void setSubtitle(const QString &subtitle) { m_subtitle = subtitle; }
    const QString &soundName() const { return m_soundName; }
    void setSoundName(const QString &soundName) { m_soundName = soundName; }

protected:
    // A new notification whose user information holds only the identifier entry.
    void initIdentifier();

    std::shared_ptr<QXPrivateUserNotificationActions> m_actions;
    std::optional<qx::ValueMap> m_userInfo;
    QString m_title;
    QString m_subtitle;
    QString m_soundName;
};

// The older kind.
class QXUserNotification final : public QXUserNotificationBase {
public:
    using Ptr = std::shared_ptr<QXUserNotification>;

    // The identifier entry only, the default sound, delivery 0.2 seconds from now.
    static Ptr notification();
    // The title is set also when null; the subtitle only when given.
    static Ptr notificationWithTitleSubTitleInformativeText(const QString &title, const QString &subTitle,
                                                            const QString &informativeText);
    static Ptr notificationWithTitleInformativeText(const QString &title, const QString &informativeText);
    static Ptr notificationWithInformativeText(const QString &informativeText);

    // With a title (not null): the button shows it, and a given block becomes the click block.
    // Without one: no action button.
    void setupActionButtonTitleClickAction(const QString &title, QXUserNotificationBlock clickAction);
    void setupActionButtonTitle(const QString &title);
    // Stores the delivered block (nothing for an empty one).
    void setupDidDelieverAction(QXUserNotificationBlock action);

    QXUserNotificationBlock delieverAction();
    // A click block or a delivered block is stored.
    bool actionable() override;

    const QString &informativeText() const { return m_informativeText; }
    void setInformativeText(const QString &text) { m_informativeText = text; }
    bool hasActionButton() const { return m_hasActionButton; }
    void setHasActionButton(bool has) { m_hasActionButton = has; }
    const QString &actionButtonTitle() const { return m_actionButtonTitle; }
    void setActionButtonTitle(const QString &title) { m_actionButtonTitle = title; }
    const QDateTime &deliveryDate() const { return m_deliveryDate; }
    void setDeliveryDate(const QDateTime &date) { m_deliveryDate = date; }
    // How the user answered (QXUserNotificationActivationType); set by the delivery.
    qint64 activationType() const { return m_activationType; }
    void setActivationType(qint64 type) { m_activationType = type; }

private:
    QString m_informativeText;
    bool m_hasActionButton = false;
    QString m_actionButtonTitle;
    QDateTime m_deliveryDate;
    qint64 m_activationType = QXUserNotificationActivationTypeNone;
};

// The newer kind.
class QXUserNotificationContent final : public QXUserNotificationBase {
public:
    using Ptr = std::shared_ptr<QXUserNotificationContent>;

    // The identifier entry only, category QXUserNotificationReplayButtonCategory, the default
    // sound.
    static Ptr notification();
    // Each given part (not null) goes through the string tables (a text without an entry stays
    // as it is) and becomes the title, subtitle and body.
    static Ptr notificationWithTitleSubTitleInformativeText(const QString &title, const QString &subTitle,
                                                            const QString &informativeText);
    static Ptr notificationWithTitleInformativeText(const QString &title, const QString &informativeText);
    static Ptr notificationWithInformativeText(const QString &informativeText);

    // With a title (not null): registers the one button category (QXUserNotificationCenter),
    // replacing every category registered before, and a given block becomes the click block.
    // Without one: the content's category becomes QXUserNotificationEmptyCategory.
    void setupActionButtonTitleClickAction(const QString &title, QXUserNotificationBlock clickAction);
    void setupActionButtonTitle(const QString &title);

    // A click block is stored (this kind has no delivered block).
    bool actionable() override;

    const QString &body() const { return m_body; }
    void setBody(const QString &body) { m_body = body; }
    const QString &categoryIdentifier() const { return m_categoryIdentifier; }
    void setCategoryIdentifier(const QString &identifier) { m_categoryIdentifier = identifier; }

private:
    QString m_body;
    QString m_categoryIdentifier;
};

struct QXUserNotificationAction {
    QString identifier;
    QString title;
    quint64 options = 0;
    bool operator==(const QXUserNotificationAction &) const = default;
};

struct QXUserNotificationCategory {
    QString identifier;
    QList<QXUserNotificationAction> actions;
    QStringList intentIdentifiers;
    quint64 options = 0;
    bool operator==(const QXUserNotificationCategory &) const = default;
};

// The process-wide category registration of the newer kind. Any thread.
class QXUserNotificationCenter {
public:
    static QXUserNotificationCenter &current();

    // Replaces every category registered before.
    void setNotificationCategories(const QList<QXUserNotificationCategory> &categories);
    QList<QXUserNotificationCategory> notificationCategories() const;
    // The category of that identifier, if registered.
    std::optional<QXUserNotificationCategory> category(const QString &identifier) const;

private:
    mutable std::mutex m_mutex;
    QList<QXUserNotificationCategory> m_categories;
};

// One answered notification of either kind, for the notification handling.
class QXUserNotificationInfo {
public:
    using Data = std::variant<std::monostate, QXUserNotification::Ptr, QXUserNotificationContent::Ptr>;

    // For the newer kind: its user information, and activation 2 when the action is
    // QXUserNotificationReplayButtonAction, else 1. For the older kind: its user information
    // and its own activation type. Anything else: no user information, activation 0.
    static QXUserNotificationInfo infoWithData(const Data &data, const QString &actionIdentifier);

    Data data;
    std::optional<qx::ValueMap> userInfo;
    qint64 activationType = QXUserNotificationActivationTypeNone;
};

// Hands built notifications to the desktop and runs their blocks when the desktop answers:
// the delivered block once it is shown, the click block when the action button is clicked
// (activation 2), then the activation handler with the record. Main thread.
class QXUserNotificationSender : public QObject {
public:
    using ActivationHandler = std::function<void(const QXUserNotificationInfo &)>;

    explicit QXUserNotificationSender(qx::DesktopNotifications &desktop, QObject *parent = nullptr);
    ~QXUserNotificationSender() override;

    // On the session bus's desktop notifications.
    static QXUserNotificationSender &shared();

    // The older kind waits for its delivery date (at once when it has passed or is unset).
    void deliver(const QXUserNotification::Ptr &notification);
    void deliver(const QXUserNotificationContent::Ptr &content);

    // Runs after the click block for every answer (the body or the button).
    void setActivationHandler(ActivationHandler handler);

    // Notifications handed over and not yet answered, closed or refused.
    int pendingCount() const { return m_pending.size(); }

private:
    void send(const QString &identifier, const QString &summary, const QString &body,
              const QString &buttonTitle, const QString &soundName);
    void onShown(const QString &identifier, bool shown);
    void onAction(const QString &identifier, const QString &actionKey);
    void onClosed(const QString &identifier);

    qx::DesktopNotifications &m_desktop;
    QHash<QString, QXUserNotificationInfo::Data> m_pending;
    ActivationHandler m_activationHandler;
};
