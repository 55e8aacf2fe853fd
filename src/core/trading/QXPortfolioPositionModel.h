// One position of an account, mapped from a position dictionary of the trading services or made
// from a pushed position snapshot. Quantities, prices and money are decimals; a value the service
// did not send stays absent.
//
// Profit and loss: the quantity is signed (negative for a short position), so one formula serves
// both sides. Per unit the cost is the average cost, except for options of broker-linked accounts,
// whose costs are quoted per contract and are divided by the multiplier:
//     market value = latest price × quantity × multiplier
//     cost         = unit cost × quantity × multiplier
//     unrealised   = market value − cost
//     P&L rate     = unrealised ÷ |cost|
// The multiplier is 1 when the service sends none.
#pragma once

#include "core/security/QXChangeNotifier.h"
#include "core/trading/QXTradingStockModel.h"
#include "core/utilities/QXOrderCodes.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <mutex>
#include <optional>

class QXFuturesContractModel;
class QXSecurity;

namespace com::quarnhold::alpha::asset {
class PositionSnapshot;
class ComplexPositionSnapshot;
class PositionSummarySnapshot;
class AssetAndPositionSnapshot;
} // namespace com::quarnhold::alpha::asset

// The scene a position is traded from: 0 opens (the combination with all legs positive), 1
// closes (the combination on the side that trades against the holding).
enum QXPositionOpenType : qint64 {
    QXPositionOpenTypeOpen = 0,
    QXPositionOpenTypeClose = 1,
};

// 0 not a combination, 1 a combination without a stock leg, 2 with one.
enum QXCustomOptionComboType : qint64 {
    QXCustomOptionComboTypeNone = 0,
    QXCustomOptionComboTypeOptions = 1,
    QXCustomOptionComboTypeWithStock = 2,
};

class QXPortfolioPositionModel : public QXTradingStockModel {
public:
    QXPortfolioPositionModel();
    QXPortfolioPositionModel(const QXPortfolioPositionModel &);
    QXPortfolioPositionModel &operator=(const QXPortfolioPositionModel &) = delete;
    ~QXPortfolioPositionModel() override;

    // A position carrying the stock's identity fields.
    static std::shared_ptr<QXPortfolioPositionModel> positionWithStock(const QXStockModel &stock);
    static std::shared_ptr<QXPortfolioPositionModel> positionWithKeyValues(const QVariantMap &keyValues);
    static std::shared_ptr<QXPortfolioPositionModel>
    instanceWithPositionSnapshot(const com::quarnhold::alpha::asset::PositionSnapshot &snapshot);
    static std::shared_ptr<QXPortfolioPositionModel> instanceWithComplexPositionSnapshot(
        const com::quarnhold::alpha::asset::ComplexPositionSnapshot &snapshot);

    // The key paths observers may watch; each update tells the observers of the paths whose values
    // changed, in this order.
    static const QStringList &observableKeyPaths();
    [[nodiscard]] QXChangeSubscription observe(const QString &keyPath,
                                               QXChangeNotifier::Callback observer) const {
        return m_notifier.notifier->observe(keyPath, std::move(observer));
    }

    // ---- identity and account ----
    const std::optional<qint64> &contractId() const { return m_contractId; }
    void setContractId(std::optional<qint64> id) { m_contractId = id; }
    const std::optional<QString> &accountId() const { return m_accountId; }
    void setAccountId(std::optional<QString> id) { m_accountId = std::move(id); }
    const QString &accountType() const { return m_accountType; }
    void setAccountType(const QString &type) { m_accountType = type; }
    const QString &underlyingContractName() const { return m_underlyingContractName; }
    const QStringList &comboTypes() const { return m_comboTypes; }
    void setComboTypes(const QStringList &types) { m_comboTypes = types; }
    // "<contractId>_<uniqueSymbol>" (the id empty when absent).
    QString uniqueKey() const;
    // The position's security within the account: the unique symbol, or the symbol.
    QString absoluteUniqueSymbol() const;
    QXCustomOptionComboType customOptionComboType() const;

    // ---- quantities ----
    const std::optional<qint64> &position() const { return m_position; }
    qint64 positionScale() const { return m_positionScale; }
    // Sets the quantity and notifies "position".
    void updatePosition(std::optional<qint64> position, qint64 scale);
    // position × 10^-positionScale, signed; none without a holding.
    std::optional<qx::Decimal> positionDecimal() const;
    const std::optional<qx::Decimal> &salableQty() const { return m_salableQty; }
    bool isOdd() const { return m_isOdd; }
    bool isLong() const { return positionDecimal().value_or(qx::Decimal(0)).signum() > 0; }
    bool isShort() const { return positionDecimal().value_or(qx::Decimal(0)).signum() < 0; }
    // The salable quantity (absolute) or the magnitude of the position, as plain text.
    QString quantityText(bool salable) const;

    // ---- prices, values, profit and loss ----
    const std::optional<qx::Decimal> &latestPrice() const { return m_latestPrice; }
    const std::optional<qx::Decimal> &averageCost() const { return m_averageCost; }
    const std::optional<qx::Decimal> &averageCostByAverage() const { return m_averageCostByAverage; }
    const std::optional<qx::Decimal> &averageCostOfCarry() const { return m_averageCostOfCarry; }
    const std::optional<qx::Decimal> &marketValue() const { return m_marketValue; }
    const std::optional<qx::Decimal> &unrealPnl() const { return m_unrealPnl; }
    const std::optional<qx::Decimal> &unrealPnlPercent() const { return m_unrealPnlPercent; }
    const std::optional<qx::Decimal> &realizedPnl() const { return m_realizedPnl; }
    const std::optional<qx::Decimal> &positionPnl() const { return m_positionPnl; }
    const std::optional<qx::Decimal> &pnlRate() const { return m_pnlRate; }
    const std::optional<qx::Decimal> &todayPnl() const { return m_todayPnl; }
    const std::optional<qx::Decimal> &todayPnlPercent() const { return m_todayPnlPercent; }
    const std::optional<qx::Decimal> &yesterdayPnl() const { return m_yesterdayPnl; }
    void setYesterdayPnl(std::optional<qx::Decimal> v);
    const std::optional<qx::Decimal> &mmValue() const { return m_mmValue; }
    const std::optional<qx::Decimal> &mmPercent() const { return m_mmPercent; }
    const std::optional<qx::Decimal> &positionsPercent() const { return m_positionsPercent; }
    const std::optional<qx::Decimal> &accruedInterest() const { return m_accruedInterest; }
    const std::optional<qx::Decimal> &paidDividend() const { return m_paidDividend; }
    const std::optional<qx::Decimal> &dividend() const { return m_dividend; }
    // The multiplier, 1 when none is sent.
    qx::Decimal effectiveMultiplier() const;
    // The cost of one unit in the price's terms (see the file comment); none without a cost.
    std::optional<qx::Decimal> unitCost(const std::optional<qx::Decimal> &cost) const;
    // unit cost × quantity × multiplier; none without a cost or a holding.
    std::optional<qx::Decimal> totalCost() const;
    // The comparable average cost: the unit cost of the average cost.
    std::optional<qx::Decimal> comparableAverageCost() const { return unitCost(m_averageCost); }

    // Per unit, at the latest price, signed by side, for each cost basis.
    const std::optional<qx::Decimal> &profitLossDiffByCost() const { return m_profitLossDiffByCost; }
    const std::optional<qx::Decimal> &profitLossDiffByAverageCost() const {
        return m_profitLossDiffByAverageCost;
    }
    const std::optional<qx::Decimal> &profitLossDiffByCarryCost() const {
        return m_profitLossDiffByCarryCost;
    }
    std::optional<qx::Decimal> profitLossDiff(const std::optional<qx::Decimal> &cost) const;
    void updateProfitLossDiff();
    // Recomputes the market value, the unrealised profit and its rate from the latest price, then
    // the per-unit differences, stamps the position and notifies what changed.
    void updateProperties();
    // A new latest price (a pushed or brief quote); an absent or unchanged price changes nothing.
    // Returns whether the price changed.
    bool updateLatestPrice(const std::optional<qx::Decimal> &price);
    // A brief quote's price for the user's P&L mode: taken only by US stock positions, and only
    // when it is not 0.
    bool updateBriefPrice(const std::optional<qx::Decimal> &price);
    // Milliseconds of server time of the last update; changes on every update.
    double timestamp() const { return m_timestamp; }
    void updateTimestamp();

    // ---- related models ----
    const std::shared_ptr<QXFuturesContractModel> &contractModel() const { return m_contractModel; }
    // Also takes the contract's name as the position's name.
    void setContractModel(std::shared_ptr<QXFuturesContractModel> contract);
    const QList<std::shared_ptr<QXPortfolioPositionModel>> &legPositions() const { return m_legPositions; }
    void setLegPositions(QList<std::shared_ptr<QXPortfolioPositionModel>> legs) {
        m_legPositions = std::move(legs);
    }
    // The combination with its legs on the other side; none for a position that is no combination.
    std::shared_ptr<QXPortfolioPositionModel> reversedMLEGStock() const;
    // A combination position's stock with positive leg ratios: the reversed combination for a short
    // position, else the combination itself; none for other positions.
    std::shared_ptr<QXPortfolioPositionModel> absolutePositiveMLEGStock() const;
    // The shared security of the position's underlying stock ("STK" in the position's market);
    // none for a plain stock position.
    std::shared_ptr<QXSecurity> stkSecurity() const;
    bool needSTKFinancial() const;

    // ---- side-aware operations ----
    // The security to trade for the position. Combinations: closing (1) with a sell trades the
    // reversed combination, with a buy the combination itself; opening (0) the combination with
    // positive legs. Everything else trades the position's own security.
    std::shared_ptr<QXSecurity> realTradeSecurityWith(qint64 openType, QXTradeAction tradeAction) const;
    // The signed quantity the position holds in the security: the position's own, negated for the
    // reversed combination it handed out for trading; none for another security.
    std::optional<qx::Decimal> sidablePositionToSecurity(const QXSecurity *security) const;
    std::optional<qx::Decimal> sidableSalableQtyToSecurity(const QXSecurity *security) const;
    // The comparable average cost, negated for the reversed combination.
    std::optional<qx::Decimal> sidableAverageCostToSecurity(const QXSecurity *security) const;

    // ---- texts ----
    QString displayPosition() const;
    QString displaySalableQuantity() const;
    QString displayAverageCost() const;
    QString displayLatestPrice() const;
    QString displayMarketValue() const;
    QString displayUnrealPNL() const;
    QString displayPNLRate() const;
    QString displayTodayPnl() const;
    QString displayRealizedPnl() const;
    QString displayPositionsPercent() const;
    QVariantMap displayedInfo() const;

    // Absent or empty keywords match; otherwise the upper-cased keyword is looked for in the
    // position's search text, and a combination also matches through its legs. Matches are
    // remembered.
    bool isMatch(const QString &keyword) const;

    void mapFields(JSONObject::Mapper &mapper) override;
    void didMapFields(JSONObject::Mapper &mapper) override;

private:
    QVariantMap observedValues() const;
    void notifyChanges(const QVariantMap &before);
    bool isSameSecurity(const QXSecurity &security) const;

    std::optional<qint64> m_contractId;
    std::optional<QString> m_accountId;
    QString m_accountType;
    QString m_underlyingContractName;
    QStringList m_comboTypes;
    std::optional<qint64> m_position;
    qint64 m_positionScale = 0;
    std::optional<qx::Decimal> m_salableQty;
    bool m_isOdd = false;
    std::optional<qx::Decimal> m_latestPrice;
    std::optional<qx::Decimal> m_averageCost;
    std::optional<qx::Decimal> m_averageCostByAverage;
    std::optional<qx::Decimal> m_averageCostOfCarry;
    std::optional<qx::Decimal> m_marketValue;
    std::optional<qx::Decimal> m_unrealPnl;
    std::optional<qx::Decimal> m_unrealPnlPercent;
    std::optional<qx::Decimal> m_realizedPnl;
    std::optional<qx::Decimal> m_positionPnl;
    std::optional<qx::Decimal> m_pnlRate;
    std::optional<qx::Decimal> m_todayPnl;
    std::optional<qx::Decimal> m_todayPnlPercent;
    std::optional<qx::Decimal> m_yesterdayPnl;
    std::optional<qx::Decimal> m_mmValue;
    std::optional<qx::Decimal> m_mmPercent;
    std::optional<qx::Decimal> m_positionsPercent;
    std::optional<qx::Decimal> m_accruedInterest;
    std::optional<qx::Decimal> m_paidDividend;
    std::optional<qx::Decimal> m_dividend;
    std::optional<qx::Decimal> m_profitLossDiffByCost;
    std::optional<qx::Decimal> m_profitLossDiffByAverageCost;
    std::optional<qx::Decimal> m_profitLossDiffByCarryCost;
    double m_timestamp = 0;
    std::shared_ptr<QXFuturesContractModel> m_contractModel;
    QList<std::shared_ptr<QXPortfolioPositionModel>> m_legPositions;
    // Each position has its own notifier; a copy starts without observers.
    struct NotifierHolder {
        NotifierHolder()
            : notifier(std::make_unique<QXChangeNotifier>()) {}
        NotifierHolder(const NotifierHolder &)
            : NotifierHolder() {}
        NotifierHolder &operator=(const NotifierHolder &) { return *this; }
        std::unique_ptr<QXChangeNotifier> notifier;
    };
    NotifierHolder m_notifier;

    struct LazyState {
        LazyState() = default;
        LazyState(const LazyState &) {}
        LazyState &operator=(const LazyState &) { return *this; }
        std::mutex mutex;
        QSet<QString> matchedKeywords;
        std::optional<QString> searchSource;
        std::shared_ptr<QXSecurity> stkSecurity;
        bool stkSecurityMade = false;
        std::optional<QXCustomOptionComboType> comboType;
        // The combination securities this position handed out, with their side (1 or -1).
        QList<std::pair<std::weak_ptr<QXSecurity>, int>> tradeSides;
    };
    mutable LazyState m_lazy;
};

// The summary of a segment's positions in a position answer or snapshot.
class QXPositionSegmentSummary : public QXBaseModel {
public:
    QString baseCurrency;
    std::optional<qx::Decimal> grossPositionValue;
    std::optional<qx::Decimal> totalPositionPnl;
    std::optional<qx::Decimal> totalTodayPnl;

    void mapFields(JSONObject::Mapper &mapper) override;
};

// All positions of an account in one answer: plain and combination positions with their summary.
class QXPortfolioPositionGroupModel : public QXBaseModel {
public:
    QXPortfolioPositionGroupModel() = default;
    explicit QXPortfolioPositionGroupModel(
        const com::quarnhold::alpha::asset::AssetAndPositionSnapshot &snapshot);

    static std::shared_ptr<QXPositionSegmentSummary>
    segmentSummaryFromSnapshot(const com::quarnhold::alpha::asset::PositionSummarySnapshot &summary);

    QList<std::shared_ptr<QXPortfolioPositionModel>> positions;
    QList<std::shared_ptr<QXPortfolioPositionModel>> complexPositions;
    std::shared_ptr<QXPositionSegmentSummary> segmentSummary;

    void mapFields(JSONObject::Mapper &mapper) override;
};
