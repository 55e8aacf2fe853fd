#include "net/http/QXBusinessName.h"

#include <QHash>

#include <array>

namespace qx_http_business {

constexpr std::array<const char *, 53> kRawValues = {
    "oauthlist", "oauth-global", "portal", "portal-activity", "portal-general", "hqlist", "watchlist",
    "apilist", "optionlist", "future-contract", "future-quote", "virtual-trade", "trade", "baas-trade",
    "community-gateway", "tesseract", "upgrade", "exceptionLog", "push", "quote-live-gateway", "crypto-push",
    "sensors", "depth", "guardian", "config_analytics", "customer", "customerSupport", "wechat", "weibo",
    "facebook", "instAccountCenter", "push2", "eps", "iap", "theme", "news", "bi-stream", "securities",
    "crypto-web", "hq-perm", "gcs-chat", "bff-mobile", "option-depth", "campaign", "ipip",
    "web-community-list", "logan", "mntReport", "account", "customerVirtual", "fa", "account-management",
    "grey-quote"};

static_assert(kRawValues.size() == static_cast<std::size_t>(QXBusinessName::greyQuote) + 1);

} // namespace qx_http_business

QString QXBusinessNameRawValue(QXBusinessName name) {
    const auto index = static_cast<std::size_t>(name);
    if (index >= qx_http_business::kRawValues.size()) return {};
    return QString::fromLatin1(qx_http_business::kRawValues[index]);
}

std::optional<QXBusinessName> QXBusinessNameFromRawValue(const QString &rawValue) {
    static const QHash<QString, QXBusinessName> byRawValue = [] {
        QHash<QString, QXBusinessName> table;
        for (std::size_t i = 0; i < qx_http_business::kRawValues.size(); ++i)
            table.insert(QString::fromLatin1(qx_http_business::kRawValues[i]), static_cast<QXBusinessName>(i));
        return table;
    }();
    const auto it = byRawValue.constFind(rawValue);
    if (it == byRawValue.constEnd()) return std::nullopt;
    return *it;
}

const QList<QXBusinessName> &QXBusinessNameAllCases() {
    static const QList<QXBusinessName> cases = [] {
        QList<QXBusinessName> all;
        for (std::size_t i = 0; i < qx_http_business::kRawValues.size(); ++i)
            all.append(static_cast<QXBusinessName>(i));
        return all;
    }();
    return cases;
}

bool QXBusinessNameIsPushOrGateway(QXBusinessName name) {
    const QString raw = QXBusinessNameRawValue(name);
    return raw == QLatin1String("push") || raw == QLatin1String("crypto-push") ||
           raw == QLatin1String("quote-live-gateway");
}
