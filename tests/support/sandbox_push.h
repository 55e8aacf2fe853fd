// The sandbox's push publisher as the integration tests drive and read it.
#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>

namespace qx::test {

// The quote and portfolio topics some client of the sandbox's broker follows, as the publisher
// read them from the broker's log; nothing when the sandbox does not answer.
inline std::optional<std::set<std::string>> followedPushTopics(int httpPort) {
    httplib::Client client("127.0.0.1", httpPort);
    const auto res = client.Get("/_sandbox/push/quotes");
    if (!res) return std::nullopt;
    const auto state = nlohmann::json::parse(res->body, nullptr, false);
    std::set<std::string> topics;
    if (state.is_object() && state.contains("topics"))
        for (const auto &topic : state["topics"])
            if (topic.is_string()) topics.insert(topic.get<std::string>());
    return topics;
}

inline bool isPushTopicFollowed(int httpPort, const std::string &topic) {
    const auto topics = followedPushTopics(httpPort);
    return topics && topics->contains(topic);
}

// How many quote pushes a second the publisher sends on each followed quote topic.
inline bool setPushRate(int httpPort, double perSecond) {
    httplib::Client client("127.0.0.1", httpPort);
    const auto res = client.Post("/_sandbox/push/quotes", nlohmann::json{{"ratePerSecond", perSecond}}.dump(),
                                 "application/json");
    return res && res->status == 200;
}

} // namespace qx::test
