// The MQTT client on Paho MQTT C++ (asynchronous client, MQTT 5).
//
// One Paho client per broker address, kept for the life of this object. Connection events are
// handled on a private serial queue (the strand), which owns the connection state; delegate
// callbacks go to the callback queue in the order the strand produced them. Paho's own
// automatic reconnection is off: a lost connection is re-opened here, with back-off, so that
// a refused CONNACK during reconnection never turns into a tight loop.
#include "net/push/mqtt_client.h"

#include "platform/serial_queue.h"

#include <mqtt/async_client.h>
#include <openssl/x509.h>

#include <atomic>
#include <map>

namespace qx::mqtt {

namespace paho_detail {

std::mutex g_logMutex;
LibraryLogHandler g_logHandler;
std::atomic<bool> g_logOn{false};
std::atomic<LibraryLogLevel> g_logLevel{LibraryLogLevel::info};

LibraryLogLevel levelOf(enum MQTTASYNC_TRACE_LEVELS level) {
    switch (level) {
    case MQTTASYNC_TRACE_MAXIMUM:
    case MQTTASYNC_TRACE_MEDIUM:
    case MQTTASYNC_TRACE_MINIMUM:
        return LibraryLogLevel::debug;
    case MQTTASYNC_TRACE_PROTOCOL:
        return LibraryLogLevel::info;
    case MQTTASYNC_TRACE_ERROR:
        return LibraryLogLevel::warning;
    case MQTTASYNC_TRACE_SEVERE:
    case MQTTASYNC_TRACE_FATAL:
        break;
    }
    return LibraryLogLevel::error;
}

enum MQTTASYNC_TRACE_LEVELS traceLevelFor(LibraryLogLevel level) {
    switch (level) {
    case LibraryLogLevel::debug:
        return MQTTASYNC_TRACE_MINIMUM;
    case LibraryLogLevel::info:
        return MQTTASYNC_TRACE_PROTOCOL;
    case LibraryLogLevel::warning:
        return MQTTASYNC_TRACE_ERROR;
    case LibraryLogLevel::error:
    case LibraryLogLevel::off:
        break;
    }
    return MQTTASYNC_TRACE_SEVERE;
}

void trace(enum MQTTASYNC_TRACE_LEVELS level, char *message) {
    LibraryLogHandler handler;
    {
        std::lock_guard lock(g_logMutex);
        handler = g_logHandler;
    }
    if (handler && message) handler(levelOf(level), QString::fromUtf8(message));
}

void applyTrace() {
    const LibraryLogLevel level = g_logLevel.load();
    if (g_logOn.load() && level != LibraryLogLevel::off) {
        MQTTAsync_setTraceLevel(traceLevelFor(level));
        MQTTAsync_setTraceCallback(&trace);
    } else {
        MQTTAsync_setTraceCallback(nullptr);
    }
}

std::string utf8(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString text(const std::string &s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

::mqtt::properties connectPropertiesFor(const ConnectProperties &p) {
    ::mqtt::properties props;
    if (p.sessionExpiryInterval)
        props.add(
            {::mqtt::property::SESSION_EXPIRY_INTERVAL, static_cast<int32_t>(*p.sessionExpiryInterval)});
    if (p.receiveMaximum)
        props.add({::mqtt::property::RECEIVE_MAXIMUM, static_cast<int32_t>(*p.receiveMaximum)});
    if (p.maximumPacketSize)
        props.add({::mqtt::property::MAXIMUM_PACKET_SIZE, static_cast<int32_t>(*p.maximumPacketSize)});
    if (p.topicAliasMaximum)
        props.add({::mqtt::property::TOPIC_ALIAS_MAXIMUM, static_cast<int32_t>(*p.topicAliasMaximum)});
    if (p.requestResponseInformation)
        props.add({::mqtt::property::REQUEST_RESPONSE_INFORMATION, *p.requestResponseInformation ? 1 : 0});
    if (p.requestProblemInformation)
        props.add({::mqtt::property::REQUEST_PROBLEM_INFORMATION, *p.requestProblemInformation ? 1 : 0});
    for (const UserProperty &u : p.userProperties)
        props.add({::mqtt::property::USER_PROPERTY, utf8(u.name), utf8(u.value)});
    if (!p.authenticationMethod.isEmpty())
        props.add({::mqtt::property::AUTHENTICATION_METHOD, utf8(p.authenticationMethod)});
    if (!p.authenticationData.isEmpty())
        props.add({::mqtt::property::AUTHENTICATION_DATA,
                   std::string(p.authenticationData.constData(), std::size_t(p.authenticationData.size()))});
    return props;
}

PublishProperties publishPropertiesOf(const ::mqtt::properties &props) {
    PublishProperties out;
    try {
        if (props.contains(::mqtt::property::RESPONSE_TOPIC))
            out.responseTopic = text(::mqtt::get<std::string>(props, ::mqtt::property::RESPONSE_TOPIC));
        if (props.contains(::mqtt::property::CORRELATION_DATA)) {
            const std::string data = ::mqtt::get<std::string>(props, ::mqtt::property::CORRELATION_DATA);
            out.correlationData = QByteArray(data.data(), qsizetype(data.size()));
        }
        if (props.contains(::mqtt::property::CONTENT_TYPE))
            out.contentType = text(::mqtt::get<std::string>(props, ::mqtt::property::CONTENT_TYPE));
        const std::size_t users = props.count(::mqtt::property::USER_PROPERTY);
        for (std::size_t i = 0; i < users; ++i) {
            const auto pair = ::mqtt::get<::mqtt::string_pair>(props, ::mqtt::property::USER_PROPERTY, i);
            out.userProperties.append({text(std::get<0>(pair)), text(std::get<1>(pair))});
        }
    } catch (const std::exception &) {
        // A malformed property leaves the rest as read so far.
    }
    return out;
}

// The broker URI: IPv6 literals in brackets.
std::string serverURI(bool tls, const QString &host, quint16 port) {
    QString h = host;
    if (h.contains(QLatin1Char(':')) && !h.startsWith(QLatin1Char('[')))
        h = QLatin1Char('[') + h + QLatin1Char(']');
    return utf8((tls ? QStringLiteral("ssl://") : QStringLiteral("tcp://")) + h + QLatin1Char(':') +
                QString::number(port));
}

} // namespace paho_detail

class PahoClient final : public Client {
public:
    explicit PahoClient(QString clientID);
    ~PahoClient() override;

    State state() const override;
    void connect() override;
    void disconnect() override;
    void subscribe(const QList<TopicFilter> &filters) override;
    void unsubscribe(const QStringList &topics) override;
    int publish(const QString &topic, const QByteArray &payload, int qos, bool retain,
                const PublishProperties &properties) override;

private:
    struct Core;
    std::shared_ptr<Core> m_core;
};

struct PahoClient::Core : std::enable_shared_from_this<PahoClient::Core> {
    enum class Phase { idle, connecting, up, closing, waiting };

    // Listeners of Paho's operations; the user context carries our operation number.
    struct Listener final : ::mqtt::iaction_listener {
        enum class Kind { connect, disconnect, subscribe, unsubscribe, publish };
        Listener(Core *core, Kind kind)
            : core(core)
            , kind(kind) {}
        void on_success(const ::mqtt::token &tok) override { core->onTokenDone(kind, tok, true); }
        void on_failure(const ::mqtt::token &tok) override { core->onTokenDone(kind, tok, false); }
        Core *core;
        Kind kind;
    };

    explicit Core(const QString &clientID)
        : strand(QStringLiteral("com.iquarn.mqtt.paho.") + clientID) {}

    // Callers: the strand. The owner's settings are read through it.
    std::mutex ownerMutex;
    PahoClient *owner = nullptr;

    std::atomic<State> state{State::disconnected};
    std::atomic<int> nextOperation{1};

    // Strand only.
    Phase phase = Phase::idle;
    bool wantConnection = false;
    bool automaticAttempt = false;
    bool reportClose = true;
    std::uint64_t attempt = 0;
    Client::Duration autoInterval{0};
    CancelToken reconnectTimer;
    CancelToken closeTimer;
    ::mqtt::token_ptr closeToken;

    // Operation numbers to the topics they carry (subscribe, unsubscribe).
    std::mutex operationsMutex;
    std::map<int, QStringList> operationTopics;

    // Receive thread: topic aliases of the current connection.
    std::mutex aliasMutex;
    std::map<int, QString> aliases;

    Listener connectListener{this, Listener::Kind::connect};
    Listener disconnectListener{this, Listener::Kind::disconnect};
    Listener subscribeListener{this, Listener::Kind::subscribe};
    Listener unsubscribeListener{this, Listener::Kind::unsubscribe};
    Listener publishListener{this, Listener::Kind::publish};
    // The TLS options of the current connection attempt (see startAttempt); replaced only when
    // no attempt is under way.
    std::unique_ptr<::mqtt::ssl_options> tlsOptions;
    std::unique_ptr<::mqtt::async_client> paho; // after the listeners and TLS options: destroyed first
    std::string pahoURI;
    SerialQueue strand;

    template <class Fn> void onStrand(Fn fn) {
        std::weak_ptr<Core> weak = weak_from_this();
        strand.post([weak, fn = std::move(fn)]() mutable {
            if (auto self = weak.lock()) fn(*self);
        });
    }

    void notify(std::function<void(ClientDelegate &)> task) {
        std::lock_guard lock(ownerMutex);
        if (owner) owner->notify(std::move(task));
    }

    // ---- connecting ---------------------------------------------------------------------

    void startAttempt(bool automatic) {
        std::string uri;
        ::mqtt::connect_options options;
        {
            std::lock_guard lock(ownerMutex);
            if (!owner) return;
            const bool tls = owner->tlsEnabled();
            uri = paho_detail::serverURI(tls, owner->host(), owner->port());
            options.set_mqtt_version(MQTTVERSION_5);
            options.set_clean_start(true);
            options.set_keep_alive_interval(static_cast<int>(owner->keepAlive().count()));
            options.set_connect_timeout(static_cast<int>(owner->connectTimeout().count()));
            options.set_automatic_reconnect(false);
            if (!owner->username().isEmpty()) options.set_user_name(paho_detail::utf8(owner->username()));
            if (!owner->password().isEmpty()) options.set_password(paho_detail::utf8(owner->password()));
            if (const auto props = owner->connectProperties())
                options.set_properties(paho_detail::connectPropertiesFor(*props));
            if (tls) {
                // The library's copies of the TLS options keep pointing into the original's
                // texts (the CA path at least), so the original lives here until the next
                // attempt, never as a temporary.
                tlsOptions = std::make_unique<::mqtt::ssl_options>();
                configureTls(*tlsOptions, owner->tlsSettings());
                options.set_ssl(*tlsOptions);
            }
        }
        if (!paho || pahoURI != uri) {
            // Only here while idle: the old client has no operation under way.
            paho.reset();
            try {
                paho = std::make_unique<::mqtt::async_client>(uri, paho_detail::utf8(ownerClientID()),
                                                              ::mqtt::create_options(MQTTVERSION_5));
            } catch (const std::exception &e) {
                failAttempt(std::nullopt, QStringLiteral("cannot create the MQTT client: %1").arg(e.what()));
                return;
            }
            pahoURI = uri;
            installHandlers();
        }
        phase = Phase::connecting;
        automaticAttempt = automatic;
        ++attempt;
        state = State::connecting;
        try {
            paho->connect(options, reinterpret_cast<void *>(static_cast<std::uintptr_t>(attempt)),
                          connectListener);
        } catch (const std::exception &e) {
            failAttempt(std::nullopt, QString::fromUtf8(e.what()));
        }
    }

    QString ownerClientID() {
        std::lock_guard lock(ownerMutex);
        return owner ? owner->clientID() : QString();
    }

    static void configureTls(::mqtt::ssl_options &ssl, const TlsSettings &tls) {
        ssl.set_enable_server_cert_auth(true);
        ssl.set_verify(true);
        if (!tls.caFile.isEmpty()) {
            // Both the named CA and the system's trust store.
            ssl.set_trust_store(paho_detail::utf8(tls.caFile));
            ssl.ca_path(X509_get_default_cert_dir());
        }
        if (!tls.certificateFile.isEmpty()) {
            ssl.set_key_store(paho_detail::utf8(tls.certificateFile));
            if (!tls.privateKeyFile.isEmpty()) ssl.set_private_key(paho_detail::utf8(tls.privateKeyFile));
            if (!tls.privateKeyPassword.isEmpty())
                ssl.set_private_key_password(paho_detail::utf8(tls.privateKeyPassword));
        }
    }

    void installHandlers() {
        std::weak_ptr<Core> weak = weak_from_this();
        paho->set_connection_lost_handler([weak](const std::string &cause) {
            if (auto self = weak.lock())
                self->onStrand([cause](Core &c) {
                    c.onLost(cause.empty() ? QStringLiteral("connection lost") : paho_detail::text(cause));
                });
        });
        paho->set_disconnected_handler([weak](const ::mqtt::properties &, ::mqtt::ReasonCode reason) {
            if (auto self = weak.lock())
                self->onStrand([reason](Core &c) {
                    const int code = static_cast<int>(reason);
                    c.notify([code](ClientDelegate &d) { d.mqttDidReceiveDisconnectReasonCode(code); });
                    c.onLost(QStringLiteral("disconnected by the broker (reason code %1)").arg(code));
                });
        });
        paho->set_message_callback([weak](::mqtt::const_message_ptr msg) {
            if (auto self = weak.lock()) self->onMessage(msg);
        });
    }

    void failAttempt(std::optional<int> reasonCode, const QString &error) {
        phase = Phase::idle;
        ++attempt;
        if (reasonCode && *reasonCode >= 0x80)
            notify([code = *reasonCode](ClientDelegate &d) { d.mqttDidConnectAck(code); });
        notify([error](ClientDelegate &d) { d.mqttDidDisconnect(error); });
        if (wantConnection && automaticAttempt) {
            // An automatic reconnection keeps trying until one succeeds or a disconnect is asked.
            state = State::connecting;
            scheduleReconnect();
        } else {
            state = State::disconnected;
        }
    }

    void onConnected(std::uint64_t which) {
        if (which != attempt || phase != Phase::connecting) {
            // A connection nobody waits for any more.
            if (phase == Phase::idle) close(false);
            return;
        }
        phase = Phase::up;
        state = State::connected;
        {
            std::lock_guard lock(ownerMutex);
            autoInterval = owner ? owner->autoReconnectFirstInterval() : Client::Duration(1000);
        }
        {
            std::lock_guard lock(aliasMutex);
            aliases.clear();
        }
        notify([](ClientDelegate &d) { d.mqttDidConnectAck(0); });
    }

    void onConnectFailed(std::uint64_t which, int reasonCode, const QString &message) {
        if (which != attempt || phase != Phase::connecting) return;
        failAttempt(reasonCode >= 0x80 ? std::optional<int>(reasonCode) : std::nullopt, message);
    }

    void onLost(const QString &cause) {
        if (phase != Phase::up) return;
        ++attempt;
        bool automatic = false;
        {
            std::lock_guard lock(ownerMutex);
            automatic = owner && owner->autoReconnect();
        }
        notify([cause](ClientDelegate &d) { d.mqttDidDisconnect(cause); });
        if (wantConnection && automatic) {
            phase = Phase::waiting;
            state = State::connecting;
            scheduleReconnect();
        } else {
            phase = Phase::idle;
            state = State::disconnected;
        }
    }

    void scheduleReconnect() {
        phase = Phase::waiting;
        Client::Duration delay = autoInterval;
        Client::Duration maxInterval{32000};
        {
            std::lock_guard lock(ownerMutex);
            if (owner) {
                maxInterval = owner->autoReconnectMaxInterval();
                if (delay <= Client::Duration::zero()) delay = owner->autoReconnectFirstInterval();
            }
        }
        autoInterval = std::min(delay * 2, maxInterval);
        reconnectTimer.cancel();
        std::weak_ptr<Core> weak = weak_from_this();
        const std::uint64_t which = attempt;
        reconnectTimer = strand.after(delay, [weak, which] {
            auto self = weak.lock();
            if (self && self->phase == Phase::waiting && self->attempt == which) self->startAttempt(true);
        });
    }

    // ---- closing ------------------------------------------------------------------------

    void close(bool report) {
        phase = Phase::closing;
        reportClose = report;
        const std::uint64_t which = ++attempt;
        try {
            closeToken = paho->disconnect(0, nullptr, disconnectListener);
        } catch (const std::exception &) {
            onClosed(); // nothing was open any more
            return;
        }
        // Should the library never confirm, the close is taken as done.
        std::weak_ptr<Core> weak = weak_from_this();
        closeTimer = strand.after(std::chrono::seconds(3), [weak, which] {
            auto self = weak.lock();
            if (self && self->attempt == which) self->onClosed();
        });
    }

    void onClosed() {
        if (phase != Phase::closing) return;
        closeTimer.cancel();
        closeToken.reset();
        phase = Phase::idle;
        // A connection attempt started after the caller's disconnect (both were queued) set the
        // state to connecting; with nothing wanted any more it must read disconnected again, or
        // no later connect would be taken.
        if (!wantConnection) state = State::disconnected;
        if (reportClose) notify([](ClientDelegate &d) { d.mqttDidDisconnect(std::nullopt); });
        if (wantConnection) startAttempt(false);
    }

    void requestConnect() {
        wantConnection = true;
        switch (phase) {
        case Phase::waiting:
            reconnectTimer.cancel();
            [[fallthrough]];
        case Phase::idle:
            startAttempt(false);
            break;
        case Phase::connecting:
        case Phase::up:
        case Phase::closing:
            break;
        }
    }

    void requestDisconnect() {
        wantConnection = false;
        switch (phase) {
        case Phase::waiting:
            reconnectTimer.cancel();
            phase = Phase::idle;
            ++attempt;
            notify([](ClientDelegate &d) { d.mqttDidDisconnect(std::nullopt); });
            break;
        case Phase::connecting:
        case Phase::up:
            close(true);
            break;
        case Phase::idle:
        case Phase::closing:
            break;
        }
    }

    // ---- operations ---------------------------------------------------------------------

    void onTokenDone(Listener::Kind kind, const ::mqtt::token &tok, bool ok) {
        const auto context = reinterpret_cast<std::uintptr_t>(tok.get_user_context());
        int reasonCode = static_cast<int>(tok.get_reason_code());
        switch (kind) {
        case Listener::Kind::connect: {
            // A refused MQTT 5 CONNACK comes back as the operation's return code.
            if (!ok && reasonCode < 0x80 && tok.get_return_code() >= 0x80) reasonCode = tok.get_return_code();
            QString message;
            if (!ok)
                message =
                    paho_detail::text(::mqtt::exception::printable_error(tok.get_return_code(), reasonCode));
            onStrand([ok, context, reasonCode, message](Core &c) {
                if (ok)
                    c.onConnected(context);
                else
                    c.onConnectFailed(context, reasonCode, message);
            });
            return;
        }
        case Listener::Kind::disconnect:
            onStrand([](Core &c) { c.onClosed(); });
            return;
        case Listener::Kind::subscribe: {
            const QStringList topics = takeTopics(int(context));
            QStringList accepted, failed;
            std::vector<::mqtt::ReasonCode> codes;
            if (ok) {
                try {
                    codes = tok.get_subscribe_response().get_reason_codes();
                } catch (const std::exception &) {
                }
            }
            for (qsizetype i = 0; i < topics.size(); ++i) {
                const bool good = ok && (std::size_t(i) >= codes.size() || int(codes[std::size_t(i)]) < 0x80);
                (good ? accepted : failed).append(topics[i]);
            }
            onStrand([accepted, failed](Core &c) {
                c.notify([accepted, failed](ClientDelegate &d) { d.mqttDidSubscribe(accepted, failed); });
            });
            return;
        }
        case Listener::Kind::unsubscribe: {
            const QStringList topics = takeTopics(int(context));
            if (ok)
                onStrand([topics](Core &c) {
                    c.notify([topics](ClientDelegate &d) { d.mqttDidUnsubscribe(topics); });
                });
            return;
        }
        case Listener::Kind::publish: {
            int code = reasonCode;
            if (!ok && code < 0x80) code = tok.get_return_code() >= 0x80 ? tok.get_return_code() : -1;
            QString reason;
            if (!ok)
                reason = paho_detail::text(::mqtt::exception::printable_error(tok.get_return_code(), reasonCode));
            onStrand([context, code, reason](Core &c) {
                c.notify([context, code, reason](ClientDelegate &d) { d.mqttDidPublish(int(context), code, reason); });
            });
            return;
        }
        }
    }

    QStringList takeTopics(int operation) {
        std::lock_guard lock(operationsMutex);
        auto it = operationTopics.find(operation);
        if (it == operationTopics.end()) return {};
        QStringList topics = std::move(it->second);
        operationTopics.erase(it);
        return topics;
    }

    int remember(const QStringList &topics) {
        const int operation = nextOperation.fetch_add(1);
        std::lock_guard lock(operationsMutex);
        operationTopics[operation] = topics;
        return operation;
    }

    void forget(int operation) {
        std::lock_guard lock(operationsMutex);
        operationTopics.erase(operation);
    }

    void onMessage(const ::mqtt::const_message_ptr &msg) {
        if (!msg) return;
        Message m;
        m.topic = paho_detail::text(msg->get_topic());
        const auto &props = msg->get_properties();
        if (props.contains(::mqtt::property::TOPIC_ALIAS)) {
            // The broker may name a topic once and then send only its alias.
            try {
                const int alias = ::mqtt::get<uint16_t>(props, ::mqtt::property::TOPIC_ALIAS);
                std::lock_guard lock(aliasMutex);
                if (!m.topic.isEmpty())
                    aliases[alias] = m.topic;
                else if (auto it = aliases.find(alias); it != aliases.end())
                    m.topic = it->second;
            } catch (const std::exception &) {
            }
        }
        const std::string &payload = msg->get_payload();
        m.payload = QByteArray(payload.data(), qsizetype(payload.size()));
        m.qos = msg->get_qos();
        m.retained = msg->is_retained();
        m.properties = paho_detail::publishPropertiesOf(props);
        notify([m = std::move(m)](ClientDelegate &d) { d.mqttDidReceiveMessage(m); });
    }

    void shutdown() {
        reconnectTimer.cancel();
        closeTimer.cancel();
        wantConnection = false;
        if (paho) {
            // Let a DISCONNECT under way (or a new one) go out before the client goes.
            try {
                if (phase == Phase::closing && closeToken)
                    closeToken->wait_for(std::chrono::seconds(2));
                else if (paho->is_connected())
                    paho->disconnect(0)->wait_for(std::chrono::seconds(2));
            } catch (const std::exception &) {
            }
            closeToken.reset();
            paho.reset();
        }
        phase = Phase::idle;
        state = State::disconnected;
    }
};

PahoClient::PahoClient(QString clientID)
    : Client(clientID)
    , m_core(std::make_shared<Core>(clientID)) {
    m_core->owner = this;
}

PahoClient::~PahoClient() {
    {
        std::lock_guard lock(m_core->ownerMutex);
        m_core->owner = nullptr;
    }
    std::shared_ptr<Core> core = m_core;
    core->strand.sync([core] { core->shutdown(); });
}

State PahoClient::state() const {
    return m_core->state.load();
}

void PahoClient::connect() {
    State expected = State::disconnected;
    if (!m_core->state.compare_exchange_strong(expected, State::connecting)) return;
    m_core->onStrand([](Core &c) { c.requestConnect(); });
}

void PahoClient::disconnect() {
    m_core->state = State::disconnected;
    m_core->onStrand([](Core &c) { c.requestDisconnect(); });
}

void PahoClient::subscribe(const QList<TopicFilter> &filters) {
    if (filters.isEmpty() || state() != State::connected) return;
    m_core->onStrand([filters](Core &c) {
        if (c.phase != Core::Phase::up || !c.paho) return;
        auto topics = std::make_shared<::mqtt::string_collection>();
        ::mqtt::iasync_client::qos_collection qos;
        QStringList names;
        for (const TopicFilter &f : filters) {
            topics->push_back(paho_detail::utf8(f.topic));
            qos.push_back(f.qos);
            names.append(f.topic);
        }
        const int operation = c.remember(names);
        try {
            c.paho->subscribe(topics, qos, reinterpret_cast<void *>(static_cast<std::uintptr_t>(operation)),
                              c.subscribeListener);
        } catch (const std::exception &) {
            c.forget(operation);
            c.notify([names](ClientDelegate &d) { d.mqttDidSubscribe({}, names); });
        }
    });
}

void PahoClient::unsubscribe(const QStringList &topics) {
    if (topics.isEmpty() || state() != State::connected) return;
    m_core->onStrand([topics](Core &c) {
        if (c.phase != Core::Phase::up || !c.paho) return;
        auto collection = std::make_shared<::mqtt::string_collection>();
        for (const QString &t : topics)
            collection->push_back(paho_detail::utf8(t));
        const int operation = c.remember(topics);
        try {
            c.paho->unsubscribe(collection, reinterpret_cast<void *>(static_cast<std::uintptr_t>(operation)),
                                c.unsubscribeListener);
        } catch (const std::exception &) {
            c.forget(operation);
        }
    });
}

int PahoClient::publish(const QString &topic, const QByteArray &payload, int qos, bool retain,
                        const PublishProperties &properties) {
    if (state() != State::connected) return 0;
    const int token = m_core->nextOperation.fetch_add(1);
    m_core->onStrand([=](Core &c) {
        bool sent = false;
        if (c.phase == Core::Phase::up && c.paho) {
            ::mqtt::properties props;
            if (!properties.responseTopic.isEmpty())
                props.add({::mqtt::property::RESPONSE_TOPIC, paho_detail::utf8(properties.responseTopic)});
            if (!properties.correlationData.isEmpty())
                props.add({::mqtt::property::CORRELATION_DATA,
                           std::string(properties.correlationData.constData(),
                                       std::size_t(properties.correlationData.size()))});
            if (!properties.contentType.isEmpty())
                props.add({::mqtt::property::CONTENT_TYPE, paho_detail::utf8(properties.contentType)});
            for (const UserProperty &u : properties.userProperties)
                props.add(
                    {::mqtt::property::USER_PROPERTY, paho_detail::utf8(u.name), paho_detail::utf8(u.value)});
            auto msg = ::mqtt::make_message(paho_detail::utf8(topic), payload.constData(),
                                            std::size_t(payload.size()), qos, retain);
            msg->set_properties(std::move(props));
            try {
                c.paho->publish(msg, reinterpret_cast<void *>(static_cast<std::uintptr_t>(token)),
                                c.publishListener);
                sent = true;
            } catch (const std::exception &) {
            }
        }
        if (!sent) c.notify([token](ClientDelegate &d) { d.mqttDidPublish(token, -1, QString()); });
    });
    return token;
}

std::unique_ptr<Client> makeClient(const QString &clientID) {
    return std::make_unique<PahoClient>(clientID);
}

void setLibraryLogHandler(LibraryLogHandler handler) {
    std::lock_guard lock(paho_detail::g_logMutex);
    paho_detail::g_logHandler = std::move(handler);
}

void setLibraryLogging(bool on) {
    paho_detail::g_logOn = on;
    paho_detail::applyTrace();
}

void setLibraryLogLevel(LibraryLogLevel level) {
    paho_detail::g_logLevel = level;
    paho_detail::applyTrace();
}

QString libraryName() {
    return QStringLiteral("PahoMQTT");
}

} // namespace qx::mqtt
