#include "ui/popups/QXPopupViewSelection.h"

#include <QStringList>

#include <algorithm>

void QXPopupViewSelection::reload(const std::optional<QXPopupViewItemList> &originList) {
    if (!originList) return;
    m_originList = originList;
    QXPopupViewItemList leaves;
    flattenLeaves(*originList, leaves);
    m_itemWeight.clear();
    for (int i = 0; i < leaves.size(); ++i)
        if (leaves[i]) m_itemWeight.insert(leaves[i]->title(), i);
    m_list = std::move(leaves);
}

void QXPopupViewSelection::flattenLeaves(const QXPopupViewItemList &items, QXPopupViewItemList &into) {
    for (const QXPopupViewItem &item : items) {
        if (!item) continue;
        const QXPopupViewItemList children = item->subItems();
        if (!children.isEmpty())
            flattenLeaves(children, into);
        else
            into.append(item);
    }
}

QXPopupViewItemList QXPopupViewSelection::sortedByWeight(const QXPopupViewItemList &items) const {
    QXPopupViewItemList sorted = items;
    const auto weight = [this](const QXPopupViewItem &item) {
        return item ? m_itemWeight.value(item->title(), 0) : 0;
    };
    std::stable_sort(sorted.begin(), sorted.end(), [&](const QXPopupViewItem &a, const QXPopupViewItem &b) {
        return weight(a) < weight(b);
    });
    return sorted;
}

QXPopupViewItem QXPopupViewSelection::itemFor(const QXPopupViewItem &carried, const QString &title) const {
    if (carried) return carried;
    if (!m_list) return {};
    for (const QXPopupViewItem &item : *m_list)
        if (item && item->title() == title) return item;
    return {};
}

void QXPopupViewSelection::setSelectedValues(const QXPopupViewItemList &values) {
    m_selectedValues = shouldOrderedSelection ? sortedByWeight(values) : values;
}

bool QXPopupViewSelection::isSelected(const QXPopupViewItemProtocol *item) const {
    if (!item) return false;
    return std::any_of(m_selectedValues.cbegin(), m_selectedValues.cend(),
                       [item](const QXPopupViewItem &value) { return value && value->isEqual(item); });
}

bool QXPopupViewSelection::singleChoiceApplies(const QXPopupViewItem &item) const {
    if (!item) return false;
    if (allowedEmptySelection) return true;
    const QXPopupViewItem first = m_selectedValues.isEmpty() ? nullptr : m_selectedValues.first();
    return first && !first->isEqual(item.get());
}

void QXPopupViewSelection::applySingle(const QXPopupViewItem &item) {
    m_selectedValues = {item};
}

bool QXPopupViewSelection::toggleMulti(const QXPopupViewItem &item, QXPopupViewItemState stateBefore) {
    if (!item || !m_list) return false;
    const bool wasOn = stateBefore != QXPopupViewItemState::off;
    const auto removeEqual = [this, &item] {
        m_selectedValues.removeIf(
            [&](const QXPopupViewItem &value) { return value && value->isEqual(item.get()); });
    };
    if (isMultiAllEnabled) {
        const QXPopupViewItem all = m_list->isEmpty() ? nullptr : m_list->first();
        if (all && item->isEqual(all.get())) {
            if (stateBefore == QXPopupViewItemState::on)
                m_selectedValues.clear();
            else
                m_selectedValues = {all};
        } else if (wasOn) {
            if (m_selectedValues.size() == 1 && m_selectedValues.first() && all &&
                m_selectedValues.first()->isEqual(all.get()))
                m_selectedValues = m_list->mid(1);
            removeEqual();
        } else {
            const qsizetype before = m_selectedValues.size();
            m_selectedValues.append(item);
            if (!m_list->isEmpty() && before == m_list->size() - 2) m_selectedValues = {all};
        }
    } else if (wasOn) {
        removeEqual();
    } else {
        m_selectedValues.append(item);
    }
    if (shouldOrderedSelection) m_selectedValues = sortedByWeight(m_selectedValues);
    return true;
}

QList<QXPopupViewItemState>
QXPopupViewSelection::levelStates(const QXPopupViewItemList &level,
                                  const std::function<bool(const QXPopupViewItem &)> &selected) const {
    QList<QXPopupViewItemState> states;
    states.reserve(level.size());
    for (const QXPopupViewItem &item : level) {
        const bool parent = item && item->hasSubItems();
        const bool on = !parent && (selected ? selected(item) : isSelected(item.get()));
        states.append(on ? QXPopupViewItemState::on : QXPopupViewItemState::off);
    }
    if (!states.isEmpty() && !m_selectedValues.isEmpty() && mode == QXPopupViewMode::multi &&
        isMultiAllEnabled) {
        if (states.first() == QXPopupViewItemState::on || m_selectedValues.size() == level.size() - 1)
            std::fill(states.begin(), states.end(), QXPopupViewItemState::on);
        else
            states.first() = QXPopupViewItemState::mixed;
    }
    return states;
}

std::optional<QString> QXPopupViewSelection::displayText(const DisplayTextBlock &custom) const {
    if (m_selectedValues.isEmpty()) return std::nullopt;
    if (mode == QXPopupViewMode::multi) {
        if (isMultiAllEnabled && m_list && !m_list->isEmpty() && isSelected(m_list->first().get()))
            return m_list->first()->title();
        QStringList titles;
        const QXPopupViewItemList values =
            shouldOrderedSelection ? sortedByWeight(m_selectedValues) : m_selectedValues;
        for (const QXPopupViewItem &value : values)
            if (value) titles.append(value->title());
        return titles.join(QLatin1Char(','));
    }
    const QXPopupViewItem &first = m_selectedValues.first();
    if (custom)
        if (std::optional<QString> text = custom(first)) return text;
    if (!first) return std::nullopt;
    return first->title();
}

QXPopupViewDisplayLook QXPopupViewSelection::displayLook(const std::optional<QString> &text,
                                                         const std::optional<QString> &placeholder,
                                                         bool grayStyle, bool enabled) {
    QXPopupViewDisplayLook look;
    if (text && !text->isEmpty()) {
        look = {*text, grayStyle ? QXPopupViewTextColor::gray : QXPopupViewTextColor::normal};
    } else if (placeholder) {
        look = {*placeholder, QXPopupViewTextColor::gray};
    }
    if (!enabled) look.color = QXPopupViewTextColor::gray;
    return look;
}

QRectF QXPopupViewSelection::confinementForHeight(const QRectF &controlOnScreen, qreal height) {
    if (!(height > 0)) return {};
    qreal y = controlOnScreen.top() - height - 2; // y-up: top() is the lower edge
    if (y < 0) y = controlOnScreen.bottom() + 2;
    return {controlOnScreen.left(), y, confinementWidth, height};
}

QRect QXPopupViewSelection::confinedMenuGeometry(const QRect &menu, const QRect &confinement) {
    if (confinement.isEmpty()) return menu;
    QRect result = menu;
    result.setHeight(std::min(menu.height(), confinement.height()));
    if (result.right() > confinement.right()) result.moveRight(confinement.right());
    if (result.left() < confinement.left()) result.moveLeft(confinement.left());
    if (result.bottom() > confinement.bottom()) result.moveBottom(confinement.bottom());
    if (result.top() < confinement.top()) result.moveTop(confinement.top());
    return result;
}
