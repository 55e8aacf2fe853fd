// The market-status records of the status bar: one market's status (trading phase, zone
// abbreviation, status text, index quotes and the coming phase), the index quote record and
// the record of the coming phase.
//
// All are plain values read from the server's key-value answers: a key the record does not
// declare is ignored, null reads as absent, an infinite or NaN number reads as absent, and an
// absent key keeps the default (empty text, 0, no nested record).
#pragma once

#include "core/utilities/QXDateUtil.h"
// moc cannot read the model mapping under the quote records (C++20 concepts); views that
// include these records need none of it for their meta-objects.
#ifndef Q_MOC_RUN
#include "core/models/QXQuoteRecords.h"
#endif
#include "platform/decimal.h"
#include "platform/value.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Trading-status codes; other codes are carried as they come.
enum QXMarketTradingStatus : qint64 {
    QXMarketTradingStatusClosed = 0,
    QXMarketTradingStatusPreMarket = 1,
    QXMarketTradingStatusTrading = 2,
    QXMarketTradingStatusAfterHours = 3,
    QXMarketTradingStatusOvernight = 5,
};

// The next phase of a market is QXNextMarketStatusModel of the quote records ("tag",
// "tradingStatus", "beginTime" in milliseconds). It counts only with a tag (even an empty one)
// and a beginTime other than 0.
class QXNextMarketStatusModel;

bool QXNextMarketStatusIsPresent(const QXNextMarketStatusModel *model);
// The record of a map; nothing for any other value.
std::shared_ptr<QXNextMarketStatusModel> QXNextMarketStatusFromValue(const qx::Value &value);
// Equal fields (both absent counts as equal).
bool QXNextMarketStatusIsEqual(const QXNextMarketStatusModel *left, const QXNextMarketStatusModel *right);

// One index quote of a market.
struct QXPanelStatusIndicesModel {
    QString timestamp;
    QString market;
    QString symbol;
    QString name;
    std::optional<qx::Decimal> preClose;
    std::optional<qx::Decimal> latestPrice;

    static std::optional<QXPanelStatusIndicesModel> fromValue(const qx::Value &value);
    // The maps of a list in order (other elements left out); nothing when the value is no list.
    static std::optional<QList<QXPanelStatusIndicesModel>> listFromValue(const qx::Value &value);
    bool operator==(const QXPanelStatusIndicesModel &) const = default;
};

// The status of one market as the market-status service keeps it. canLoop, tradingStatus,
// isHkDuringDelay and overnight gate the quote polling; the rest is what the status bar shows.
// Every member has a default initialiser, so the short aggregate forms ({false}) stay quiet.
struct QXPanelStatusModel {
    bool canLoop = true;
    qint64 tradingStatus = 0;
    bool isHkDuringDelay = false;
    bool overnight = false;

    QString market{};
    quint64 secType = 0;
    bool inBiding = false;
    // The market's change bit (see marketChangeTypeOf).
    qint64 marketChangeType = 0;
    QList<QXPanelStatusIndicesModel> indices{};
    // Zone abbreviation now in force ("EST", "HKT").
    QString timeZone{};
    // Status text, shown as it comes.
    QString marketStatus{};
    std::shared_ptr<QXNextMarketStatusModel> nextMarketStatus{};

    // Field by field; the coming phase by its values.
    bool operator==(const QXPanelStatusModel &other) const;

    // A market's initial status: trading (2), the market, the type and its change bit.
    static QXPanelStatusModel withMarket(const QString &market, quint64 secType);
    // One market of the all-markets answer ("market", "secType", "timeZone", "marketStatus",
    // "tradingStatus", "nextMarketStatus", "indices"); the defaults above for absent keys, and
    // the change bit of the market read. Nothing when the value is not a key-value map.
    static std::optional<QXPanelStatusModel> fromValue(const qx::Value &value);

    // Change bits: US 1, A-shares ("CN") 2, HK 4, UK 8, SI 16, AU 32, NZ 1024; forex (type 9)
    // 128, bond (type 10) 256, bond yield (type 12) 512; 0 otherwise.
    static qint64 marketChangeTypeOf(const QString &market, quint64 secType);

    // Localised "stock market" name followed by the code for US, HK, CN, UK, SI, AU; the New
    // Zealand name for NZ; empty otherwise.
    QString name() const;
    // The IANA zone of the market ("America/New_York" US, "Europe/London" UK,
    // "Asia/Singapore" SI, "Australia/Sydney" AU, "Pacific/Auckland" NZ, else "Asia/Shanghai").
    QString timeZoneName() const;
    // The display name of the stored abbreviation.
    QString timeZoneDesc() const;
    QXMarketTimeZoneType marketTimeZoneType() const;
};
