// Where the module pages of the main window come from. A feature registers the factory of its
// page controller for its module when it installs itself; a module without a registered page
// shows an empty page that names the module and says that it is not available, never a
// stand-in screen. The quote page's own columns (watchlist sidebar, quote page, side panel) use
// the same empty page until their features arrive.
#pragma once

#include "terminal/app/shell/QXMainModuleName.h"

#include <QHash>
#include <QString>

#include <functional>

class QObject;
class QWidget;
class QXViewController;

// A page that can reload its data on the refresh shortcut.
class QXMainModuleRefreshablePage {
public:
    virtual ~QXMainModuleRefreshablePage() = default;
    virtual void refreshMarketData() = 0;
};

// The parts of the main window that have a page of their own.
enum class QXMainPageSlot : int {
    watchlistSidebar = 100,
    quotePage = 101,
    quoteSidePanel = 102,
};

class QXMainModulePageRegistry {
public:
    using Factory = std::function<QXViewController *(QObject *parent)>;

    static QXMainModulePageRegistry &shared();

    // Replaces an earlier factory of the module; an empty factory removes it.
    void registerPage(QXMainModuleName module, Factory factory);
    void unregisterPage(QXMainModuleName module);
    bool hasPage(QXMainModuleName module) const;
    // The registered page, else the module's empty page. The stock module's page is the quote
    // page of the module tabs and is never made here: it gives the empty page too.
    QXViewController *makePage(QXMainModuleName module, QObject *parent) const;

    // The localised name of the module's page ("行情", "资讯", …); empty for none.
    static QString pageName(QXMainModuleName module);
    static QString pageName(QXMainPageSlot slot);
    // The text of an empty page: the name and that the page is not available yet.
    static QString unavailableText(const QString &pageName);
    // A controller whose view is the empty page of that name.
    static QXViewController *emptyPage(const QString &pageName, QObject *parent);
    // The empty page's view alone (for controllers that build their own view).
    static QWidget *emptyPageView(const QString &pageName);

private:
    QHash<quint64, Factory> m_factories;
};
