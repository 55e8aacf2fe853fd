// The tab header strip: its selection machine as sequences of operations, the level settings,
// the items' looks and geometry as tables, and the strip's reports to its delegate.
#include "ui/tables/QXTabHeaderView.h"

#include "platform/dispatch.h"
#include "support/wait.h"
#include "ui/appearance/QXPalette.h"
#include "ui/views/QXBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <vector>

namespace qx_tab_header_test {

using Selection = QXTabHeaderSelection;

struct Op {
    enum Kind { Add, Remove, Hide, Show, Select, SelectSilently, Click } kind;
    qint64 index = 0;
};

TEST(QXTabHeaderSelection, Sequences) {
    struct Case {
        const char *name;
        std::vector<Op> ops;
        qint64 selected;
        std::vector<qint64> reports;
    };
    using K = Op::Kind;
    const std::vector<Case> cases = {
        {"the first added item is selected silently", {{K::Add}, {K::Add}, {K::Add}}, 0, {}},
        // Hiding the selected item 0 moves to the first item still shown, then reports it.
        {"hide selected 0 of two", {{K::Add}, {K::Add}, {K::Hide, 0}}, 1, {1}},
        {"hide selected skips hidden items",
         {{K::Add}, {K::Add}, {K::Add}, {K::Hide, 0}, {K::SelectSilently, 2}, {K::Hide, 2}},
         1,
         {1, 1}},
        {"hide the last shown: none, unreported", {{K::Add}, {K::Add}, {K::Hide, 1}, {K::Hide, 0}}, -1, {}},
        {"hide the only item keeps it", {{K::Add}, {K::Hide, 0}}, 0, {}},
        {"hide or show another item", {{K::Add}, {K::Add}, {K::Hide, 1}, {K::Show, 1}}, 0, {}},
        {"hide out of range", {{K::Add}, {K::Add}, {K::Hide, 2}}, 0, {}},
        {"remove the selected item keeps 0", {{K::Add}, {K::Add}, {K::Remove, 0}}, 0, {}},
        {"remove another item selects 0", {{K::Add}, {K::Add}, {K::Add}, {K::SelectSilently, 2}, {K::Remove, 1}}, 0, {}},
        {"remove the only item", {{K::Add}, {K::Remove, 0}}, -1, {}},
        {"remove out of range", {{K::Add}, {K::Add}, {K::Select, 1}, {K::Remove, 2}}, 1, {1}},
        {"select with and without a report", {{K::Add}, {K::Add}, {K::Add}, {K::Select, 2}, {K::SelectSilently, 1}}, 1, {2}},
        {"select the selected item", {{K::Add}, {K::Add}, {K::Select, 0}}, 0, {}},
        {"select past the items clears silently", {{K::Add}, {K::Add}, {K::Select, 2}}, -1, {}},
        {"select -1 then back", {{K::Add}, {K::Add}, {K::Select, -1}, {K::Select, 1}}, 1, {1}},
        {"click the selected item", {{K::Add}, {K::Add}, {K::Click, 0}}, 0, {}},
        {"click another item", {{K::Add}, {K::Add}, {K::Click, 1}}, 1, {1}},
        {"click an item no longer there", {{K::Add}, {K::Click, -1}, {K::Click, 3}}, 0, {}},
    };
    for (const Case &c : cases) {
        Selection selection;
        std::vector<qint64> reports;
        for (const Op &op : c.ops) {
            Selection::Step step;
            switch (op.kind) {
            case K::Add: step = selection.add(); break;
            case K::Remove: step = selection.remove(op.index); break;
            case K::Hide: step = selection.setHidden(true, op.index); break;
            case K::Show: step = selection.setHidden(false, op.index); break;
            case K::Select: step = selection.selectIndex(op.index, true); break;
            case K::SelectSilently: step = selection.selectIndex(op.index, false); break;
            case K::Click: step = selection.click(op.index); break;
            }
            if (step.report) reports.push_back(*step.report);
        }
        EXPECT_EQ(selection.current(), c.selected) << c.name;
        EXPECT_EQ(reports, c.reports) << c.name;
    }
}

TEST(QXTabHeaderSelection, RemovalAlwaysRedrawsTheSelection) {
    // The index stays 0 but names another item: the strip must mark it selected.
    Selection selection;
    selection.add();
    selection.add();
    EXPECT_TRUE(selection.remove(0).changed);
    EXPECT_FALSE(selection.remove(5).changed);
}

TEST(QXTabHeaderStripStyle, Levels) {
    struct Case {
        quint64 level;
        qreal spacing, stackSpacing;
        QMarginsF insets;
        bool indicator, bottomLine, filled;
        std::optional<APPColor> highlighted;
    };
    const std::vector<Case> cases = {
        {0, 32, 0, QMarginsF(), true, false, true, std::nullopt},
        {1, 16, 16, QMarginsF(10, 0, 10, 1), true, true, false, std::nullopt},
        {2, 10, 10, QMarginsF(10, 0, 10, 0), false, false, false, QXPalette::C101()},
        {7, 10, 10, QMarginsF(), true, false, false, std::nullopt},
    };
    for (const Case &c : cases) {
        const QXTabHeaderStripStyle style = QXTabHeaderStripStyle::forLevel(c.level);
        EXPECT_EQ(style.spacing, c.spacing) << c.level;
        EXPECT_EQ(QXTabHeaderStripStyle::stackSpacing(c.level, style.spacing), c.stackSpacing) << c.level;
        EXPECT_EQ(style.insets, c.insets) << c.level;
        EXPECT_EQ(style.needSelectedIndicator, c.indicator) << c.level;
        EXPECT_EQ(style.needBottomLine, c.bottomLine) << c.level;
        EXPECT_EQ(style.filledBackground, c.filled) << c.level;
        EXPECT_EQ(style.highlightedTextColor, c.highlighted) << c.level;
    }
}

TEST(QXTabHeaderItemLook, LooksPerLevelAndState) {
    struct Case {
        quint64 level;
        bool selected, hovered;
        APPColor background, border, text;
        qreal borderWidth;
        bool indicator;
        QFont::Weight weight;
    };
    const APPColor none;
    const APPColor C525 = QXPalette::C525();
    const std::vector<Case> cases = {
        {0, false, false, none, none, QXPalette::C103(), 0, false, QFont::Normal},
        {0, false, true, QXPalette::C039(), none, QXPalette::C101(), 0, false, QFont::Normal},
        {0, true, true, none, none, QXPalette::C101(), 0, true, QFont::Medium},
        {1, false, true, none, none, QXPalette::C102(), 0, false, QFont::Normal},
        {1, true, false, none, none, QXPalette::C102(), 0, true, QFont::Medium},
        {2, false, false, QXPalette::C031(), none, QXPalette::C103(), 0, false, QFont::Normal},
        {2, false, true, QXPalette::C031(), C525, QXPalette::C101(), 1, false, QFont::Normal},
        {2, true, false, none, C525, QXPalette::C101(), 1, true, QFont::Medium},
        {5, true, false, none, none, QXPalette::C101(), 0, true, QFont::Medium},
    };
    for (const Case &c : cases) {
        QXTabHeaderItemAppearance appearance;
        appearance.headerLevel = c.level;
        const QXTabHeaderItemLook look = QXTabHeaderItemLook::lookFor(appearance, c.selected, c.hovered);
        const std::string name = std::to_string(c.level) + (c.selected ? " selected" : "") +
                                 (c.hovered ? " hovered" : "");
        EXPECT_EQ(look.background, c.background) << name;
        EXPECT_EQ(look.borderColor, c.border) << name;
        EXPECT_EQ(look.borderWidth, c.borderWidth) << name;
        EXPECT_EQ(look.textColor, c.text) << name;
        EXPECT_EQ(look.indicatorVisible, c.indicator) << name;
        EXPECT_EQ(look.font.weight(), c.weight) << name;
        EXPECT_EQ(look.font.pixelSize(), c.level == 0 ? 14 : 12) << name;
        EXPECT_EQ(look.cornerRadius, c.level == 2 ? 4 : 0) << name;
        EXPECT_EQ(look.indicatorColor, c.level == 1 ? QXPalette::C032() : QXPalette::C030()) << name;
    }
}

TEST(QXTabHeaderItemLook, OwnAppearanceWins) {
    QXTabHeaderItemAppearance a;
    a.headerLevel = 0;
    a.normalTextColor = QColor(Qt::red);
    a.highlightedTextColor = QColor(Qt::green);
    a.hoverBackgroundColor = QColor(Qt::blue);
    a.highlightedFont = QFont(QStringLiteral("Sans"), 20);
    a.needIndicator = false;
    QXTabHeaderItemLook look = QXTabHeaderItemLook::lookFor(a, false, true);
    EXPECT_EQ(look.background, APPColor(QColor(Qt::blue)));
    EXPECT_EQ(look.textColor, APPColor(QColor(Qt::green)));
    look = QXTabHeaderItemLook::lookFor(a, true, false);
    EXPECT_EQ(look.font.pointSizeF(), 20); // the owner's font as given
    EXPECT_FALSE(look.indicatorVisible);

    a.useNormalAppearanceAsHighlighted = true;
    look = QXTabHeaderItemLook::lookFor(a, true, false);
    EXPECT_EQ(look.textColor, APPColor(QColor(Qt::red)));
    EXPECT_EQ(look.font.weight(), QFont::Normal);
}

TEST(QXTabHeaderItemLook, Geometry) {
    struct Case {
        const char *name;
        quint64 level, position;
        qreal spacing, insetSpace;
        QRectF title, indicator;
    };
    const QRectF bounds(0, 0, 100, 30);
    // A title 40 wide and 16 high.
    const std::vector<Case> cases = {
        {"level 0 leading: half the spacing in, indicator fills", 0, 0, 32, 0, QRectF(16, 7, 68, 16), bounds},
        {"level 0 centred", 0, 1, 32, 0, QRectF(30, 7, 40, 16), bounds},
        {"level 1 leading: 2-point line under the title", 1, 0, 0, 0, QRectF(0, 7, 100, 16), QRectF(0, 28, 100, 2)},
        {"level 1 centred: 1-point line", 1, 1, 0, 0, QRectF(30, 7, 40, 16), QRectF(30, 29, 40, 1)},
        {"level 2 trailing: inset space", 2, 2, 0, 6, QRectF(6, 7, 88, 16), QRectF(6, 28, 88, 2)},
    };
    for (const Case &c : cases) {
        const qreal inset = QXTabHeaderItemLook::titleInset(c.level, c.spacing, c.insetSpace);
        const QRectF title = QXTabHeaderItemLook::titleRect(bounds, 40, 16, c.position, inset);
        EXPECT_EQ(title, c.title) << c.name;
        EXPECT_EQ(QXTabHeaderItemLook::indicatorRect(bounds, title, c.level, c.position), c.indicator) << c.name;
    }
}

// ---- the strip ---------------------------------------------------------------------------------

class RecordingHeaderDelegate : public QObject, public QXTabHeaderViewDelegate {
public:
    void headerViewSelectedItemAtIndex(QXTabHeaderView *, qint64 index) override { reports.push_back(index); }
    std::vector<qint64> reports;
};

// Runs everything already posted to the main loop.
void drainPosted() {
    bool ran = false;
    qx::dispatch::postToMain([&ran]() { ran = true; });
    ASSERT_TRUE(qx::test::waitUntil([&ran]() { return ran; }));
}

class QXTabHeaderViewTest : public ::testing::Test {
protected:
    void make(quint64 position, quint64 level, int items = 3) {
        header.reset(QXTabHeaderView::viewWithItemPosition(position, level));
        header->setDelegate(&recorder);
        for (int i = 0; i < items; ++i)
            header->addItemWithTitle(QStringLiteral("Tab %1").arg(i));
        header->resize(400, 30);
        header->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(header.get()));
    }
    std::vector<bool> shownSelected() const {
        std::vector<bool> flags;
        for (qint64 i = 0; i < header->count(); ++i)
            flags.push_back(header->itemAtIndex(i)->isSelected());
        return flags;
    }

    RecordingHeaderDelegate recorder;
    std::unique_ptr<QXTabHeaderView> header;
};

TEST_F(QXTabHeaderViewTest, ClicksReportOnALaterTurnAndOnlyForAnotherItem) {
    make(0, 1);
    EXPECT_EQ(shownSelected(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(recorder.reports.empty());

    QTest::mouseClick(header->itemAtIndex(2), Qt::LeftButton);
    EXPECT_TRUE(header->itemAtIndex(2)->isSelected()); // at once
    EXPECT_TRUE(recorder.reports.empty());
    ASSERT_TRUE(qx::test::waitUntil([this]() { return !recorder.reports.empty(); }));
    EXPECT_EQ(recorder.reports, std::vector<qint64>{2});
    EXPECT_EQ(shownSelected(), (std::vector<bool>{false, false, true}));

    QTest::mouseClick(header->itemAtIndex(2), Qt::LeftButton);
    drainPosted();
    EXPECT_EQ(recorder.reports, std::vector<qint64>{2});

    // An item removed before its click arrives reports nothing.
    QTest::mouseClick(header->itemAtIndex(0), Qt::LeftButton);
    header->removeItemAtIndex(0);
    drainPosted();
    EXPECT_EQ(recorder.reports, std::vector<qint64>{2});
    EXPECT_EQ(header->currentSelectedIndex(), 0);
}

TEST_F(QXTabHeaderViewTest, HidingAndRemovingTheSelectedItemShowTheNewSelection) {
    make(0, 0, 2);
    header->setHidden(true, 0);
    EXPECT_EQ(header->currentSelectedIndex(), 1);
    EXPECT_EQ(shownSelected(), (std::vector<bool>{false, true}));
    EXPECT_EQ(recorder.reports, std::vector<qint64>{1});

    header->setHidden(false, 0);
    header->selectItemAtIndex(0, false);
    header->removeItemAtIndex(0);
    EXPECT_EQ(header->count(), 1);
    EXPECT_EQ(header->titleAtIndex(0), QStringLiteral("Tab 1"));
    EXPECT_EQ(shownSelected(), std::vector<bool>{true});

    header->setCurrentSelectedIndex(header->count());
    EXPECT_EQ(header->currentSelectedIndex(), -1);
    EXPECT_EQ(shownSelected(), std::vector<bool>{false});
    EXPECT_EQ(recorder.reports, std::vector<qint64>{1});
}

TEST_F(QXTabHeaderViewTest, LayoutPerLevel) {
    // Item frames in the strip's coordinates.
    const auto frame = [this](qint64 index) {
        QXTabHeaderItemView *item = header->itemAtIndex(index);
        return QRect(item->mapTo(header.get(), QPoint()), item->size());
    };
    make(0, 0, 2);
    EXPECT_EQ(frame(0).left(), 0);
    EXPECT_EQ(frame(1).left(), frame(0).right() + 1); // adjoining
    EXPECT_EQ(header->itemAtIndex(0)->titleRect().left(), 16);
    EXPECT_FALSE(header->bottomLine()->isVisible());

    make(0, 1, 2);
    EXPECT_EQ(frame(0).left(), 10);
    EXPECT_EQ(frame(1).left() - frame(0).right() - 1, 16);
    EXPECT_EQ(frame(0).height(), 29); // above the 1-point bottom inset
    EXPECT_TRUE(header->bottomLine()->isVisible());
    EXPECT_EQ(header->bottomLine()->geometry(), QRect(0, 29, 400, 1));
    EXPECT_EQ(header->itemAtIndex(0)->indicatorRect().height(), 2);

    make(2, 2, 2);
    EXPECT_EQ(frame(0).height(), 24);
    EXPECT_EQ(frame(0).top(), 3);
    EXPECT_EQ(frame(1).left() - frame(0).right() - 1, 10);
    EXPECT_EQ(frame(1).right(), 400 - 10 - 1); // trailing
    EXPECT_FALSE(header->itemAtIndex(0)->currentLook().indicatorVisible);

    make(1, 1, 2);
    const int left = frame(0).left();
    const int right = 400 - frame(1).right() - 1;
    EXPECT_LE(std::abs(left - right), 1); // centred
    EXPECT_EQ(header->itemAtIndex(0)->indicatorRect().height(), 1);
}

TEST_F(QXTabHeaderViewTest, SettingsReachLaterItemsExceptHoverAndIndicator) {
    make(0, 0, 1);
    header->setNormalTextColor(QColor(Qt::red));
    header->setHoverBackgroundColor(QColor(Qt::blue));
    header->setNeedSelectedIndicator(false);
    header->addItemWithTitle(QStringLiteral("later"));
    QXTabHeaderItemView *early = header->itemAtIndex(0);
    QXTabHeaderItemView *later = header->itemAtIndex(1);
    EXPECT_EQ(early->appearance().normalTextColor, std::nullopt);
    EXPECT_EQ(later->appearance().normalTextColor, APPColor(QColor(Qt::red)));
    EXPECT_EQ(early->appearance().hoverBackgroundColor, APPColor(QColor(Qt::blue)));
    EXPECT_FALSE(early->needIndicator());
    EXPECT_FALSE(later->needIndicator());

    header->updateItemTitle(QStringLiteral("renamed"), 1);
    header->updateItemTitle(QStringLiteral("ignored"), 2);
    EXPECT_EQ(header->lastItem()->title(), QStringLiteral("renamed"));
}

} // namespace qx_tab_header_test
