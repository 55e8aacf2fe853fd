#include "push.h"

#include "common.pb.h"
#include "quote_common.pb.h"

#include <mqtt/async_client.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace sandbox::push {
namespace {

// What the gateway does with ordinary requests (the status request is always answered).
struct GatewayScript {
    std::string mode = "normal"; // "late": after delayMs; "twice": two answers; "never"
    int delayMs = 1500;
    bool enable = true;
    std::int64_t nextRequestInterval = 30;
    std::int64_t requests = 0;       // ordinary requests seen
    std::int64_t statusRequests = 0; // status requests seen
};

json scriptJson(const GatewayScript &s) {
    return {{"mode", s.mode},       {"delayMs", s.delayMs},   {"enable", s.enable},
            {"nextRequestInterval", s.nextRequestInterval}, {"requests", s.requests},
            {"statusRequests", s.statusRequests}};
}

// A deterministic price of a symbol, in the neighbourhood of 10…510.
double pushPriceOf(const std::string &symbol, std::uint64_t seed) {
    std::uint64_t h = 1469598103934665603ULL ^ seed;
    for (unsigned char c : symbol) h = (h ^ c) * 1099511628211ULL;
    return 10.0 + double(h % 50000) / 100.0;
}

std::vector<std::string> symbolsOf(const json &params) {
    std::vector<std::string> out;
    for (const char *key : {"symbols", "symbol"}) {
        const auto it = params.find(key);
        if (it == params.end()) continue;
        if (it->is_array()) {
            for (const auto &v : *it)
                if (v.is_string()) out.push_back(v.get<std::string>());
        } else if (it->is_string()) {
            std::string text = it->get<std::string>();
            std::size_t start = 0;
            while (start <= text.size()) {
                const std::size_t comma = text.find(',', start);
                const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (!part.empty()) out.push_back(part);
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        }
    }
    return out;
}

template <class M> std::string envelope(const M &answer) {
    com::quarnhold::common::ApiResultPB result;
    result.set_ret(0);
    result.set_servertime(nowMs());
    result.mutable_data()->PackFrom(answer);
    return result.SerializeAsString();
}

class PushServices {
public:
    bool start(Context &ctx, std::string &error) {
        {
            std::lock_guard lock(m_mutex);
            if (m_client) return true;
            m_seed = ctx.config.seed;
        }
        // Connected without the lock: the library calls the handlers before the connect ends.
        std::shared_ptr<mqtt::async_client> client;
        try {
            client = std::make_shared<mqtt::async_client>("tcp://127.0.0.1:" + std::to_string(ctx.mqttPort),
                                                          "quarntrade-sandbox-push-" + std::to_string(::getpid()),
                                                          mqtt::create_options(MQTTVERSION_5));
            std::weak_ptr<mqtt::async_client> weak = client;
            client->set_connected_handler([weak](const std::string &) {
                if (auto c = weak.lock()) subscribeRequests(*c);
            });
            client->set_message_callback([this](mqtt::const_message_ptr msg) { onRequest(msg); });
            auto options = mqtt::connect_options_builder()
                               .mqtt_version(MQTTVERSION_5)
                               .clean_start(true)
                               .keep_alive_interval(std::chrono::seconds(10))
                               .automatic_reconnect(std::chrono::milliseconds(100), std::chrono::seconds(1))
                               .finalize();
            client->connect(options)->wait_for(std::chrono::seconds(10));
        } catch (const std::exception &e) {
            error = std::string("push services cannot connect to the broker: ") + e.what();
            return false;
        }
        if (!client->is_connected()) {
            error = "push services cannot connect to the broker";
            return false;
        }
        std::lock_guard lock(m_mutex);
        m_client = std::move(client);
        m_worker = std::thread([this] { runLater(); });
        return true;
    }

    void stop() {
        std::shared_ptr<mqtt::async_client> client;
        {
            std::lock_guard lock(m_mutex);
            client = std::move(m_client);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_worker.joinable()) m_worker.join();
        if (client) {
            try {
                client->disconnect()->wait_for(std::chrono::seconds(2));
            } catch (const std::exception &) {
            }
        }
    }

    json script() {
        std::lock_guard lock(m_mutex);
        return scriptJson(m_script);
    }

    json setScript(const json &body) {
        std::lock_guard lock(m_mutex);
        if (body.contains("mode") && body["mode"].is_string()) m_script.mode = body["mode"].get<std::string>();
        if (body.contains("delayMs") && body["delayMs"].is_number_integer()) m_script.delayMs = body["delayMs"];
        if (body.contains("enable") && body["enable"].is_boolean()) m_script.enable = body["enable"];
        if (body.contains("nextRequestInterval") && body["nextRequestInterval"].is_number_integer())
            m_script.nextRequestInterval = body["nextRequestInterval"];
        return scriptJson(m_script);
    }

private:
    static void subscribeRequests(mqtt::async_client &client) {
        try {
            auto topics = mqtt::string_collection::create({"gateway/quote-realtime", "gateway/quote-history", "status"});
            client.subscribe(topics, mqtt::iasync_client::qos_collection{1, 1, 1});
        } catch (const std::exception &) {
        }
    }

    void onRequest(const mqtt::const_message_ptr &msg) {
        if (!msg) return;
        const auto &props = msg->get_properties();
        std::string path, correlation, prefix, accept;
        try {
            if (props.contains(mqtt::property::RESPONSE_TOPIC))
                path = mqtt::get<std::string>(props, mqtt::property::RESPONSE_TOPIC);
            if (!props.contains(mqtt::property::CORRELATION_DATA)) return;
            correlation = mqtt::get<std::string>(props, mqtt::property::CORRELATION_DATA);
            const std::size_t users = props.count(mqtt::property::USER_PROPERTY);
            for (std::size_t i = 0; i < users; ++i) {
                const auto pair = mqtt::get<mqtt::string_pair>(props, mqtt::property::USER_PROPERTY, i);
                if (std::get<0>(pair) == "resPrefix") prefix = std::get<1>(pair);
                if (std::get<0>(pair) == "accept") accept = std::get<1>(pair);
            }
        } catch (const std::exception &) {
            return;
        }
        // The answer goes below the requester's prefix; a prefix that is no plain topic is ignored.
        if (prefix.empty() || prefix.size() > 512 || prefix.find_first_of("+#") != std::string::npos) return;
        const bool status = msg->get_topic() == "status";
        const std::string topic = prefix + (status ? std::string("/status") : path);
        json params = json::parse(msg->get_payload_str(), nullptr, false);
        if (!params.is_object()) params = json::object();

        GatewayScript script;
        {
            std::lock_guard lock(m_mutex);
            if (status)
                ++m_script.statusRequests;
            else
                ++m_script.requests;
            script = m_script;
        }
        std::string payload;
        if (status) {
            payload = json{{"enable", script.enable}, {"nextRequestInterval", script.nextRequestInterval}}.dump();
            publish(topic, payload, correlation);
            return;
        }
        payload = answerFor(path, params, accept == "application/protobuf");
        if (script.mode == "never") return;
        if (script.mode == "late") {
            std::lock_guard lock(m_mutex);
            m_later.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(script.delayMs), topic,
                               payload, correlation});
            m_wake.notify_all();
            return;
        }
        publish(topic, payload, correlation);
        if (script.mode == "twice") publish(topic, payload, correlation);
    }

    std::string answerFor(const std::string &path, const json &params, bool protobuf) {
        const std::vector<std::string> symbols = symbolsOf(params);
        if (protobuf && path == "/stock_info/fundamental/all") {
            com::quarnhold::quote::GlobalFundamentalsPB answer;
            for (const std::string &s : symbols) {
                auto *item = answer.add_items();
                item->set_symbol(s);
                item->set_latestprice(pushPriceOf(s, m_seed));
                item->set_preclose(pushPriceOf(s, m_seed + 1));
                item->set_timestamp(nowMs());
            }
            return envelope(answer);
        }
        if (protobuf && path == "/api/global/bond/detail") {
            com::quarnhold::quote::BondDetailsPB answer;
            for (const std::string &s : symbols) {
                auto *item = answer.add_items();
                item->set_symbol(s);
            }
            return envelope(answer);
        }
        if (protobuf && (path == "/api/bond/candle_stick" || path == "/api/bond/time_trend")) {
            const std::string symbol = symbols.empty() ? std::string() : symbols.front();
            if (path == "/api/bond/candle_stick") {
                com::quarnhold::quote::BondKLineRespPB answer;
                answer.set_symbol(symbol);
                answer.set_period(params.value("period", std::string("day")));
                auto *bar = answer.add_items();
                bar->set_symbol(symbol);
                bar->set_close(pushPriceOf(symbol, m_seed));
                return envelope(answer);
            }
            com::quarnhold::quote::BondTimeTrendRespPB answer;
            answer.set_symbol(symbol);
            answer.add_items()->add_items()->set_price(pushPriceOf(symbol, m_seed));
            return envelope(answer);
        }
        // JSON answers: the requested symbols with a price each.
        json items = json::array();
        for (const std::string &s : symbols) items.push_back({{"symbol", s}, {"latestPrice", pushPriceOf(s, m_seed)}});
        return json{{"path", path}, {"items", items}, {"serverTime", nowMs()}}.dump();
    }

    void publish(const std::string &topic, const std::string &payload, const std::string &correlation) {
        std::shared_ptr<mqtt::async_client> client;
        {
            std::lock_guard lock(m_mutex);
            client = m_client;
        }
        if (!client) return;
        try {
            auto message = mqtt::make_message(topic, payload, 1, false);
            mqtt::properties props;
            props.add({mqtt::property::CORRELATION_DATA, correlation});
            message->set_properties(props);
            client->publish(message);
        } catch (const std::exception &) {
        }
    }

    struct Later {
        std::chrono::steady_clock::time_point due;
        std::string topic, payload, correlation;
    };

    // Late answers, in the order they fall due.
    void runLater() {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            if (m_later.empty()) {
                m_wake.wait(lock);
                continue;
            }
            auto next = m_later.begin();
            for (auto it = m_later.begin(); it != m_later.end(); ++it)
                if (it->due < next->due) next = it;
            if (m_wake.wait_until(lock, next->due) == std::cv_status::no_timeout) continue;
            Later item = *next;
            m_later.erase(next);
            lock.unlock();
            publish(item.topic, item.payload, item.correlation);
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::shared_ptr<mqtt::async_client> m_client;
    std::thread m_worker;
    bool m_stopping = false;
    std::deque<Later> m_later;
    GatewayScript m_script;
    std::uint64_t m_seed = 42;
};

PushServices &services() {
    static PushServices *instance = new PushServices; // lives to the end of the process
    return *instance;
}

void installPushRoutes(Context &ctx) {
    ctx.server.Get("/_sandbox/push/gateway",
                   [](const httplib::Request &, httplib::Response &res) { sendJson(res, services().script()); });
    ctx.server.Post("/_sandbox/push/gateway", [](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object()) {
            sendJson(res, {{"ok", false}, {"error", "a JSON object is expected"}}, 400);
            return;
        }
        sendJson(res, services().setScript(body));
    });
}

const RegisterRoutes kPushRoutes("push", installPushRoutes);

} // namespace

bool start(Context &ctx, std::string &error) {
    return services().start(ctx, error);
}

void stop() {
    services().stop();
}

} // namespace sandbox::push
