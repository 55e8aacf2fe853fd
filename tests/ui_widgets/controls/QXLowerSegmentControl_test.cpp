#include "ui/controls/QXLowerSegmentControl.h"

#include "ui/appearance/QXPalette.h"
#include "ui/controls/QXXLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

#include <memory>

namespace {

using Segments = QXLowerSegmentControl<int>;

Segments::SegmentItem lowerItem(int value, const char *text, const char *payload = nullptr) {
    Segments::SegmentItem item{value, QString::fromUtf8(text), std::nullopt, {}};
    if (payload) item.additionalValue = QString::fromUtf8(payload);
    return item;
}

void lowerPress(QWidget *w, QEvent::Type type = QEvent::MouseButtonPress) {
    QMouseEvent event(type, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

QList<bool> lowerSelectedFlags(const Segments &control) {
    QList<bool> flags;
    for (const QXLowerSegmentItemView *view : control.items())
        flags.append(view->isSelected());
    return flags;
}

// Every selection report, as (value, payload text).
struct LowerReports {
    QList<QPair<int, QString>> calls;
    void attach(Segments &control) {
        control.setOnSelectionChanged([this](const int &value, const std::any &payload) {
            const auto *text = std::any_cast<QString>(&payload);
            calls.append({value, text ? *text : QString()});
        });
    }
};

TEST(QXLowerSegmentLook, SelectedIsAnOutlineAndOthersAreFilled) {
    struct Case {
        bool selected, hovered;
        APPColor text;
        QFont::Weight weight;
        QColor background;
        qreal border;
    } cases[] = {
        {true, false, QXPalette::C101(), QFont::Medium, QColor(Qt::transparent), 1},
        {true, true, QXPalette::C101(), QFont::Medium, QColor(Qt::transparent), 1},
        {false, false, QXPalette::C103(), QFont::Normal, QXPalette::C031(), 0},
        {false, true, QXPalette::C101(), QFont::Normal, QXPalette::C031(), 1},
    };
    for (const Case &c : cases) {
        const QXLowerSegmentLook look = QXLowerSegmentLook::of(c.selected, c.hovered);
        EXPECT_EQ(look.textColor, c.text) << c.selected << c.hovered;
        EXPECT_EQ(look.fontWeight, c.weight);
        EXPECT_EQ(look.backgroundColor.color, c.background);
        EXPECT_EQ(look.borderWidth, c.border);
        EXPECT_EQ(look.borderColor, QXPalette::C525());
    }
}

TEST(QXLowerSegmentControl, CreationSelectsTheGivenOrFirstValueWithoutTellingAnyone) {
    Segments empty;
    EXPECT_FALSE(empty.selectedValue());
    EXPECT_TRUE(empty.items().isEmpty());
    EXPECT_FALSE(empty.indexOfSelectedItem());
    EXPECT_EQ(empty.selectedIndex(), 0);

    Segments first({lowerItem(1, "A"), lowerItem(2, "B"), lowerItem(3, "C")});
    EXPECT_EQ(first.selectedValue(), 1);
    EXPECT_EQ(lowerSelectedFlags(first), (QList<bool>{true, false, false}));

    // A value no segment has stays selected; nothing is drawn selected.
    Segments stranger({lowerItem(1, "A"), lowerItem(2, "B")}, 9);
    EXPECT_EQ(stranger.selectedValue(), 9);
    EXPECT_EQ(lowerSelectedFlags(stranger), (QList<bool>{false, false}));
    EXPECT_FALSE(stranger.indexOfSelectedItem());

    // Two segments of one value: both drawn selected, the first one counts.
    Segments twins({lowerItem(1, "A"), lowerItem(2, "B"), lowerItem(2, "B again")}, 2);
    EXPECT_EQ(lowerSelectedFlags(twins), (QList<bool>{false, true, true}));
    EXPECT_EQ(twins.indexOfSelectedItem(), 1);

    auto *mapped = Segments::withValues(
        {5, 6}, std::nullopt, [](const int &v) { return QString::number(v * 10); }, {},
        [](const int &v) { return std::any(QString::number(v)); });
    std::unique_ptr<Segments> owned(mapped);
    EXPECT_EQ(mapped->segmentItems()[1].text, QStringLiteral("60"));
    EXPECT_EQ(std::any_cast<QString>(mapped->segmentItems()[1].additionalValue), QStringLiteral("6"));
    EXPECT_FALSE(mapped->segmentItems()[0].image);
}

TEST(QXLowerSegmentControl, EveryClickTellsTheOwnerAndSelectionByValueTellsNobody) {
    Segments control({lowerItem(1, "A", "a"), lowerItem(2, "B", "b")});
    LowerReports reports;
    reports.attach(control);

    lowerPress(control.items()[1]);
    EXPECT_EQ(lowerSelectedFlags(control), (QList<bool>{false, true}));
    lowerPress(control.items()[1]);
    // The second press of a double click does nothing.
    lowerPress(control.items()[1], QEvent::MouseButtonDblClick);
    EXPECT_EQ(reports.calls, (QList<QPair<int, QString>>{{2, "b"}, {2, "b"}}));
    EXPECT_EQ(lowerSelectedFlags(control), (QList<bool>{false, true}));

    control.setSelectedValue(1);
    control.setSelectedValue(1);
    EXPECT_EQ(lowerSelectedFlags(control), (QList<bool>{true, false}));
    EXPECT_EQ(reports.calls.size(), 2);
}

TEST(QXLowerSegmentControl, ReplacingSegmentsKeepsOrMovesTheSelection) {
    struct Case {
        const char *name;
        QList<Segments::SegmentItem> next;
        std::optional<int> selected;
        int reports;
    } cases[] = {
        {"keeps", {lowerItem(3, "C"), lowerItem(2, "B")}, 2, 0},
        {"moves", {lowerItem(3, "C", "c"), lowerItem(4, "D")}, 3, 1},
        {"empties", {}, std::nullopt, 0},
    };
    for (const Case &c : cases) {
        Segments control({lowerItem(1, "A"), lowerItem(2, "B")}, 2);
        LowerReports reports;
        reports.attach(control);
        const QPointer<QXLowerSegmentItemView> old = control.items()[0];
        control.update(c.next);
        EXPECT_EQ(control.selectedValue(), c.selected) << c.name;
        EXPECT_EQ(reports.calls.size(), c.reports) << c.name;
        if (c.reports) {
            EXPECT_EQ(reports.calls[0], qMakePair(3, QStringLiteral("c")));
        }
        // The views are rebuilt in every case.
        EXPECT_EQ(control.items().size(), c.next.size()) << c.name;
        EXPECT_FALSE(control.items().contains(old.data())) << c.name;
    }

    // Stored without update: the views stay until they are reloaded.
    Segments control({lowerItem(1, "A")});
    control.assignSegmentItems({lowerItem(1, "A"), lowerItem(2, "B")});
    EXPECT_EQ(control.items().size(), 1);
    control.reloadItemViews();
    EXPECT_EQ(control.items().size(), 2);
}

TEST(QXLowerSegmentControl, AnOwnerMayReplaceTheSegmentsFromTheClick) {
    Segments control({lowerItem(1, "A"), lowerItem(2, "B")});
    int reports = 0;
    control.setOnSelectionChanged([&](const int &value, const std::any &) {
        ++reports;
        control.update({lowerItem(value, "X"), lowerItem(7, "Y")});
    });
    const QPointer<QXLowerSegmentItemView> clicked = control.items()[1];
    lowerPress(clicked);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(control.selectedValue(), 2);
    EXPECT_EQ(control.items()[0]->label()->text(), QStringLiteral("X"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(clicked);
}

TEST(QXLowerSegmentControl, IntegerModelsSelectByIndex) {
    std::unique_ptr<Segments> control(
        Segments::withModels({{QStringLiteral("Day"), std::nullopt, QStringLiteral("d")},
                              {QStringLiteral("Week"), std::nullopt, {}}},
                             1));
    EXPECT_EQ(control->selectedIndex(), 1);
    for (int outside : {2, -1}) {
        control->setSelectedIndex(outside);
        EXPECT_EQ(control->selectedIndex(), 1) << outside;
    }
    control->setSelectedIndex(0);
    EXPECT_EQ(lowerSelectedFlags(*control), (QList<bool>{true, false}));
    const QList<Segments::Model> models = control->models();
    ASSERT_EQ(models.size(), 2);
    EXPECT_EQ(models[0].text, QStringLiteral("Day"));
    EXPECT_EQ(std::any_cast<QString>(models[0].value), QStringLiteral("d"));
    EXPECT_FALSE(models[1].value.has_value());
}

TEST(QXLowerSegmentControl, SegmentsAre24HighAndHoverOnlyWhenNotSelected) {
    QWidget window;
    auto *control = new Segments(
        {lowerItem(1, "A"), Segments::SegmentItem{2, std::nullopt, std::nullopt, {}}}, std::nullopt, &window);
    control->resize(control->sizeHint());
    window.show();
    QXLowerSegmentItemView *empty = control->items()[1];
    // Neither icon nor title: only the side insets.
    EXPECT_EQ(empty->size(), QSize(12, 24));
    EXPECT_EQ(control->items()[0]->height(), 24);
    EXPECT_EQ(empty->x() - control->items()[0]->geometry().right() - 1, 10);

    for (QXLowerSegmentItemView *view : control->items()) {
        QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), view->mapToGlobal(QPointF(3, 3)));
        QApplication::sendEvent(view, &enter);
    }
    EXPECT_EQ(control->items()[0]->look().borderWidth, 1); // selected: unchanged
    EXPECT_EQ(empty->look().borderWidth, 1);
    EXPECT_EQ(empty->look().textColor, QXPalette::C101());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(empty, &leave);
    EXPECT_EQ(empty->look(), QXLowerSegmentLook::of(false, false));

    control->setOrientation(Qt::Vertical);
    control->resize(control->sizeHint());
    EXPECT_EQ(empty->x(), control->items()[0]->x());
    EXPECT_GT(empty->y(), control->items()[0]->y());
}

} // namespace
