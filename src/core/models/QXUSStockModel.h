// The quote record of a United States security, with its extended-hours snapshots: the current
// one (pre-market or after-hours, by its tag), the last pre-market and after-hours ones, and the
// overnight session.
#pragma once

#include "core/models/QXBaseStock.h"

#define QX_US_STOCK_FIELDS(X)                                                                                \
    X(QXOptionalDecimal, eps, setEps)                                                                        \
    X(QXOptionalDecimal, shortable, setShortable)                                                            \
    X(QXHourTradingModelPtr, preHourTrading, setPreHourTrading)                                              \
    X(QXHourTradingModelPtr, postHourTrading, setPostHourTrading)                                            \
    X(bool, overnightSupported, setOvernightSupported)                                                       \
    X(bool, boSrc, setBoSrc)                                                                                 \
    X(QXOptionalDecimal, adrRate, setAdrRate)                                                                \
    X(QXOptionalDecimal, adr, setAdr)                                                                        \
    X(QXOptionalDecimal, listingDate, setListingDate)                                                        \
    X(QXOptionalDecimal, bidAskSpread, setBidAskSpread)                                                      \
    X(QXOptionalDecimal, spreadScale, setSpreadScale)                                                        \
    X(bool, otc, setOtc)                                                                                     \
    X(QXOptionalDecimal, sharesOutstanding, setSharesOutstanding)                                            \
    X(QXOptionalDecimal, aum, setAum)                                                                        \
    X(QXOptionalDecimal, nav, setNav)                                                                        \
    X(qint64, type, setType)                                                                                 \
    X(QXOptionalDecimal, entitlementPrice, setEntitlementPrice)                                              \
    X(QXOptionalDecimal, premium, setPremium)                                                                \
    X(QXOptionalDecimal, expireDate, setExpireDate)                                                          \
    X(std::shared_ptr<QXULStockBriefModel>, ulStockBrief, setUlStockBrief)                                   \
    X(QString, ul, setUl)                                                                                    \
    X(QXOptionalDecimal, lastTradingDate, setLastTradingDate)                                                \
    X(QXOptionalDecimal, os, setOs)                                                                          \
    X(QXOptionalDecimal, lotSize, setLotSize)                                                                \
    X(QXOptionalDecimal, breakevenPoint, setBreakevenPoint)                                                  \
    X(QString, strikeCurrency, setStrikeCurrency)                                                            \
    X(QXOptionalDecimal, gearing, setGearing)                                                                \
    X(QXOptionalDecimal, totalIssueSize, setTotalIssueSize)                                                  \
    X(QXOptionalDecimal, entitlementRatio, setEntitlementRatio)                                              \
    X(QXOptionalDecimal, inOutPrice, setInOutPrice)                                                          \
    X(QXOptionalDecimal, delta, setDelta)                                                                    \
    X(QXOptionalDecimal, iv, setIv)                                                                          \
    X(QXOptionalDecimal, effectiveGearing, setEffectiveGearing)

class QXUSStockModel : public QXBaseStock {
public:
    using QXBaseStock::QXBaseStock;
    QX_US_STOCK_FIELDS(QX_MODEL_PROPERTY)

    const QXHourTradingModelPtr &hourTrading() const { return m_hourTrading; }
    void setHourTrading(QXHourTradingModelPtr snapshot) { m_hourTrading = std::move(snapshot); }
    // A dictionary becomes a new snapshot by key-value mapping.
    void setHourTrading(const QVariantMap &keyValues);
    const QXHourTradingModelPtr &overnightTrading() const { return m_overnightTrading; }
    void setOvernightTrading(QXHourTradingModelPtr snapshot) { m_overnightTrading = std::move(snapshot); }
    void setOvernightTrading(const QVariantMap &keyValues);

    // The base assignment, then the hour-trading and overnight snapshots; always true.
    bool assignPropertiesFromProtoQuotes(const QXProtoQuote &quote) override;
    void assignHourTradingProperties(const QXProtoQuote &quote);
    void assignOvernightTradingProperties(const QXProtoQuote &quote);
    // Split a snapshot tagged pre-market ("盘前") or after-hours ("盘后") into its own record.
    void updatePreHourTradingWith(const QXHourTradingModelPtr &snapshot);
    void updateAftHourTradingWith(const QXHourTradingModelPtr &snapshot);

    void mapFields(JSONObject::Mapper &mapper) override;

private:
    QXHourTradingModelPtr m_hourTrading;
    QXHourTradingModelPtr m_overnightTrading;
};
