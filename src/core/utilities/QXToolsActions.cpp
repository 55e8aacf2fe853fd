// QXTools: application-wide actions (sign-out, feedback, sounds) and small utilities (tick
// alignment, client order identifiers, the local address).
#include "core/models/QXBaseModel.h"
#include "core/persistence/QXPersistence.h"
#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXRestartApplication.h"
#include "core/utilities/QXStringUtil.h"
#include "core/utilities/QXTools.h"
#include "core/utilities/QXURLHelper.h"
#include "platform/log.h"
#include "platform/notification_center.h"
#include "platform/settings.h"
#include "platform/user_defaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <arpa/inet.h>
#include <cmath>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>

namespace {

QString appInfoPath() {
    return QStringLiteral(":/config/app_info.json");
}

const QJsonObject &appInfoTable() {
    static const QJsonObject table = [] {
        QFile file(appInfoPath());
        if (!file.open(QIODevice::ReadOnly)) return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return table;
}

// Interface names whose address the terminal reports: the wired and cellular names of the
// original platform, and on Linux any interface that is up, running and not a loopback.
bool isReportedInterface(const ifaddrs &entry) {
    const QString name = QString::fromLocal8Bit(entry.ifa_name);
    static const QStringList kNamed = {QStringLiteral("en0"), QStringLiteral("pdp_ip0"),
                                       QStringLiteral("pdp_ip1"), QStringLiteral("pdp_ip2"),
                                       QStringLiteral("pdp_ip3")};
    if (kNamed.contains(name)) return true;
    const unsigned flags = entry.ifa_flags;
    return (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
}

} // namespace

// ---- keys --------------------------------------------------------------------------------

const QString &QXTools::userLoginSuccessSavedDataKey() {
    static const QString key = QStringLiteral("com.iquarn.loginAndRegister.userLoginSuccessSavedDataKey");
    return key;
}
const QString &QXTools::autoLoginKey() {
    static const QString key = QStringLiteral("com.iquarn.userDefaults.autoLoginKey2");
    return key;
}
const QString &QXTools::userDoLoginInfosKey() {
    static const QString key = QStringLiteral("com.iquarn.userDefaults.userDoLoginInfosKey2");
    return key;
}
const QString &QXTools::appWillLogOutNotification() {
    static const QString name = QStringLiteral("com.iquarn.notification.appWillLogOutNotification");
    return name;
}
const QString &QXTools::userUsagePreferenceGroup() {
    static const QString group = QStringLiteral("com.iquarn.persistence.userUseragePreference");
    return group;
}
const QString &QXTools::feedbackWindowIdentifier() {
    static const QString identifier = QStringLiteral("feedback");
    return identifier;
}

// ---- tick alignment ----------------------------------------------------------------------

std::optional<qx::Decimal> QXTools::alignedValue(const std::optional<qx::Decimal> &value,
                                                 const std::optional<qx::Decimal> &step, bool rounding) {
    if (!value) return std::nullopt;
    if (!step || step->isNaN() || step->isZero()) return value;
    // A failed division counts as 0, which leaves the value as it is.
    qx::Decimal quotient = value->dividing(*step, qx::Decimal::defaultBehaviors());
    const double q = quotient.isNaN() ? 0.0 : quotient.toDouble();
    if (std::floor(q) == q) return value;
    const double n = rounding ? std::round(q) : std::floor(q); // std::round: halves away from zero
    if (n == 0) return value;
    return qx::Decimal(static_cast<std::int64_t>(n)).multiplying(*step, qx::Decimal::defaultBehaviors());
}

QString QXTools::upperCaseRightForOptionSymbol(const QString &symbol) {
    if (symbol.size() <= 15) return symbol;
    QStringList parts = symbol.split(QLatin1Char(' '));
    if (parts.size() != 4) return symbol;
    parts[3] = parts[3].toUpper();
    return parts.join(QLatin1Char(' '));
}

// ---- information table -------------------------------------------------------------------

qx::Value QXTools::bundleInfoForKey(const QString &key) {
    if (key.isNull()) return {};
    const auto it = appInfoTable().constFind(key);
    return it == appInfoTable().constEnd() ? qx::Value() : it->toVariant();
}

QString QXTools::panelTemplateVersion() {
    static std::mutex mutex;
    static QString cached;
    std::lock_guard lock(mutex);
    if (cached.isEmpty()) {
        const qx::Value value = bundleInfoForKey(QStringLiteral("PanelTemplateVersion"));
        if (value.isValid() && !value.isNull()) cached = value.toString();
    }
    return cached;
}

// ---- sounds ------------------------------------------------------------------------------

QXHook<void(const QString &, bool)> &QXTools::soundHook() {
    static QXHook<void(const QString &, bool)> hook([](const QString &, bool) {});
    return hook;
}
void QXTools::playDeal() {
    soundHook()(QStringLiteral("dealSound"), true);
}
void QXTools::playPrice() {
    soundHook()(QStringLiteral("priceSound"), true);
}
void QXTools::stopPrice() {
    soundHook()(QStringLiteral("priceSound"), false);
}

// ---- sign-in state and sign-out ----------------------------------------------------------

bool QXTools::isFirstLogin() {
    // A store without a signed-in user reads nothing, which counts as a first sign-in.
    return QXPersistence::sharedPersistence().objectsInGroup(userUsagePreferenceGroup()).isEmpty();
}

void QXTools::cancelAutoLoginFlag() {
    qx::UserDefaults &defaults = qx::UserDefaults::standard();
    const qx::Value saved = defaults.value(userLoginSuccessSavedDataKey());
    if (saved.typeId() != QMetaType::QVariantMap) return;
    qx::ValueMap dictionary = saved.toMap();
    dictionary.insert(autoLoginKey(), false);
    defaults.setValue(userLoginSuccessSavedDataKey(), dictionary);
    defaults.synchronize();
}

QXHook<void()> &QXTools::forbidRatePromptHook() {
    static QXHook<void()> hook([] {});
    return hook;
}

QXHook<void(std::function<void(bool)>)> &QXTools::tryUpdateAndRelaunchHook() {
    static QXHook<void(std::function<void(bool)>)> hook([](const std::function<void(bool)> &response) {
        if (response) response(false);
    });
    return hook;
}

void QXTools::logout() {
    qx::UserDefaults &defaults = qx::UserDefaults::standard();
    defaults.remove(userDoLoginInfosKey());
    defaults.synchronize();
    qx::NotificationCenter::defaultCenter().post(appWillLogOutNotification());
    forbidRatePromptHook()();
    // Signing out always ends in a fresh process.
    tryUpdateAndRelaunchHook()([](bool relaunching) {
        if (relaunching) return;
        qx::log::info("Sign-out: no valid cached update was found; the application restarts itself");
        QXRestartApplication::restartApplication();
    });
}

void QXTools::logoutByUser() {
    cancelAutoLoginFlag();
    logout();
}

QString QXTools::servicePhone(const QString &region, const QString &location) {
    static const QStringList kRegions = {QStringLiteral("HKG"), QStringLiteral("SGP"), QStringLiteral("CHN"),
                                         QStringLiteral("AUS"), QStringLiteral("NZL")};
    QString code = QStringLiteral("CHN");
    if (kRegions.contains(region))
        code = region;
    else if (kRegions.contains(location))
        code = location;
    return qx::Settings::shared().string(QStringLiteral("support.servicePhone.") + code);
}

// ---- feedback ----------------------------------------------------------------------------

QXHook<bool(const QString &)> &QXTools::raiseWindowHook() {
    static QXHook<bool(const QString &)> hook([](const QString &) { return false; });
    return hook;
}

QXHook<QUrl()> &QXTools::feedbackPanelURLHook() {
    static QXHook<QUrl()> hook([] { return QUrl(); });
    return hook;
}

QXHook<bool(const QXTools::WebPopUp &)> &QXTools::showWebPopUpHook() {
    static QXHook<bool(const WebPopUp &)> hook([](const WebPopUp &) { return false; });
    return hook;
}

QXHook<void(const QString &, const QString &, const QString &)> &QXTools::trackingBehaviorHook() {
    static QXHook<void(const QString &, const QString &, const QString &)> hook(
        [](const QString &, const QString &, const QString &) {});
    return hook;
}

void QXTools::feedbackAction(const std::optional<qx::ValueMap> &parameters) {
    if (raiseWindowHook()(feedbackWindowIdentifier())) return;
    QUrl url = feedbackPanelURLHook()();
    if (!url.isValid() || url.isEmpty()) {
        qx::log::warning("Feedback: the web-page table has no address for the feedback page");
        return;
    }
    if (parameters) {
        if (const std::optional<QUrl> withFragment =
                QXURLHelper::resetFragmentWithDictionary(url, *parameters))
            url = *withFragment;
    }
    WebPopUp popUp;
    popUp.url = url;
    popUp.title =
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.feedbackButtonNameKey"));
    popUp.windowIdentifier = feedbackWindowIdentifier();
    popUp.size = QSizeF(600, 626);
    popUp.minimumSize = QSizeF(350, 250);
    if (!showWebPopUpHook()(popUp)) {
        qx::log::warning("Feedback: no pop-up web window could be shown for %1",
                         url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment));
        return;
    }
    trackingBehaviorHook()(QStringLiteral("其他"), QStringLiteral("反馈"), QStringLiteral("反馈_点击"));
}

// ---- identifiers and addresses -----------------------------------------------------------

QString QXTools::bundlePersistGroupPath() {
    return QStringLiteral("com.iquarn.persistence.%1.groupkey")
        .arg(QXStringUtil::MD5Hash(QCoreApplication::applicationDirPath()));
}

QString QXTools::getIPAddress() {
    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) != 0) return {};
    QString address;
    for (const ifaddrs *entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || !entry->ifa_name) continue;
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        if (!isReportedInterface(*entry)) continue;
        char host[NI_MAXHOST] = {};
        const socklen_t length = family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
        if (::getnameinfo(entry->ifa_addr, length, host, sizeof host, nullptr, 0, NI_NUMERICHOST) != 0)
            continue;
        address = QString::fromLatin1(host); // a later match replaces an earlier one
    }
    ::freeifaddrs(list);
    return address;
}

QString QXTools::generateOrderID() {
    const double now = QXServerTimestampHook()();
    const auto milliseconds = now > 0 ? static_cast<unsigned long>(now) : 0UL;
    const quint32 random = QRandomGenerator::global()->bounded(10000000u);
    return QStringLiteral("%1%2")
        .arg(milliseconds, 13, 10, QLatin1Char('0'))
        .arg(random, 7, 10, QLatin1Char('0'));
}
