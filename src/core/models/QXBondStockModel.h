// The quote and reference records of bonds and bond yields.
#pragma once

#include "core/models/QXBaseStock.h"

#define QX_BOND_STOCK_FIELDS(X)                                                                              \
    X(QString, bondType, setBondType)                                                                        \
    X(QString, bondTypeName, setBondTypeName)                                                                \
    X(QString, subType, setSubType)                                                                          \
    X(QXOptionalDecimal, ytm, setYtm)                                                                        \
    X(QXOptionalDecimal, askYield, setAskYield)                                                              \
    X(QXOptionalDecimal, bidYield, setBidYield)                                                              \
    X(QXOptionalDecimal, couponDate, setCouponDate)                                                          \
    X(QXOptionalDecimal, couponRate, setCouponRate)                                                          \
    X(QXOptionalDecimal, maturityDate, setMaturityDate)                                                      \
    X(QXOptionalDecimal, issuePrice, setIssuePrice)                                                          \
    X(QXOptionalDecimal, minPurchaseAmount, setMinPurchaseAmount)                                            \
    X(QString, couponFrequency, setCouponFrequency)                                                          \
    X(QXOptionalDecimal, remainYears, setRemainYears)                                                        \
    X(QString, remains, setRemains)                                                                          \
    X(QXOptionalDecimal, accruedInterest, setAccruedInterest)                                                \
    X(QXOptionalDecimal, macDuration, setMacDuration)                                                        \
    X(QXOptionalDecimal, modDuration, setModDuration)                                                        \
    X(QXOptionalDecimal, convexity, setConvexity)                                                            \
    X(QString, issuer, setIssuer)                                                                            \
    X(QXOptionalDecimal, parValue, setParValue)                                                              \
    X(QXOptionalDecimal, issueSize, setIssueSize)                                                            \
    X(QXOptionalDecimal, issueDate, setIssueDate)                                                            \
    X(QString, currency, setCurrency)                                                                        \
    X(QString, cusip, setCusip)                                                                              \
    X(QString, timeZone, setTimeZone)                                                                        \
    X(QString, priority, setPriority)                                                                        \
    X(QString, sector, setSector)                                                                            \
    X(QString, riskLocation, setRiskLocation)                                                                \
    X(bool, redeemable, setRedeemable)                                                                       \
    X(QXOptionalDecimal, lastTradingDate, setLastTradingDate)

// 0 normal, 1 maturity near (7 days before until one day after), 4 matured.
enum QXBondContractState : quint64 {
    QXBondContractStateNormal = 0,
    QXBondContractStateNearMaturity = 1,
    QXBondContractStateMatured = 4,
};

class QXBondStockModel : public QXBaseStock {
public:
    using QXBaseStock::QXBaseStock;
    QX_BOND_STOCK_FIELDS(QX_MODEL_PROPERTY)

    // The base assignment, then the yields the push carries.
    bool assignPropertiesFromProtoQuotes(const QXProtoQuote &quote) override;
    QXBondContractState contractState() const;
    QXBondContractState contractState(double nowMs) const;
    // Exports carry the currency under "tradeCurrency" as well.
    void mapFields(JSONObject::Mapper &mapper) override;
};

namespace google::protobuf {
class Message;
}

// A bond quote record from a gateway message: a bond record for a "BOND" bond detail message,
// a bond-yield record for any other bond detail message, an empty base record otherwise.
std::shared_ptr<QXBaseStock> QXBondStockInstanceWithMessage(const google::protobuf::Message &message);

class QXBondYieldStockModel : public QXBaseStock {
public:
    using QXBaseStock::QXBaseStock;
    const QXOptionalDecimal &ytm() const { return m_ytm; }
    void setYtm(const QXOptionalDecimal &ytm) { m_ytm = ytm; }
    void mapFields(JSONObject::Mapper &mapper) override;

private:
    QXOptionalDecimal m_ytm;
};
