// What the order and position models need from the layers above them: the signed-in user's
// trade account, the quotes core's view of a security, and the trade service's place-order ids.
// The sign-in, quotes and trade-service layers install these at start-up; until then the
// fallbacks answer as if nobody were signed in and no service were reachable.
#pragma once

#include "core/utilities/QXHook.h"
#include "platform/error.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QXSecurity;
class QXStockModel;

struct QXTradingHooks {
    // The user's current trade account type ("ib…", "bs…", virtual ones); empty when signed out.
    static QXHook<QString()> &currentTradeAccountType();
    // The user's current trade account id ("50012345", "U1000001"); nothing when signed out.
    static QXHook<std::optional<QString>()> &currentAccountId();
    // Whether the quotes core reports trading unsupported for the stock's security.
    static QXHook<bool(const QXStockModel &stock)> &isTradeUnsupported();

    // The quotes core's shared security of a stock. The fallback makes a new security carrying
    // the stock.
    static QXHook<std::shared_ptr<QXSecurity>(const std::shared_ptr<QXStockModel> &stock)> &
    securityWithStock();

    // The signed-in institution, when the user signed in as one: its master account category, the
    // account it works in now, and whether it offers account groups and is signed in as a group.
    struct InstitutionContext {
        qint64 masterAccountCategory = 0;
        QString currentAccountId;
        bool offersGroups = false;
        bool isGroup = false;
    };
    static QXHook<std::optional<InstitutionContext>()> &institutionContext();

    using PlaceOrderIDCompletion =
        std::function<void(const std::optional<QString> &orderId, const std::optional<qx::Error> &error)>;
    // Asks the broker-linked trade service for a place-order id for the symbol. The fallback
    // fails at once: no service is reachable.
    static QXHook<void(const QString &symbol, PlaceOrderIDCompletion completion)> &fetchPlaceOrderID();

    using OrderDetailCompletion =
        std::function<void(const std::optional<QVariantMap> &detail, const std::optional<qx::Error> &error)>;
    // Loads an order's detail dictionary from the trade service of the account kind (broker-linked,
    // omnibus or institution, paper). The fallback fails at once: no service is reachable.
    static QXHook<void(const QString &orderId, const QString &accountType, const QString &accountId,
                       OrderDetailCompletion completion)> &
    fetchOrderDetail();

    static inline const QString kErrorDomain = QStringLiteral("com.iquarn.trading");
    enum ErrorCode : qint64 { ServiceUnavailable = 1, MissingOrderID = 2, IncompleteOrder = 3 };
};
