// The trading contract of a security for the current account: what the account may do with it
// (sides, order types, time in force, sessions, lot size and tick rules). Omnibus accounts get
// QXOminibusContractModel, broker-linked accounts QXIBContractModel; both keep the dictionary they
// came from and count as expired ten minutes of server time after they were made.
#pragma once

#include "core/models/QXBaseModel.h"
#include "core/trading/QXTradingStockModel.h"
#include "platform/error.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QXSecurity;

// One price band with its tick size. "end" missing or "Infinity" is unbounded; "type" tells which
// bounds belong to the band: "OPEN" (neither), "OPEN_CLOSED", "CLOSED" (both), "CLOSED_OPEN".
class QXTickSizeRange : public QXBaseModel {
public:
    std::optional<qx::Decimal> begin() const;
    std::optional<qx::Decimal> end() const; // none: unbounded
    const QString &type() const { return m_type; }
    const std::optional<qx::Decimal> &tickSize() const { return m_tickSize; }

    bool matchPrice(const qx::Decimal &price) const;
    // The tick of the first range that holds the price; none when no range does.
    static std::optional<qx::Decimal> tickOfPrice(const QList<std::shared_ptr<QXTickSizeRange>> &ranges,
                                                  const qx::Decimal &price);

    void mapFields(JSONObject::Mapper &mapper) override;

private:
    QString m_begin;
    QString m_end;
    QString m_type;
    std::optional<qx::Decimal> m_tickSize;
};
using QXIBTickSizeRange = QXTickSizeRange;

class QXTradeContractDelegate {
public:
    virtual ~QXTradeContractDelegate() = default;

    virtual bool contractLongAble() const = 0;
    virtual bool contractShortAble() const = 0;
    virtual bool contractTradeable() const = 0;
    virtual bool cdpTrabeable() const = 0;
    virtual bool canUsOvernightTrading() const = 0;
    virtual bool tradeFractionalShareEnable() const = 0;
    virtual std::optional<QString> contractCurrency() const = 0;
    // Order-type codes the contract allows, in contract order.
    virtual QStringList availableOrderTypeStrings() const = 0;
    // Order-type codes of the odd-lot capabilities, each once; empty for a broker-routed contract.
    virtual QStringList availableFractionalOrderTypeStrings() const = 0;
    virtual QStringList availableTimeInforceStrings() const = 0;
    // The distinct codes of the capabilities of that order type, in capability order; none when
    // nothing matches and always for a broker-routed contract.
    virtual std::optional<QStringList> timeInForceStringsForOrderType(const QString &orderType) const = 0;
    virtual std::optional<QStringList> tradingSessionStringsForOrderType(const QString &orderType) const = 0;
    virtual qint64 tradeLotSizeScale() const = 0;
    virtual QString oddTradeModel() const = 0;
    virtual std::optional<qx::Decimal> minTickOfPrice(const qx::Decimal &price) const = 0;
    // More than ten minutes of server time since the contract was made.
    virtual bool isExpired() const = 0;
};

// What the omnibus contract allows for one order type.
class QXContractCapability : public QXBaseModel {
public:
    QString orderType;
    QStringList timeInForces;
    QStringList tradingSessionTypes;
    bool oddLot = false;

    void mapFields(JSONObject::Mapper &mapper) override;
};

class QXAdvancedOrderTypeSupport : public QXBaseModel {
public:
    bool supported = false;
    QStringList availableOrderTypes;

    void mapFields(JSONObject::Mapper &mapper) override;
};

class QXOminibusContractLeg : public QXTradingStockModel {};

class QXOminibusContractModel : public QXTradingStockModel, public QXTradeContractDelegate {
public:
    static constexpr std::uint64_t kExpiryMs = 600000;

    // Built through the mapping, so it is stamped with the server time it was made at.
    static std::shared_ptr<QXOminibusContractModel> contractWithKeyValues(const QVariantMap &keyValues);

    bool needKeyValuesCache() const override { return true; }

    const QString &name() const { return m_name; }
    bool tradeable() const { return m_tradeable; }
    bool closeOnly() const { return m_closeOnly; }
    const std::optional<qint64> &contractId() const { return m_contractId; }
    const std::optional<qx::Decimal> &realLotSize() const { return m_realLotSize; }
    bool greyMarketSupported() const { return m_greyMarketSupported; }
    const QList<std::shared_ptr<QXOminibusContractLeg>> &contractLegs() const { return m_legs; }
    const QMap<QString, std::shared_ptr<QXAdvancedOrderTypeSupport>> &advancedOrderTypeSupports() const {
        return m_advancedOrderTypeSupports;
    }
    const std::optional<QString> &discountedStartAt() const { return m_discountedStartAt; }
    const std::optional<QString> &discountedEndAt() const { return m_discountedEndAt; }
    const QList<std::shared_ptr<QXTickSizeRange>> &tickSizes() const { return m_tickSizes; }

    bool contractLongAble() const override { return m_longAble; }
    bool contractShortAble() const override { return m_shortAble; }
    bool contractTradeable() const override { return m_tradeable; }
    bool cdpTrabeable() const override { return m_cdpTradeable; }
    bool canUsOvernightTrading() const override { return m_overnightTrading; }
    bool tradeFractionalShareEnable() const override { return m_fractionalShare; }
    std::optional<QString> contractCurrency() const override { return currency(); }
    QStringList availableOrderTypeStrings() const override;
    QStringList availableFractionalOrderTypeStrings() const override;
    QStringList availableTimeInforceStrings() const override;
    std::optional<QStringList> timeInForceStringsForOrderType(const QString &orderType) const override;
    std::optional<QStringList> tradingSessionStringsForOrderType(const QString &orderType) const override;
    qint64 tradeLotSizeScale() const override { return m_lotSizeScale; }
    QString oddTradeModel() const override { return m_oddTradeModel; }
    std::optional<qx::Decimal> minTickOfPrice(const qx::Decimal &price) const override;
    bool isExpired() const override;

    void mapFields(JSONObject::Mapper &mapper) override;

private:
    QString m_name;
    bool m_tradeable = false;
    bool m_closeOnly = false;
    bool m_longAble = false;
    bool m_shortAble = false;
    bool m_cdpTradeable = false;
    bool m_overnightTrading = false;
    bool m_fractionalShare = false;
    bool m_greyMarketSupported = false;
    std::optional<qint64> m_contractId;
    std::optional<qx::Decimal> m_realLotSize;
    qint64 m_lotSizeScale = 0;
    QString m_oddTradeModel;
    QList<std::shared_ptr<QXContractCapability>> m_capabilities;
    QList<std::shared_ptr<QXOminibusContractLeg>> m_legs;
    QMap<QString, std::shared_ptr<QXAdvancedOrderTypeSupport>> m_advancedOrderTypeSupports;
    std::optional<QString> m_discountedStartAt;
    std::optional<QString> m_discountedEndAt;
    QList<std::shared_ptr<QXTickSizeRange>> m_tickSizes;
};

// The contracts of one batch answer.
class QXOminibusContractGroup : public QXBaseModel {
public:
    QList<std::shared_ptr<QXOminibusContractModel>> responses;

    void mapFields(JSONObject::Mapper &mapper) override;
};

class QXIBContractModel : public QXBaseModel, public QXTradeContractDelegate {
public:
    static constexpr std::uint64_t kExpiryMs = 600000;

    static std::shared_ptr<QXIBContractModel> contractWithKeyValues(const QVariantMap &keyValues);

    bool needKeyValuesCache() const override { return true; }

    // Absent: the broker said nothing about short selling.
    const std::optional<bool> &shortable() const { return m_shortable; }
    const std::optional<qx::Decimal> &lotSize() const { return m_lotSize; }
    const QList<std::shared_ptr<QXIBTickSizeRange>> &minTicks() const { return m_minTicks; }

    bool contractLongAble() const override { return m_tradeable; }
    bool contractShortAble() const override { return m_shortable.value_or(false); }
    bool contractTradeable() const override { return m_tradeable; }
    bool cdpTrabeable() const override { return false; }
    bool canUsOvernightTrading() const override { return m_overnightTrading; }
    bool tradeFractionalShareEnable() const override { return m_fractionalShare; }
    std::optional<QString> contractCurrency() const override { return m_currency; }
    QStringList availableOrderTypeStrings() const override { return m_orderTypes; }
    QStringList availableFractionalOrderTypeStrings() const override { return {}; }
    QStringList availableTimeInforceStrings() const override { return m_timeInForces; }
    std::optional<QStringList> timeInForceStringsForOrderType(const QString &) const override {
        return std::nullopt;
    }
    std::optional<QStringList> tradingSessionStringsForOrderType(const QString &) const override {
        return std::nullopt;
    }
    qint64 tradeLotSizeScale() const override { return 0; }
    QString oddTradeModel() const override { return QString(); }
    std::optional<qx::Decimal> minTickOfPrice(const qx::Decimal &price) const override {
        return QXTickSizeRange::tickOfPrice(m_minTicks, price);
    }
    bool isExpired() const override;

    void mapFields(JSONObject::Mapper &mapper) override;

private:
    std::optional<bool> m_shortable;
    std::optional<qx::Decimal> m_lotSize;
    std::optional<QString> m_currency;
    bool m_tradeable = true;
    bool m_overnightTrading = false;
    bool m_fractionalShare = false;
    QStringList m_orderTypes;
    QStringList m_timeInForces;
    QList<std::shared_ptr<QXIBTickSizeRange>> m_minTicks;
};

class QXContractRequest;

// Receives the trading contract of a request when the account core has it.
class QXContractResponseDelegate {
public:
    virtual ~QXContractResponseDelegate() = default;
    virtual void contractOfContext(const QString &contextID,
                                   const std::shared_ptr<QXTradeContractDelegate> &contract,
                                   const std::optional<qx::Error> &error, const QXContractRequest &request,
                                   bool changed) = 0;
};

// The request for the trading contract of one security.
class QXContractRequest {
public:
    explicit QXContractRequest(std::weak_ptr<QXContractResponseDelegate> target)
        : m_target(std::move(target)) {}

    const std::weak_ptr<QXContractResponseDelegate> &target() const { return m_target; }
    const std::shared_ptr<QXSecurity> &security() const { return m_security; }
    void setSecurity(std::shared_ptr<QXSecurity> security) { m_security = std::move(security); }
    const QString &contextID() const { return m_contextID; }
    void setContextID(const QString &contextID) { m_contextID = contextID; }
    bool accountChanged() const { return m_accountChanged; }
    void setAccountChanged(bool changed) { m_accountChanged = changed; }

    // Hands the answer to the target, when it is still there.
    void respond(const std::shared_ptr<QXTradeContractDelegate> &contract,
                 const std::optional<qx::Error> &error, bool changed) const;

private:
    std::weak_ptr<QXContractResponseDelegate> m_target;
    std::shared_ptr<QXSecurity> m_security;
    QString m_contextID;
    bool m_accountChanged = false;
};

// Fetches the trading contracts of a list of securities and completes once when all have answered
// (successfully or not). The account layer installs the fetch of one security's contract.
class QXBatchFetchContracts : public std::enable_shared_from_this<QXBatchFetchContracts> {
public:
    using FetchCompletion = std::function<void(const std::shared_ptr<QXTradeContractDelegate> &contract,
                                               const std::optional<qx::Error> &error)>;
    static QXHook<void(const std::shared_ptr<QXSecurity> &security, FetchCompletion completion)> &
    fetchContract();

    static std::shared_ptr<QXBatchFetchContracts> fetch(QList<std::shared_ptr<QXSecurity>> securities,
                                                        std::function<void()> completion);

    QList<std::shared_ptr<QXTradeContractDelegate>> contracts() const;

private:
    QXBatchFetchContracts() = default;
    void start();
    void finishOne(qsizetype index, const std::shared_ptr<QXTradeContractDelegate> &contract);

    QList<std::shared_ptr<QXSecurity>> m_securities;
    std::function<void()> m_completion;
    mutable std::mutex m_mutex;
    QList<std::shared_ptr<QXTradeContractDelegate>> m_contracts;
    QVector<bool> m_answered;
    qsizetype m_pending = 0;
};
