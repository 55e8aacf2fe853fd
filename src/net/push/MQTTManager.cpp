#include "net/push/MQTTManager.h"

#include "core/persistence/QXConstants.h"
#include "core/persistence/QXPreference.h"
#include "net/http/QXAPIManager.h"
#include "net/push/QXMQTTPublisher.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/log.h"
#include "platform/notification_signal.h"
#include "platform/settings.h"

#include <QRegularExpression>

namespace {

// The module's channel name; each channel answers below its own client id, so that no client
// receives the gateway's answers to another.
const QString kChannelName = QStringLiteral("macOS-HTTP-Channel");

qx::log::Mask managerLogFlag(QXMQTTLogLevel level) {
    switch (level) {
    case QXMQTTLogLevel::debug:
        return qx::log::flag::Debug;
    case QXMQTTLogLevel::info:
        return qx::log::flag::Info;
    case QXMQTTLogLevel::warning:
        return qx::log::flag::Warning;
    case QXMQTTLogLevel::error:
        return qx::log::flag::Error;
    case QXMQTTLogLevel::off:
        break;
    }
    return 0;
}

QString managerSettingAddress(MQTTManager::Broker broker) {
    const char *key = broker == MQTTManager::Broker::gateway ? "push.brokerAddress.gateway"
                      : broker == MQTTManager::Broker::push  ? "push.brokerAddress.push"
                                                             : "push.brokerAddress.cryptoPush";
    return qx::Settings::shared().string(QString::fromLatin1(key));
}

} // namespace

MQTTManager &MQTTManager::shared() {
    // Lives to the end of the process: its clients stay connected until then.
    static std::shared_ptr<MQTTManager> *instance = new std::shared_ptr<MQTTManager>(create({}));
    return **instance;
}

std::shared_ptr<MQTTManager> MQTTManager::create(Options options) {
    return std::shared_ptr<MQTTManager>(new MQTTManager(std::move(options)));
}

MQTTManager::MQTTManager(Options options)
    : m_options(std::move(options))
    , m_mqttDelegateQueue(std::make_shared<qx::SerialQueue>(QStringLiteral("com.iquarn.mqtt.delegateQueue"))) {}

MQTTManager::~MQTTManager() = default;

std::unique_ptr<qx::mqtt::Client> MQTTManager::makeClient(const QString &clientID) {
    return m_options.makeClient ? m_options.makeClient(clientID) : nullptr;
}

// ---- clients -------------------------------------------------------------------------------

std::shared_ptr<QXMQ::HTTPChannel> MQTTManager::httpChannel() {
    std::lock_guard lock(m_mutex);
    if (!m_httpChannel) {
        const QString id = QXMQTTClientIDs::httpChannel();
        m_httpChannel = QXMQ::HTTPChannel::create(id, kChannelName + QLatin1Char('/') + id, weak_from_this(),
                                                  makeClient(id), m_options.deliveryQueue, m_options.statusQueue);
    }
    return m_httpChannel;
}

std::shared_ptr<QXMQ::Connector> MQTTManager::defaultMQ() {
    std::lock_guard lock(m_mutex);
    if (!m_defaultMQ) {
        const QString id = QXMQTTClientIDs::defaultConnector();
        m_defaultMQ =
            QXMQ::Connector::create(id, weak_from_this(), weak_from_this(), makeClient(id), m_options.deliveryQueue);
    }
    return m_defaultMQ;
}

std::shared_ptr<QXMQ::Connector> MQTTManager::cryptoMQ() {
    std::lock_guard lock(m_mutex);
    if (!m_cryptoMQ) {
        const QString id = QXMQTTClientIDs::cryptoConnector();
        m_cryptoMQ =
            QXMQ::Connector::create(id, weak_from_this(), weak_from_this(), makeClient(id), m_options.deliveryQueue);
    }
    return m_cryptoMQ;
}

void MQTTManager::setDefaultMQ(std::shared_ptr<QXMQ::Connector> connector) {
    std::lock_guard lock(m_mutex);
    m_defaultMQ = std::move(connector);
}

void MQTTManager::setCryptoMQ(std::shared_ptr<QXMQ::Connector> connector) {
    std::lock_guard lock(m_mutex);
    m_cryptoMQ = std::move(connector);
}

// ---- connections ---------------------------------------------------------------------------

void MQTTManager::connectWithUuid(const QString &uuid, const QString &accessToken) {
    QXMQ &module = QXMQ::shared();
    module.setLogger(weak_from_this());
    module.setDebugLogEnable(false);
    module.setLogLevel(QXMQTTLogLevel::info);

    QXSSLOptions plain;
    plain.setEnableSSL(true);
    plain.setAllowUntrustCACertificate(true);
    const auto channel = httpChannel();
    channel->setSslOptions(plain);
    channel->setResponseQueue(std::shared_ptr<qx::Executor>(&qx::mainExecutor(), [](qx::Executor *) {}));
    const auto defaultConnector = defaultMQ();
    defaultConnector->setSslOptions(plain);

    QVariantMap properties;
    if (const auto user = QXMQTTUserInfoProvider::current()) {
        properties = QXMQTTConnectUserProperties(getCurrentTimestamp(), QXConstants::tenantID(), *user);
    } else {
        struct NoUser final : QXMQTTUserInfoProvider {
            std::optional<QString> uuid() const override { return std::nullopt; }
            std::optional<QString> accessToken() const override { return std::nullopt; }
        };
        properties = QXMQTTConnectUserProperties(getCurrentTimestamp(), QXConstants::tenantID(), NoUser());
    }
    channel->connectWith(uuid, accessToken, properties);
    defaultConnector->connectWith(uuid, accessToken, properties);

    QXSSLOptions crypto = plain;
    crypto.setCertficateFileName(QStringLiteral("ssl_certificate"));
    crypto.setCertPassword(qx::Settings::shared().string(QStringLiteral("push.clientCertificatePassword")));
    const auto cryptoConnector = cryptoMQ();
    cryptoConnector->setSslOptions(crypto);
    cryptoConnector->connectWith(uuid, accessToken, properties);

    std::lock_guard lock(m_mutex);
    m_hadConnected = true;
}

bool MQTTManager::hadConnected() const {
    std::lock_guard lock(m_mutex);
    return m_hadConnected;
}

void MQTTManager::reConnect() {
    if (!hadConnected()) return;
    const auto user = QXMQTTUserInfoProvider::current();
    if (!user) return;
    const auto token = user->accessToken();
    if (!token) return;
    connectWithUuid(user->uuid().value_or(QString()), *token);
}

void MQTTManager::applicationNetworkStatusChanged(int status) {
    Q_UNUSED(status);
    reConnect();
}

// ---- category notifications ----------------------------------------------------------------

void MQTTManager::postNotificationOf(QXMQTTTopicCategory category, const qx::Value &object) {
    const auto name = QXMQTTTopicCategoryNotificationName(category);
    if (!name) return;
    m_notificationCenter.post(*name, object);
}

qx::NotificationCenter::Token MQTTManager::observe(QXMQTTTopicCategory category,
                                                   qx::NotificationCenter::Handler handler,
                                                   qx::NotificationCenter::Delivery delivery) {
    // `unknown` has no notification name; an empty name would register for every category.
    const auto name = QXMQTTTopicCategoryNotificationName(category);
    if (!name || !handler) return 0;
    return m_notificationCenter.observe(*name, std::move(handler), delivery);
}

qx::Signal<qx::Value> MQTTManager::subscribe(QXMQTTTopicCategory category) {
    const auto name = QXMQTTTopicCategoryNotificationName(category);
    if (!name) return qx::Signal<qx::Value>::never();
    return qx::notificationSignal(*name, m_notificationCenter).map([](const qx::Notification &n) {
        return n.object;
    });
}

// ---- support delegate ----------------------------------------------------------------------

void MQTTManager::setServerTimeProvider(std::function<double()> provider) {
    std::lock_guard lock(m_mutex);
    m_serverTime = std::move(provider);
}

void MQTTManager::setDisplayAssetCurrencyProvider(std::function<QString()> provider) {
    std::lock_guard lock(m_mutex);
    m_displayAssetCurrency = std::move(provider);
}

double MQTTManager::getCurrentTimestamp() {
    std::function<double()> provider;
    {
        std::lock_guard lock(m_mutex);
        provider = m_serverTime;
    }
    return provider ? provider() : double(qx::Clock::current().wallMs());
}

QXMQTTLanguage MQTTManager::languageForPreference(int preference) {
    switch (preference) {
    case 1:
        return QXMQTTLanguage::simplifiedChinese;
    case 2:
        return QXMQTTLanguage::traditionalChinese;
    default:
        return QXMQTTLanguage::english;
    }
}

QXMQTTLanguage MQTTManager::getAppLanguage() {
    return languageForPreference(QXPreference::language());
}

std::optional<QXMQTTHostAndPort> MQTTManager::parseHostAndPort(const QString &address) {
    static const QRegularExpression scheme(QStringLiteral("^\\w+://"));
    QString rest = address;
    rest.remove(scheme);
    const QStringList parts = rest.split(QLatin1Char(':'));
    if (parts.size() != 2) return std::nullopt;
    QString port = parts[1];
    if (port.startsWith(QLatin1Char('+'))) port.remove(0, 1);
    if (port.isEmpty()) return std::nullopt;
    for (const QChar c : port)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    const qulonglong value = port.toULongLong(&ok);
    if (!ok || value > 65535) return std::nullopt;
    return QXMQTTHostAndPort(parts[0], quint16(value));
}

std::optional<QXMQTTHostAndPort> MQTTManager::getHostAndPortWithClientID(const QString &clientID) {
    Broker broker;
    if (clientID == QXMQTTClientIDs::httpChannel())
        broker = Broker::gateway;
    else if (clientID == QXMQTTClientIDs::defaultConnector())
        broker = Broker::push;
    else if (clientID == QXMQTTClientIDs::cryptoConnector())
        broker = Broker::cryptoPush;
    else
        return std::nullopt;
    QString address;
    if (m_options.brokerAddress) {
        address = m_options.brokerAddress(broker);
    } else {
        address = managerSettingAddress(broker);
        if (address.isEmpty()) {
            QXAPIManager &api = QXAPIManager::shared();
            address = broker == Broker::gateway ? api.gatewayHost()
                      : broker == Broker::push  ? api.MQTTHost()
                                                : api.cryptoMQTTHost();
        }
    }
    if (address.isEmpty()) return std::nullopt;
    return parseHostAndPort(address);
}

std::shared_ptr<qx::Executor> MQTTManager::getMQTTDelegateQueueWithClientID(const QString &) {
    return m_mqttDelegateQueue;
}

// ---- batches and log records ---------------------------------------------------------------

void MQTTManager::publishResponses(const QList<QXMQTTMessagePtr> &messages, const QString &clientID) {
    std::shared_ptr<QXMQ::Connector> crypto;
    {
        std::lock_guard lock(m_mutex);
        crypto = m_cryptoMQ;
    }
    const bool isCrypto = crypto && crypto->clientID() == clientID;
    std::weak_ptr<MQTTManager> weak = weak_from_this();
    QXMQTTPublisher::publishResponses(messages, isCrypto, [weak](QXMQTTTopicCategory category, const qx::Value &object) {
        qx::dispatch::postToMain([weak, category, object] {
            if (const auto self = weak.lock()) self->postNotificationOf(category, object);
        });
    });
}

void MQTTManager::log(const QXMQ::LogInfo &info) {
    const qx::log::Mask flag = managerLogFlag(info.level);
    if (flag == 0) return;
    qx::log::Record record;
    record.message = info.message;
    record.level = qx::log::mask();
    record.flag = flag;
    record.context = 0;
    record.file = info.where.file_name();
    record.function = info.where.function_name();
    record.line = unsigned(std::max<qint64>(0, info.line));
    record.timestampMs = qx::Clock::current().wallMs();
    qx::log::submit(std::move(record), false);
}

// ---- portfolio pushes ----------------------------------------------------------------------

QVariantMap MQTTManager::portfolioParams(qint64 accountId) {
    QVariantMap params;
    const auto user = QXMQTTUserInfoProvider::current();
    if (user) {
        if (const auto license = user->license()) params.insert(QStringLiteral("license"), *license);
    }
    params.insert(QStringLiteral("tenantId"), QXConstants::tenantID());
    params.insert(QStringLiteral("analysePnl"), true);
    QXPreference &preference = QXPreference::shared();
    params.insert(QStringLiteral("includeZero"), preference.showZeroPosition());
    params.insert(QStringLiteral("accountId"), accountId);
    if (user) {
        if (const auto entity = user->currentAccountEntityId()) params.insert(QStringLiteral("entityId"), *entity);
    }
    const quint64 pnlMode = preference.positionPnlCalculateMode();
    if (pnlMode == 1) params.insert(QStringLiteral("assetQuoteType"), QStringLiteral("ETH"));
    if (pnlMode == 2) params.insert(QStringLiteral("assetQuoteType"), QStringLiteral("OVERNIGHT"));
    const qint64 feeMode = preference.pnlCalcFeeMode();
    if (feeMode == 1) params.insert(QStringLiteral("feeModeType"), QStringLiteral("WITH_FEE"));
    if (feeMode == 2) params.insert(QStringLiteral("feeModeType"), QStringLiteral("WITHOUT_FEE"));
    QString currency = preference.displayCurrency();
    if (currency.isEmpty()) {
        std::function<QString()> provider;
        {
            std::lock_guard lock(m_mutex);
            provider = m_displayAssetCurrency;
        }
        if (provider) currency = provider();
    }
    params.insert(QStringLiteral("baseCurrency"), currency);
    return params;
}

QString MQTTManager::portfolioUnifyPushTopicOf(qint64 accountId) {
    return QXMQTTTopic::portfolioUnifyPushTopicWithLanguage(getAppLanguage(), QXMQTTDataType::pb,
                                                            portfolioParams(accountId));
}

QMap<qint64, QString> MQTTManager::portfolioUnifyPushTopics() const {
    std::lock_guard lock(m_mutex);
    return m_portfolioUnifyPushTopics;
}

void MQTTManager::checkPortfolioUnifyPushSubscriptionOf(const QList<qint64> &accountIds) {
    QStringList gone;
    QList<qint64> missing;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_portfolioUnifyPushTopics.begin(); it != m_portfolioUnifyPushTopics.end();) {
            if (!accountIds.contains(it.key())) {
                gone.append(it.value());
                it = m_portfolioUnifyPushTopics.erase(it);
            } else {
                ++it;
            }
        }
        for (qint64 id : accountIds)
            if (!m_portfolioUnifyPushTopics.contains(id) && !missing.contains(id)) missing.append(id);
    }
    const auto connector = defaultMQ();
    if (!gone.isEmpty()) connector->unsubscribeWithTopics(gone);
    QStringList added;
    for (qint64 id : missing) {
        const QString topic = portfolioUnifyPushTopicOf(id);
        std::lock_guard lock(m_mutex);
        m_portfolioUnifyPushTopics.insert(id, topic);
        added.append(topic);
    }
    if (!added.isEmpty())
        connector->subscribeWithTopicsQosCategory(added, QXMQTTQoS::atLeastOnce, QXMQTTTopicCategory::portfolioUnifyPush);
}

void MQTTManager::resubscribePortfolioUnifyPushOf(const QList<qint64> &accountIds) {
    QStringList old;
    {
        std::lock_guard lock(m_mutex);
        old = m_portfolioUnifyPushTopics.values();
    }
    const auto connector = defaultMQ();
    if (!old.isEmpty()) connector->unsubscribeWithTopics(old);
    QMap<qint64, QString> fresh;
    for (qint64 id : accountIds)
        fresh.insert(id, portfolioUnifyPushTopicOf(id));
    if (!fresh.isEmpty())
        connector->subscribeWithTopicsQosCategory(fresh.values(), QXMQTTQoS::atLeastOnce,
                                                  QXMQTTTopicCategory::portfolioUnifyPush);
    std::lock_guard lock(m_mutex);
    m_portfolioUnifyPushTopics = fresh;
}
