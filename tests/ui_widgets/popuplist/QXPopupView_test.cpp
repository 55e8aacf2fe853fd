#include "ui/popups/QXPopupView.h"

#include "support/wait.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXXLabel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>

#include <memory>

namespace QXPopupViewTest {

namespace {

struct Recorder : QXPopupViewProtocol {
    QList<QStringList> reported;
    QStringList asked;
    bool answer = true;
    void popupView(QXPopupView *, const QXPopupViewItemList &values) override {
        QStringList titles;
        for (const auto &value : values)
            titles.append(value->title());
        reported.append(titles);
    }
    bool popupView(QXPopupView *, const QXPopupViewItem &item) override {
        asked.append(item->title());
        return answer;
    }
};

// The control with its menu captured instead of shown.
struct Fixture {
    std::unique_ptr<QXPopupView> view;
    Recorder delegate;
    QList<QStringList> blockCalls;
    QMenu *shown = nullptr;

    explicit Fixture(QXPopupViewMode mode, bool allowedEmpty = false) {
        view.reset(QXView::make<QXPopupView>(mode, QXPopupViewStyle::border, allowedEmpty));
        view->setDelegate(&delegate);
        view->setSelectedValueChangedBlock([this](const QXPopupViewItemList &values) {
            QStringList titles;
            for (const auto &value : values)
                titles.append(value->title());
            blockCalls.append(titles);
        });
        view->setCustomShowListBlock([this](QMenu *menu) { shown = menu; });
    }
    // Opens the menu and picks the action of that title (searching submenus too).
    void pick(const QString &title) {
        shown = nullptr;
        view->showMenu();
        ASSERT_NE(shown, nullptr);
        QAction *target = nullptr;
        for (QAction *action : shown->findChildren<QAction *>())
            if (action->property("qxPopupItemTitle").toString() == title) target = action;
        ASSERT_NE(target, nullptr) << title.toStdString();
        target->trigger();
    }
    QList<QXPopupViewItemState> menuStates() {
        view->showMenu();
        QList<QXPopupViewItemState> states;
        for (QAction *action : shown->actions())
            states.append(QXPopupView::menuItemState(action));
        return states;
    }
};

} // namespace

TEST(QXPopupView, UserChoicesReportToTheBlockThenTheDelegateAndValuesFromCodeToNobody) {
    Fixture f(QXPopupViewMode::single);
    f.view->reload(QXPopupViewTextItem::makeList({"1D", "5D", "1M"}));
    f.view->setPlaceholder(QStringLiteral("Period"));
    f.view->setSelectedValues({QXPopupViewTextItem::make("5D")});
    EXPECT_EQ(f.view->displayedText(), "5D");
    EXPECT_TRUE(f.blockCalls.isEmpty());
    EXPECT_TRUE(f.delegate.reported.isEmpty());

    f.pick("1M");
    EXPECT_EQ(f.delegate.asked, QStringList{"1M"});
    EXPECT_EQ(f.blockCalls, QList<QStringList>{{"1M"}});
    EXPECT_EQ(f.delegate.reported, QList<QStringList>{{"1M"}});
    EXPECT_EQ(f.view->displayedText(), "1M");

    f.pick("1M"); // the same again: nobody is called
    EXPECT_EQ(f.blockCalls.size(), 1);

    f.delegate.answer = false; // a refused choice changes nothing
    f.pick("1D");
    EXPECT_EQ(f.view->selectedValues().first()->title(), "1M");
    EXPECT_EQ(f.blockCalls.size(), 1);

    f.view->setSelectedValues({});
    EXPECT_EQ(f.view->displayedText(), "Period");
}

TEST(QXPopupView, SingleChoiceFromNothingNeedsEmptySelectionAllowed) {
    Fixture strict(QXPopupViewMode::single, false);
    strict.view->reload(QXPopupViewTextItem::makeList({"A", "B"}));
    strict.pick("A");
    EXPECT_TRUE(strict.view->selectedValues().isEmpty());
    EXPECT_TRUE(strict.blockCalls.isEmpty());

    Fixture open(QXPopupViewMode::single, true);
    open.view->reload(QXPopupViewTextItem::makeList({"A", "B"}));
    open.pick("A");
    open.pick("A"); // applied again
    EXPECT_EQ(open.blockCalls, (QList<QStringList>{{"A"}, {"A"}}));
    EXPECT_EQ(open.delegate.reported.size(), 2);
}

TEST(QXPopupView, TheMenuShowsTheSelectionAndParentsAreNeverChosen) {
    Fixture f(QXPopupViewMode::multi);
    f.view->setIsMultiAllEnabled(true);
    f.view->reload(QXPopupViewItemList{QXPopupViewTextItem::make("All"), QXPopupViewTextItem::make("US"),
                                       QXPopupViewTextItem::make("HK"), QXPopupViewTextItem::make("CN")});
    f.pick("US");
    using State = QXPopupViewItemState;
    EXPECT_EQ(f.menuStates(), (QList<State>{State::mixed, State::on, State::off, State::off}));
    EXPECT_FALSE(f.shown->actions().first()->icon().isNull()); // the mixed item shows a dash
    EXPECT_TRUE(f.shown->actions().at(1)->isChecked());
    f.pick("HK");
    f.pick("CN");
    EXPECT_EQ(f.view->displayedText(), "All");
    EXPECT_EQ(f.menuStates(), QList<State>(4, State::on));
    EXPECT_EQ(f.blockCalls.last(), QStringList{"All"});

    // A parent of a submenu: its action does nothing.
    Fixture tree(QXPopupViewMode::single, true);
    tree.view->reload(QXPopupViewItemList{QXPopupViewTextItem::make(
        "Markets", {QXPopupViewTextItem::make("US"), QXPopupViewTextItem::make("HK")})});
    tree.view->showMenu();
    QAction *parent = tree.shown->actions().first();
    ASSERT_NE(parent->menu(), nullptr);
    tree.view->handleMenuItem(parent);
    EXPECT_TRUE(tree.view->selectedValues().isEmpty());
    tree.pick("HK");
    EXPECT_EQ(tree.view->displayedText(), "HK");
}

TEST(QXPopupView, ADisabledControlIsGreyAndOpensNoMenu) {
    auto window = std::make_unique<QWidget>();
    window->resize(300, 100);
    auto *view = QXView::make<QXPopupView>(QXPopupViewMode::single, QXPopupViewStyle::noBorder, false);
    view->setParent(window.get());
    view->setGeometry(10, 10, 150, 24);
    bool opened = false;
    view->setCustomShowListBlock([&](QMenu *) { opened = true; });
    view->reload(QXPopupViewTextItem::makeList({"A"}));
    view->setSelectedValues({QXPopupViewTextItem::make("A")});
    window->show();
    EXPECT_EQ(app_textColor(view->valueLabel()), QXPalette::C101().correctParam());

    view->setIsUserInteractionEnabled(false);
    EXPECT_EQ(app_textColor(view->valueLabel()), QXPalette::C103().correctParam());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), view->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    EXPECT_FALSE(opened);

    view->setIsUserInteractionEnabled(true);
    QApplication::sendEvent(view, &press);
    EXPECT_TRUE(opened);
}

TEST(QXPopupView, AHeightBlockConfinesTheMenuUnderTheControlOrAboveItNearTheScreenBottom) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    auto window = std::make_unique<QWidget>();
    window->setGeometry(100, 100, 400, 100);
    auto *view = QXView::make<QXPopupView>();
    view->setParent(window.get());
    view->setGeometry(20, 30, 150, 24);
    window->show();
    ASSERT_TRUE(qx::test::waitUntil([&] { return window->isVisible(); }));
    const QPoint origin = view->mapToGlobal(QPoint(0, 0));

    EXPECT_TRUE(view->menuConfinementRect().isNull()); // no block: unconfined
    qreal height = 0;
    view->setConfineMenuHeightBlock([&] { return height; });
    EXPECT_TRUE(view->menuConfinementRect().isNull());
    height = 200;
    EXPECT_EQ(view->menuConfinementRect(), QRect(origin.x(), origin.y() + 24 + 2, 200, 200));

    window->move(100, screen.bottom() - 80);
    ASSERT_TRUE(qx::test::waitUntil([&] { return view->mapToGlobal(QPoint(0, 0)) != origin; }));
    const QPoint low = view->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(view->menuConfinementRect(), QRect(low.x(), low.y() - 2 - 200, 200, 200));

    // A frame block wins, in window coordinates.
    view->setConfineMenuScreenFrameBlock(
        [](const QRect &frame) { return QRect(frame.topLeft(), QSize(90, 60)); });
    EXPECT_EQ(view->menuConfinementRect(), QRect(window->mapToGlobal(QPoint(20, 30)), QSize(90, 60)));
}

TEST(QXPopupView, HoverColoursTheFrameOrTheTextAndRestsAgainOnLeaving) {
    const struct {
        QXPopupViewStyle style;
        bool enabled, hover;
        QColor hoveredFrame, hoveredText;
    } cases[] = {
        {QXPopupViewStyle::border, true, true, QXPalette::C002().correctParam(),
         QXPalette::C101().correctParam()},
        {QXPopupViewStyle::noBorder, true, true, QColor(), QXPalette::C102().correctParam()},
        {QXPopupViewStyle::border, false, true, QXPalette::C013().correctParam(),
         QXPalette::C103().correctParam()},
        {QXPopupViewStyle::border, true, false, QXPalette::C013().correctParam(),
         QXPalette::C101().correctParam()},
    };
    for (const auto &c : cases) {
        std::unique_ptr<QXPopupView> view(QXView::make<QXPopupView>(QXPopupViewMode::single, c.style, false));
        view->setSelectedValues({QXPopupViewTextItem::make("A")});
        view->setIsUserInteractionEnabled(c.enabled);
        view->setIsHoverEnabled(c.hover);
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(view.get(), &enter);
        if (c.hoveredFrame.isValid()) {
            EXPECT_EQ(view->qxLayer().borderColor, c.hoveredFrame);
        }
        EXPECT_EQ(app_textColor(view->valueLabel()), c.hoveredText);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(view.get(), &leave);
        if (c.style == QXPopupViewStyle::border) {
            EXPECT_EQ(view->qxLayer().borderColor, QXPalette::C013().correctParam());
        }
        EXPECT_EQ(app_textColor(view->valueLabel()),
                  (c.enabled ? QXPalette::C101() : QXPalette::C103()).correctParam());
    }
}

TEST(QXPopupView, TheOpenMenuIsKeptInsideItsConfinement) {
    auto window = std::make_unique<QWidget>();
    window->setGeometry(100, 100, 400, 100);
    auto *view = QXView::make<QXPopupView>();
    view->setParent(window.get());
    view->setGeometry(20, 30, 150, 24);
    QStringList many;
    for (int i = 0; i < 30; ++i)
        many.append(QStringLiteral("Item %1").arg(i));
    view->reload(QXPopupViewTextItem::makeList(many));
    view->setSelectedValues({QXPopupViewTextItem::make("Item 1")});
    view->setConfineMenuHeightBlock([] { return 120.0; });
    window->show();
    ASSERT_TRUE(qx::test::waitUntil([&] { return window->isVisible(); }));

    view->showMenu();
    ASSERT_TRUE(qx::test::waitUntil([&] { return view->popupMenu()->isVisible(); }));
    EXPECT_TRUE(view->menuIsVisible());
    const QRect confinement = view->menuConfinementRect();
    EXPECT_TRUE(confinement.contains(view->popupMenu()->geometry())) << confinement.y();
    view->popupMenu()->hide();
    EXPECT_FALSE(view->menuIsVisible());
}

} // namespace QXPopupViewTest
