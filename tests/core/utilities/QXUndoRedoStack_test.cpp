#include "core/utilities/QXUndoRedoStack.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>

namespace QXUndoRedoStackTest {

// A script of steps on a stack of one-letter records: a letter pushes it, "<" undoes and ">"
// redoes. `answers` lists what each undo and redo answered in order, "-" for nothing.
struct Script {
    qsizetype capacity;
    const char *steps;
    const char *answers;
    const char *undoable; // the undo deque afterwards, oldest first
    qsizetype redoCount;
};

class UndoRedoScript : public testing::TestWithParam<Script> {};

TEST_P(UndoRedoScript, AnswersAndCounts) {
    const Script &s = GetParam();
    QXUndoRedoStack<QString> stack(s.capacity);
    QString answers;
    for (const QString &step : QString::fromLatin1(s.steps).split(u' ', Qt::SkipEmptyParts)) {
        if (step == u"<" || step == u">") {
            const std::optional<QString> record = step == u"<" ? stack.undo() : stack.redo();
            answers += record ? *record : QStringLiteral("-");
        } else {
            stack.push(step);
        }
        ASSERT_LE(stack.undoCount() + stack.redoCount(), stack.capacity()) << "after " << step.toStdString();
    }
    EXPECT_EQ(answers, QString::fromLatin1(s.answers));
    EXPECT_EQ(stack.undoStack().allElements().join(QString()), QString::fromLatin1(s.undoable));
    EXPECT_EQ(stack.undoCount(), qsizetype(qstrlen(s.undoable)));
    EXPECT_EQ(stack.canUndo(), qstrlen(s.undoable) > 0);
    EXPECT_EQ(stack.redoCount(), s.redoCount);
    EXPECT_EQ(stack.canRedo(), s.redoCount > 0);
}

INSTANTIATE_TEST_SUITE_P(
    QXUndoRedoStack, UndoRedoScript,
    testing::Values(Script{3, "", "", "", 0},                             // new stack: nothing either way
                    Script{3, "< >", "--", "", 0},                        //
                    Script{3, "a b c d < < < <", "dcb-", "", 3},          // the oldest was forgotten
                    Script{3, "a b c d < e", "d", "bce", 0},              // a new record drops the redoable
                    Script{3, "a b < >", "bb", "ab", 0},                  // undo then redo: same record
                    Script{3, "a b c < < > d > <", "cbb-d", "ab", 1},     //
                    Script{3, "a < > > <", "aa-a", "", 1},                // redo beyond the last undo
                    Script{3, "a b c < < < > > > d", "cbaabc", "bcd", 0}, // redo refills a full ring
                    Script{1, "a b < > >", "bb-", "b", 0},                // smallest ring
                    Script{0, "a b < <", "b-", "", 1},                    // capacity below 1 acts as 1
                    Script{-4, "a b", "", "b", 0}));

TEST(QXUndoRedoStack, KeepsTheLastTwentyOfTwentyFiveAndAnswersTheSameRecords) {
    QXUndoRedoStack<std::shared_ptr<int>> stack(20);
    std::vector<std::shared_ptr<int>> records;
    for (int i = 0; i < 25; ++i) {
        records.push_back(std::make_shared<int>(i));
        stack.push(records.back());
    }
    EXPECT_EQ(stack.undoCount(), 20);
    for (int i = 24; i >= 5; --i) {
        const auto record = stack.undo();
        ASSERT_TRUE(record);
        EXPECT_EQ(*record, records[std::size_t(i)]); // the very object pushed
    }
    EXPECT_FALSE(stack.undo());
    EXPECT_EQ(stack.redoCount(), 20);
    EXPECT_EQ(stack.redo(), records[5]);

    stack.removeAll();
    EXPECT_FALSE(stack.canUndo());
    EXPECT_FALSE(stack.canRedo());
}

TEST(QXCircularDeque, OverwritesTheOldestAndPopsFromBothEnds) {
    QXCircularDeque<QString> deque(2);
    EXPECT_TRUE(deque.isEmpty());
    EXPECT_FALSE(deque.popBack());
    EXPECT_FALSE(deque.popFront());

    deque.pushBack("x");
    deque.pushBack("y");
    EXPECT_TRUE(deque.isFull());
    deque.pushBack("z");
    EXPECT_TRUE(deque.isFull());
    EXPECT_EQ(deque.allElements(), QStringList({"y", "z"}));
    EXPECT_EQ(deque.popFront(), QString("y"));
    EXPECT_EQ(deque.popBack(), QString("z"));
    EXPECT_TRUE(deque.isEmpty());

    // Head and tail have wrapped: order still runs oldest first.
    deque.pushBack("p");
    deque.pushBack("q");
    deque.pushBack("r");
    EXPECT_EQ(deque.allElements(), QStringList({"q", "r"}));
    deque.removeAll();
    EXPECT_TRUE(deque.allElements().isEmpty());
    EXPECT_FALSE(deque.popFront());
    deque.pushBack("s");
    EXPECT_EQ(deque.allElements(), QStringList({"s"}));

    EXPECT_EQ(QXCircularDeque<int>(-1).capacity(), 1);
}

} // namespace QXUndoRedoStackTest
