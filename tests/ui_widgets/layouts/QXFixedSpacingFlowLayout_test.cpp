// The flow layouts of small item strips: the left-packed rows of the fixed-spacing layout, the
// spread rows of the plain flow, and the content size reported (and pinned) after every pass.
#include "ui/views/QXFixedSpacingFlowLayout.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <vector>

namespace qx_fixed_spacing_flow_test {

QList<qreal> lefts(const QList<QRectF> &frames) {
    QList<qreal> xs;
    for (const QRectF &frame : frames)
        xs.append(frame.left());
    return xs;
}

TEST(QXFixedSpacingFlowFrames, PacksEachRowFromTheLeftInset) {
    struct Case {
        const char *name;
        QList<QRectF> frames; // as the plain flow gave them
        QList<qreal> lefts;
    };
    const std::vector<Case> cases = {
        {"one row", {{0, 0, 40, 20}, {90, 0, 60, 20}, {200, 0, 30, 20}}, {10, 58, 126}},
        // The second row starts again at the inset though the first had room left.
        {"wrapped", {{0, 0, 40, 20}, {90, 0, 60, 20}, {0, 30, 30, 20}, {70, 30, 30, 20}}, {10, 58, 10, 48}},
        // An item starting exactly at the row's bottom begins a new row.
        {"touching rows", {{0, 0, 40, 20}, {5, 20, 60, 20}}, {10, 10}},
        // Items of one row centred on it (tops differ but lie above its bottom) stay on it.
        {"centred items", {{0, 0, 40, 30}, {60, 10, 40, 10}, {120, 5, 10, 20}}, {10, 58, 106}},
        {"none", {}, {}},
    };
    for (const Case &c : cases) {
        const QList<QRectF> moved = QXFlowCollectionLayout::fixedSpacingFrames(c.frames, 10, 8);
        EXPECT_EQ(lefts(moved), c.lefts) << c.name;
        for (qsizetype i = 0; i < moved.size(); ++i) {
            EXPECT_EQ(moved[i].top(), c.frames[i].top()) << c.name;
            EXPECT_EQ(moved[i].size(), c.frames[i].size()) << c.name;
        }
    }
}

TEST(QXFlowCollectionFrames, FillsRowsSpreadsThemAndCentresItems) {
    const QMarginsF inset(10, 5, 10, 7);
    // 200 wide: 180 between the insets. 40 + 8 + 60 + 8 + 30 = 146 fits; 50 more does not.
    const QList<QSizeF> sizes = {{40, 20}, {60, 30}, {30, 20}, {50, 20}};
    const QList<QRectF> frames = QXFlowCollectionLayout::flowFrames(sizes, 200, inset, 8, 4);
    ASSERT_EQ(frames.size(), 4);
    // Spare 34 shared by two gaps: 8 + 17 = 25 each.
    EXPECT_EQ(lefts(frames), (QList<qreal>{10, 75, 160, 10}));
    EXPECT_EQ(frames[0].top(), 10); // centred on the 30-high row starting at 5
    EXPECT_EQ(frames[1].top(), 5);
    EXPECT_EQ(frames[3].top(), 39); // 5 + 30 + 4
    EXPECT_EQ(QXFlowCollectionLayout::contentSize(frames, 200, inset), QSizeF(200, 66));
    // An item wider than the strip still gets a row of its own.
    EXPECT_EQ(QXFlowCollectionLayout::flowFrames({{300, 20}, {20, 20}}, 200, inset, 8, 4)[1].top(), 29);
    EXPECT_EQ(QXFlowCollectionLayout::contentSize({}, 200, inset), QSizeF(200, 0));
}

class SizeRecorder : public Quarn_Trade::SizeDetectableCollectionLayoutDelegate {
public:
    void collectionLayout(QObject *, const QSizeF &size) override { sizes.push_back(size); }
    std::vector<QSizeF> sizes;
};

QWidget *item(QWidget *parent, int width, int height) {
    auto *widget = new QWidget(parent);
    widget->setFixedSize(width, height);
    return widget;
}

TEST(QXFixedSpacingFlowLayout, LaysOutTheStripAndReportsEveryPass) {
    auto recorder = std::make_shared<SizeRecorder>();
    QWidget strip;
    auto *flow = Quarn_Trade::init<QXFixedSpacingFlowLayout>(recorder, std::nullopt, &strip);
    ASSERT_EQ(strip.layout(), flow);
    flow->setSectionInset(QMarginsF(10, 0, 10, 0));
    flow->setMinimumInteritemSpacing(8);
    flow->setMinimumLineSpacing(6);
    QList<QWidget *> items = {item(&strip, 40, 20), item(&strip, 60, 20), item(&strip, 30, 20),
                              item(&strip, 90, 20)};
    for (QWidget *widget : items)
        flow->addWidget(widget);

    flow->setGeometry(QRect(0, 0, 200, 100));
    EXPECT_EQ(items[0]->geometry(), QRect(10, 0, 40, 20));
    EXPECT_EQ(items[1]->x(), 58);
    EXPECT_EQ(items[2]->x(), 126);
    EXPECT_EQ(items[3]->geometry(), QRect(10, 26, 90, 20)); // 126 + 30 + 8 + 90 > 190
    ASSERT_EQ(recorder->sizes.size(), 1u);
    EXPECT_EQ(recorder->sizes[0], QSizeF(200, 46));
    EXPECT_EQ(flow->heightForWidth(200), 46);
    EXPECT_EQ(flow->heightForWidth(400), 20); // all on one row

    // No side: the strip keeps its size, but the delegate hears of the same size again.
    const QSize before = strip.size();
    flow->setGeometry(QRect(0, 0, 200, 100));
    EXPECT_EQ(recorder->sizes.size(), 2u);
    EXPECT_EQ(recorder->sizes[1], QSizeF(200, 46));
    EXPECT_EQ(strip.size(), before);
    EXPECT_FALSE(Quarn_Trade::detectableInfo(flow)->layoutConstraint);

    // The delegate gone: the pass lays out and tells nobody.
    recorder.reset();
    flow->setGeometry(QRect(0, 0, 400, 100));
    EXPECT_EQ(items[3]->geometry(), QRect(164, 0, 90, 20));
}

TEST(QXFixedSpacingFlowLayout, NamedByClassItPinsTheStripHeightToTheContent) {
    auto recorder = std::make_shared<SizeRecorder>();
    QWidget strip;
    auto *flow = QXFixedSpacingFlowLayout::initWithSizeDetectedDelegate(recorder, &strip);
    flow->setMinimumInteritemSpacing(4);
    flow->setMinimumLineSpacing(4);
    for (int i = 0; i < 5; ++i)
        flow->addWidget(item(&strip, 50, 24));
    strip.resize(120, 300);
    strip.show();
    flow->activate();
    // Two per row in 120: three rows of 24 and two gaps of 4.
    EXPECT_EQ(strip.height(), 80);
    EXPECT_EQ(Quarn_Trade::detectableInfo(flow)->layoutConstraint, 80);
    ASSERT_FALSE(recorder->sizes.empty());
    EXPECT_EQ(recorder->sizes.back(), QSizeF(120, 80));

    // A plain layout carries no record: it only lays out.
    QWidget other;
    auto *plain = new QXFixedSpacingFlowLayout(&other);
    plain->addWidget(item(&other, 50, 24));
    plain->setGeometry(QRect(0, 0, 100, 300));
    EXPECT_EQ(Quarn_Trade::detectableInfo(plain), nullptr);
    EXPECT_EQ(plain->collectionViewContentSize(), QSizeF(100, 24));
}

} // namespace qx_fixed_spacing_flow_test
