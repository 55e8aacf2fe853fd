#include "push.h"

#include "common.pb.h"
#include "market/exchange.h"
#include "market/universe.h"
#include "unified_asset_snapshot.pb.h"
#include "futures_depth.pb.h"
#include "hk_grey.pb.h"
#include "hk_quote_depth.pb.h"
#include "hk_option_depth.pb.h"
#include "option_depth.pb.h"
#include "quote.pb.h"
#include "quote_common.pb.h"
#include "quote_depth.pb.h"
#include "quote_tick.pb.h"

#include <mqtt/async_client.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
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

// The quote topics clients have subscribed, as the broker's log tells them: one line per
// topic of each SUBSCRIBE ("<time>: <client> <qos> <topic>") and UNSUBSCRIBE ("<time>:
// <client> <topic>"); a client's subscriptions end with its connection, all of them with a
// broker restart.
class SubscriptionLog {
public:
    void feed(const std::string &line) {
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos) return;
        const std::string text = line.substr(colon + 2);
        if (text.rfind("mosquitto version", 0) == 0 && text.find("starting") != std::string::npos) {
            m_byClient.clear();
            return;
        }
        if (text.rfind("Client ", 0) == 0 || text.rfind("Socket error on client ", 0) == 0) {
            const std::size_t start = text.rfind("Client ", 0) == 0 ? 7 : 23;
            const std::size_t end = text.find_first_of(" ,", start);
            const std::string client = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (text.find("disconnect") != std::string::npos || text.find("closed its connection") != std::string::npos)
                m_byClient.erase(client);
            return;
        }
        const std::size_t first = text.find(' ');
        if (first == std::string::npos) return;
        const std::string client = text.substr(0, first);
        const std::string rest = text.substr(first + 1);
        if (rest.size() > 2 && rest[0] >= '0' && rest[0] <= '2' && rest[1] == ' ' && followed(rest.substr(2))) {
            ++m_byClient[client][rest.substr(2)];
        } else if (followed(rest)) {
            auto it = m_byClient.find(client);
            if (it != m_byClient.end()) it->second.erase(rest);
        }
    }

    // Quote topics and the portfolio snapshot topics.
    static bool followed(const std::string &topic) {
        return topic.rfind("quote/", 0) == 0 || topic.rfind("api/portfolios/push/", 0) == 0;
    }

    std::set<std::string> topics() const {
        std::set<std::string> out;
        for (const auto &[client, topics] : m_byClient)
            for (const auto &[topic, count] : topics) out.insert(topic);
        return out;
    }

private:
    std::map<std::string, std::map<std::string, int>> m_byClient;
};

// One push for a quote topic "quote/<symbol>/<kind>/?…" in the form its kind asks for.
class QuoteFeed {
public:
    explicit QuoteFeed(std::uint64_t seed)
        : m_seed(seed) {}

    std::optional<std::string> next(const std::string &topic) {
        const std::size_t query = topic.find('?');
        std::string path = topic.substr(0, query);
        while (!path.empty() && path.back() == '/') path.pop_back();
        const std::size_t a = path.find('/');
        const std::size_t b = a == std::string::npos ? std::string::npos : path.find('/', a + 1);
        if (b == std::string::npos) return std::nullopt;
        const std::string symbol = path.substr(a + 1, b - a - 1);
        const std::string kind = path.substr(b + 1);
        State &st = m_states[symbol];
        if (st.price == 0) st.price = std::int64_t(pushPriceOf(symbol, m_seed) * 100);
        st.step = st.step * 6364136223846793005ULL + 1442695040888963407ULL;
        st.price = std::max<std::int64_t>(1, st.price + std::int64_t((st.step >> 33) % 21) - 10);
        const std::int64_t now = nowMs();
        namespace q = com::quarnhold::quote;
        if (kind == "detail" || kind == "trade" || kind == "simple" || kind == "option-chain") {
            q::Quote quote;
            quote.set_symbol(symbol);
            quote.set_timestamp(now);
            const auto setDecimal = [](q::Quote::OffsetDecimal *d, std::int64_t value, int offset) {
                d->set_longval(value);
                d->set_offset(offset);
            };
            setDecimal(quote.mutable_latestprice(), st.price, 2);
            setDecimal(quote.mutable_preclose(), std::int64_t(pushPriceOf(symbol, m_seed) * 100), 2);
            setDecimal(quote.mutable_askprice(), st.price + 1, 2);
            setDecimal(quote.mutable_bidprice(), st.price - 1, 2);
            setDecimal(quote.mutable_asksize(), 100 + std::int64_t(st.step % 900), 0);
            setDecimal(quote.mutable_bidsize(), 100 + std::int64_t((st.step >> 8) % 900), 0);
            st.volume += 100;
            setDecimal(quote.mutable_volume(), st.volume, 0);
            return quote.SerializeAsString();
        }
        if (kind == "tick-v2" || kind == "fut-tick") {
            // One trade after the day's ticks the tick pages serve: its index continues theirs.
            const market::Security *security = market::Universe::shared().find(symbol);
            const std::int64_t served =
                security ? static_cast<std::int64_t>(market::Universe::shared().ticks(*security, now).size()) : 0;
            st.sn = std::max(st.sn + 1, served);
            q::QuoteTick tick;
            tick.set_symbol(symbol);
            tick.set_timestamp(now);
            tick.set_sn(st.sn);
            tick.set_pricebase(st.price);
            tick.set_priceoffset(2);
            tick.add_time(now);
            tick.add_price(0);
            tick.add_volume(100);
            tick.add_partcode("XHKG");
            tick.set_ticktype(st.step % 2 ? "+" : "-");
            if (kind == "fut-tick") {
                // Futures ticks merge one to three trades.
                auto *merged = tick.add_mergedvols();
                const int trades = 1 + static_cast<int>(st.step % 3);
                merged->set_mergetimes(trades);
                for (int k = 0; k < trades; ++k) merged->add_vol(k + 1);
            }
            return tick.SerializeAsString();
        }
        if (kind == "quote-depth-hk") {
            q::HkQuoteDepth depth;
            depth.set_symbol(symbol);
            depth.set_timestamp(now);
            for (int i = 0; i < 5; ++i) {
                depth.add_askprice(float(st.price + 1 + i) / 100.0f);
                depth.add_askvolume(100 * (i + 1));
                depth.add_askcount(i + 1);
            }
            return depth.SerializeAsString();
        }
        if (kind == "quote-grey-hk") {
            // The grey-market session's quote with its order book around the walked price.
            q::HkGrey grey;
            grey.set_symbol(symbol);
            grey.set_type("STK");
            grey.set_timestamp(now);
            const auto setDecimal = [](q::HkGrey::OffsetDecimal *d, std::int64_t value, int offset) {
                d->set_longval(value);
                d->set_offset(offset);
            };
            setDecimal(grey.mutable_latestprice(), st.price, 2);
            grey.mutable_latesttime()->set_value("16:15");
            setDecimal(grey.mutable_preclose(), std::int64_t(pushPriceOf(symbol, m_seed) * 100), 2);
            st.volume += 100;
            setDecimal(grey.mutable_volume(), st.volume, 0);
            grey.mutable_minutebar()->mutable_timestamp()->set_value(now - now % 60000);
            setDecimal(grey.mutable_minutebar()->mutable_price(), st.price, 2);
            grey.set_offset(2);
            grey.set_biddepthpricebase(st.price - 1);
            grey.set_askdepthpricebase(st.price + 1);
            for (int i = 0; i < 5; ++i) {
                grey.add_biddepthprice(-i);
                grey.add_biddepthvolume(100 * (i + 1));
                grey.add_biddepthcount(i + 1);
                grey.add_askdepthprice(i);
                grey.add_askdepthvolume(100 * (i + 1));
                grey.add_askdepthcount(i + 1);
            }
            return grey.SerializeAsString();
        }
        if (kind == "quote-fut-lv2") {
            // Futures depth: unscaled offsets from each side's base; the reader applies `offset`.
            q::FuturesDepth depth;
            depth.set_symbol(symbol);
            depth.set_type("FUT");
            depth.set_timestamp(now);
            depth.set_offset(2);
            depth.mutable_biddepthpricebase()->set_value(st.price - 1);
            depth.mutable_askdepthpricebase()->set_value(st.price + 1);
            for (int i = 0; i < 5; ++i) {
                depth.add_biddepthprice(-i);
                depth.add_biddepthsize(10 * (i + 1));
                depth.add_askdepthprice(i);
                depth.add_askdepthsize(10 * (i + 1));
            }
            return depth.SerializeAsString();
        }
        if (kind == "option-depth") {
            // Option depth by exchange: unscaled offsets from each side's base.
            q::OptionDepth depth;
            depth.set_symbol(symbol);
            depth.set_type("OPT");
            depth.set_timestamp(now);
            depth.set_offset(2);
            depth.set_biddepthpricebase(st.price - 1);
            depth.set_askdepthpricebase(st.price + 1);
            for (int i = 0; i < 3; ++i) {
                depth.add_biddepthprice(-i);
                depth.add_biddepthsize(10 * (i + 1));
                depth.add_askdepthprice(i);
                depth.add_askdepthsize(10 * (i + 1));
                depth.add_time(now);
            }
            return depth.SerializeAsString();
        }
        if (kind == "option-depth-hk") {
            q::HkOptionDepth depth;
            depth.set_symbol(symbol);
            depth.set_type("OPT");
            depth.set_timestamp(now);
            depth.set_offset(2);
            depth.set_bidprice(st.price - 1);
            depth.set_askprice(st.price + 1);
            depth.set_mintick("0.01");
            for (int i = 0; i < 5; ++i) {
                depth.add_biddepthvolume(10 * (i + 1));
                depth.add_biddepthcount(i + 1);
                depth.add_askdepthvolume(10 * (i + 1));
                depth.add_askdepthcount(i + 1);
            }
            return depth.SerializeAsString();
        }
        if (kind.rfind("quote-", 0) == 0) {
            q::QuoteDepth depth;
            depth.set_symbol(symbol);
            // The topic's kind names the price type ("...-merge" for merged prices).
            depth.set_type(kind);
            depth.set_timestamp(now);
            depth.set_offset(2);
            depth.set_biddepthpricebase(st.price - 1);
            depth.set_askdepthpricebase(st.price + 1);
            for (int i = 0; i < 5; ++i) {
                depth.add_biddepthprice(-i);
                depth.add_biddepthvolume(100 * (i + 1));
                depth.add_askdepthprice(i);
                depth.add_askdepthvolume(100 * (i + 1));
            }
            return depth.SerializeAsString();
        }
        return std::nullopt;
    }

private:
    struct State {
        std::int64_t price = 0;
        std::int64_t volume = 0;
        std::int64_t sn = 0;
        std::uint64_t step = 1;
    };
    std::uint64_t m_seed;
    std::map<std::string, State> m_states;
};

class PushServices {
public:
    bool start(Context &ctx, const std::string &brokerLog, std::string &error) {
        {
            std::lock_guard lock(m_mutex);
            if (m_client) return true;
            m_seed = ctx.config.seed;
            m_brokerLog = brokerLog;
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
        m_quotes = std::thread([this] { runQuotes(); });
        m_exchangeListener = market::Exchange::shared().subscribe(
            [this](const market::TradingEvent &event) { onTradingEvent(event); });
        return true;
    }

    // Account pushes: the order, position or asset summary as JSON on the account topics, and
    // on every asset change the account's snapshot on each portfolio topic subscribed for it.
    void onTradingEvent(const market::TradingEvent &event) {
        switch (event.kind) {
        case market::TradingEvent::Kind::order:
            publishPlain("orderstatus/" + event.accountId, orderStatusEvent(event).dump(), 1);
            return;
        case market::TradingEvent::Kind::position:
            publishPlain("position/" + event.accountId, event.payload.dump(), 1);
            return;
        case market::TradingEvent::Kind::asset:
            publishPlain("asset", event.payload.dump(), 1);
            break;
        }
        std::set<std::string> portfolios;
        {
            std::lock_guard lock(m_mutex);
            for (const std::string &topic : m_subscriptions.topics())
                if (topic.rfind("api/portfolios/push/", 0) == 0 && portfolioAccount(topic) == digitsOf(event.accountId))
                    portfolios.insert(topic);
        }
        if (portfolios.empty()) return;
        const std::string snapshot = snapshotOf(event.accountId, event.payload);
        for (const std::string &topic : portfolios) publishPlain(topic, snapshot, 1);
    }

    // An order-status push names its omnibus account and carries the order as its event; the
    // terminal tells from the event's status and filled quantity whether the positions moved.
    static json orderStatusEvent(const market::TradingEvent &event) {
        return json{{"omnibus", true}, {"accountId", event.accountId}, {"data", event.payload}};
    }

    // Portfolio topics and snapshots name the account by number: "1000001" is account 1000001.
    static std::string digitsOf(const std::string &accountId) {
        std::string digits;
        for (char c : accountId)
            if (c >= '0' && c <= '9') digits += c;
        return digits.substr(0, 18);
    }

    // The "accountId" parameter of a portfolio topic.
    static std::string portfolioAccount(const std::string &topic) {
        const std::size_t at = topic.find("accountId=");
        if (at == std::string::npos) return {};
        const std::size_t start = at + 10;
        return topic.substr(start, topic.find('&', start) - start);
    }

    static double number(const json &object, const char *key) {
        const auto it = object.find(key);
        return it != object.end() && it->is_number() ? it->get<double>() : 0.0;
    }

    static std::string snapshotOf(const std::string &accountId, const json &assets) {
        com::quarnhold::alpha::asset::UnifiedAssetSnapshot snapshot;
        auto *account = snapshot.add_assetandpositionsnapshot();
        const std::string digits = digitsOf(accountId);
        account->set_accountid(digits.empty() ? 0 : std::stoll(digits));
        account->set_segtype(assets.value("segType", std::string("SEC")));
        account->set_timestamp(nowMs());
        auto *asset = account->mutable_assetsnapshot();
        asset->set_currency(assets.value("currency", std::string()));
        asset->set_accounttype(assets.value("accountType", std::string()));
        asset->set_cashbalance(number(assets, "cashBalance"));
        asset->set_netliquidation(number(assets, "netLiquidation"));
        asset->set_buyingpower(number(assets, "buyingPower"));
        asset->set_grosspositionvalue(number(assets, "grossPositionValue"));
        asset->set_unrealizedpnl(number(assets, "unrealizedPnl"));
        const json positions = market::Exchange::shared().positions(accountId, nowMs());
        const json &items = positions.is_array() ? positions : positions.value("items", json::array());
        for (const json &p : items) {
            if (!p.is_object()) continue;
            auto *position = account->add_positionsnapshot();
            position->set_symbol(p.value("symbol", std::string()));
        }
        snapshot.mutable_totalassetsummarysnapshot()->set_currency(assets.value("currency", std::string()));
        return snapshot.SerializeAsString();
    }

    // Publishes `count` quote pushes round-robin over `topics` as fast as the client takes
    // them; each push carries its send time in microseconds as its timestamp (latency probes).
    json burst(const std::vector<std::string> &topics, std::int64_t count) {
        namespace q = com::quarnhold::quote;
        std::shared_ptr<mqtt::async_client> client;
        {
            std::lock_guard lock(m_mutex);
            client = m_client;
        }
        if (!client || topics.empty() || count <= 0) return {{"ok", false}, {"sent", 0}};
        std::vector<std::string> symbols;
        for (const std::string &t : topics) {
            const std::size_t a = t.find('/');
            const std::size_t b = a == std::string::npos ? std::string::npos : t.find('/', a + 1);
            symbols.push_back(b == std::string::npos ? t : t.substr(a + 1, b - a - 1));
        }
        q::Quote quote;
        std::int64_t sent = 0;
        const auto started = std::chrono::steady_clock::now();
        for (std::int64_t i = 0; i < count; ++i) {
            const std::size_t k = std::size_t(i) % topics.size();
            quote.set_symbol(symbols[k]);
            quote.set_timestamp(std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count());
            quote.mutable_latestprice()->set_longval(18900 + i % 400);
            quote.mutable_latestprice()->set_offset(2);
            quote.mutable_preclose()->set_longval(18511);
            quote.mutable_preclose()->set_offset(2);
            quote.mutable_volume()->set_longval(5000000 + i);
            try {
                client->publish(mqtt::make_message(topics[k], quote.SerializeAsString(), 0, false));
                ++sent;
            } catch (const std::exception &) {
                // The client's send buffer is full: give it a moment.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                --i;
            }
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return {{"ok", true}, {"sent", sent}, {"seconds", seconds}};
    }

    json quotes() {
        std::lock_guard lock(m_mutex);
        return quotesJson();
    }

    json setQuotes(const json &body) {
        std::lock_guard lock(m_mutex);
        if (body.contains("ratePerSecond") && body["ratePerSecond"].is_number())
            m_ratePerSecond = std::clamp(body["ratePerSecond"].get<double>(), 0.0, 1000.0);
        return quotesJson();
    }

    void stop() {
        std::shared_ptr<mqtt::async_client> client;
        {
            std::lock_guard lock(m_mutex);
            client = std::move(m_client);
            m_stopping = true;
        }
        if (m_exchangeListener) market::Exchange::shared().unsubscribe(m_exchangeListener);
        m_exchangeListener = 0;
        m_wake.notify_all();
        if (m_worker.joinable()) m_worker.join();
        if (m_quotes.joinable()) m_quotes.join();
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
        if (!protobuf && path == "/etf/depth" && !symbols.empty()) {
            if (json depth = etfDepthAnswer(symbols.front()); !depth.is_null()) return depth.dump();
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

    json quotesJson() const {
        json topics = json::array();
        for (const std::string &t : m_subscriptions.topics()) topics.push_back(t);
        return {{"ratePerSecond", m_ratePerSecond}, {"topics", topics}, {"published", m_published}};
    }

    // Follows the broker's log and pushes quotes for the subscribed topics at the set rate.
    void runQuotes() {
        std::ifstream log;
        std::string pending;
        QuoteFeed feed(m_seed);
        auto nextRound = std::chrono::steady_clock::now();
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            if (!log.is_open()) log.open(m_brokerLog);
            if (log.is_open()) {
                char buffer[4096];
                while (true) {
                    log.read(buffer, sizeof buffer);
                    const std::streamsize n = log.gcount();
                    if (n <= 0) break;
                    pending.append(buffer, std::size_t(n));
                }
                log.clear(); // at the end for now; more may come
                std::size_t newline;
                while ((newline = pending.find('\n')) != std::string::npos) {
                    m_subscriptions.feed(pending.substr(0, newline));
                    pending.erase(0, newline + 1);
                }
            }
            const auto now = std::chrono::steady_clock::now();
            if (m_ratePerSecond > 0 && now >= nextRound) {
                nextRound = now + std::chrono::microseconds(std::int64_t(1e6 / m_ratePerSecond));
                const std::set<std::string> topics = m_subscriptions.topics();
                lock.unlock();
                std::int64_t sent = 0;
                for (const std::string &topic : topics) {
                    if (topic.rfind("quote/", 0) != 0) continue;
                    if (const auto payload = feed.next(topic)) {
                        publishPlain(topic, *payload);
                        ++sent;
                    }
                }
                lock.lock();
                m_published += sent;
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(20));
        }
    }

    void publishPlain(const std::string &topic, const std::string &payload, int qos = 0) {
        std::shared_ptr<mqtt::async_client> client;
        {
            std::lock_guard lock(m_mutex);
            client = m_client;
        }
        if (!client) return;
        try {
            client->publish(mqtt::make_message(topic, payload, qos, false));
        } catch (const std::exception &) {
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::shared_ptr<mqtt::async_client> m_client;
    std::thread m_worker;
    std::thread m_quotes;
    int m_exchangeListener = 0;
    std::string m_brokerLog;
    SubscriptionLog m_subscriptions;
    double m_ratePerSecond = 5;
    std::int64_t m_published = 0;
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
    ctx.server.Post("/_sandbox/push/burst", [](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("topics") || !body["topics"].is_array()) {
            sendJson(res, {{"ok", false}, {"error", "{\"topics\": [...], \"count\": n} is expected"}}, 400);
            return;
        }
        std::vector<std::string> topics;
        for (const auto &t : body["topics"])
            if (t.is_string() && t.get<std::string>().find_first_of("+#") == std::string::npos) topics.push_back(t);
        sendJson(res, services().burst(topics, body.value("count", std::int64_t(0))));
    });
    ctx.server.Get("/_sandbox/push/quotes",
                   [](const httplib::Request &, httplib::Response &res) { sendJson(res, services().quotes()); });
    ctx.server.Post("/_sandbox/push/quotes", [](const httplib::Request &req, httplib::Response &res) {
        const json body = json::parse(req.body, nullptr, false);
        if (!body.is_object()) {
            sendJson(res, {{"ok", false}, {"error", "a JSON object is expected"}}, 400);
            return;
        }
        sendJson(res, services().setQuotes(body));
    });
}

const RegisterRoutes kPushRoutes("push", installPushRoutes);

} // namespace

bool start(Context &ctx, const std::string &brokerLog, std::string &error) {
    return services().start(ctx, brokerLog, error);
}

void stop() {
    services().stop();
}

} // namespace sandbox::push
