// Flow layouts of small item strips (quick-trade item grids, quantity buttons, price tabs) that
// are as tall as their content and tell their owner the content size after every pass.
//
// QXFlowCollectionLayout lays the widgets of its parent out in rows: items in order, left to right
// at least `minimumInteritemSpacing` apart, a new row when the next item would pass the right
// inset; every row of two or more items is spread over the width between the insets (the spare
// room shared out between its gaps); rows are `minimumLineSpacing` apart and items are centred
// on their row. QXFixedSpacingFlowLayout keeps the rows but packs each one to the left: items
// exactly `minimumInteritemSpacing` apart, every row starting at the left inset.
//
// Size detection: a layout made through Quarn_Trade::init<L>(delegate, side) or
// initWithSizeDetectedDelegate carries a DetectableInfo (QXCollectionViewFlowLayout.h). After
// every pass it pins its widget's height (or width) to the content size when a side is set, and
// tells the delegate, while it exists, the content size — on every pass, changed or not. A layout
// made without a record only lays out. The layout's sizeHint follows the content for its width.
//
//     auto *strip = new QWidget;
//     auto *flow = QXFixedSpacingFlowLayout::initWithSizeDetectedDelegate(recorder);
//     strip->setLayout(flow);
//     flow->setSectionInset(QMarginsF(10, 0, 10, 0));
//     flow->addWidget(button);
#pragma once

#include "ui/views/QXCollectionViewFlowLayout.h"

#include <QLayout>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

#include <memory>

class QXFlowCollectionLayout : public QLayout {
    Q_OBJECT
public:
    static constexpr qreal defaultSpacing = 10;

    // A widget parent makes the layout that widget's layout.
    explicit QXFlowCollectionLayout(QObject *parent = nullptr);
    ~QXFlowCollectionLayout() override;

    QMarginsF sectionInset() const { return m_sectionInset; }
    void setSectionInset(const QMarginsF &inset);
    qreal minimumInteritemSpacing() const { return m_interitemSpacing; }
    void setMinimumInteritemSpacing(qreal spacing);
    qreal minimumLineSpacing() const { return m_lineSpacing; }
    void setMinimumLineSpacing(qreal spacing);

    // The plain flow of items of `sizes` in a strip `width` wide (see above), in strip coordinates.
    static QList<QRectF> flowFrames(const QList<QSizeF> &sizes, qreal width, const QMarginsF &inset,
                                    qreal interitemSpacing, qreal lineSpacing);
    // The rows of `frames` packed to the left: x starts at `leftInset`; an item whose top is at or
    // below the bottom of the row so far starts a new row at `leftInset`; every item moves to x
    // (top and size kept) and x advances by its width plus `spacing`.
    static QList<QRectF> fixedSpacingFrames(QList<QRectF> frames, qreal leftInset, qreal spacing);
    // The content size of `frames` in a strip `width` wide: the width, and the lowest bottom plus
    // the bottom inset (0 without items).
    static QSizeF contentSize(const QList<QRectF> &frames, qreal width, const QMarginsF &inset);

    // The frames of the items for a strip as wide as `rect`, in strip coordinates.
    virtual QList<QRectF> layoutAttributesForElementsInRect(const QRectF &rect) const;
    // The content size of the last pass.
    QSizeF collectionViewContentSize() const { return m_contentSize; }
    // A pass for the strip `rect`: the frames, the content size, then size detection.
    void prepareLayout(const QRectF &rect);

    // QLayout
    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    QList<QSizeF> itemSizes() const;
    QList<QRectF> framesForWidth(qreal width) const;

    QMarginsF m_sectionInset;
    qreal m_interitemSpacing = defaultSpacing;
    qreal m_lineSpacing = defaultSpacing;
    QSizeF m_contentSize;
    QList<QLayoutItem *> m_items;
};

class QXFixedSpacingFlowLayout : public QXFlowCollectionLayout {
    Q_OBJECT
public:
    explicit QXFixedSpacingFlowLayout(QObject *parent = nullptr);

    // For callers that only name the class: a new layout whose widget follows the content height.
    static QXFixedSpacingFlowLayout *
    initWithSizeDetectedDelegate(std::weak_ptr<Quarn_Trade::SizeDetectableCollectionLayoutDelegate> delegate,
                                 QObject *parent = nullptr);

    QList<QRectF> layoutAttributesForElementsInRect(const QRectF &rect) const override;
};
