// What an item offers the pop-up list control (QXPopupView) and the titled pop-up view: a
// title, optional sub-items (a non-empty list makes the item a submenu parent) and an equality
// that tells items of one list apart. One list may mix item types.
//
// Item types with an equality of their own derive from QXPopupViewEquatableItem<T>, which
// answers false for an absent item or one of another type and otherwise compares with T's ==:
//
//     struct Period : QXPopupViewEquatableItem<Period> {
//         int days = 0;
//         QString title() const override { return QString::number(days); }
//         friend bool operator==(const Period &a, const Period &b) { return a.days == b.days; }
//     };
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

class QXPopupViewItemProtocol;
using QXPopupViewItem = std::shared_ptr<QXPopupViewItemProtocol>;
using QXPopupViewItemList = QList<QXPopupViewItem>;

class QXPopupViewItemProtocol {
public:
    virtual ~QXPopupViewItemProtocol() = default;
    // The menu item's title, the text shown when chosen, and the key of the list's weights.
    virtual QString title() const = 0;
    // None by default.
    virtual QXPopupViewItemList subItems() const { return {}; }
    // `other` may be null.
    virtual bool isEqual(const QXPopupViewItemProtocol *other) const = 0;

    bool hasSubItems() const { return !subItems().isEmpty(); }
};

template <class T> class QXPopupViewEquatableItem : public QXPopupViewItemProtocol {
public:
    bool isEqual(const QXPopupViewItemProtocol *other) const override {
        const auto *same = dynamic_cast<const T *>(other);
        return same && static_cast<const T &>(*this) == *same;
    }
};

// A text adopting the protocol, with optional sub-items; equal to another text item of the same
// text (sub-items do not count).
class QXPopupViewTextItem : public QXPopupViewEquatableItem<QXPopupViewTextItem> {
public:
    explicit QXPopupViewTextItem(QString text, QXPopupViewItemList subItems = {})
        : m_text(std::move(text))
        , m_subItems(std::move(subItems)) {}
    static QXPopupViewItem make(const QString &text, QXPopupViewItemList subItems = {}) {
        return std::make_shared<QXPopupViewTextItem>(text, std::move(subItems));
    }
    static QXPopupViewItemList makeList(const QStringList &texts) {
        QXPopupViewItemList list;
        for (const QString &text : texts)
            list.append(make(text));
        return list;
    }

    QString title() const override { return m_text; }
    QXPopupViewItemList subItems() const override { return m_subItems; }
    friend bool operator==(const QXPopupViewTextItem &a, const QXPopupViewTextItem &b) {
        return a.m_text == b.m_text;
    }

private:
    QString m_text;
    QXPopupViewItemList m_subItems;
};

Q_DECLARE_METATYPE(QXPopupViewItem)
