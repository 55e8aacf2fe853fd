// The market status of the two markets the server does not report, forex and bond yield,
// computed from a fixed weekly schedule in New York time: trading all week except all of
// Saturday, Sunday before the change hour and Friday after it. The change hour is 17 for
// "FOREX" and 18 otherwise, so forex trades from Sunday 17:00 to Friday 18:00 and bond yield
// from Sunday 18:00 to Friday 19:00. Holidays are not considered.
//
//     QXForexBondYieldPanelStatusModel forex("FOREX", 9);   // already compiled once
//     if (forex.compilePanelStatus()) changeMask |= forex.marketChangeType;
#pragma once

#include "data/loop/QXPanelStatusRecords.h"

#include <QString>

class QXForexBondYieldPanelStatusModel : public QXPanelStatusModel {
public:
    // Trading (2) with the market's change bit (128 for forex type 9, 512 for bond yield type
    // 12), then compiled once at the server time, so a new instance shows the current state.
    QXForexBondYieldPanelStatusModel(const QString &market, quint64 secType);
    QXForexBondYieldPanelStatusModel(const QString &market, quint64 secType, double serverMs);

    // Recomputes the zone abbreviation, the trading status and canLoop at the server time of
    // the time manager (or the given one); true when canLoop changed.
    bool compilePanelStatus();
    bool compilePanelStatus(double serverMs);

    int tradeChangeHour() const { return tradeChangeHourOfMarket(market); }
    QString timeZoneName() const { return QStringLiteral("America/New_York"); }
    QXMarketTimeZoneType marketTimeZoneType() const { return QXMarketTimeZoneTypeUS; }
    // The localised trading text for status 2, closed text for 0, empty otherwise.
    QString marketStatusText() const;
    // The localised forex or bond name; empty for any other market.
    QString name() const;

    // The rules themselves.
    static int tradeChangeHourOfMarket(const QString &market);
    // 2 or 0 at the instant; 0 when the instant cannot be placed in New York time.
    static qint64 tradingStatusAt(double serverMs, const QString &market);
    // New York's zone abbreviation at the instant ("EST" or "EDT"); empty when unknown.
    static QString abbreviationAt(double serverMs);
};

// The two computed markets the market-status service keeps besides the server's: forex under
// "FOREX" (type 9) and bond yield under "BOND_YIELD" (market "BOND", type 12). The service
// compiles them every 3 seconds and after each all-markets poll and reports the change bits.
class QXForexBondYieldPanelStatusList {
public:
    QXForexBondYieldPanelStatusList();
    explicit QXForexBondYieldPanelStatusList(double serverMs);

    // Compiles both; the change bits (128, 512) of those whose canLoop changed.
    qint64 compileAll();
    qint64 compileAll(double serverMs);

    // "FOREX" or "BOND_YIELD"; null for any other key.
    const QXForexBondYieldPanelStatusModel *statusOfKey(const QString &key) const;
    const QXForexBondYieldPanelStatusModel &forex() const { return m_forex; }
    const QXForexBondYieldPanelStatusModel &bondYield() const { return m_bondYield; }

private:
    QXForexBondYieldPanelStatusModel m_forex;
    QXForexBondYieldPanelStatusModel m_bondYield;
};
