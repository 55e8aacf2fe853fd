// The shared live record of one instrument, held by std::shared_ptr: one per instrument (the
// quotes core's registry keeps them), updated in place by quotes and pushes, read by every view.
#pragma once

#include "core/models/QXBaseStock.h"
#include "core/models/QXStockModel.h"
#include "core/security/QXChangeNotifier.h"
#include "core/security/QXSecurityRecords.h"
#include "core/utilities/QXHook.h"
#include "core/utilities/QXMarketType.h"
#include "core/utilities/QXSecType.h"

#include <QString>

#include <memory>
#include <vector>

class QXSecurity;
class QXSecurityAdaptor;
class QXIndependentSecurity;
class QXStockBriefModel;
class QXUSOptionModel;
class QXMLegOptionModel;
class QXUSStockModel;
class QXHKStockModel;
class QXAStockModel;
class QXSIStockModel;
class QXUKStockModel;
class QXAUStockModel;
class QXNZStockModel;
class QXCCStockModel;
class QXBondStockModel;
class QXBondYieldStockModel;
class QXComboStrategyModel;
class QXSecurityTradeModelProtocol;

// What a view hears about a record it shows. Every method is optional. Monitors are held weakly
// and told on the main thread.
class QXSecurityMonitorProtocol {
public:
    virtual ~QXSecurityMonitorProtocol() = default;
    virtual void propertyUpdatedOfSecurity(QXSecurity &) {}
    virtual void thumbnailTrendUpdatedOfSecurity(QXSecurity &) {}
    virtual void tradingTimesChangedOfSecurity(QXSecurity &) {}
    virtual void greyMarketStateChangedOfSecurity(QXSecurity &) {}
    virtual void independentPropertyUpdatedOfSecurity(QXSecurity &) {}
    virtual void futTradingSessionChangedOfSecurity(QXSecurity &) {}
    virtual void tradingSessionChangedOfSecurity(QXSecurity &) {}
};

// The registry's record for a stock (the quotes core installs itself); until then a new record
// that nobody shares.
QXHook<std::shared_ptr<QXSecurity>(const std::shared_ptr<QXStockModel> &stock)> &QXSecurityRegistryHook();
// The signed-in user signed in only through an outside account provider.
QXHook<bool()> &QXThreeLoginOnlyHook();

// The signed-in user's quote permissions as the sign-in core computes them.
struct QXQuotePermissions {
    QList<qint64> usQuoteList; // 0 usStockQuote, 1 limited, 2 basic, 3..9 level-2 feeds
    quint64 usOptionLevel = 1; // bits: 2 delayed, 4 level 1, 8 level 1 limited, 16 level 2, 32 limited
    quint64 hkOptionLevel = 1; // bits: 2 lv1, 4 lv2, 8 lv1 limited, 16 lv1 delayed, 32 lv2 limited
    quint64 siLevel = 1;       // bits: 2 lv1, 4 lv1 delayed, 8 lv2, 16 lv2 limited
    qint64 ukLevel = 2;        // 1 level 1
    qint64 aLevel = 0;         // 1 level 1
    qint64 auLevel = 0;        // 1 full, 2 limited
    qint64 hkCryptoLevel = 1;  // 2 with level 1
    bool hkRealTime = false;
    quint64 usOtcQuote = 0; // bits: 1 lv1, 2 lv0
    quint64 nzStkQuote = 0; // bits: 2 lv0, 4 lv2
    quint64 usStkQuote = 0;
    bool institutionLogin = false;
    // The futures levels of an exchange: 1 lv1, 2 lv1 limited, 4 lv2, 5 lv2 limited, 6 delayed.
    std::function<QList<qint64>(const QString &exchangeCode)> futQuoteLevels;
    // Trade account facts used by the inquiry and session tests.
    bool virtualTradeAccount = false;
    bool ibTradeAccount = false;
    bool contraNatureAccount = false;
    QString license;
};
QXHook<QXQuotePermissions()> &QXQuotePermissionsHook();
// The daylight-saving periods of a market ("US", "AU", "UK"): start and end in milliseconds,
// ascending (the shipped table "config_daylightSavingTime").
QXHook<QVariantList(const QString &marketKey)> &QXDaylightSavingPeriodsHook();
// The contract engine's trading-time request for a futures contract; the completion gets the
// trading times, or nothing on failure, on the main thread.
QXHook<void(const QString &contractCode,
            std::function<void(std::shared_ptr<QXFuturesContractTradingTimeModel>)> completion)> &
QXContractTradingTimeFetchHook();

class QXSecurity : public QXBaseModel, public std::enable_shared_from_this<QXSecurity> {
public:
    QXSecurity();
    // A record of the stock identity (market, symbol, type).
    QXSecurity(QString market, QString symbol, QString secType);
    ~QXSecurity() override;
    QXSecurity(const QXSecurity &) = delete;
    QXSecurity &operator=(const QXSecurity &) = delete;

    // A new record of the stock's detached copy; NOTE and FCN records take the note texts.
    static std::shared_ptr<QXSecurity> securityWithStock(const std::shared_ptr<QXStockModel> &stock);
    // The registry's record of the default stock.
    static std::shared_ptr<QXSecurity> QRNX();

    // --- Identity ---

    const std::shared_ptr<QXStockModel> &stock() const { return m_stock; }
    void setStock(std::shared_ptr<QXStockModel> stock);
    const QString &symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol) { m_symbol = symbol; }
    const QString &market() const { return m_market; }
    void setMarket(const QString &market);
    const QString &secType() const { return m_secType; }
    void setSecType(const QString &secType);
    const QString &secSubType() const { return m_secSubType; }
    QXMarketType qx_market() const { return m_qxMarket; }
    QXSecType qx_secType() const { return m_qxSecType; }
    const QString &name() const { return m_name; }
    const QString &nameCN() const { return m_nameCN; }

    // Computed once while the stock is set (null before).
    QString identifier() const;
    QString symbolIdentifier() const;
    QString mqttSymbol() const;
    QString localSymbol() const;
    QString description() const;

    // Warrants derive these from their market model when the stock does not carry them.
    QString right() const;
    QString expiry() const;
    QString strike() const;
    double expiryInterval() const;
    std::optional<qint64> distanceToExpiry() const;
    std::optional<QVariantMap> quoteOpenParams() const;

    // The same instrument (options compare strikes as numbers). identityHash() agrees with it,
    // so records can key hashed containers by instrument.
    bool isEqualTo(const QXSecurity &other) const;
    std::size_t identityHash() const;
    bool isMatchTradingObject(const QXStockModel *stock) const;
    bool isSameToStock(const QXStockModel *stock, bool isTradable) const;
    bool isSameToSecurity(const QXSecurity *security, bool isTradable) const;

    // --- Stock model and typed views ---

    // The quote record; made on first read by type and market. Nothing for a market without a
    // quote record (logged).
    const std::shared_ptr<QXBaseStock> &stockModel() const;
    // A quote record of the class the type and market call for is taken (the record is then
    // detail-ready); another class is refused (logged). A plain identity (not a quote record)
    // sets the stock while the record has none or names the same instrument.
    void setStockModel(std::shared_ptr<QXStockModel> model);
    bool isDetailReady() const { return m_isDetailReady; }

    std::shared_ptr<QXUSOptionModel> optionModel() const;
    std::shared_ptr<QXMLegOptionModel> mlegOptionModel() const;
    std::shared_ptr<QXUSStockModel> usStockModel() const;
    std::shared_ptr<QXHKStockModel> hkStockModel() const;
    std::shared_ptr<QXUKStockModel> ukStockModel() const;
    std::shared_ptr<QXAStockModel> aStockModel() const;
    std::shared_ptr<QXSIStockModel> siStockModel() const;
    std::shared_ptr<QXAUStockModel> auStockModel() const;
    std::shared_ptr<QXNZStockModel> nzStockModel() const;
    std::shared_ptr<QXForexStockModel> forexStockModel() const;
    std::shared_ptr<QXBondStockModel> bondStockModel() const;
    std::shared_ptr<QXBondYieldStockModel> bondYieldStockModel() const;
    std::shared_ptr<QXCCStockModel> ccStockModel() const;

    // --- Companions ---

    QXSecurityAdaptor &adaptor() const;
    const std::shared_ptr<QXMarketFullPriceItemModel> &priceItem() const;
    QXFUTPackage &future() const;
    std::shared_ptr<QXNOTESStockModel> notesStockModel() const;
    const std::shared_ptr<QXStockFundamentalModel> &fundamentalModel() const { return m_fundamentalModel; }
    const std::optional<QVariantMap> &etfData() const { return m_etfData; }
    const std::shared_ptr<QXDelayStockModel> &delayStockModel() const { return m_delayStockModel; }
    std::shared_ptr<QXIndependentSecurity> independentSecurity() const;
    // The underlying stock's record (through the registry); nothing when there is none.
    std::shared_ptr<QXSecurity> stkSecurity() const;

    // --- Quote updates ---

    // The last update's time; read while 0 it takes the server time.
    double timestamp() const;
    double delay() const { return m_delay; }
    // A changed delay tells the monitors.
    void setDelay(double delay);
    void updateStockBrief(const QXStockBriefModel &brief);
    void updateOptionBrief(const QXUSOptionModel &brief);
    void updateFundamental(std::shared_ptr<QXStockFundamentalModel> fundamental);
    void updateTimeStamp(double timestamp);
    void updateIndependentTimeStamp(double timestamp);
    void updateETFData(const std::optional<QVariantMap> &data);
    const std::shared_ptr<QXThumbnailTrendModel> &thumbnailTrendModel() const {
        return m_thumbnailTrendModel;
    }
    // A trend line replaces the held one and tells the monitors.
    void updateThumbnailTrend(std::shared_ptr<QXThumbnailTrendModel> trend);
    void updateLatestPrice(const QXOptionalDecimal &latestPrice, const QXOptionalDecimal &preClose);
    void updateName(const QString &name);
    void updateNameCN(const QString &nameCN);
    bool assignPropertiesFromProtoQuotes(const QXProtoQuote &quote);
    void assignGreyPropertiesFromProtoQuotes(const QXProtoQuote &quote);
    void updateDelayStock(std::shared_ptr<QXDelayStockModel> delayStock) {
        m_delayStockModel = std::move(delayStock);
    }
    void setPriceItem(std::shared_ptr<QXMarketFullPriceItemModel> item);
    void checkFutTradingSessionStateWith(const QString &previousSession);

    // --- Monitors ---

    // Main thread only (the table has no lock): a call from another thread is logged and refused.
    void addUpdateMonitor(const std::shared_ptr<QXSecurityMonitorProtocol> &monitor);
    void removeUpdateMonitor(const QXSecurityMonitorProtocol *monitor);
    void removeAllUpdateMonitor();
    // The monitors still alive.
    std::vector<std::shared_ptr<QXSecurityMonitorProtocol>> updateMonitors() const;
    void informMonitorPropertyChanged();
    void informMonitorThumbnailTrendChanged();
    void informMonitorFutTradingSessionChanged();
    void informMonitorTradingSessionChanged();
    void informMonitorGreyMarketStateChanged();
    void callbackTradingTimeChanged();
    virtual void informIndependentMonitorPropertyChanged() {}

    // Property changes ("timestamp", "delay", "name", "nameCN", "stockModel", "priceItem",
    // "fundamentalModel", "etfData") for observers that prefer them to monitors.
    QXChangeNotifier &changeNotifier() const;

    // --- Classification ---

    bool isOptDerivate() const;
    bool isIndexOptDerivate() const;
    bool isDerivativeSecurity() const;
    bool isIndexOption() const;
    bool isMLEGIndexOption() const;
    bool isIndexSecurity() const;
    bool isOTC() const;
    bool hasOption() const;
    bool hasWarrant() const;
    bool isEtf() const;
    bool isAvailbleWarning() const;
    bool isDerivativeExpired() const;
    bool isDerivativeExpired(double nowMs) const;
    // Futures, multi-leg combinations and bond yields: zero and negative prices are real prices.
    bool isSupportNegativePrice() const;
    bool isSecurityReady() const;
    // Futures quoted as interest rates.
    bool isFUTInterest() const;
    // Not an index, and trading its type in its market is offered.
    bool isTradable() const;
    // Australian records trade on the server side unless the account is broker-linked.
    bool isServerSideTradable() const;
    bool isQuoteUnsupported() const;
    bool isTradeUnsupported() const;
    // The futures contract's display multiplier; nothing for other records.
    QXOptionalDecimal futDisplayMultiplier() const;
    bool qx_hasOwnPriceScale() const;
    unsigned decimalsOfPrice(const QXOptionalDecimal &price) const;
    qint64 changeDecimalsWith(const QXOptionalDecimal &price) const;
    static QString zeroChangeTextWith(qint64 decimals);
    QString priceUnit() const;
    QString tradeCurrency() const;

    // --- Market-data capabilities (by the user's quote permissions) ---

    bool isAskBidEnable() const;
    bool isDeepAskBidSupport() const;
    bool isDeepAskBidMergeEnable() const;
    bool isDeepAskBidEnable() const;
    bool isSupportBriefTick() const;
    bool isHaveBriefTickQuotesLevel() const;
    bool isSupportPricePoint() const;
    bool isHavePricePointQuotesLevel() const;
    bool isDelayQuote() const;
    bool isOptionDelayQuote() const;
    bool isSupportInquiry() const;
    bool isShowHKGreyQuote() const;
    bool isHKGreyInTrading() const;
    bool isHKGreyInTradingExtended() const;
    bool isOvernightEnable() const;
    bool isOptionHoursEnable() const;
    bool isPreHourQuoteSupported() const;
    bool isPostHourQuoteSupported() const;
    bool isHourQuoteSupported() const;
    bool boSrc() const;
    bool isNeedManualRefresh() const;
    bool isNeedLog() const;
    // Whether a quote-permission change of the markets in `mask` (bit n: 2^n) concerns the record.
    bool isValidQuoteChange(quint64 mask) const;

    // --- Trading times ---

    bool isDuringOpenCloseTimeList() const;
    bool isDuringOpenCloseTimeListWithDelayMinutes(qint64 delayMinutes, qint64 tailMinutes = 0) const;
    bool isDuringOptionHoursLoopWindow() const;
    bool isOptionOpenCloseTimeNeedRefresh() const;
    bool isIndexOptionNeedAddToRequest() const;
    bool checkInDayLightSavingTime(double milliseconds) const;
    // Futures outside trading and bidding fetch their trading times again when they are stale;
    // new ones stamp the record and tell its monitors.
    void checkingAndUpdateTradingTimes();
    // The trading status: the US market panel's (0 closed, 1 pre, 2 regular, 3 after-hours).
    qint64 qx_currentTradingStatus() const;

    // --- Trade parameters ---

    QVariantMap tradeParams() const;
    QVariantMap tradeQueryParamsWithParent(const QString &parent) const;
    bool isReadyForBSTradeRequest() const;
    QString qx_displayLastPrice() const;
    QString qx_volumeUnit(const QString &quantity, bool bondCurrency = false) const;
    struct StopOffset {
        qint64 ticks = 0;
        double offset = 0;
    };
    StopOffset qx_defaultStopOffset(bool isBuy) const;
    // Whether a ticket offers the choice of trading session (display type 0..3).
    bool supportDisplayTimeOfTransactionWithOrderType(qint64 orderType, bool supportAllTypes,
                                                      qint64 displayType) const;

    // --- Copy and paste ---

    // The text form of the stock for the clipboard (QXSecurityTextForm); nothing without a stock.
    std::optional<QString> convertToOpenString() const;

    // --- Notes and list names ---

    // Read on each call from the note store (QXStockNoteLookupHook); nothing is kept here.
    // The note key: the stock's watchlist symbol when it is not empty.
    std::optional<QString> noteSymbol() const;
    bool noteSupported() const { return noteSymbol().has_value(); }
    // The note's alias when it is not empty.
    std::optional<QString> noteAlias() const;
    bool hasStockNote() const;
    // "alias（symbol name）" and the note (cut to 200 characters and "...") on two lines.
    std::optional<QString> noteToolTip() const;
    // The alias, else the adaptor's name.
    std::optional<QString> listDisplayName() const;
    // Symbol and name joined by a space; an alias stands alone for option-like types and
    // replaces the Chinese name otherwise.
    QString displaySymbolName(const std::optional<QString> &alias) const;
    QString displaySymbolName() const { return displaySymbolName(std::nullopt); }
    QString noteDisplaySymbolName() const { return displaySymbolName(noteAlias()); }

    // --- Multi-leg legs and combinations ---

    // The stock's legs; empty for a single instrument.
    const QList<QXMLegStockModelPtr> &legs() const;
    // The legs' records from the registry, in leg order (asked again while none are held).
    const QList<std::shared_ptr<QXSecurity>> &securityLegs() const;
    // Security-type code of a leg ("OPT", "STK", ...) -> the legs of that type, in leg order;
    // grouped once, on first read.
    const QMap<QString, QList<QXMLegStockModelPtr>> &legsMap() const;
    const QMap<QString, QList<std::shared_ptr<QXSecurity>>> &securityLegsMap() const;
    // Nothing for a record that is not a combination; the legs of a type (none for a blank type).
    std::optional<QList<QXMLegStockModelPtr>> legsFromSecType(const QString &secType) const;
    // The legs of each type in the order of the list; nothing when none is found.
    std::optional<QList<QXMLegStockModelPtr>> legsFromSecTypes(const QStringList &secTypes) const;
    std::optional<QList<std::shared_ptr<QXSecurity>>> securityLegsFromSecType(const QString &secType) const;
    // The registry's record of the combination with every side reversed.
    std::shared_ptr<QXSecurity> reversedMLEGSecurity() const;
    // The combination's strategy, once its multi-leg option model has one.
    std::shared_ptr<QXComboStrategyModel> comboStrategy() const;
    // The one-line name (displayMLEGName), kept once there is one.
    QString mlegCustomizedName() const;

    // Names composed from the legs (QXStockModelMLEGNames); null when there is none.
    // "<Chinese name> <name>" of the shared record.
    QString displayMLEGName() const;
    // The adaptor's name (when it has one) stands for symbol and strategy.
    QString displayMLEGNameWithStrategy(const QString &strategy) const;
    QString displayMLEGNameWithComboType(qint64 comboType) const;
    // The stock's combo type (1 options only, 2 with a stock leg); 0 for other records.
    quint64 customOptionComboType() const;
    // Combinations with a stock leg: the stock's multiplier, else the contract size.
    QXOptionalDecimal optionMultiplier() const;

    // Trading prices, from the ticket's trade model (QXSecurityTradeModelHook), made on first use.
    std::shared_ptr<QXSecurityTradeModelProtocol> trade() const;
    QXOptionalDecimal tradeLatestPriceNumber() const;
    // "0" while the trade model has none.
    QString tradeLatestPrice() const;
    QString qx_askPriceText() const;
    QString qx_bidPriceText() const;
    // A combination's price for side 0 or 1; nothing for other records.
    QXOptionalDecimal qx_comboSidePrice(qint64 side) const;

private:
    mutable QList<std::shared_ptr<QXSecurity>> m_securityLegs;
    mutable std::optional<QMap<QString, QList<QXMLegStockModelPtr>>> m_legsMap;
    mutable std::optional<QMap<QString, QList<std::shared_ptr<QXSecurity>>>> m_securityLegsMap;
    mutable std::shared_ptr<QXSecurity> m_reversedMLEGSecurity;
    mutable std::shared_ptr<QXComboStrategyModel> m_comboStrategy;
    mutable std::optional<QString> m_mlegCustomizedName;
    mutable std::shared_ptr<QXSecurityTradeModelProtocol> m_trade;

public:
    // --- Reactive adaptor ---
    class QXSecurityRxAdaptor &rx() const; // made on first use, kept for the record's life

protected:
    void notifyMonitors(void (QXSecurityMonitorProtocol::*method)(QXSecurity &));
    void notifyMonitorsOf(QXSecurity &main, void (QXSecurityMonitorProtocol::*method)(QXSecurity &));
    void changed(const QString &key);

private:
    bool isOption() const { return m_qxSecType == QXSecTypeOPT || m_qxSecType == QXSecTypeFOPT; }
    bool isWarrant() const { return m_qxSecType == QXSecTypeWAR || m_qxSecType == QXSecTypeIOPT; }
    std::shared_ptr<QXBaseStock> makeStockModel() const;
    // The warrant's market model (US, HK, AU or SI).
    std::shared_ptr<QXBaseStock> warrantMarketModel() const;

    std::shared_ptr<QXStockModel> m_stock;
    QString m_symbol;
    QString m_market;
    QString m_secType;
    QString m_secSubType;
    QXMarketType m_qxMarket = QXMarketTypeUnknown;
    QXSecType m_qxSecType = QXSecTypeUnknown;
    mutable QString m_right;
    mutable QString m_expiry;
    mutable QString m_strike;
    QString m_name;
    QString m_nameCN;
    mutable QString m_identifier;
    mutable QString m_symbolIdentifier;
    mutable QString m_mqttSymbol;
    mutable QString m_localSymbol;

    mutable std::shared_ptr<QXBaseStock> m_stockModel;
    mutable bool m_stockModelMade = false;
    mutable bool m_stockModelIsPlain = false;
    bool m_isDetailReady = false;
    mutable std::shared_ptr<QXMarketFullPriceItemModel> m_priceItem;
    mutable std::unique_ptr<QXFUTPackage> m_future;
    mutable std::shared_ptr<QXNOTESStockModel> m_notesStockModel;
    std::shared_ptr<QXStockFundamentalModel> m_fundamentalModel;
    std::optional<QVariantMap> m_etfData;
    std::shared_ptr<QXDelayStockModel> m_delayStockModel;
    std::shared_ptr<QXThumbnailTrendModel> m_thumbnailTrendModel;
    mutable std::shared_ptr<QXIndependentSecurity> m_independentSecurity;
    mutable std::shared_ptr<QXSecurity> m_stkSecurity;
    mutable std::unique_ptr<QXSecurityAdaptor> m_adaptor;
    mutable std::unique_ptr<QXChangeNotifier> m_notifier;

    mutable double m_timestamp = 0;
    double m_delay = 0;
    std::vector<std::weak_ptr<QXSecurityMonitorProtocol>> m_monitors;
};

using QXSecurityPtr = std::shared_ptr<QXSecurity>;

// Operations of the security-type enumeration used by views and portfolio grouping.
// "FUT", "OPT", …; FOREX is "FOX", BOND_YIELD "BONDYIELD", MLEG and unknown values "UNKNOWN".
QString QXSecTypeName(QXSecType type);
// The order of security-type groups: STK 0, OPT 1, WAR 2, IOPT 3, BOND 5, BOND_YIELD 6, FUT 7, CC 8; others
// 999.
qint64 QXSecTypeQuoteSortOrder(QXSecType type);
// The types of an asset group: 1 securities, 2 futures, 4 crypto, 8 funds.
QList<QXSecType> QXSecTypesOfAssetGroup(quint64 group);
inline bool QXSecTypeIsFuturesOption(QXSecType type) {
    return type == QXSecTypeFOPT;
}
inline bool QXSecTypeIsFutures(QXSecType type) {
    return type == QXSecTypeFUT || type == QXSecTypeFOPT;
}
inline bool QXSecTypeIsNoteOrFCN(QXSecType type) {
    return type == QXSecTypeNOTE || type == QXSecTypeFCN;
}
inline bool QXSecTypeIsFCN(QXSecType type) {
    return type == QXSecTypeFCN;
}
inline bool QXSecTypeIsOptionLike(QXSecType type) {
    return type == QXSecTypeOPT || type == QXSecTypeMLEG || type == QXSecTypeFOPT;
}

// A second record over the same stock whose updates reach the main record's monitors as
// independent updates; it never keeps the main record alive.
class QXIndependentSecurity : public QXSecurity {
public:
    using QXSecurity::QXSecurity;
    std::shared_ptr<QXSecurity> mainSecurity() const { return m_mainSecurity.lock(); }
    void setMainSecurity(const std::shared_ptr<QXSecurity> &main) { m_mainSecurity = main; }
    void informIndependentMonitorPropertyChanged() override;

private:
    std::weak_ptr<QXSecurity> m_mainSecurity;
};

// Hashing and equality by instrument, for containers keyed by records.
struct QXSecurityIdentityHash {
    std::size_t operator()(const QXSecurityPtr &security) const {
        return security ? security->identityHash() : 0;
    }
};
struct QXSecurityIdentityEqual {
    bool operator()(const QXSecurityPtr &a, const QXSecurityPtr &b) const {
        return a == b || (a && b && a->isEqualTo(*b));
    }
};
