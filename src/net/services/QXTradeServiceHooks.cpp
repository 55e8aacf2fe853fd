#include "net/services/QXTradeServiceHooks.h"

#include "core/trading/QXTradingHooks.h"
#include "core/utilities/QXCodePredicates.h"
#include "net/http/QXURLEncoding.h"
#include "net/services/QXOminibusTradeEngine.h"
#include "net/services/QXStockTradeEngine.h"
#include "net/services/QXVirtualTradeEngine.h"

void installTradeServiceHooks() {
    QXTradingHooks::fetchPlaceOrderID().set(
        [](const QString &symbol, QXTradingHooks::PlaceOrderIDCompletion completion) {
            QXStockTradeEngine::fetchPlaceOrderIDWithSymbol(symbol)->execute(
                [completion](const qx::Value &answer, const std::optional<qx::Error> &error) {
                    if (!completion) return;
                    const QString orderId =
                        answer.typeId() == QMetaType::QVariantMap
                            ? QXURLEncoding::parameterText(answer.toMap().value(QStringLiteral("orderId")))
                            : QString();
                    completion(orderId.isEmpty() ? std::nullopt : std::optional<QString>(orderId), error);
                });
        });
    QXTradingHooks::fetchOrderDetail().set([](const QString &orderId, const QString &accountType,
                                              const QString &accountId,
                                              QXTradingHooks::OrderDetailCompletion completion) {
        const auto deliver = [completion](const qx::Value &answer, const std::optional<qx::Error> &error) {
            if (!completion) return;
            if (error || answer.typeId() != QMetaType::QVariantMap) return completion(std::nullopt, error);
            completion(answer.toMap(), std::nullopt);
        };
        if (QXCodePredicates::isIBAccountType(accountType)) {
            QXStockTradeEngine::fetchOrderDetailWithOrderId(orderId, QString())->execute(deliver);
            return;
        }
        const QXOminibusTradeEngine::Maker maker = QXCodePredicates::isVirtualAccountType(accountType)
                                                       ? &QXVirtualTradeEngine::make
                                                       : &QXOminibusTradeEngine::make;
        QXOminibusTradeEngine::fetchOrderDetailWithOrderId(orderId, accountId, maker)->execute(deliver);
    });
}
