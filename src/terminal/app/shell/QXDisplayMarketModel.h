// The markets of the status bar: one entry per market (code, display name, hidden flag, its
// market option number and flag image), and the rules that decide which markets are shown.
//
// Between one and three markets are shown. The choice is kept in the signed-in user's store
// (group "com.iquarn.group.userConfiguredGroupNameKey", key
// "com.iquarn.bottom.userConfiguredHideMarketsPersistenceKey") as a list of
// {"market", "name", "hide", "marketOption"} maps; with nothing stored, or with no stored shown
// market still valid, the defaults apply: "US", "HK" and the user's region market (else "CN"),
// those of them that are valid, else the first valid market.
//
//     const QList<QXDisplayMarketModel> all = QXDisplayMarketRules::configuredMarkets(
//         sorted, cached, QXDisplayMarketRules::marketOfRegion(region));
#pragma once

#include "data/loop/QXPanelStatusRecords.h"
#include "platform/value.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class QXDisplayMarketModel {
public:
    // The rotation pseudo-market: option 0, no flag image.
    static const QString &intelligentMarket(); // "com.iquarn.marketOption.IintelligentMarket"

    QXDisplayMarketModel() = default;
    QXDisplayMarketModel(const QString &market, const QString &name, bool isHide);
    static QXDisplayMarketModel modelWithMarket(const QString &market, const QString &name, bool isHide) {
        return QXDisplayMarketModel(market, name, isHide);
    }

    QString market() const { return m_market; }
    void setMarket(const QString &market) { m_market = market; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    bool hide() const { return m_hide; }
    void setHide(bool hide) { m_hide = hide; }

    // The option number of the market (0 for a code not in the table).
    qint64 marketOption() const { return marketOptionByMarket(m_market); }
    // The flag of the market; a null image for the rotation and unknown codes.
    QImage displayImage() const { return imageForMarket(m_market); }

    // "US" 1, "CN" 2, "HK" 3, "UK" 4, "SI" 5, "AU" 6, "NZ" 7, the rotation 0.
    static const QMap<QString, qint64> &marketOptionWithMarket();
    static qint64 marketOptionByMarket(const QString &market);
    // "bottom_market" + code for the seven markets; empty otherwise.
    static QString imageNameForMarket(const QString &market);
    static QImage imageForMarket(const QString &market);

    // {"market", "name", "hide" (boolean), "marketOption" (integer)}.
    qx::ValueMap keyValues() const;
    // Reads "market" and "hide" (name too, when it is a text); nothing unless the value is a
    // map with a non-empty text under "market".
    static std::optional<QXDisplayMarketModel> fromKeyValues(const qx::Value &value);

    bool operator==(const QXDisplayMarketModel &) const = default;

private:
    QString m_market;
    QString m_name;
    bool m_hide = false;
};

// The pure rules over plain inputs (statuses, regional switches, region, stored entries).
class QXDisplayMarketRules {
public:
    static const QString &persistenceGroup(); // "com.iquarn.group.userConfiguredGroupNameKey"
    static const QString &persistenceKey();   // "com.iquarn.bottom.userConfiguredHideMarketsPersistenceKey"
    // Where the clock's market is kept (default group; "HK" when absent).
    static const QString &timeZoneMarketKey(); // "com.iquarn.bottom.marketTimeZonePersistenceKey"
    static QString defaultTimeZoneMarket() { return QStringLiteral("HK"); }
    static const QString &
    settingWindowIdentifier(); // "com.iquarn.bottom.displayMarketSettingWindowIdentifier"

    static constexpr int maximumShownMarkets = 3;

    // The stock markets of the status bar in their fixed order: US, HK, CN, UK, SI, AU, NZ.
    static const QStringList &allMarkets();
    // "i18n_market_us" … "i18n_market_au"; nothing for "NZ" and other codes.
    static std::optional<QString> switchKeyOfMarket(const QString &market);
    // True when the switches hold true under the market's switch key (never without a key).
    static bool isInvalidMarket(const QString &market, const std::optional<QVariantMap> &i18nItems);
    // "CHN" → "CN", "GBR" → "UK", "SGP" → "SI", "AUS" → "AU", "NZL" → "NZ"; empty otherwise.
    static QString marketOfRegion(const QString &region);

    // One hidden entry per status of a valid market, in the statuses' order.
    static QList<QXDisplayMarketModel> validMarkets(const QList<QXPanelStatusModel> &statuses,
                                                    const std::optional<QVariantMap> &i18nItems);
    // The entries by the user's market order (identifiers mapped to codes by marketOrderKeyMap).
    static QList<QXDisplayMarketModel> sortedMarkets(const QList<QXDisplayMarketModel> &valid,
                                                     const QStringList &marketQuoteOrder);

    // The codes of `markets` stored as shown, in the order of `markets`, at most 3; empty when
    // nothing is stored.
    static QStringList cachedDisplayMarkets(const QList<QXDisplayMarketModel> &markets,
                                            const QList<QXDisplayMarketModel> &cached);
    // "US", "HK", the region market (else "CN") among `codes`, else the first code; at most 3.
    static QStringList defaultMarkets(const QStringList &codes, const QString &regionMarket);
    // Every sorted entry with its hide flag: shown are the stored shown markets, or the defaults
    // when none of them is among the entries.
    static QList<QXDisplayMarketModel> configuredMarkets(const QList<QXDisplayMarketModel> &sorted,
                                                         const QList<QXDisplayMarketModel> &cached,
                                                         const QString &regionMarket);
    // The shown entries of a configured list, in order.
    static QList<QXDisplayMarketModel> shownMarkets(const QList<QXDisplayMarketModel> &configured);

    // Whether one more market may be hidden (at least 2 shown now) or shown (at most 2 shown).
    static bool canChangeVisibility(const QList<QXDisplayMarketModel> &entries, bool hide);

    // The stored list as entries (unreadable elements left out; empty when none is stored).
    static QList<QXDisplayMarketModel> cachedMarketsFromValue(const qx::Value &stored);
    static qx::ValueList valueOfMarkets(const QList<QXDisplayMarketModel> &entries);
};
