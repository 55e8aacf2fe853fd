// The two collection layouts: the tag strip's re-flow around its setting button, and the
// single-column list's row frames, visible-row queries and size-detection record.
#include "ui/views/QXCollectionViewFlowLayout.h"
#include "ui/views/QXFlowLayout.h"

#include <gtest/gtest.h>

#include <QListView>
#include <QStandardItemModel>
#include <QWidget>

#include <vector>

namespace qx_collection_layouts_test {

QList<QRectF> tags(const QList<qreal> &widths, qreal height = 20) {
    QList<QRectF> frames;
    for (qreal width : widths)
        frames.append(QRectF(0, 0, width, height)); // as the plain flow gave them: all on y 0
    return frames;
}

QList<QPointF> origins(const QList<QRectF> &frames) {
    QList<QPointF> points;
    for (const QRectF &frame : frames)
        points.append(frame.topLeft());
    return points;
}

TEST(QXTagStripReflow, WrapsAtTheSquareNearTheRightEdgeThenByWidth) {
    struct Case {
        const char *name;
        QList<qreal> widths;
        qreal settingButton;
        qreal width;
        QList<QPointF> origins;
        qint64 rows;
    };
    const std::vector<Case> cases = {
        {"none", {}, 25, 300, {}, 1},
        {"one tag after the button", {60}, 25, 300, {{35, 0}}, 1},
        {"one tag, button hidden", {60}, 0, 300, {{10, 0}}, 1},
        {"the 300-wide strip",
         {60, 60, 60, 60, 60},
         25,
         300,
         {{35, 0}, {105, 0}, {175, 0}, {10, 20}, {80, 20}},
         2},
        // The second tag's candidate lies beyond the square: it stays, partly outside the strip.
        {"wide first tag", {240, 60}, 25, 300, {{35, 0}, {285, 0}}, 1},
        // After the wrap: right of the previous tag while it and a 10-point gap fit, else a new row.
        {"later rows",
         {200, 60, 200, 80, 60},
         25,
         300,
         {{35, 0}, {10, 20}, {80, 20}, {10, 40}, {100, 40}},
         3},
        // Without a strip the square sits at x -30: nothing wraps.
        {"no strip", {60, 60, 60, 60}, 25, 0, {{35, 0}, {105, 0}, {175, 0}, {245, 0}}, 1},
    };
    for (const Case &c : cases) {
        qint64 rows = -1;
        const QList<QRectF> frames =
            QXCollectionViewFlowLayout::reflow(tags(c.widths), c.width, c.width, c.settingButton, &rows);
        EXPECT_EQ(origins(frames), c.origins) << c.name;
        EXPECT_EQ(rows, c.rows) << c.name;
        for (qsizetype i = 0; i < frames.size(); ++i)
            EXPECT_EQ(frames[i].width(), c.widths[i]) << c.name; // sizes never change
    }
}

class RowCountRecorder : public QObject, public QXCollectionViewFlowLayoutRowCountDelegate {
public:
    void rowCountsOfItemsInSection(qint64 rows) override { told.push_back(rows); }
    std::vector<qint64> told;
};

TEST(QXTagStripReflow, LayoutPlacesTagWidgetsAndTellsTheRowsEveryPass) {
    QWidget strip;
    auto *layout = new QXCollectionViewFlowLayout(&strip);
    for (int i = 0; i < 5; ++i) {
        auto *tag = new QWidget();
        tag->setFixedSize(60, 20);
        layout->addWidget(tag);
    }
    RowCountRecorder recorder;
    layout->setHelperDelegate(&recorder);
    layout->setGeometry(QRect(0, 0, 300, 40));
    layout->setGeometry(QRect(0, 0, 300, 40));
    EXPECT_EQ(recorder.told, std::vector<qint64>({2, 2})); // also when unchanged
    EXPECT_EQ(layout->itemAt(3)->widget()->pos(), QPoint(10, 20));
    EXPECT_EQ(layout->heightForWidth(300), 40);

    layout->setHideSettingButton(true);
    EXPECT_EQ(layout->settingButtonWidth(), 0);
    layout->setHideSettingButton(false);
    EXPECT_EQ(layout->settingButtonWidth(), 25);

    QObject plain; // does not take row counts: never asked
    layout->setHelperDelegate(&plain);
    layout->setGeometry(QRect(0, 0, 300, 40));
    EXPECT_EQ(recorder.told.size(), 2u);
}

using Quarn_Trade::QXCollectionViewFlowLayout;

TEST(QXListLayout, RowsAreTwoPointsApartAndThirtyHighByDefault) {
    QXCollectionViewFlowLayout layout;
    const QList<qreal> heights = {20, 30, 40};
    layout.prepareLayout(3, 250, [&](qint64 item) { return heights[item]; });
    QList<qreal> tops;
    for (const auto &attributes : layout.cachedAttributes())
        tops.append(attributes.frame.top());
    EXPECT_EQ(tops, QList<qreal>({2, 24, 56}));
    EXPECT_EQ(layout.collectionViewContentSize(), QSizeF(250, 96));
    EXPECT_EQ(layout.layoutAttributesForItemAtIndexPath(1)->frame, QRectF(0, 24, 250, 30));
    EXPECT_FALSE(layout.layoutAttributesForItemAtIndexPath(3));

    layout.prepareLayout(0, 250, {});
    EXPECT_EQ(layout.collectionViewContentSize(), QSizeF(0, 0));
    EXPECT_TRUE(layout.layoutAttributesForElementsInRect(QRectF(0, 0, 250, 100)).isEmpty());

    // A list whose delegate gives no heights: 30 each.
    QListView list;
    QStandardItemModel model(2, 1);
    list.setModel(&model);
    layout.setCollectionView(&list);
    layout.prepareLayout();
    ASSERT_EQ(layout.cachedAttributes().size(), 2);
    EXPECT_EQ(layout.cachedAttributes()[0].frame.top(), 2);
    EXPECT_EQ(layout.cachedAttributes()[1].frame.top(), 34);
}

TEST(QXListLayout, VisibleRowsFollowTheQueryRectangle) {
    QXCollectionViewFlowLayout layout;
    layout.prepareLayout(100, 200, [](qint64) { return 20.0; }); // row i at 2 + 22 i
    const auto items = [&](QRectF rect) {
        QList<qint64> found;
        for (const auto &attributes : layout.layoutAttributesForElementsInRect(rect))
            found.append(attributes.item);
        return found;
    };
    struct Case {
        QRectF rect;
        QList<qint64> items;
    };
    const std::vector<Case> cases = {
        {{0, 22, 200, 2}, {}},  // inside the gap between rows 0 and 1
        {{0, 23, 200, 5}, {1}}, // the gap and the next row
        // Starting exactly at row 0's bottom: row 1 is still found (the walks take the touching row 0).
        {{0, 22, 200, 5}, {0, 1}},
        {{0, 0, 200, 10}, {0}},        // the top gap and the first row
        {{0, 30, 200, 40}, {1, 2, 3}}, // found at row 2: the walk upwards comes first
        {{0, 2000, 200, 300}, {90, 91, 92, 93, 94, 95, 96, 97, 98, 99}},
        {{0, 2300, 200, 30}, {}}, // below the content
    };
    for (const Case &c : cases) {
        QList<qint64> found = items(c.rect);
        if (c.rect.top() == 2000) std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.items) << c.rect.top();
    }
}

class SizeRecorder : public Quarn_Trade::SizeDetectableCollectionLayoutDelegate {
public:
    void collectionLayout(QObject *, const QSizeF &size) override { sizes.push_back(size); }
    std::vector<QSizeF> sizes;
};

TEST(QXListLayout, SizeDetectionPinsTheSideAndTellsTheDelegate) {
    QStandardItemModel model(3, 1);
    auto recorder = std::make_shared<SizeRecorder>();
    QWidget window;
    auto *list = new QListView(&window);
    list->setModel(&model);
    list->resize(200, 300);
    list->setItemDelegate(new Quarn_Trade::ItemDelegate([](qint64) { return 18.0; }, list));

    auto *pinned =
        Quarn_Trade::init<QXCollectionViewFlowLayout>(recorder, Quarn_Trade::AutoLayoutSide::height, list);
    pinned->setCollectionView(list);
    pinned->prepareLayout();
    EXPECT_EQ(list->height(), 60); // 3 × (2 + 18)
    ASSERT_EQ(recorder->sizes.size(), 1u);
    EXPECT_EQ(recorder->sizes[0].height(), 60);
    EXPECT_EQ(Quarn_Trade::detectableInfo(pinned)->layoutConstraint, 60);

    auto *free = Quarn_Trade::init<QXCollectionViewFlowLayout>(recorder, std::nullopt, list);
    free->setCollectionView(list);
    model.appendRow(new QStandardItem());
    free->prepareLayout();
    EXPECT_EQ(list->height(), 60); // no side: the list keeps its size
    EXPECT_FALSE(Quarn_Trade::detectableInfo(free)->layoutConstraint);
    EXPECT_EQ(recorder->sizes.back().height(), 80);

    // The bounds rule: only another size invalidates.
    EXPECT_FALSE(free->shouldInvalidateLayoutForBoundsChange(QRectF(QPointF(5, 5), QSizeF(list->size()))));
    EXPECT_TRUE(free->shouldInvalidateLayoutForBoundsChange(QRectF(0, 0, 201, 60)));
    EXPECT_FALSE(QXCollectionViewFlowLayout().shouldInvalidateLayoutForBoundsChange(QRectF(0, 0, 1, 1)));
}

} // namespace qx_collection_layouts_test
