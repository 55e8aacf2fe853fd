#include "ui/controls/QXRangeTextField.h"
#include "ui/controls/QXVerticalCenterTextField.h"
#include "ui/controls/QXXButton.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

struct RangeRecorder : QXRangeTextFieldProtocol {
    QStringList calls;
    std::optional<QStringList> titles;
    void minValueChanged(QXRangeTextField *, const QString &value) override {
        calls << QStringLiteral("min:") + value;
    }
    void maxValueChanged(QXRangeTextField *, const QString &value) override {
        calls << QStringLiteral("max:") + value;
    }
    std::optional<QStringList> getDownlistForRangeTextField(QXRangeTextField *) override { return titles; }
    void didSelectedIndex(QXRangeTextField *, qint64 index) override {
        calls << QStringLiteral("index:%1").arg(index);
    }
};

void rangeType(QWidget *field, const QString &text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

TEST(QXRangeTextFieldLayout, ButtonAndFieldsByDropDownVisibility) {
    const auto shown = QXRangeTextFieldLayout::layout(QSizeF(200, 24), false);
    EXPECT_EQ(shown.button, QRectF(184, -3, 20, 30)); // 4 points past the right edge
    EXPECT_EQ(shown.maxField.right(), 179);           // 5 before the button
    EXPECT_EQ(shown.tilde.right(), shown.maxField.left());
    EXPECT_EQ(shown.minField.right(), shown.tilde.left());
    EXPECT_EQ(shown.minField.left(), 0);
    EXPECT_EQ(shown.minField.width(), shown.maxField.width());

    const auto hidden = QXRangeTextFieldLayout::layout(QSizeF(200, 24), true);
    EXPECT_EQ(hidden.maxField, QRectF(110, 0, 90, 24));
    EXPECT_EQ(hidden.minField, QRectF(0, 0, 90, 24));

    // Too narrow: the fields keep 40 points and the lower one leaves the left edge.
    const auto narrow = QXRangeTextFieldLayout::layout(QSizeF(80, 24), true);
    EXPECT_EQ(narrow.maxField.width(), 40);
    EXPECT_EQ(narrow.minField.left(), -20);
}

TEST(QXRangeTextField, EditsReachOnlyTheirBoundAndNeedADelegate) {
    QXRangeTextField range;
    range.resize(200, 24);
    rangeType(range.minTextField(), QStringLiteral("5"));
    EXPECT_FALSE(range.minValue()); // no delegate: nothing stored

    auto recorder = std::make_shared<RangeRecorder>();
    range.setDelegate(recorder);
    rangeType(range.maxTextField(), QStringLiteral("12.5"));
    EXPECT_EQ(recorder->calls, (QStringList{u"max:1"_qs, u"max:12"_qs, u"max:12."_qs, u"max:12.5"_qs}));
    EXPECT_EQ(range.maxValue(), QStringLiteral("12.5"));
    rangeType(range.maxTextField(), QStringLiteral("x")); // the price formatter refuses it
    EXPECT_EQ(range.maxTextField()->text(), QStringLiteral("12.5"));

    range.setMinValue(std::nullopt);
    EXPECT_TRUE(range.minTextField()->text().isEmpty());
    range.setMaxValue(QStringLiteral("3"));
    EXPECT_EQ(range.maxTextField()->text(), QStringLiteral("3"));
    EXPECT_EQ(recorder->calls.size(), 4); // programmatic values are not reported
}

TEST(QXRangeTextField, DropDownMenuAndSelection) {
    QXRangeTextField range;
    auto recorder = std::make_shared<RangeRecorder>();
    range.setDelegate(recorder);

    std::unique_ptr<QMenu> three(range.listMenu({u"A"_qs, u"B"_qs, u"C"_qs}));
    const auto items = three->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), u"A"_qs);
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[3]->data().toInt(), 2);
    items[3]->trigger();
    EXPECT_EQ(recorder->calls, QStringList{u"index:2"_qs});

    std::unique_ptr<QMenu> one(range.listMenu({u"Only"_qs}));
    EXPECT_EQ(one->actions().size(), 1);
    std::unique_ptr<QMenu> none(range.listMenu({}));
    EXPECT_TRUE(none->actions().isEmpty());

    recorder->titles = std::nullopt; // a delegate without a drop-down
    range.downListAction();
    EXPECT_EQ(range.shownMenu(), nullptr);
    recorder->titles = QStringList{u"X"_qs, u"Y"_qs};
    range.downListAction();
    ASSERT_NE(range.shownMenu(), nullptr);
    EXPECT_EQ(range.shownMenu()->actions().size(), 3);
    range.shownMenu()->close();

    range.setIsHiddenDownListView(true);
    EXPECT_TRUE(range.downListButton()->isHidden());
}

} // namespace
