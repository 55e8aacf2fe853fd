// Intraday activities of a package: one activity (a stock that has just triggered a signal,
// with its time, kind, price and change ratio), one page of a package's activities, and the
// fixed table of packages per market.
//
// Records are read from the service's key-value answers: unknown keys are ignored, null and
// non-finite numbers read as absent, absent keys keep the defaults.
#pragma once

#include "platform/decimal.h"
#include "platform/value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QXQuoteOpenModel;

struct QXActivityModel {
    QString symbol;
    QString market;
    QString secType;
    QString activeType;
    // Seconds or milliseconds since 1970 (a value above 1e11 counts as milliseconds).
    std::optional<double> timeStamp;
    QString name;
    // Change ratio at the movement (0.0123 is 1.23 %).
    std::optional<qx::Decimal> quoteChange;
    std::optional<qx::Decimal> latestPrice;
    QString packageName;
    QString activeShortName;

    // Hour and minute of the time stamp in the market's zone; "--" without one.
    QString timeForDisplay() const;
    // The signed percentage of quoteChange; "--" without one.
    QString changeRateForDisplay() const;
    // What opening the activity's security needs (symbol, market and type).
    std::shared_ptr<QXQuoteOpenModel> quoteOpenModel() const;

    static std::optional<QXActivityModel> fromValue(const qx::Value &value);
    bool operator==(const QXActivityModel &) const = default;
};

// One page: the activities in the order sent and the index of the next page (0: no more).
struct QXActivityModelList {
    QList<QXActivityModel> activeResultList;
    bool hasActiveResultList = false;
    qint64 index = 0;

    // Nothing when the value is not a map.
    static std::optional<QXActivityModelList> fromValue(const qx::Value &value);
};

// One package offered for a market.
struct QXActivityTypeModel {
    QString market;
    QString type;
    QString name;

    static QXActivityTypeModel modelWithMarket(const QString &market, const QString &type, const QString &name) {
        return {market, type, name};
    }
    // "US": "package_china", "package_indices_INX"; "HK": "package_HSCEI", "package_HSCCI";
    // empty for other markets.
    static QStringList getPackageTypeByMarket(const QString &market);
    // The localised display names in the same order.
    static QStringList getPackageNameByMarket(const QString &market);
    // The market of a package; nothing for a package outside the table.
    static std::optional<QString> getMarketByPackage(const QString &package);
    // The display name of a package; empty outside the table.
    static QString displayNameOfPackage(const QString &package);

    bool operator==(const QXActivityTypeModel &) const = default;
};
