// The rules of the pop-up list control (QXPopupView) without widgets: the item tree and its
// leaves, the weights of titles, single and multiple choice (with the all-item), the check
// states of a menu level, the shown text and its colour, and where the open menu is confined.
//
// The control owns one and asks it; owners and subclasses reach it through the control.
#pragma once

#include "ui/popups/QXPopupViewItemProtocol.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

enum class QXPopupViewMode { single = 0, multi = 1 };
enum class QXPopupViewStyle { border = 0, noBorder = 1 };
// The check state of a menu item.
enum class QXPopupViewItemState { off = 0, on = 1, mixed = 2 };
// The colour of the shown text: C101 (normal), C103 (grey), or as it was.
enum class QXPopupViewTextColor { unchanged, normal, gray };

struct QXPopupViewDisplayLook {
    QString text; // empty: the label is emptied
    QXPopupViewTextColor color = QXPopupViewTextColor::unchanged;
    friend bool operator==(const QXPopupViewDisplayLook &, const QXPopupViewDisplayLook &) = default;
};

class QXPopupViewSelection {
public:
    using DisplayTextBlock = std::function<std::optional<QString>(const QXPopupViewItem &)>;

    QXPopupViewMode mode = QXPopupViewMode::single;
    // Single mode: a choice may be made from an empty selection, and choosing the selected
    // item again is applied again.
    bool allowedEmptySelection = false;
    // Multi mode: the first leaf is the all-item.
    bool isMultiAllEnabled = false;
    // Multiple choices are kept and shown in list order.
    bool shouldOrderedSelection = false;

    // ---- the items ----
    // An absent list changes nothing; otherwise the tree is kept, its leaves (depth first, parents
    // left out) become the list and the weights are rebuilt: each title weighs the index of its
    // last leaf. The selection is left as it is.
    void reload(const std::optional<QXPopupViewItemList> &originList);
    const std::optional<QXPopupViewItemList> &originList() const { return m_originList; }
    const std::optional<QXPopupViewItemList> &list() const { return m_list; }
    const QHash<QString, int> &itemWeight() const { return m_itemWeight; }
    static void flattenLeaves(const QXPopupViewItemList &items, QXPopupViewItemList &into);
    // Stable, ascending by the weight of each title; a title not in the list weighs 0.
    QXPopupViewItemList sortedByWeight(const QXPopupViewItemList &items) const;
    // The item behind a menu item: the one it carries, else the first leaf with its title.
    QXPopupViewItem itemFor(const QXPopupViewItem &carried, const QString &title) const;

    // ---- the selection ----
    const QXPopupViewItemList &selectedValues() const { return m_selectedValues; }
    // Ordered by weight when ordered selection is on. Owners may set items not in the list.
    void setSelectedValues(const QXPopupViewItemList &values);
    // Some selected value is equal to the item (the selected value's equality); never for none.
    bool isSelected(const QXPopupViewItemProtocol *item) const;

    // Single choice: applied when the first selected value exists and differs from the item, or
    // with allowedEmptySelection. Applying makes the item the only selected value.
    bool singleChoiceApplies(const QXPopupViewItem &item) const;
    void applySingle(const QXPopupViewItem &item);
    // Multiple choice of `item` whose menu item was in `stateBefore`. Needs a list (false and no
    // change without one). With the all-item: choosing it when on clears the selection, else makes
    // it the only value; deselecting another item while only the all-item is selected first
    // selects every other leaf; selecting the last missing item (count − 2 before appending)
    // collapses the selection to the all-item. Removal keeps the order of the rest.
    bool toggleMulti(const QXPopupViewItem &item, QXPopupViewItemState stateBefore);

    // ---- the menu ----
    // The check state of each item of one menu level: parents off, leaves on when selected; then,
    // in multi mode with the all-item and a selection, every item on when the first is on or the
    // selection counts one less than the level, else the first item mixed. `selected` replaces
    // isSelected for the leaves when given.
    QList<QXPopupViewItemState>
    levelStates(const QXPopupViewItemList &level,
                const std::function<bool(const QXPopupViewItem &)> &selected = {}) const;

    // ---- the shown text ----
    // None for an empty selection; multi: the all-item's title when it is selected, else the
    // titles (in weight order when ordered) joined by ","; single: the custom text of the first
    // value when the block gives one, else its title.
    std::optional<QString> displayText(const DisplayTextBlock &custom = {}) const;
    // A non-empty text in grey (grey style) or normal; else the placeholder in grey; else nothing
    // with the colour unchanged. A disabled control is grey whatever came before.
    static QXPopupViewDisplayLook displayLook(const std::optional<QString> &text,
                                              const std::optional<QString> &placeholder, bool grayStyle,
                                              bool enabled);

    // ---- menu confinement ----
    static constexpr qreal confinementWidth = 200;
    // In bottom-left (y-up) screen terms: 200 wide and `height` high at the control's left edge,
    // 2 points under it, or 2 points above it when that would start below 0. Null for a height of
    // 0 or less (no confinement).
    static QRectF confinementForHeight(const QRectF &controlOnScreen, qreal height);
    // The menu's geometry kept inside the confinement (Qt's global terms): no higher than it, moved
    // in from the right then the left, from the bottom then the top. An empty confinement leaves
    // the menu as it is.
    static QRect confinedMenuGeometry(const QRect &menu, const QRect &confinement);

private:
    std::optional<QXPopupViewItemList> m_originList;
    std::optional<QXPopupViewItemList> m_list;
    QHash<QString, int> m_itemWeight;
    QXPopupViewItemList m_selectedValues;
};
