// A list whose rows light up under the pointer: QXTrackingCollectionView follows the pointer and
// keeps one row highlighted; each row's look is a QXTrackingCollectionViewItem, whose background
// takes the hover colour C040, the selection colour C041 or its own resting colour.
//
// The list is a QListView; rows are not widgets. The view keeps one item per row it has touched
// (hovered, selected or coloured), found by the row's persistent index, and its delegate paints
// each row's item background beneath the row's content. The row under the pointer is remembered
// as a persistent index (previewItem), so a row that leaves the list holds nothing alive.
//
// A row's colour is set by the events that reach it, in their order, not derived from its flags:
// a selected row keeps C041 while hovered; deselected under a still pointer it takes its resting
// colour (its highlighted flag is still set) until the pointer leaves and comes back.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/views/QXLayer.h"

#include <QListView>
#include <QPersistentModelIndex>
#include <QPointF>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QXTrackingCollectionViewItemProtocol {
public:
    virtual ~QXTrackingCollectionViewItemProtocol() = default;
    virtual bool highlighted() const = 0;
    virtual void setHighlighted(bool highlighted) = 0;
    // Optional: the last pointer position over the row (none: the pointer left it).
    virtual bool respondsToMouseEvent() const { return false; }
    virtual std::optional<QPointF> mouseEvent() const { return std::nullopt; }
    virtual void setMouseEvent(const std::optional<QPointF> &) {}
};

class QXTrackingCollectionViewItem : public QXTrackingCollectionViewItemProtocol {
public:
    bool highlighted() const override { return m_highlighted; }
    // Stored; unless the row is selected the background becomes C040 (highlighted) or the
    // resting colour (clear when there is none).
    void setHighlighted(bool highlighted) override;

    bool isSelected() const { return m_selected; }
    // Unless ignoreSelected is set, the background becomes C041 (selected) or the resting colour.
    void setSelected(bool selected);
    bool ignoreSelected() const { return m_ignoreSelected; }
    void setIgnoreSelected(bool ignore) { m_ignoreSelected = ignore; }

    // The first colour ever given becomes the resting colour; every colour shows at once.
    void setBackgroundColor(const APPColor &color);
    // The resting colour, or none.
    const std::optional<APPColor> &backgroundColor() const { return m_restingColor; }
    // What the background shows now (an invalid colour: clear).
    const APPColor &shownBackgroundColor() const { return m_shownColor; }

    qint64 cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qint64 radius) { m_cornerRadius = radius; }
    const APPColor &borderColor() const { return m_borderColor; }
    void setBorderColor(const APPColor &color) { m_borderColor = color; }
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width) { m_borderWidth = width; }

    // The background as painted now, colours resolved in the current theme.
    QXLayer backgroundLayer() const;

private:
    void showRestingColor();

    bool m_highlighted = false;
    bool m_selected = false;
    bool m_ignoreSelected = false;
    std::optional<APPColor> m_restingColor;
    APPColor m_shownColor;
    qint64 m_cornerRadius = 0;
    APPColor m_borderColor;
    qreal m_borderWidth = 0;
};

class QXTrackingCollectionView : public QListView {
    Q_OBJECT
public:
    using ItemFactory =
        std::function<std::shared_ptr<QXTrackingCollectionViewItemProtocol>(const QModelIndex &)>;
    using KeyDownBlock = std::function<bool(QKeyEvent *)>;

    explicit QXTrackingCollectionView(QWidget *parent = nullptr);

    // Makes the item of a row the first time the row is touched; by default a
    // QXTrackingCollectionViewItem. A null item means the row takes no part in tracking.
    void setItemFactory(ItemFactory factory) { m_itemFactory = std::move(factory); }
    // The row's item, made when `create` is set and the row has none; null otherwise.
    std::shared_ptr<QXTrackingCollectionViewItemProtocol> itemForIndex(const QModelIndex &index,
                                                                       bool create = true);
    // The same when it is a QXTrackingCollectionViewItem.
    QXTrackingCollectionViewItem *trackingItemForIndex(const QModelIndex &index, bool create = true);

    // The row last highlighted by the pointer; the view never clears it.
    QPersistentModelIndex previewItem() const { return m_previewItem; }
    void setPreviewItem(const QModelIndex &index) { m_previewItem = index; }

    // When it answers true the key is consumed; otherwise the list handles it.
    void setKeyDownBlock(KeyDownBlock block) { m_keyDownBlock = std::move(block); }
    const KeyDownBlock &keyDownBlock() const { return m_keyDownBlock; }

    // The pointer moved to / left the list at a point of the viewport.
    void mouseMovedTo(const QPoint &viewportPosition);
    void mouseExitedAt(const QPoint &viewportPosition);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void reset() override;

private:
    void unhighlightPreview();

    struct Entry {
        QPersistentModelIndex index;
        std::shared_ptr<QXTrackingCollectionViewItemProtocol> item;
    };
    std::vector<Entry> m_items;
    ItemFactory m_itemFactory;
    QPersistentModelIndex m_previewItem;
    KeyDownBlock m_keyDownBlock;
};

// Paints each row's item background (see QXTrackingCollectionViewItem) beneath its content; the
// style's own selection and hover fills are left out.
class QXTrackingCollectionViewDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit QXTrackingCollectionViewDelegate(QXTrackingCollectionView *view);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    QXTrackingCollectionView *m_view;
};
