// Quarn_Trade::QXCollectionViewFlowLayout: the single-column list layout of lists whose rows
// vary in height, and the size-detection record a layout may carry.
//
// Every row spans the list's width and takes the height the list's delegate asks for (30 points
// without one); rows are 2 points apart, the first one 2 points below the top. The frames are
// cached per layout pass and the visible ones are found by a binary search plus two short walks,
// so a query costs what is visible, not the list's length. On screen the list is a QListView whose
// item delegate gives each row its height + 2 (ItemDelegate below); the layout answers the
// geometry questions (which rows a rectangle shows, where a row is, the content size).
//
// Not to be confused with the global QXCollectionViewFlowLayout (QXFlowLayout.h), the wrapping
// strip of tags with a setting button.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <optional>

#include <QAbstractItemView>

namespace Quarn_Trade {

// The list's row heights; the layout finds it on the list's item delegate.
class QXCollectionViewFlowLayoutDelegate {
public:
    virtual ~QXCollectionViewFlowLayoutDelegate() = default;
    virtual qreal heightForItem(QAbstractItemView *collectionView, qint64 item) = 0;
};

class SizeDetectableCollectionLayoutDelegate {
public:
    virtual ~SizeDetectableCollectionLayoutDelegate() = default;
    virtual void collectionLayout(QObject *layout, const QSizeF &contentSizeDidChangeTo) = 0;
};

enum class AutoLayoutSide { width, height };

// What a size-detectable layout carries: the side of the list that follows the content size, the
// size it pins that side to (the stand-in for a layout constraint), and who hears of new sizes.
struct DetectableInfo {
    std::optional<qreal> layoutConstraint;
    std::weak_ptr<SizeDetectableCollectionLayoutDelegate> delegate;
    std::optional<AutoLayoutSide> autoLayoutSide;
};

// The record attached to a layout, or null.
DetectableInfo *detectableInfo(const QObject *layout);
// Attaches (or replaces) the record; it lives as long as the layout.
void setDetectableInfo(QObject *layout, const DetectableInfo &info);
// After a layout pass: pins the list's side to the content size when a side is set, then tells
// the delegate, when it still exists, the content size.
void applyDetectableInfo(QObject *layout, QWidget *collectionView, const QSizeF &contentSize);

// A new layout of class L with a record of the delegate (held weakly) and the side.
template <class L>
L *init(std::weak_ptr<SizeDetectableCollectionLayoutDelegate> sizeDetectedDelegate,
        std::optional<AutoLayoutSide> mode, QObject *parent = nullptr) {
    auto *layout = new L(parent);
    setDetectableInfo(layout, DetectableInfo{std::nullopt, std::move(sizeDetectedDelegate), mode});
    return layout;
}

class QXCollectionViewFlowLayout : public QObject {
    Q_OBJECT
public:
    static constexpr qreal rowGap = 2;
    static constexpr qreal defaultRowHeight = 30;

    struct Attributes {
        qint64 item = 0;
        QRectF frame;
        friend bool operator==(const Attributes &, const Attributes &) = default;
    };

    explicit QXCollectionViewFlowLayout(QObject *parent = nullptr);

    // The list the layout serves (held weakly). Its resizes, and its window's, lay it out again.
    QAbstractItemView *collectionView() const { return m_collectionView; }
    void setCollectionView(QAbstractItemView *view);

    // Lays out the list's rows (its model's top-level rows) for its viewport's width; nothing
    // without a list.
    virtual void prepareLayout();
    // The same for `count` rows of `height(i)` in a list `width` wide.
    void prepareLayout(qint64 count, qreal width, const std::function<qreal(qint64)> &height);

    QRectF contentBounds() const { return m_contentBounds; }
    const QList<Attributes> &cachedAttributes() const { return m_cachedAttributes; }
    // The list's width and the bottom of the last row; zero when empty.
    QSizeF collectionViewContentSize() const { return m_contentBounds.size(); }
    // True exactly when the list exists and its size differs from `newBounds`' size.
    bool shouldInvalidateLayoutForBoundsChange(const QRectF &newBounds) const;
    std::optional<Attributes> layoutAttributesForItemAtIndexPath(qint64 item) const;
    // The rows meeting `rect`, the nearest above the first one found first, then downwards.
    QList<Attributes> layoutAttributesForElementsInRect(const QRectF &rect) const;
    // A row meeting `rect` between `low` and `high`, by binary search; none when no row does.
    virtual std::optional<qint64> searchIntersectingItem(qint64 low, qint64 high, const QRectF &rect) const;
    // The delegate's height of the row, else 30.
    virtual qreal itemHeight(qint64 item) const;
    // A resize of the list or its window: the list lays out again when it is in a window.
    virtual void frameDidChangeAction(QObject *object);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QAbstractItemView> m_collectionView;
    QPointer<QWidget> m_watchedWindow;
    QRectF m_contentBounds;
    QList<Attributes> m_cachedAttributes;
};

// The item delegate of such a list: each row is its height + 2 high (the gap above it) and its
// content is drawn below the gap. `heightForItem` answers the heights (30 without it).
class ItemDelegate : public QStyledItemDelegate, public QXCollectionViewFlowLayoutDelegate {
    Q_OBJECT
public:
    using HeightForItem = std::function<qreal(qint64 item)>;
    explicit ItemDelegate(HeightForItem heightForItem = {}, QObject *parent = nullptr);

    qreal heightForItem(QAbstractItemView *collectionView, qint64 item) override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    HeightForItem m_heightForItem;
};

} // namespace Quarn_Trade
