#include "ui/popups/QXTitledPopupView.h"

#include "ui/controls/QXXLabel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <memory>

namespace QXTitledPopupViewTest {

namespace {

struct MarginAction : QXPopupViewEquatableItem<MarginAction> {
    MarginAction(int c, QString t)
        : code(c)
        , text(std::move(t)) {}
    int code;
    QString text;
    QString title() const override { return text; }
    friend bool operator==(const MarginAction &a, const MarginAction &b) { return a.code == b.code; }
};
using Action = std::shared_ptr<MarginAction>;

struct Fixture {
    Action reject = std::make_shared<MarginAction>(0, "Reject the order");
    Action submit = std::make_shared<MarginAction>(1, "Submit anyway");
    std::unique_ptr<QXTitledPopupView<MarginAction>> view{
        new QXTitledPopupView<MarginAction>("If margin is short:", reject, {reject, submit}, 200)};
    QXPopupView *list() { return view->comboBox(); }
    // What the list control reports when the user picks: the block the view installed.
    void report(const QXPopupViewItemList &values) { list()->selectedValueChangedBlock()(values); }
};

} // namespace

TEST(QXTitledPopupView, BuildsTheRowAndKeepsTheUsersChoiceAsItsOwnType) {
    Fixture f;
    EXPECT_EQ(f.view->titleLabel()->text(), "If margin is short:");
    EXPECT_EQ(f.list()->width(), 200);
    EXPECT_EQ(f.list()->mode(), QXPopupViewMode::single);
    EXPECT_FALSE(f.list()->allowedEmptySelection());
    EXPECT_EQ(f.list()->list()->size(), 2);
    EXPECT_EQ(f.list()->displayedText(), "Reject the order");
    EXPECT_EQ(f.view->sizeHint().height(), 22);

    // Through the list's menu.
    QMenu *shown = nullptr;
    f.list()->setCustomShowListBlock([&](QMenu *menu) { shown = menu; });
    f.list()->showMenu();
    ASSERT_NE(shown, nullptr);
    shown->actions().at(1)->trigger();
    EXPECT_EQ(f.view->selectedValue(), f.submit);
}

TEST(QXTitledPopupView, EmptyOrForeignReportsAndDirectAssignmentsLeaveTheOtherSideAlone) {
    Fixture f;
    f.report({});
    EXPECT_EQ(f.view->selectedValue(), f.reject);
    f.report({QXPopupViewTextItem::make("Submit anyway")}); // same title, another type
    EXPECT_EQ(f.view->selectedValue(), f.reject);

    // select: empty changes nothing; otherwise only the first value counts, on both sides.
    f.view->select({});
    EXPECT_EQ(f.view->selectedValue(), f.reject);
    f.view->select({f.submit, f.reject});
    EXPECT_EQ(f.view->selectedValue(), f.submit);
    EXPECT_EQ(f.list()->selectedValues(), QXPopupViewItemList{f.submit});

    // Assigning the value directly does not move the list's shown choice.
    f.view->setSelectedValue(f.reject);
    EXPECT_EQ(f.list()->displayedText(), "Submit anyway");

    // The list's report after the view has gone reaches nobody.
    QXPopupView::ValuesBlock block = f.list()->selectedValueChangedBlock();
    f.view.reset();
    block({f.reject}); // must not touch the deleted view
}

} // namespace QXTitledPopupViewTest
