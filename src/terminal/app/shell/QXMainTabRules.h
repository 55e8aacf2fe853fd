// The rules of the main window's module pages, free of widgets: the order of the module pages,
// the module and the security shown at start, the analytics texts of sidebar selections, the
// quote page's column sizes and where a saved workspace window comes back.
//
// Saved window frames keep the bottom-left convention of their stored records (origin at the
// bottom-left corner of the first screen, y upwards); the rules work in it and the caller
// converts once through QXCoordinates.
#pragma once

#include "core/persistence/QXUserDB.h"
#include "platform/value.h"
#include "terminal/app/shell/QXMainModuleName.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>

// A record of group "com.iquarn.window.sizeGroupNameKey": complete only with all seven values.
struct QXSavedWindowFrame {
    std::optional<double> x, y, width, height, screenWidth, screenHeight;
    std::optional<bool> isFullScreen;

    // Numbers (or number texts) under "x", "y", "width", "height", "screenWidth",
    // "screenHeight", and "isFullScreen"; anything else leaves the value missing.
    static QXSavedWindowFrame fromValue(const qx::Value &record);
    bool isComplete() const;
    qx::ValueMap toValue() const;
};

// One screen in bottom-left coordinates: its whole frame and the part windows may use.
struct QXScreenFrames {
    QRectF frame;
    QRectF visibleFrame;
};

class QXMainTabRules {
public:
    // ---- pages -----------------------------------------------------------------------------
    static constexpr std::array<QXMainModuleName, 8> baseTabOrder{
        QXMainModuleNameStock, QXMainModuleNameMarket, QXMainModuleNameNews,  QXMainModuleNameCommunity,
        QXMainModuleNameIPO,   QXMainModuleNameAsset,  QXMainModuleNameQuant, QXMainModuleNameComponent,
    };
    // The pages in the base order with the shown module's page moved to the front.
    static QList<QXMainModuleName> tabOrder(QXMainModuleName shown);
    // The stored module ("com.iquarn.persistence.mainTabsSelectedItemKey"): the stock module when
    // nothing, or a number no module carries, is stored.
    static QXMainModuleName startupModule(const qx::Value &stored);

    // ---- securities ------------------------------------------------------------------------
    // The first recently viewed security; "AAPL" in "US" as "STK" when there is none or quotes of
    // its market and type are not offered.
    static QXRecentQuoteOpenParams startupQuote(const std::optional<QList<QXRecentQuoteOpenParams>> &recent);
    // The arrive-from text of a sidebar selection: "个股-自选" from the watchlist, else "个股-最近浏览".
    static QString sidebarArriveFrom(bool fromWatchlist);
    // The text recorded when an open request names none: "未知".
    static QString unknownArriveFrom();
    // Quick sidebar selections within this time lead to one open request, the last one.
    static constexpr qint64 sidebarSelectionDelayMs = 10;

    // ---- columns of the quote page ---------------------------------------------------------
    static constexpr qreal sidebarMinWidth = 110;
    static constexpr qreal sidebarMaxWidth = 400;
    static constexpr qreal sidebarDefaultWidth = 290;
    static constexpr qreal sidePanelInitialWidth = 100;
    static constexpr qreal sidePanelWidth = 360;
    static constexpr qreal quotePageMinHeight = 400;
    static constexpr qreal bottomMinHeight = 10;
    // Dividers vanish while the chart is zoomed to the whole page.
    static qreal dividerThickness(bool chartZoomed) { return chartZoomed ? 0 : 2; }
    // The sidebar width the contract split keeps: a missing or non-positive value gives 290.
    static qreal favoriteItemWidth(const qx::Value &stored);

    // ---- saved workspace windows -----------------------------------------------------------
    // The frame a saved workspace window comes back with, or none to centre it (incomplete
    // record). `screens` are all screens; the window's screen is the one holding the saved
    // origin. On a screen of the saved size it gets the saved frame, or that screen's visible
    // frame when it was full screen; otherwise its size is limited to the main screen's visible
    // frame, and its origin kept when inside that frame, else moved to the frame's origin.
    static std::optional<QRectF> restoredWindowFrame(const QXSavedWindowFrame &record,
                                                     const QList<QXScreenFrames> &screens,
                                                     const QRectF &mainVisibleFrame);
};
