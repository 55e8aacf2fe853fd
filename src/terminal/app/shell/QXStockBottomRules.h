// The rules of the bottom area of the quote page (positions and orders under the quote page):
// its stored settings, the shared page height, where the divider above it goes, the size of its
// own window, and when its height may be remembered.
#pragma once

#include <QSize>
#include <QString>

class QXPersistence;

struct QXStockBottomRules {
    // ---- stored settings (the default group of the user's store) -----------------------------
    // Folded to the header; absent means folded, so a first start shows the header only.
    static QString foldedKey() {
        return QStringLiteral("com.iquarn.persistence.persistenceBottomOrderPanelHideOrShowKey");
    }
    static QString pageHeightKey() { return QStringLiteral("__com.iquarn.positionAndOrderPageHeight"); }
    // The assets pane hidden (absent: shown).
    static QString assetsHiddenKey() {
        return QStringLiteral("com.iquarn.persistence.assetPageHidePersistenceKey");
    }
    // The area's own window kept on top (absent: not).
    static QString pinnedKey() { return QStringLiteral("com.iquarn.stockbottom.topLevel"); }
    // The portfolio guide was confirmed (read only).
    static QString portfolioGuideConfirmedKey() {
        return QStringLiteral("com.iquarn.protofolioGuideParamaterTipIdentifier");
    }

    static QString showWindowNotification() {
        return QStringLiteral("com.iquarn.notification.showOrderAndPositionWindowNotification");
    }
    static QString popUpWindowIdentifier() {
        return QStringLiteral("com.iquarn.optionalAndOrder.optionalAndOrderPopUpWindowIdentifier");
    }
    static QString foldShortcutKey() { return QStringLiteral("ZIDOpenHideBottomColumnKey"); }
    static QString positionModePreference() { return QStringLiteral("com.iquarn.positionModeType"); }

    // ---- geometry ----------------------------------------------------------------------------
    static constexpr int defaultPageHeight = 350;
    static constexpr int headerHeight = 30;
    static constexpr int initialWidth = 540;
    static constexpr int containerMinHeight = 145;
    static constexpr int assetsPaneWidth = 210;
    static constexpr int listsMinWidth = 200;
    static constexpr int toolSpacing = 16;
    static constexpr int toolRightInset = 10;
    static constexpr int toolHeight = 20;
    // The extra room kept under the quote page when the area first opens.
    static constexpr int initialDividerGap = 2;
    static constexpr double popUpWindowRatio = 0.7;

    // Where divider 0 of the holding split view goes: the split view's height less the page
    // height, less 2 more when the area is laid out for the first time.
    static int dividerPosition(int splitHeight, int pageHeight, bool initial);
    // The content size of the area's own window: 70 % of the main window's each way.
    static QSize popUpWindowSize(const QSize &mainWindowSize);
    // Whether the view's height may become the page height: only while the lists show in the
    // main window. A folded area is only its header high, and the area's own window is sized
    // from the main window; neither is a height the user chose for the area under the quote
    // page.
    static bool mayStorePageHeight(bool folded, bool isPopUp);
    // A stored height as a height: a positive finite number, rounded; anything else (absent,
    // 0, negative, not a number) gives the default.
    static int sanitizedPageHeight(double stored);

    // ---- the page height, shared by every bottom area ------------------------------------------
    // The value in memory, else the stored one (default 350), kept in memory.
    static int pageHeight();
    static int pageHeight(QXPersistence &store);
    // Keeps the value in memory and stores it; 0 or less (a view never laid out) is ignored.
    static void setPageHeight(int height);
    static void setPageHeight(QXPersistence &store, int height);
    // Forgets the value in memory (a user switch; tests).
    static void resetPageHeightCache();

    // ---- analytics ---------------------------------------------------------------------------
    static QString trackingModel() { return QStringLiteral("账户持仓模块"); }
    static QString trackingFoldName() { return QStringLiteral("PC-账户持仓模块-展开/收起窗口"); }
    static QString trackingPopUpName() { return QStringLiteral("PC-账户持仓模块-弹出窗口"); }
    static QString trackingAssetsName() { return QStringLiteral("PC-账户持仓模块-展开/收起账户信息"); }
    // The tab switch: positions for 0, orders for anything else.
    static QString trackingTabName(int index);
    static QString heightProfileProperty() { return QStringLiteral("PCAccountHeight"); }
    static QString assetGuideModuleName() { return QStringLiteral("资产结构升级提示"); }
};
