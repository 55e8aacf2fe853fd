// The rules of the status bar's items, apart from their views: the countdown to a market's next
// phase, the text of one index quote, the analytics names, the entries and checks of the
// index/activity menu.
#pragma once

#include "data/loop/QXPanelStatusRecords.h"
#include "terminal/app/shell/QXDisplayMarketModel.h"
#include "terminal/market/boards/QXActivityModel.h"

#include <QList>
#include <QString>

#include <optional>

class QXStatusBarItemRules {
public:
    // The tooltip of a hovered market button: the localised distance text, the tag, a space and
    // the remaining "HH:mm:ss" (hours not wrapped). Nothing (the tooltip keeps its last text)
    // without a coming phase, without a tag, with a begin time of 0, or when it lies in the past.
    static std::optional<QString> countdownTooltip(const QXNextMarketStatusModel *next, double nowMs);

    // The quote text of an index: price, space, sign, change, space, percent. The sign is "+"
    // only for a rise; the percent is 0 when the previous close is 0. Nothing without a latest
    // price or a previous close.
    struct IndexQuote {
        QString text;
        qx::Decimal change;
    };
    static std::optional<IndexQuote> indexQuote(const QXPanelStatusIndicesModel &model);

    // The analytics name of a clicked index ("PC-底栏点击大盘指数-" + the table's name);
    // nothing for symbols outside the table.
    static std::optional<QString> indexClickTrackingName(const QString &symbol);
    // The analytics name of a market chosen in the menu ("PC-底栏切换市场-" + its name);
    // nothing for other codes.
    static std::optional<QString> marketSwitchTrackingName(const QString &market);
    static QString trackingModel() { return QStringLiteral("公共部分"); }
    static QString trackingType() { return QStringLiteral("底部Bar"); }
    static QString indexArriveFrom() { return QStringLiteral("行情-底部栏"); }

    // ---- the index/activity menu ----------------------------------------------------------
    enum DisplayMode : qint64 { indices = 0, activity = 1 };

    struct MenuInputs {
        qint64 displayMode = indices;
        QString activityType;
        qint64 marketOption = 0;
        // The configured (shown) markets of the display-market settings, in order.
        QList<QXDisplayMarketModel> configuredMarkets;
        bool usTrading = false;
        bool hkTrading = false;
        bool hkRealTimeQuote = false;
    };
    struct MarketEntry {
        QXDisplayMarketModel market;
        bool checked = false;
    };
    struct ActivityEntry {
        QXActivityTypeModel package;
        bool checked = false;
    };
    struct Menu {
        // The configured markets, then the rotation.
        QList<MarketEntry> markets;
        // Empty (and the activity item disabled) when no activity market may be shown.
        QList<ActivityEntry> activities;
        bool activityEnabled = false;
    };
    // The US packages while the US market trades; else the HK packages while HK trades and the
    // user has real-time HK quotes; else none. In the menu's order.
    static QList<QXActivityTypeModel> activityPackages(bool usTrading, bool hkTrading, bool hkRealTimeQuote);
    static Menu menu(const MenuInputs &inputs);
};

