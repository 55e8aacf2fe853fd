#include "ui/tables/QXFixColumnView.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <vector>

namespace {

constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();

// A value assembled like the dialog does it: start value stored as it is, bounds, one refresh,
// then the callback (so the assembly reports nothing).
struct Stepper {
    QXFixColumnValue value;
    QString shown;
    std::vector<qint64> reports;

    Stepper(std::optional<qint64> start, qint64 min, qint64 max) {
        value.setShowText([this](const QString &text) { shown = text; });
        value.storeCurrentVal(start);
        value.setMaxValue(max);
        value.setMinValue(min);
        value.refreshValue();
        value.setChangeValAction([this](qint64 v) { reports.push_back(v); });
    }
};

TEST(QXFixColumnValue, AssemblyShowsTheStartValueUnclampedAndReportsNothing) {
    Stepper s(15, 0, 10);
    EXPECT_EQ(s.shown, QStringLiteral("15"));
    EXPECT_TRUE(s.reports.empty());
    EXPECT_EQ(s.value.currentVal(), 15);
}

TEST(QXFixColumnValue, StepsAndTypingKeepTheBoundsAndReportTwice) {
    enum class Op { up, down, type, endEditing };
    struct Case {
        const char *name;
        std::optional<qint64> start;
        qint64 min, max;
        Op op;
        QString text; // typed or left in the field
        std::optional<qint64> value;
        std::vector<qint64> reports;
        QString shown;
    };
    const QString huge = QStringLiteral("99999999999999999999999"); // beyond 64 bits
    const std::vector<Case> cases = {
        {"up from 9 reaches 10", 9, 0, 10, Op::up, {}, 10, {10, 10}, QStringLiteral("10")},
        {"up at 10 stays", 10, 0, 10, Op::up, {}, 10, {10, 10}, QStringLiteral("10")},
        {"down at 0 stays", 0, 0, 10, Op::down, {}, 0, {0, 0}, QStringLiteral("0")},
        {"down from 4", 4, 0, 10, Op::down, {}, 3, {3, 3}, QStringLiteral("3")},
        {"up from above the maximum clamps", 15, 0, 10, Op::up, {}, 10, {10, 10}, QStringLiteral("10")},
        {"down from above the maximum clamps", 15, 0, 10, Op::down, {}, 10, {10, 10}, QStringLiteral("10")},
        {"up at the 64-bit edge saturates",
         kInt64Max,
         0,
         kInt64Max,
         Op::up,
         {},
         kInt64Max,
         {kInt64Max, kInt64Max},
         QString::number(kInt64Max)},
        {"no value: arrows do nothing", std::nullopt, 0, 10, Op::up, {}, std::nullopt, {}, QString()},
        {"typing 25 with a maximum of 10",
         3,
         0,
         10,
         Op::type,
         QStringLiteral("25"),
         10,
         {10, 10},
         QStringLiteral("10")},
        {"typing below the minimum", 3, 2, 10, Op::type, QStringLiteral("1"), 2, {2, 2}, QStringLiteral("2")},
        {"typing within the bounds", 3, 0, 10, Op::type, QStringLiteral("7"), 7, {7, 7}, QStringLiteral("7")},
        {"typing beyond 64 bits is the maximum",
         3,
         0,
         10,
         Op::type,
         huge,
         10,
         {10, 10},
         QStringLiteral("10")},
        {"beyond 64 bits with a 64-bit maximum",
         3,
         0,
         kInt64Max,
         Op::type,
         huge,
         kInt64Max,
         {kInt64Max, kInt64Max},
         QString::number(kInt64Max)},
        {"an empty field is ignored while typing", 3, 0, 10, Op::type, QString(), 3, {}, QStringLiteral("3")},
        {"a non-number is ignored", 3, 0, 10, Op::type, QStringLiteral("-4"), 3, {}, QStringLiteral("3")},
        {"an emptied field gets the last value back",
         6,
         0,
         10,
         Op::endEditing,
         QString(),
         6,
         {6, 6},
         QStringLiteral("6")},
        {"a filled field is left alone at the end",
         6,
         0,
         10,
         Op::endEditing,
         QStringLiteral("6"),
         6,
         {},
         QStringLiteral("6")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Stepper s(c.start, c.min, c.max);
        switch (c.op) {
        case Op::up:
            s.value.upButtonAction();
            break;
        case Op::down:
            s.value.downButtonAction();
            break;
        case Op::type:
            s.value.textDidChange(c.text);
            break;
        case Op::endEditing:
            s.value.textDidEndEditing(c.text);
            break;
        }
        EXPECT_EQ(s.value.currentVal(), c.value);
        EXPECT_EQ(s.reports, c.reports);
        EXPECT_EQ(s.shown, c.shown);
    }
}

TEST(QXFixColumnValue, NoStepDisablesTheArrows) {
    Stepper s(4, 0, 10);
    s.value.setStepper(std::nullopt);
    s.value.upButtonAction();
    s.value.downButtonAction();
    EXPECT_EQ(s.value.currentVal(), 4);
    EXPECT_TRUE(s.reports.empty());
}

// The widget: the field takes digits only, typing clamps what it shows, the arrows repeat while
// held until the bound.
TEST(QXFixColumnView, FieldAndArrowsDriveTheValue) {
    auto *view = QXView::make<QXFixColumnView>();
    std::unique_ptr<QXFixColumnView> owner(view);
    view->value().storeCurrentVal(3);
    view->refreshValue();
    std::vector<qint64> reports;
    view->setChangeValAction([&](qint64 v) { reports.push_back(v); });
    view->placeParts();
    view->resize(48, 24);
    view->show();

    QXXTextField *field = view->inputTextField();
    EXPECT_EQ(field->text(), QStringLiteral("3"));
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("a2x5"));
    EXPECT_EQ(field->text(), QStringLiteral("10")); // "25" typed, letters refused, clamped to 10
    EXPECT_EQ(reports.back(), 10);

    reports.clear();
    view->downButton()->click();
    EXPECT_EQ(view->currentVal(), 9);
    EXPECT_EQ(reports, (std::vector<qint64>{9, 9}));
    EXPECT_TRUE(view->upButton()->autoRepeat());
    EXPECT_TRUE(view->downButton()->autoRepeat());
}

} // namespace
