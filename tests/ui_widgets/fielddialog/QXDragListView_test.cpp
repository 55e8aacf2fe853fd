#include "ui/tables/QXDragListView.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>

#include <memory>
#include <utility>
#include <vector>

namespace {

class LetterList : public QXDragListView {
public:
    QStringList letters = {"a", "b", "c", "d", "e", "f", "g"};
    std::vector<std::pair<qsizetype, qsizetype>> moves;
    bool draggable = true;

    qsizetype numberOfItems(qsizetype) const override { return letters.size(); }
    void configureItem(QXDragListItem &item, qsizetype index) override { item.setTitle(letters.at(index)); }
    bool canDragItems(const QList<qsizetype> &) const override { return draggable; }
    void moveItem(qsizetype from, qsizetype to) override {
        moves.emplace_back(from, to);
        letters.move(from, to);
    }
    QStringList shown() const {
        QStringList titles;
        for (qsizetype i = 0; itemAt(i); ++i)
            titles.append(itemAt(i)->title());
        return titles;
    }
};

class DragListTest : public testing::Test {
protected:
    qx::ManualClock clock;
    qx::ScopedClock scope{clock};
    std::unique_ptr<LetterList> list{QXView::make<LetterList>()};

    void SetUp() override {
        list->resize(400, 200);
        list->reloadData();
        tester = std::make_unique<QAbstractItemModelTester>(
            list->collectionView()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void advance(qint64 ms) {
        clock.advanceMs(ms);
        QCoreApplication::sendPostedEvents();
    }
    // A drag of the list's own from `from` over the places given; true: dropped in the list.
    QMimeData *drag(qsizetype from, std::initializer_list<qsizetype> over) {
        data.reset(list->makeDragData(from));
        list->draggingSessionWillBegin(from);
        for (qsizetype place : over)
            EXPECT_TRUE(list->validateDrop(data.get(), place));
        return data.get();
    }
    std::unique_ptr<QMimeData> data;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST(QXDragListRules, PositionsOutsideTheListAreRefusedAndPlacesAfterTheLastAreTheLast) {
    const std::vector<std::pair<QByteArray, std::optional<qsizetype>>> texts = {
        {"0", 0},
        {"6", 6},
        {" 3 ", 3},
        {"7", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"x", std::nullopt},
        {"99999999999999999999", std::nullopt}};
    for (const auto &[text, expected] : texts)
        EXPECT_EQ(QXDragListRules::currentIndex(text, 7), expected) << text.data();
    EXPECT_EQ(QXDragListRules::proposedIndex(7, 7), 6);
    EXPECT_EQ(QXDragListRules::proposedIndex(3, 7), 3);
    EXPECT_EQ(QXDragListRules::proposedIndex(-2, 7), 0);
    EXPECT_EQ(QXDragListRules::proposedIndex(0, 0), std::nullopt);
}

TEST_F(DragListTest, DroppedDragMovesLiveAndCommitsOnceThenReloadsAfterTheDelay) {
    QMimeData *d = drag(2, {3, 4, 5});
    EXPECT_EQ(list->shown(), QStringList({"a", "b", "d", "e", "f", "c", "g"})); // live, model untouched
    EXPECT_TRUE(list->moves.empty());
    EXPECT_EQ(d->data(list->dragType()), QByteArray("5"));

    EXPECT_TRUE(list->acceptDrop(d));
    list->draggingSessionEnded(d);
    EXPECT_EQ(list->moves, (std::vector<std::pair<qsizetype, qsizetype>>{{2, 5}}));
    EXPECT_EQ(list->currentSelectedIndex(), 5);
    EXPECT_FALSE(list->beginDragIndex());

    list->letters[5] = QStringLiteral("C"); // the model's news show only at the reload
    advance(599);
    EXPECT_EQ(list->shown().at(5), QStringLiteral("c"));
    advance(1);
    EXPECT_EQ(list->shown().at(5), QStringLiteral("C"));
    EXPECT_TRUE(list->collectionView()->selectionModel()->isRowSelected(5));
}

TEST_F(DragListTest, EndsOutsideDropsAtOwnPlaceAndPlacesPastTheEnd) {
    struct Case {
        const char *name;
        qsizetype from;
        std::initializer_list<qsizetype> over;
        bool dropped;
        std::vector<std::pair<qsizetype, qsizetype>> moves;
        qsizetype selected;
    };
    const std::vector<Case> cases = {
        {"released outside commits the last live place", 2, {3, 4}, false, {{2, 4}}, 4},
        {"dropped where it began reports no move", 2, {4, 2}, true, {}, 2},
        {"past the last item is the last item", 1, {7, 12}, true, {{1, 6}}, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list->moves.clear();
        QMimeData *d = drag(c.from, c.over);
        if (c.dropped) list->acceptDrop(d);
        list->draggingSessionEnded(d);
        EXPECT_EQ(list->moves, c.moves);
        EXPECT_EQ(list->currentSelectedIndex(), c.selected);
        advance(600);
    }
}

TEST_F(DragListTest, ForeignAndStaleDragsMoveNothing) {
    // Data of the same type that is not the list's running drag.
    QMimeData foreign;
    foreign.setData(list->dragType(), "1");
    EXPECT_FALSE(list->validateDrop(&foreign, 4));
    EXPECT_FALSE(list->acceptDrop(&foreign));
    QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->collectionView()->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());

    // The list's own drag whose position went stale or bad.
    for (const QByteArray &text : {QByteArray("7"), QByteArray("-1"), QByteArray("x")}) {
        SCOPED_TRACE(text.data());
        QMimeData *d = drag(1, {});
        d->setData(list->dragType(), text);
        EXPECT_TRUE(list->validateDrop(d, 3));
        EXPECT_TRUE(list->acceptDrop(d));
        list->draggingSessionEnded(d);
    }
    EXPECT_EQ(list->shown(), list->letters);
    EXPECT_TRUE(list->moves.empty());

    // A finished drag's data is not taken back.
    QMimeData *old = drag(0, {});
    list->draggingSessionEnded(old);
    EXPECT_FALSE(list->validateDrop(old, 3));
}

TEST_F(DragListTest, SelectionIsRememberedOnlyWithACallback) {
    list->collectionView()->selectionModel()->select(list->collectionView()->model()->index(3, 0),
                                                     QItemSelectionModel::ClearAndSelect);
    EXPECT_FALSE(list->currentSelectedIndex());

    std::vector<qsizetype> selected;
    list->setDidSelectItemBlock([&](qsizetype item) { selected.push_back(item); });
    list->collectionView()->selectionModel()->select(list->collectionView()->model()->index(4, 0),
                                                     QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(list->currentSelectedIndex(), 4);
    EXPECT_EQ(selected, std::vector<qsizetype>{4});

    list->selectItem(20); // remembered, nothing selected
    EXPECT_EQ(list->currentSelectedIndex(), 20);
    EXPECT_EQ(list->collectionView()->selectionModel()->selectedIndexes().size(), 1);
}

TEST_F(DragListTest, ItemsKeepTheirSizeAndSpacing) {
    EXPECT_EQ(QXDragListView::cellIdentifier(), QStringLiteral("com.iquarn.dragList.cell.identifier"));
    EXPECT_TRUE(list->dragType().endsWith(QStringLiteral("com.iquarn.dragList.identifier")));
    EXPECT_EQ(list->itemAt(0)->identifier(), QXDragListView::cellIdentifier());
    list->show();
    const QRect first = list->collectionView()->visualRect(list->collectionView()->model()->index(0, 0));
    const QRect second = list->collectionView()->visualRect(list->collectionView()->model()->index(1, 0));
    EXPECT_EQ(second.x() - first.x(), 120 + 10);
    // Three items in a line of 400: the fourth starts the next line, 40 + 6 below.
    const QRect fourth = list->collectionView()->visualRect(list->collectionView()->model()->index(3, 0));
    EXPECT_EQ(fourth.y() - first.y(), 40 + 6);
    // A pointer in the gap after an item proposes that item, not the end of the list.
    EXPECT_EQ(list->proposedIndexAt(first.topLeft() + QPoint(125, 20)), 0);
    EXPECT_EQ(list->proposedIndexAt(first.topLeft() + QPoint(20, 43)), 0);
    EXPECT_EQ(list->proposedIndexAt(QPoint(390, 190)), 7); // past the last item
}

} // namespace
