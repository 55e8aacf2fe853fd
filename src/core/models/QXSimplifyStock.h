// A compact stock record: the identity of a stock model plus a display name. Hands out the
// fixed lists of each market's main indexes and the crypto entries that the index strips of
// the quote views show, and reduces a security to one.
#pragma once

#include "core/models/QXStockModel.h"
#include "core/utilities/QXHook.h"
#include "core/utilities/QXMarketType.h"

#include <QList>
#include <QString>

#include <memory>

class QXSecurity;

// The signed-in user's crypto quote level: 2 with the permission "cryptoQuoteLv1", else 1.
// The sign-in layer installs it; until then 1. (The Hong Kong crypto level comes from
// QXCurrentTradeAccountHKCryptoQuoteLevelHook.)
QXHook<quint64()> &QXCryptoQuoteLevelHook();

class QXSimplifyStock : public QXStockModel {
public:
    QXSimplifyStock() = default;
    QXSimplifyStock(const QString &market, const QString &symbol, const QString &nameCN,
                    const QString &secType = QStringLiteral("STK"));

    const QString &nameCN() const { return m_nameCN; }
    void setNameCN(const QString &nameCN) { m_nameCN = nameCN; }
    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    // The security's stock identity, its adaptor's display name and its name.
    static std::shared_ptr<QXSimplifyStock> instanceFromSecurity(const QXSecurity &security);
    // The main indexes of a market, new records on every call; empty for markets without a list.
    static QList<std::shared_ptr<QXSimplifyStock>> indexesWithMarket(QXMarketType market);
    // The bitcoin and ether entries by the user's crypto levels; nothing without either level.
    static std::shared_ptr<QXSimplifyStock> btcStock();
    static std::shared_ptr<QXSimplifyStock> ethStock();
    // The bitcoin entry when there is one (never the ether entry).
    static QList<std::shared_ptr<QXSimplifyStock>> ccIndexes();

    void mapFields(JSONObject::Mapper &mapper) override;

private:
    QString m_nameCN;
    QString m_name;
};
