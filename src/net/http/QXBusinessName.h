// The back-end services, by the names the host configuration carries ("businessName").
// The raw values are never derived from the case names: `live` is "push", `push` is
// "push2", `trade` is "apilist", `omnibusTrade` is "trade", `stock` is "hqlist".
#pragma once

#include <QList>
#include <QString>

#include <optional>

enum class QXBusinessName {
    oauth,
    oauthGlobal,
    portal,
    portalActivity,
    portalGeneral,
    stock,
    watchlist,
    trade,
    option,
    futContract,
    futQuote,
    virtualTrade,
    omnibusTrade,
    baasTrade,
    community,
    tesseract,
    upgrade,
    exceptionLog,
    live,
    gateway,
    cryptoPush,
    sensors,
    depth,
    guardian,
    configAnalytics,
    customer,
    customerSupport,
    wechat,
    weibo,
    facebook,
    instAccountCenter,
    push,
    eps,
    payment,
    stockTheme,
    news,
    messageService,
    securities,
    crypto,
    hqPerm,
    gcsChat,
    bffMobile,
    optionDepth,
    campaign,
    ipip,
    merun8,
    logan,
    mntReport,
    account,
    customerVirtual,
    fa,
    accountManagement,
    greyQuote,
};

QString QXBusinessNameRawValue(QXBusinessName name);
// Nothing for a text that is no case's raw value (case and spelling count).
std::optional<QXBusinessName> QXBusinessNameFromRawValue(const QString &rawValue);
// Every case, in declaration order.
const QList<QXBusinessName> &QXBusinessNameAllCases();
// True for the services whose hosts carry the quote push and its gateway: `live` ("push"),
// `cryptoPush` ("crypto-push") and `gateway` ("quote-live-gateway"); `push` ("push2") is not one.
bool QXBusinessNameIsPushOrGateway(QXBusinessName name);
