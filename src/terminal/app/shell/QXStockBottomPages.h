// The pages of the bottom area: the positions list, the orders list, the account's assets pane
// and the notice shown instead of them when the account cannot trade. Each comes with its own
// feature, which registers a factory here when it installs itself; until then the lists and
// the assets pane show an empty page under their own names, and without a notice page the
// lists always show.
#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QObject;
class QXViewController;

enum class QXStockBottomPage : int { positions = 0, orders = 1, assets = 2, accountNotice = 3 };

// What the bottom area asks of a list page (the positions and orders pages implement it).
class QXStockBottomListPage {
public:
    virtual ~QXStockBottomListPage() = default;
    virtual void openColumnSettingWindow() = 0;
    // The page's account button: the handler is told true when the button was just switched
    // off (the assets pane should show) and false when switched on.
    virtual void setAccountButtonHandler(std::function<void(bool switchedOff)> handler) = 0;
    // 1: on (the assets pane is hidden), 0: off.
    virtual void setAccountButtonState(int state) = 0;
};

// What the bottom area asks of the notice page.
class QXStockBottomNoticePage {
public:
    virtual ~QXStockBottomNoticePage() = default;
    // True when the account can show its lists; otherwise the page fills its notice.
    virtual bool updateAccountState() = 0;
};

class QXStockBottomPages {
public:
    using Factory = std::function<QXViewController *(QObject *parent)>;

    static QXStockBottomPages &shared();

    // Replaces an earlier factory; an empty one removes it.
    void registerPage(QXStockBottomPage page, Factory factory);
    bool hasPage(QXStockBottomPage page) const;
    // The registered page; else the empty page named for the list or pane, and null for the
    // notice.
    QXViewController *makePage(QXStockBottomPage page, QObject *parent) const;

    // "持仓", "订单", "资产" in the current language; empty for the notice.
    static QString pageName(QXStockBottomPage page);

private:
    QHash<int, Factory> m_factories;
};
