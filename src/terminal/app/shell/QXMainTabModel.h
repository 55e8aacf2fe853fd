// The rules of the main tab bar, free of widgets: which modules a user sees and in which order,
// the quant item that follows its preference, which module may be opened, the selection with
// its previous module (for back), moving an item by drag and the drag payload.
//
// Order: stock, market, news, community, IPO, assets, component, quant. Institution users have
// no community item and see IPO only with the account category "STL", never when their
// institution's master account category type is 5. Users signed in only through a social account
// lose IPO, and assets as well unless they are institution users. The regional switches
// "i18n_pc_ipo", "i18n_pc_community", "i18n_pc_quant_v1" and "i18n_pc_component_ver6.5" hide
// their module. A saved order comes first (modules no longer shown dropped), modules it lacks
// follow in the default order.
//
// Switches asked for by the program (notifications, routes, shortcuts) go only to modules in
// the bar that the user may open; a click on an unavailable module is refused and the bar falls
// back to the stock item.
#pragma once

#include "platform/value.h"
#include "terminal/app/shell/QXMainModuleName.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <optional>

// One item of the bar: its module, title key, themed image accessors and analytics text.
struct QXMainTabItem {
    QXMainModuleName moduleName = QXMainModuleNameNone;
    QString titleKey;
    QString normalImage;      // accessor name in QXImages
    QString highlightedImage; // accessor name in QXImages
    QString buriedPointString;
};

// What the bar needs to know of the signed-in user.
struct QXMainTabUser {
    bool institutionLogin = false;
    // Signed in only through an outside account provider.
    bool threeLoginOnly = false;
    // The user's account category ("STL" lets institution users see IPO).
    QString category;
    // The institution's master account category type (5 hides IPO).
    qint64 masterAccountCategoryType = 0;
    // False when the institution reports no valid data: assets may not be opened.
    bool institutionHasValidData = true;
    // The regional switches, true hiding that area.
    QVariantMap i18nItems;

    bool isHidden(const QString &i18nKey) const;
};

class QXMainTabModel {
public:
    static QString mainTabsSortKey() { return QStringLiteral("com.iquarn.persistence.mainTabsSortKey"); }
    static QString mainTabsSelectedItemKey() {
        return QStringLiteral("com.iquarn.persistence.mainTabsSelectedItemKey");
    }
    static QString dragType() { return QStringLiteral("com.iquarn.maintab.dragType"); }

    static QString ipoI18nKey() { return QStringLiteral("i18n_pc_ipo"); }
    static QString communityI18nKey() { return QStringLiteral("i18n_pc_community"); }
    static QString quantI18nKey() { return QStringLiteral("i18n_pc_quant_v1"); }
    static QString componentI18nKey() { return QStringLiteral("i18n_pc_component_ver6.5"); }

    // The record of a module (a fresh one each call); an empty record for none.
    static QXMainTabItem item(QXMainModuleName module);
    // All eight records keyed by the module value.
    static QMap<quint64, QXMainTabItem> allDataDic();

    // The user's modules in the default order, before any saved order.
    static QList<QXMainModuleName> defaultModules(const QXMainTabUser &user);
    // The saved order merged over `modules`: saved values still in `modules` first in saved order,
    // then the rest in their order. Anything but a non-empty list of numbers keeps `modules`.
    static QList<QXMainModuleName> applySavedOrder(const QList<QXMainModuleName> &modules,
                                                   const qx::Value &saved);

    // ---- the list ------------------------------------------------------------------------------
    // Builds the list for the user with the saved order, then applies the quant preference.
    void initData(const QXMainTabUser &user, const qx::Value &savedOrder, bool showQuant);

    struct QuantUpdate {
        bool applies = false;          // false: the quant switch is hidden, nothing changes or is saved
        bool selectStockFirst = false; // the quant page is shown and quant goes: select stock first
        bool changed = false;
    };
    // What turning the quant preference to `showQuant` does while `currentModule` is shown; the
    // caller selects stock when asked, then calls applyQuant(). Nothing is applied here.
    QuantUpdate quantUpdate(bool showQuant, QXMainModuleName currentModule) const;
    // Appends a quant item (on, none there) or removes it (off). Nothing when the switch is hidden.
    void applyQuant(bool showQuant);

    const QXMainTabUser &user() const { return m_user; }
    void setUser(const QXMainTabUser &user) { m_user = user; }
    const QList<QXMainModuleName> &modules() const { return m_modules; }
    int count() const { return int(m_modules.size()); }
    QXMainModuleName moduleAt(int index) const;
    std::optional<int> indexOf(QXMainModuleName module) const;
    // The module values in bar order, as stored under mainTabsSortKey.
    qx::ValueList sortValue() const;

    // Every module but assets for an institution user whose institution has no valid data.
    bool isAvailable(QXMainModuleName module) const;
    // The module to show for `current` after a rebuild: it when in the bar and available, else stock.
    QXMainModuleName syncedModule(QXMainModuleName current) const;
    // The index of the first stock item; 0 when there is none.
    int stockIndex() const;

    // ---- selection -----------------------------------------------------------------------------
    std::optional<int> selectedIndex() const { return m_selected; }
    // The selected module; none without a selection.
    QXMainModuleName currentSelectedModuleName() const;
    QXMainModuleName previewModuleName() const { return m_previewModuleName; }
    void setPreviewModuleName(QXMainModuleName module) { m_previewModuleName = module; }

    // Selects the index (in range); a different module selected before becomes the previous one.
    // Returns the module now selected, none when the index is out of range.
    QXMainModuleName select(int index);

    enum class Switch { switched, current, missing, unavailable };
    // A switch asked for by the program. Only modules in the bar that may be opened are selected.
    Switch switchTo(QXMainModuleName module);
    // A click on the item at `index`: false when refused (unavailable); stock is then selected.
    bool userSelect(int index);
    // The item above or below the selection (no wrap); false when nothing changes.
    bool previous();
    bool next();
    // Back to the previous module (stock when it has left the bar).
    Switch back();

    // ---- drag ----------------------------------------------------------------------------------
    bool canDrag(int index) const;
    enum class Drop { moved, unchanged, outOfRange };
    // Moves the item at `source` so that it ends at `target`: before the source remove then insert,
    // after it insert at target + 1 then remove. The selection follows its module.
    Drop drop(int source, int target);
    // The payload of a drag: a stream of 32-bit integers, the count then the indices.
    static QByteArray encodeDragPayload(const QList<int> &indices);
    // The indices of a payload, none unless it is exactly that form with 1 to `count` indices each
    // within 0 … count − 1.
    static std::optional<QList<int>> decodeDragPayload(const QByteArray &payload, int count);

private:
    void reselect(QXMainModuleName module);

    QXMainTabUser m_user;
    QList<QXMainModuleName> m_modules;
    std::optional<int> m_selected;
    QXMainModuleName m_previewModuleName = QXMainModuleNameStock;
};
