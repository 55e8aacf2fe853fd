// The user's preferences. The model lives in memory; it is read from the group
// "com.iquarn.persistence.userUseragePreference" of the store (the shared store: the
// signed-in user's) on creation and again whenever the store switches users, with defaults
// for what is not stored and older keys carried over.
//
// A setter does nothing when the value equals the current one. Otherwise it takes the
// value, writes it under the key spelt like the accessor (a null text removes the key),
// synchronises the store, and then posts the change name (QXPreferencesChanges) on the
// calling thread. The two model-valued preferences (cost algorithm, watchlist style) save
// and post on every call. Getters may be called from any thread.
//
// What the preferences need of features (the current trade account, the user's region, the
// theme manager, the bridge's extra entries) comes through Environment, which the terminal
// installs at start-up; without it those answers fall back to "none".
#pragma once

#include "platform/value.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

class QXPersistence;

class QXPreference {
public:
    // What the preferences ask of the rest of the terminal.
    struct Environment {
        // The current trade account's type code ("virtual", "bs…" omnibus, "ib…", …).
        std::function<QString()> currentTradeAccountType;
        // The signed-in user's region (three-letter country code).
        std::function<QString()> userRegion;
        // The appearance manager: the current theme id, and switching to another.
        std::function<QString()> currentThemeID;
        std::function<void(const QString &themeID)> switchTheme;
        // Entries added to bridgeParams() (the shortcut keys under "hotKeyConfig").
        std::function<qx::ValueMap()> extraBridgeParams;
    };
    static void setEnvironment(Environment environment);

    // The preferences of the shared store's user.
    static QXPreference &shared();
    // Preferences over another store (tests).
    explicit QXPreference(QXPersistence &store);
    ~QXPreference();
    QXPreference(const QXPreference &) = delete;
    QXPreference &operator=(const QXPreference &) = delete;

    // "com.iquarn.persistence.userUseragePreference"
    static const QString &userPreferenceGroup();

    // Reads the stored group again (done on every user switch of the store).
    void reload();

    // ---- display ---------------------------------------------------------------------------

    // Whether numbers show thousands separators (default on). Also sets the fast formatter's
    // grouping flag, at start, on every change and on every reload.
    bool needGroupingSeparator() const;
    void setNeedGroupingSeparator(bool need);
    // "yyyy/MM/dd", "MMM dd, yyyy" or "dd/MM/yyyy"; null when never chosen.
    QString dateFormat() const;
    void setDateFormat(const QString &format);
    // 1: rises red, falls green; 2 (default): the reverse.
    qint64 quoteColor() const;
    void setQuoteColor(qint64 quoteColor);
    // 1: times in local time; 0 (default): in the market's zone.
    quint64 timeType() const;
    void setTimeType(quint64 timeType);
    bool refreshAnimation() const;
    void setRefreshAnimation(bool on);
    bool symbolFront() const;
    void setSymbolFront(bool on);
    bool optionShowExtendedHours() const;
    void setOptionShowExtendedHours(bool on);
    bool stockChartIsFirst() const;
    void setStockChartIsFirst(bool on);
    bool showQuant() const;
    void setShowQuant(bool on);
    bool miniAssetWidgetShow() const;
    void setMiniAssetWidgetShow(bool on);
    bool miniPLWidgetShow() const;
    void setMiniPLWidgetShow(bool on);
    bool miniHoldingsWidgetShow() const;
    void setMiniHoldingsWidgetShow(bool on);
    // 0: the wheel zooms charts; 1: it changes the security.
    quint64 scrollWhellHotKeyType() const;
    void setScrollWhellHotKeyType(quint64 type);
    // "symbolChange" when scrollWhellHotKeyType() is not 0, else "chartZoom".
    QString scrollWheelHotKeyStringValue() const;
    // The market tab order (market order keys).
    QStringList marketQuoteOrder() const;
    void setMarketQuoteOrder(const QStringList &order);
    // The watchlist style record's key-value form (empty when none is stored). Setting it
    // sets symbolFront and optionShowExtendedHours from it first.
    qx::ValueMap watchListStyleModel() const;
    void setWatchListStyleModel(const qx::ValueMap &styleModel);

    // The interface language: 1 simplified Chinese, 2 traditional Chinese, 3 English, 0 other.
    static int language();
    // The content languages offered for the interface language.
    static QStringList contentLangs();
    QString contentLang() const;
    void setContentLang(const QString &contentLang);

    // The theme id of the appearance manager; setting a different one (or none) switches it
    // and posts the theme change.
    static QString skin();
    static void setSkin(const QString &themeID);

    // ---- trading -----------------------------------------------------------------------

    bool addToWatchlistWhenPlaceOrder() const;
    void setAddToWatchlistWhenPlaceOrder(bool on);
    bool showMktTradingTips() const;
    void setShowMktTradingTips(bool on);
    bool showExtendedHoursRiskAlert() const;
    void setShowExtendedHoursRiskAlert(bool on);
    bool showMarketClosedRiskAlert() const;
    void setShowMarketClosedRiskAlert(bool on);
    bool showOrderConfirmTips() const;
    void setShowOrderConfirmTips(bool on);
    bool showBatchOrderConfirmTips() const;
    void setShowBatchOrderConfirmTips(bool on);
    bool showOrderCancelTips() const;
    void setShowOrderCancelTips(bool on);
    bool showQuickModifyConfirmTips() const;
    void setShowQuickModifyConfirmTips(bool on);
    bool showOrderShortTips() const;
    void setShowOrderShortTips(bool on);
    bool clearPositionTips() const;
    void setClearPositionTips(bool on);
    bool showPendingOrderReminder() const;
    void setShowPendingOrderReminder(bool on);
    bool gtcRthIlleagalTips() const;
    void setGtcRthIlleagalTips(bool on);
    bool showCdpWarnTips() const;
    void setShowCdpWarnTips(bool on);

    // Positions of zero quantity: always false for a broker-linked trade account.
    bool showZeroPosition() const;
    void setShowZeroPosition(bool on);
    // 2 for a virtual account, 1 for an account that is not omnibus, else the stored mode.
    quint64 positionModeType() const;
    void setPositionModeType(quint64 mode);
    // 1 extended hours, 2 (default) overnight as well; setting 0 does nothing.
    quint64 positionPnlCalculateMode() const;
    void setPositionPnlCalculateMode(quint64 mode);
    // 1 with fees, 2 without; 0 (default) not set. Kept in memory only (the cloud
    // configuration sets it).
    qint64 pnlCalcFeeMode() const;
    void setPnlCalcFeeMode(qint64 mode);
    // The display currency code; null when none is chosen.
    QString displayCurrency() const;
    void setDisplayCurrency(const QString &currency);
    // The cost algorithm record's key-value form (empty when none is stored).
    qx::ValueMap costAlgorithmModel() const;
    void setCostAlgorithmModel(const qx::ValueMap &model);

    // ---- notifications -------------------------------------------------------------------

    bool showOrderPlacedNotice() const;
    void setShowOrderPlacedNotice(bool on);
    bool showOrderPartFilledNotice() const;
    void setShowOrderPartFilledNotice(bool on);
    bool showOrderCancelledNotice() const;
    void setShowOrderCancelledNotice(bool on);
    bool needClinchDealTips() const;
    void setNeedClinchDealTips(bool on);
    bool needPriceWarning() const;
    void setNeedPriceWarning(bool on);
    // 0 ring once, 1 ring continuously.
    quint64 warningFrequency() const;
    void setWarningFrequency(quint64 frequency);

    // The settings handed to embedded pages; absent values are left out.
    qx::ValueMap bridgeParams() const;

private:
    qx::Value value(const QString &key) const;
    bool flag(const char *key) const;
    void setFlag(const char *key, bool on, const QString &changeName);
    // Takes `newValue` when it differs (or always when `always`), stores it (null removes),
    // synchronises and posts `changeName`; returns whether it changed anything.
    bool change(const QString &key, const qx::Value &newValue, const QString &changeName, bool persist = true,
                bool always = false);
    void applyGrouping();

    QXPersistence &m_store;
    std::uint64_t m_observerToken = 0;
    mutable std::mutex m_mutex;
    qx::ValueMap m_model;
    std::atomic<bool> m_needGroupingSeparator{true};
};
