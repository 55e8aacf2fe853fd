// The stock model: the normalised identity of one instrument (symbol, market, security type,
// option fields, multi-leg legs) with its unique symbol, the key under which quotes, pushes,
// caches and watchlists match it. The base of order, position, brief and leg models.
#pragma once

#include "core/models/QXBaseModel.h"
#include "core/utilities/QXMarketType.h"
#include "core/utilities/QXSecType.h"
#include "platform/number.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class QXMLegStockModel;
using QXMLegStockModelPtr = std::shared_ptr<QXMLegStockModel>;

// Which order books an account segment holds: 1 securities, 2 futures, 4 crypto, 8 funds; 0 all.
enum QXAccountSegment : quint64 {
    QXAccountSegmentAll = 0,
    QXAccountSegmentSEC = 1,
    QXAccountSegmentFUT = 2,
    QXAccountSegmentDIGI = 4,
    QXAccountSegmentFUND = 8,
};

// Whether an option or combination has passed its expiry.
enum QXExpiryState : quint64 {
    QXExpiryStateNone = 0,
    QXExpiryStateExpired = 1,
    QXExpiryStatePartlyExpired = 2,
    QXExpiryStateNotExpired = 3,
};

// The market state a panel status gives (the market status service installs it).
struct QXMarketPanelState {
    bool inBidding = false;
    // 0 closed, 1 pre-market (HK: pre-opening), 2 regular, 3 after-hours (HK: closing auction).
    qint64 tradingStatus = 0;
    // The US overnight session is running.
    bool overnight = false;
};
QXHook<std::optional<QXMarketPanelState>(QXMarketType market)> &QXMarketPanelStateHook();

class QXStockModel : public QXBaseModel {
public:
    QXStockModel() = default;
    // Market, symbol and type assigned through their setters, symbol first.
    QXStockModel(QString market, QString symbol, QString secType);
    // A model whose identity is copied from `stock` (mergeFrom).
    explicit QXStockModel(const QXStockModel &stock, std::nullptr_t);
    QXStockModel(FromMessage tag)
        : QXBaseModel(tag) {}
    QXStockModel(const QXStockModel &) = default;
    QXStockModel &operator=(const QXStockModel &) = default;
    ~QXStockModel() override;

    // A stock of type "STK".
    static std::shared_ptr<QXStockModel> stockWithSTKSymbol(const QString &symbol, const QString &market);
    static std::shared_ptr<QXStockModel> futStockWithSymbol(const QString &symbol);
    // Checked construction from a dictionary: "market", "secType" and "symbol" must be texts,
    // else nothing (logged). The mapping then fills the model.
    static std::shared_ptr<QXStockModel> stockWithKeyValues(const QVariantMap &keyValues);
    static std::shared_ptr<QXStockModel> defaultUSMarketStock();
    static std::shared_ptr<QXStockModel> defaultHKMarketStock();
    static std::shared_ptr<QXStockModel> defaultAMarketStock();
    static std::shared_ptr<QXStockModel> defaultUKMarketStock();
    static std::shared_ptr<QXStockModel> defaultSIMarketStock();
    static std::shared_ptr<QXStockModel> defaultFUTMarketStock();
    static std::shared_ptr<QXStockModel> defaultQuarnStock();

    // --- Identity fields ---

    const QString &symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    const QString &market() const { return m_market; }
    // A-share codes become "SH" or "SZ" by the symbol, "SG" becomes "SI"; qx_market keeps the
    // enumeration of the code as given.
    void setMarket(const QString &market);
    const QString &secType() const { return m_secType; }
    void setSecType(const QString &secType);
    QXSecType qx_secType() const { return m_qxSecType; }
    QXMarketType qx_market() const { return m_qxMarket; }
    const QString &right() const { return m_right; }
    void setRight(const QString &right) { m_right = right.isNull() ? QString() : right.toUpper(); }
    const QString &strike() const { return m_strike; }
    void setStrike(const QString &strike) { m_strike = strike; }
    const QString &expiry() const { return m_expiry; }
    void setExpiry(const QString &expiry) { m_expiry = expiry; }
    virtual double expiryInterval() const { return m_expiryInterval; }
    void setExpiryInterval(double interval) { m_expiryInterval = interval; }
    const QString &localSymbol() const { return m_localSymbol; }
    void setLocalSymbol(const QString &symbol) { m_localSymbol = symbol; }
    const QString &originSymbol() const { return m_originSymbol; }
    void setOriginSymbol(const QString &symbol) { m_originSymbol = symbol; }
    const QString &secGroupType() const { return m_secGroupType; }
    void setSecGroupType(const QString &type) { m_secGroupType = type; }
    const QString &secSubType() const { return m_secSubType; }
    void setSecSubType(const QString &type) { m_secSubType = type; }
    const std::optional<qx::Number> &optionMultiplier() const { return m_optionMultiplier; }
    void setOptionMultiplier(std::optional<qx::Number> multiplier) { m_optionMultiplier = multiplier; }
    virtual bool isIndexStock() const { return m_isIndexStock; }
    void setIsIndexStock(bool index) { m_isIndexStock = index; }
    bool isStatic() const { return m_isStatic; }
    void setIsStatic(bool isStatic) { m_isStatic = isStatic; }
    const QString &cachedSymbol() const { return m_cachedSymbol; }
    void setCachedSymbol(const QString &symbol) { m_cachedSymbol = symbol; }

    // The count of price decimals the quote service gives for the instrument; nothing when not
    // given.
    virtual std::optional<qx::Number> maxScale() const { return m_maxScale; }
    virtual void setMaxScale(std::optional<qx::Number> maxScale) { m_maxScale = maxScale; }

    // --- Building ---

    void mapFields(JSONObject::Mapper &mapper) override;
    void didMapFields(JSONObject::Mapper &mapper) override;
    // Copies the identity of another model (through the setters); legs become detached copies.
    virtual void mergeFrom(const QXStockModel &other);
    // A detached plain copy of the identity, marked static.
    virtual std::shared_ptr<QXStockModel> baseStock() const;
    // After filling fields by hand: compile, compileExpiry, updateExtraInfos.
    void manualCompile();
    void compile();
    void compileExpiry();
    void updateExtraInfos();
    void resetUniqueSymbol() { m_uniqueSymbol.reset(); }
    // Sets the cached unique symbol directly (combinations completed from their legs).
    void setUniqueSymbol(const QString &uniqueSymbol) { m_uniqueSymbol = uniqueSymbol; }

    // --- Identity and queries ---

    QString uniqueSymbol() const;
    QString optionSymbol() const;
    QString optCombinedSymbol() const;
    QString optCombinedName() const;
    QString displaySymbol() const;
    QString strikeTrimedZero() const;
    bool isLegal() const;
    bool inBidding() const;
    // Parameters that open the instrument's quote page; nothing while there is no symbol.
    std::optional<QVariantMap> quoteOpenParams() const;
    // Option brief request parameters (OPT and FOPT with a symbol).
    std::optional<QVariantMap> optionBriefRequestParam() const;
    bool isStockSameTo(const QXStockModel *other) const;
    bool isStockSameTo(const QXStockModel *other, bool isTradable) const;
    bool isMatch(const QString &text) const;
    bool isContainsIn(quint64 segment) const;
    QXExpiryState isOutOfExpiry() const;
    QXExpiryState isOutOfExpiry(double nowMs) const;

    // --- Multi-leg combinations ---

    static QString symbolFromLegs(const QList<QXMLegStockModelPtr> &legs, const QString &stockSymbol,
                                  const std::optional<qx::Number> &comboContractShares = std::nullopt);
    // Leg texts to legs; a text of neither 6 nor 3 parts gives an empty leg (logged).
    static QList<QXMLegStockModelPtr> legsFromList(const QStringList &texts, const QString &market);
    static std::shared_ptr<QXStockModel>
    mlegStockWithStockSymbol(const QString &stockSymbol, const QString &market,
                             const QList<QXMLegStockModelPtr> &legs,
                             const std::optional<qx::Number> &comboContractShares = std::nullopt);
    static std::shared_ptr<QXStockModel>
    mlegStockWithCombinedSymbol(const QString &combinedSymbol, const QString &market,
                                const std::optional<qx::Number> &comboContractShares = std::nullopt);
    // Reduces the legs' counts to the smallest whole ratios, unless a leg already has one.
    static void updateLegRatiosWithLegs(const QList<QXMLegStockModelPtr> &legs,
                                        const std::optional<qx::Number> &contractSize);
    // Expiry, strike (digit runs by value), CALL before PUT, symbol.
    static bool legLessThan(const QXMLegStockModel &a, const QXMLegStockModel &b);

    const QList<QXMLegStockModelPtr> &legs() const { return m_legs; }
    void setLegs(const QList<QXMLegStockModelPtr> &legs);
    const QMap<QString, QList<QXMLegStockModelPtr>> &legMap() const { return m_legMap; }
    void updateMlegsInfo();
    // The legs of a type, for combinations; nothing for a blank type or a non-combination.
    std::optional<QList<QXMLegStockModelPtr>> legsFromSecType(const QString &secType) const;
    // 0 not a combination, 1 options only, 2 options with a stock leg.
    quint64 customOptionComboType() const;
    QString stockSymbol() const;
    void setStockSymbol(const QString &symbol) { m_stockSymbol = symbol; }
    QString watchlistSymbol() const;
    QString getCombinedSymbolWith(const QString &text, const QString &stockSymbol) const;
    QString getMlegWatchlistSymbolWith(const QString &text) const;
    bool isContainsStockSymbol(const QString &text) const;
    std::shared_ptr<QXStockModel> reversedMLEGStock() const;
    std::optional<QVariantMap> mlegOptRequestParam() const;
    void updateLegRatios() { updateLegRatiosWithLegs(m_legs, m_optionMultiplier); }

protected:
    // The key the underlying symbol of a combination is read from and written to.
    virtual QString stockSymbolKey() const { return QStringLiteral("stockSymbol"); }
    void compileSymbol(const QString &text);
    void applyBondYieldCorrection();
    void completeMLEG(const QVariantMap &dictionary);
    // A copy of the combination (legs detached) for the reversed combination.
    virtual std::shared_ptr<QXStockModel> makeDetachedCopy() const;

private:
    QString m_symbol;
    QString m_market;
    QString m_secType;
    QXSecType m_qxSecType = QXSecTypeUnknown;
    QXMarketType m_qxMarket = QXMarketTypeUnknown;
    QString m_right;
    QString m_strike;
    QString m_expiry;
    double m_expiryInterval = 0;
    QString m_localSymbol;
    QString m_originSymbol;
    QString m_secGroupType;
    QString m_secSubType;
    std::optional<qx::Number> m_optionMultiplier;
    std::optional<qx::Number> m_maxScale;
    bool m_isIndexStock = false;
    bool m_isStatic = false;
    QString m_cachedSymbol;
    QString m_stockSymbol;
    QList<QXMLegStockModelPtr> m_legs;
    QMap<QString, QList<QXMLegStockModelPtr>> m_legMap;

    // Lazily derived; not thread-safe, like the model itself.
    mutable std::optional<QString> m_uniqueSymbol;
    mutable std::optional<QString> m_optionSymbol;
    mutable std::optional<QString> m_optCombinedSymbol;
    mutable std::optional<QString> m_optCombinedName;
    mutable std::optional<QVariantMap> m_quoteOpenParams;
    mutable std::optional<QVariantMap> m_optionBriefRequestParam;
    mutable std::optional<QString> m_watchlistSymbol;
    mutable std::shared_ptr<QXStockModel> m_reversedMLEGStock;
    mutable quint64 m_customOptionComboType = 0;
    mutable std::optional<QVariantMap> m_mlegOptRequestParam;
};

using QXStockModelPtr = std::shared_ptr<QXStockModel>;
