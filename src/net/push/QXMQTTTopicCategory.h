// Push topic categories and their notification names, the quality-of-service levels, and the
// trimming rule that turns a topic text into the key its category is filed under.
//
// The category numbers are part of the program's interface: observers everywhere register for
// pushes by these numbers.
#pragma once

#include <QList>
#include <QString>

#include <optional>

enum class QXMQTTQoS : int { atMostOnce = 0, atLeastOnce = 1, exactlyOnce = 2 };
std::optional<QXMQTTQoS> QXMQTTQoSFromRaw(int raw);

enum class QXMQTTTopicCategory : int {
    unknown = 0,
    quoteDetail = 1,
    quoteTrade = 2,
    quoteDeepAskBid = 3,
    asset = 4,
    position = 5,
    orderStatus = 6,
    fundsTransfer = 7,
    stockAlert = 8,
    stockIndice = 9,
    quotePermission = 10,
    simpleQuote = 11,
    tradeTick = 12,
    optionChain = 13,
    news = 14,
    ipo = 15,
    otherDeviceSignin = 16,
    masterDeviceChange = 17,
    pushDomain = 18,
    logUpload = 19,
    greyQuoteDetail = 20,
    portfolioUnifyPush = 21,
    unifyPushAppConfig = 22,
    appConfigBroadCastPush = 23,
    quoteNotify = 24,
    brokerQuoteHk = 25,
    oddDeepAskBidSi = 26,
};

// None outside 0…26.
std::optional<QXMQTTTopicCategory> QXMQTTTopicCategoryFromRaw(int raw);
// Every case in raw order.
const QList<QXMQTTTopicCategory> &QXMQTTTopicCategoryAllCases();
// "com.iquarn.mqtt.category." + word; none for `unknown`.
std::optional<QString> QXMQTTTopicCategoryNotificationText(QXMQTTTopicCategory category);
// The name posted and observed on the push manager's notification centre (the same text).
std::optional<QString> QXMQTTTopicCategoryNotificationName(QXMQTTTopicCategory category);

// The trimmed form of a topic: without a leading "delayed/" or "realtime/", without everything
// from the first "?", without one trailing "+" or "#" and then one trailing "/". None when
// nothing is left.
std::optional<QString> QXMQTTTrimTopic(const QString &topic);

// The category of a trimmed topic whose category is not known yet; none for no text or an
// unmatched topic (logged as a warning unless it starts with "quote").
std::optional<QXMQTTTopicCategory>
QXMQTTTopicCategoryWithTrimmedTopic(const std::optional<QString> &trimmedTopic);
