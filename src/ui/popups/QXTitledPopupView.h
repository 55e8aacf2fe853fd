// A title label in front of a pop-up list control (QXPopupView) that keeps the chosen item as a
// value of its own item type. It reports nothing: the owner reads selectedValue() when needed.
//
//     auto *view = new QXTitledPopupView<MarginAction>(title, current, actions, 200);
//     …
//     std::shared_ptr<MarginAction> chosen = view->selectedValue();
//
// The list control is single choice, bordered (C042), without empty selection, `width` wide;
// the label takes its natural width and the row asks for a height of 22 that any firmer height
// of its container overrides. Later assignments to title, items and width are only stored.
// The widget part is the non-template QXTitledPopupViewBase (templates cannot carry Q_OBJECT).
#pragma once

#include "ui/popups/QXPopupView.h"
#include "ui/popups/QXPopupViewItemProtocol.h"
#include "ui/views/QXView.h"

#include <QList>
#include <QString>

#include <memory>
#include <type_traits>

class QXXLabel;

class QXTitledPopupViewBase : public QXView {
    Q_OBJECT
public:
    const QString &title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    // The list control's width (named so as not to hide QWidget::width).
    qreal popupWidth() const { return m_width; }
    void setPopupWidth(qreal width) { m_width = width; }

    // Made on first use.
    QXXLabel *titleLabel();
    QXPopupView *comboBox();
    QWidget *stackView();

    QSize sizeHint() const override;

protected:
    QXTitledPopupViewBase(const QString &title, qreal width);
    // Adds the row; the list control is filled with the items and shows the selected value.
    void setupViewsWithItems(const QXPopupViewItemList &items, const QXPopupViewItem &selectedValue);
    // The list control's report of a user's choice (never after the view has gone).
    virtual void listDidSelectValues(const QXPopupViewItemList &values) = 0;

private:
    QString m_title;
    qreal m_width = 100;
    QXXLabel *m_titleLabel = nullptr;
    QXPopupView *m_comboBox = nullptr;
    QWidget *m_stackView = nullptr;
};

template <class Item> class QXTitledPopupView : public QXTitledPopupViewBase {
    static_assert(std::is_base_of_v<QXPopupViewItemProtocol, Item>,
                  "Item must adopt QXPopupViewItemProtocol");

public:
    using ItemPtr = std::shared_ptr<Item>;

    QXTitledPopupView(const QString &title, ItemPtr selectedValue, QList<ItemPtr> items, qreal width)
        : QXTitledPopupViewBase(title, width)
        , m_selectedValue(std::move(selectedValue))
        , m_items(std::move(items)) {
        customizeIfNeeded();
        setupViews();
    }

    // The value chosen last, by the user or through select(), or the initial one.
    const ItemPtr &selectedValue() const { return m_selectedValue; }
    // Stored only: the list keeps its shown selection.
    void setSelectedValue(ItemPtr value) { m_selectedValue = std::move(value); }
    const QList<ItemPtr> &items() const { return m_items; }
    void setItems(QList<ItemPtr> items) { m_items = std::move(items); }

    // The first value becomes the list's only selected value and the selected value; an empty
    // list changes nothing.
    virtual void select(const QList<ItemPtr> &values) {
        if (values.isEmpty()) return;
        comboBox()->setSelectedValues({values.first()});
        m_selectedValue = values.first();
    }

protected:
    virtual void setupViews() {
        QXPopupViewItemList list;
        for (const ItemPtr &item : m_items)
            list.append(item);
        setupViewsWithItems(list, m_selectedValue);
    }

    // The first reported value when it is of the item type; anything else changes nothing.
    void listDidSelectValues(const QXPopupViewItemList &values) override {
        if (values.isEmpty()) return;
        if (ItemPtr value = std::dynamic_pointer_cast<Item>(values.first()))
            m_selectedValue = std::move(value);
    }

private:
    ItemPtr m_selectedValue;
    QList<ItemPtr> m_items;
};
