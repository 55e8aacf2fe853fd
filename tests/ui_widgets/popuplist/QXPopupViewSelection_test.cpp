#include "ui/popups/QXPopupViewSelection.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace QXPopupViewSelectionTest {

namespace {

using State = QXPopupViewItemState;

QXPopupViewItem text(const QString &title) {
    return QXPopupViewTextItem::make(title);
}

QStringList titles(const QXPopupViewItemList &items) {
    QStringList out;
    for (const auto &item : items)
        out.append(item ? item->title() : QStringLiteral("<null>"));
    return out;
}

// Another item type with the same title as a text item: never equal to it.
struct Code : QXPopupViewEquatableItem<Code> {
    explicit Code(QString c)
        : code(std::move(c)) {}
    QString code;
    QString title() const override { return code; }
    friend bool operator==(const Code &a, const Code &b) { return a.code == b.code; }
};

QXPopupViewSelection multiWithAll(const QStringList &leaves) {
    QXPopupViewSelection selection;
    selection.mode = QXPopupViewMode::multi;
    selection.isMultiAllEnabled = true;
    selection.reload(QXPopupViewTextItem::makeList(leaves));
    return selection;
}

} // namespace

TEST(QXPopupViewSelection, ReloadKeepsLeavesDepthFirstAndWeighsEachTitleByItsLastLeaf) {
    QXPopupViewSelection selection;
    selection.setSelectedValues({text("kept")});
    selection.reload(QXPopupViewItemList{
        text("A"),
        QXPopupViewTextItem::make("Group", {text("B"), QXPopupViewTextItem::make("Inner", {text("A")})}),
        QXPopupViewTextItem::make("Empty parent", {}), // no sub-items: a leaf
        text("C")});
    EXPECT_EQ(titles(*selection.list()), (QStringList{"A", "B", "A", "Empty parent", "C"}));
    EXPECT_EQ(selection.itemWeight().value("A"), 2); // the later leaf wins
    EXPECT_EQ(selection.itemWeight().value("C"), 4);
    EXPECT_FALSE(selection.itemWeight().contains("Group"));
    EXPECT_EQ(titles(selection.selectedValues()), QStringList{"kept"});

    // An absent list changes nothing at all.
    selection.reload(std::nullopt);
    EXPECT_EQ(selection.list()->size(), 5);
    EXPECT_EQ(selection.originList()->size(), 4);
}

TEST(QXPopupViewSelection, AMenuItemWithoutAnItemResolvesToTheFirstLeafOfItsTitle) {
    QXPopupViewSelection selection;
    const QXPopupViewItem first = text("Same"), second = text("Same");
    selection.reload(QXPopupViewItemList{first, text("Other"), second});
    EXPECT_EQ(selection.itemFor(nullptr, "Same").get(), first.get());
    EXPECT_EQ(selection.itemFor(second, "Same").get(), second.get());
    EXPECT_EQ(selection.itemFor(nullptr, "Missing"), nullptr);
}

TEST(QXPopupViewSelection, SingleChoiceAppliesOnlyToAnotherItemOrWithEmptySelectionAllowed) {
    const struct {
        QStringList selected;
        QString chosen;
        bool allowedEmpty;
        bool applies;
    } cases[] = {
        {{}, "A", false, false},                               // nothing selected: nothing can be chosen
        {{}, "A", true, true},                                 //   unless an empty selection is allowed
        {{"A"}, "B", false, true}, {{"A"}, "A", false, false}, // the same item again
        {{"A"}, "A", true, true},                              //   is applied again when allowed
    };
    for (const auto &c : cases) {
        QXPopupViewSelection selection;
        selection.allowedEmptySelection = c.allowedEmpty;
        selection.setSelectedValues(QXPopupViewTextItem::makeList(c.selected));
        EXPECT_EQ(selection.singleChoiceApplies(text(c.chosen)), c.applies)
            << c.selected.join(",").toStdString() << " → " << c.chosen.toStdString();
    }
    QXPopupViewSelection selection;
    selection.setSelectedValues({text("A")});
    EXPECT_TRUE(selection.singleChoiceApplies(std::make_shared<Code>("A"))); // another type is another item
    selection.applySingle(text("B"));
    EXPECT_EQ(titles(selection.selectedValues()), QStringList{"B"});
}

TEST(QXPopupViewSelection, ChoosingEveryOtherItemCollapsesToTheAllItemAndUncheckingOneKeepsTheRest) {
    QXPopupViewSelection selection = multiWithAll({"All", "A", "B", "C"});
    const auto list = *selection.list();
    const auto choose = [&](int index) {
        const auto states = selection.levelStates(list);
        ASSERT_TRUE(selection.toggleMulti(list[index], states[index]));
    };
    choose(1);
    EXPECT_EQ(titles(selection.selectedValues()), QStringList{"A"});
    EXPECT_EQ(selection.levelStates(list), (QList<State>{State::mixed, State::on, State::off, State::off}));
    choose(2);
    choose(3); // two selected before appending = 4 − 2
    EXPECT_EQ(titles(selection.selectedValues()), QStringList{"All"});
    EXPECT_EQ(selection.levelStates(list), QList<State>(4, State::on));
    EXPECT_EQ(selection.displayText(), "All");

    choose(2); // unchecking B while only "All" is selected
    EXPECT_EQ(titles(selection.selectedValues()), (QStringList{"A", "C"}));

    // The all-item: off or mixed selects it alone, on clears everything.
    choose(0);
    EXPECT_EQ(titles(selection.selectedValues()), QStringList{"All"});
    choose(0);
    EXPECT_TRUE(selection.selectedValues().isEmpty());
    EXPECT_EQ(selection.levelStates(list), QList<State>(4, State::off)); // no selection, no mixed mark
}

TEST(QXPopupViewSelection, MultiChoiceWithoutAllItemTogglesAndKeepsTheOrderOfTheRest) {
    QXPopupViewSelection selection;
    selection.mode = QXPopupViewMode::multi;
    EXPECT_FALSE(selection.toggleMulti(text("A"), State::off)); // no list: nothing happens
    EXPECT_TRUE(selection.selectedValues().isEmpty());

    selection.reload(QXPopupViewTextItem::makeList({"A", "B", "C"}));
    for (const char *title : {"C", "A", "B"})
        selection.toggleMulti(text(title), State::off);
    EXPECT_EQ(titles(selection.selectedValues()), (QStringList{"C", "A", "B"}));
    selection.toggleMulti(text("A"), State::on);
    EXPECT_EQ(titles(selection.selectedValues()), (QStringList{"C", "B"}));
    EXPECT_EQ(selection.displayText(), "C,B");
}

TEST(QXPopupViewSelection, OrderedSelectionFollowsTheListAndUnknownTitlesWeighZero) {
    QXPopupViewSelection selection;
    selection.mode = QXPopupViewMode::multi;
    selection.shouldOrderedSelection = true;
    selection.reload(QXPopupViewTextItem::makeList({"A", "B", "C"}));
    for (const char *title : {"C", "A", "B"})
        selection.toggleMulti(text(title), State::off);
    EXPECT_EQ(titles(selection.selectedValues()), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(selection.displayText(), "A,B,C");

    // Set from code: "X" weighs 0 like "A" and keeps its place among them (a stable sort).
    selection.setSelectedValues(QXPopupViewTextItem::makeList({"C", "X", "B", "A"}));
    EXPECT_EQ(titles(selection.selectedValues()), (QStringList{"X", "A", "B", "C"}));
}

TEST(QXPopupViewSelection, MenuLevelMarksParentsOffAndCountsTheLevelForTheAllItem) {
    QXPopupViewSelection selection = multiWithAll({"All", "A", "B", "C"});
    // Set from code: three of four without the all-item → the level shows every item on.
    selection.setSelectedValues(QXPopupViewTextItem::makeList({"A", "B", "C"}));
    EXPECT_EQ(selection.levelStates(*selection.list()), QList<State>(4, State::on));
    // Single mode never marks mixed.
    selection.mode = QXPopupViewMode::single;
    selection.setSelectedValues({text("A")});
    EXPECT_EQ(selection.levelStates(*selection.list()),
              (QList<State>{State::off, State::on, State::off, State::off}));
    // A parent is never marked, even when an equal item is selected.
    const QXPopupViewItemList level{QXPopupViewTextItem::make("A", {text("x")}), text("B")};
    selection.setSelectedValues({text("A"), text("B")});
    EXPECT_EQ(selection.levelStates(level), (QList<State>{State::off, State::on}));
}

TEST(QXPopupViewSelection, ShownTextAndItsColour) {
    QXPopupViewSelection selection;
    EXPECT_EQ(selection.displayText(), std::nullopt);
    selection.setSelectedValues({text("A")});
    EXPECT_EQ(selection.displayText(), "A");
    EXPECT_EQ(selection.displayText([](const QXPopupViewItem &item) { return "≈" + item->title(); }), "≈A");
    EXPECT_EQ(selection.displayText([](const QXPopupViewItem &) { return std::nullopt; }), "A");

    using Color = QXPopupViewTextColor;
    const struct {
        std::optional<QString> text, placeholder;
        bool gray, enabled;
        QXPopupViewDisplayLook look;
    } cases[] = {
        {"A", std::nullopt, false, true, {"A", Color::normal}},
        {"A", "Pick", true, true, {"A", Color::gray}},
        {"", "Pick", false, true, {"Pick", Color::gray}},
        {std::nullopt, "Pick", false, true, {"Pick", Color::gray}},
        {std::nullopt, std::nullopt, false, true, {"", Color::unchanged}},
        {"A", std::nullopt, false, false, {"A", Color::gray}}, // a disabled control is grey
        {std::nullopt, std::nullopt, false, false, {"", Color::gray}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QXPopupViewSelection::displayLook(c.text, c.placeholder, c.gray, c.enabled), c.look)
            << c.text.value_or("<none>").toStdString();
}

TEST(QXPopupViewSelection, ConfinementIs200WideUnderTheControlElseAboveIt) {
    // Bottom-left terms: the control at y 300..324.
    EXPECT_EQ(QXPopupViewSelection::confinementForHeight(QRectF(50, 300, 120, 24), 150),
              QRectF(50, 148, 200, 150));
    // Would start below 0: above the control instead.
    EXPECT_EQ(QXPopupViewSelection::confinementForHeight(QRectF(50, 100, 120, 24), 150),
              QRectF(50, 126, 200, 150));
    EXPECT_EQ(QXPopupViewSelection::confinementForHeight(QRectF(50, 152, 120, 24), 150),
              QRectF(50, 0, 200, 150));
    EXPECT_TRUE(QXPopupViewSelection::confinementForHeight(QRectF(50, 300, 120, 24), 0).isNull());
    EXPECT_TRUE(QXPopupViewSelection::confinementForHeight(QRectF(50, 300, 120, 24), -5).isNull());

    const QRect confinement(100, 100, 200, 150);
    EXPECT_EQ(QXPopupViewSelection::confinedMenuGeometry(QRect(120, 110, 150, 300), confinement),
              QRect(120, 100, 150, 150)); // cut to its height and moved up into it
    EXPECT_EQ(QXPopupViewSelection::confinedMenuGeometry(QRect(250, 50, 100, 40), confinement),
              QRect(200, 100, 100, 40));
    EXPECT_EQ(QXPopupViewSelection::confinedMenuGeometry(QRect(10, 400, 260, 40), confinement),
              QRect(100, 210, 260, 40)); // wider than it: the left edge wins
    EXPECT_EQ(QXPopupViewSelection::confinedMenuGeometry(QRect(10, 400, 260, 40), QRect()),
              QRect(10, 400, 260, 40));
}

} // namespace QXPopupViewSelectionTest
