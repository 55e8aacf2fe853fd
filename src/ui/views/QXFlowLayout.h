// The flow layout of a wrapping strip of tags with a setting button (the watchlist group strip):
// QXCollectionViewFlowLayout, a QLayout over the strip's tag widgets.
//
// The first row starts after the setting button drawn at the strip's left end (25 points unless
// hidden) and wraps only where a tag would reach into the 10 × 10 square that begins 30 points
// before the right edge; later rows start 10 points in and wrap when a tag and a 10-point gap no
// longer fit. Tags keep their sizes. After every pass the layout tells its helper delegate how many
// rows it made, so the owner can size the strip.
//
// Not to be confused with Quarn_Trade::QXCollectionViewFlowLayout (QXCollectionViewFlowLayout.h),
// the single-column list layout with rows of varying height.
#pragma once

#include <QLayout>
#include <QList>
#include <QPointer>
#include <QRectF>

// Told the number of rows after each pass. Optional for the delegate: an object that does not
// implement this interface is not asked.
class QXCollectionViewFlowLayoutRowCountDelegate {
public:
    virtual ~QXCollectionViewFlowLayoutRowCountDelegate() = default;
    virtual void rowCountsOfItemsInSection(qint64 rows) = 0;
};

class QXCollectionViewFlowLayout : public QLayout {
    Q_OBJECT
public:
    static constexpr qreal defaultSettingButtonWidth = 25;
    static constexpr qreal itemGap = 10; // between tags, and the left margin of wrapped rows

    explicit QXCollectionViewFlowLayout(QWidget *parent = nullptr);
    ~QXCollectionViewFlowLayout() override;

    bool hideSettingButton() const { return m_hideSettingButton; }
    // Hidden: the setting button's width is 0; shown again: 25.
    void setHideSettingButton(bool hide);
    qreal settingButtonWidth() const { return m_settingButtonWidth; }
    void setSettingButtonWidth(qreal width) { m_settingButtonWidth = width; }

    // Held weakly; asked only when it implements QXCollectionViewFlowLayoutRowCountDelegate.
    QObject *helperDelegate() const { return m_helperDelegate; }
    void setHelperDelegate(QObject *delegate) { m_helperDelegate = delegate; }
    void rowCounts(qint64 rows);

    // The plain flow the strip starts from: tags left to right with no spacing, a new line when
    // the next one would pass `width` (a line's height is its tallest tag).
    static QList<QRectF> platformFrames(const QList<QSizeF> &sizes, qreal width);
    // The re-flow of `frames` for a strip of bounds width `boundsWidth` and frame width
    // `frameWidth` with the setting button `settingButtonWidth` wide. `rows` gets the row count
    // (1 for none or one tag).
    static QList<QRectF> reflow(const QList<QRectF> &frames, qreal boundsWidth, qreal frameWidth,
                                qreal settingButtonWidth, qint64 *rows);

    // The tags' frames for the strip's width, told to the delegate as a layout pass.
    QList<QRectF> layoutAttributesForElementsInRect(const QRectF &rect);

    // QLayout
    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    QList<QRectF> framesForWidth(qreal boundsWidth, qreal frameWidth, qint64 *rows) const;

    bool m_hideSettingButton = false;
    qreal m_settingButtonWidth = defaultSettingButtonWidth;
    QPointer<QObject> m_helperDelegate;
    QList<QLayoutItem *> m_items;
};
