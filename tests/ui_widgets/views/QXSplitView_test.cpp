// The split view's divider rules, the divider strip's click, arrow and tool tip, and the collapse
// memory of split items and divider items.
#include "ui/views/QXSplitView.h"

#include "core/utilities/QXLanguageUtil.h"
#include "support/wait.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <vector>

namespace qx_split_view_test {

void clickAt(QWidget *widget, QPoint at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

QString collapseText() {
    return localizedString(QStringLiteral("desktop_comm_common_collapse"));
}
QString expandText() {
    return localizedString(QStringLiteral("desktop_comm_common_expand"));
}

TEST(QXSplitView, DividerThicknessNeedsTwoPanes) {
    QXSplitView unset;
    unset.addWidget(new QWidget());
    unset.addWidget(new QWidget());
    EXPECT_EQ(unset.dividerThickness(), 0);
    EXPECT_EQ(unset.handleWidth(), 0); // never the style's default

    QXSplitView split;
    split.setQx_dividerThickness(4);
    split.addWidget(new QWidget());
    EXPECT_EQ(split.dividerThickness(), 0);
    split.addWidget(new QWidget());
    EXPECT_EQ(split.dividerThickness(), 4);
    EXPECT_EQ(split.handleWidth(), 4);
}

TEST(QXSplitView, DividerColourComesFromTheCreatorElseC015) {
    QXSplitView split;
    const QColor c015 = QXPalette::C015().correctParam();
    EXPECT_EQ(split.dividerColor(), c015);
    split.setDividerColorCreator([] { return std::optional<QColor>(Qt::red); });
    EXPECT_EQ(split.dividerColor(), QColor(Qt::red));
    split.setDividerColorCreator([] { return std::optional<QColor>(); });
    EXPECT_EQ(split.dividerColor(), c015);
}

TEST(QXSplitDivider, ArrowTurnsByOrientationSideAndOpenFlag) {
    struct Case {
        QXLayoutOrientation orientation;
        bool alignStartSide, open;
        double angle;
    };
    const std::vector<Case> cases = {
        {QXLayoutOrientation::vertical, true, true, 0},
        {QXLayoutOrientation::vertical, false, false, 0},
        {QXLayoutOrientation::vertical, true, false, 180},
        {QXLayoutOrientation::vertical, false, true, 180},
        {QXLayoutOrientation::horizontal, true, true, 90},
        {QXLayoutOrientation::horizontal, false, false, 90},
        {QXLayoutOrientation::horizontal, true, false, 270},
        {QXLayoutOrientation::horizontal, false, true, 270},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXSplitDividerArrowAngle(c.orientation, c.alignStartSide, c.open), c.angle)
            << int(c.orientation) << c.alignStartSide << c.open;

    // A turned arrow is drawn turned: the horizontal strip's arrow is the vertical one on its side.
    QXSplitDividerView vertical(QXLayoutOrientation::vertical, true);
    QXSplitDividerView horizontal(QXLayoutOrientation::horizontal, true);
    const QSize upright = vertical.arrowImageView()->pixmap().deviceIndependentSize().toSize();
    const QSize turned = horizontal.arrowImageView()->pixmap().deviceIndependentSize().toSize();
    EXPECT_EQ(turned, upright.transposed());
}

TEST(QXSplitDivider, ToolTipNamesTheActionAndTheShortcut) {
    const QXHookOverride descriptions = QXShortcutDescriptionHook().override([](const QString &key) {
        return key == u"toggleSide" ? std::optional<QString>(QStringLiteral("(Ctrl+B)")) : std::nullopt;
    });
    QXSplitDividerView divider(QXLayoutOrientation::vertical, true);
    EXPECT_TRUE(divider.toolTip().isEmpty()); // none until the first update
    divider.setShortcutkey(QStringLiteral("toggleSide"));
    EXPECT_EQ(divider.toolTip(), collapseText() + QStringLiteral("(Ctrl+B)"));
    divider.setOpen(false);
    EXPECT_EQ(divider.toolTip(), expandText() + QStringLiteral("(Ctrl+B)"));
    divider.setShortcutkey(QStringLiteral("unknown"));
    EXPECT_EQ(divider.toolTip(), expandText());
}

// Two panes side by side in a shown splitter, with a divider bound to the first.
class SplitFixture : public testing::Test {
protected:
    QXSplitView split{Qt::Horizontal};
    QXSplitViewItem *left = nullptr;
    QXSplitViewItem *right = nullptr;

    void SetUp() override {
        left = new QXSplitViewItem(new QWidget(), &split);
        right = new QXSplitViewItem(new QWidget(), &split);
        split.resize(600, 300);
        split.setSizes({200, 400});
        split.show();
        ASSERT_TRUE(qx::test::waitUntil([&] { return split.sizes() == QList<int>({200, 400}); }));
    }
};

TEST_F(SplitFixture, CollapsedPaneComesBackAtItsSize) {
    left->setCollapsed(true);
    EXPECT_TRUE(left->isCollapsed());
    EXPECT_FALSE(left->view()->isVisible());
    split.setSizes({0, 600});
    left->setCollapsed(false);
    EXPECT_TRUE(left->view()->isVisible());
    EXPECT_EQ(split.sizes(), QList<int>({200, 400}));
    EXPECT_EQ(left->rememberedThickness(), 200);
}

TEST_F(SplitFixture, ClickCollapsesTheBoundPaneAndFlipsTheDivider) {
    QXSplitDividerView divider(QXLayoutOrientation::vertical, true);
    divider.resize(8, 300);
    divider.bindTo(left);
    std::vector<bool> told;
    divider.setCallBackAction([&](bool open) { told.push_back(open); });
    setApp_fillColor(divider.arrowContainer(), QXPalette::C013()); // as while hovered

    clickAt(&divider, QPoint(4, 150));
    EXPECT_TRUE(left->isCollapsed());
    EXPECT_FALSE(divider.isOpen());
    EXPECT_EQ(divider.arrowAngle(), 180);
    EXPECT_EQ(divider.toolTip(), expandText());
    EXPECT_EQ(told, std::vector<bool>({false}));
    EXPECT_EQ(app_fillColor(divider.arrowContainer()), QColor(QXPalette::C014().correctParam()));

    divider.toggleAction();
    EXPECT_FALSE(left->isCollapsed());
    EXPECT_TRUE(divider.isOpen());
    EXPECT_EQ(told, std::vector<bool>({false, true}));

    // A click action replaces the toggle; the callback still hears the unchanged flag.
    int clicks = 0;
    divider.setClickAction([&] { ++clicks; });
    divider.toggleAction();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(left->isCollapsed());
    EXPECT_TRUE(divider.isOpen());
    EXPECT_EQ(told.back(), true);

    // Without a bound item nothing toggles either.
    QXSplitDividerView unbound(QXLayoutOrientation::horizontal, false);
    bool heard = false;
    unbound.setCallBackAction([&](bool open) { heard = open; });
    unbound.toggleAction();
    EXPECT_TRUE(unbound.isOpen());
    EXPECT_TRUE(heard);
}

TEST_F(SplitFixture, DividerCollapseRemembersAndRestoresThePaneState) {
    struct Case {
        bool paneCollapsedBefore;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.paneCollapsedBefore);
        left->setCollapsed(c.paneCollapsedBefore);

        QXSplitDividerView divider(QXLayoutOrientation::vertical, true);
        divider.bindTo(left);
        divider.setCollapsed(true);
        EXPECT_TRUE(left->isCollapsed());
        EXPECT_TRUE(divider.isOpen()); // the open flag is the owner's
        divider.setCollapsed(false);
        EXPECT_EQ(left->isCollapsed(), c.paneCollapsedBefore);

        auto *item = QXDividerSplitViewItem::dividerWithOrientation(QXLayoutOrientation::vertical, &split);
        item->bindToSplitItem(left);
        item->setCollapsed(true);
        EXPECT_TRUE(item->isCollapsed());
        EXPECT_TRUE(left->isCollapsed());
        item->setCollapsed(false);
        EXPECT_FALSE(item->isCollapsed());
        EXPECT_EQ(left->isCollapsed(), c.paneCollapsedBefore);
        delete item->view();
    }
}

TEST_F(SplitFixture, DividerItemIsAFixedPaneWithItsOwnCallbacksAndToolTip) {
    auto *item = QXDividerSplitViewItem::dividerWithOrientation(QXLayoutOrientation::vertical, &split);
    EXPECT_EQ(item->dividerContainer()->minimumWidth(), 8);
    EXPECT_EQ(item->dividerContainer()->maximumWidth(), 8);
    EXPECT_FALSE(item->isOpen()); // closed until the owner says otherwise
    EXPECT_EQ(item->dividerContainer()->rootItem(), item);

    int first = 0;
    item->setToggleAction([&] { ++first; });
    item->setToggleAction({}); // ignored
    item->dividerContainer()->toggleAction();
    EXPECT_EQ(first, 1);

    const QXHookOverride descriptions =
        QXShortcutDescriptionHook().override([](const QString &) { return QStringLiteral("(F4)"); });
    item->setShortcutkey(QStringLiteral("side"));
    EXPECT_EQ(item->dividerContainer()->toolTip(), expandText() + QStringLiteral("(F4)"));

    // An explicit tool tip lands in a later turn and stands until the next update.
    item->setToolTip(QStringLiteral("Hide the list"));
    EXPECT_EQ(item->dividerContainer()->toolTip(), expandText() + QStringLiteral("(F4)"));
    EXPECT_TRUE(qx::test::waitUntil([&] { return item->dividerContainer()->toolTip() == u"Hide the list"; }));
    item->setOpen(true);
    EXPECT_EQ(item->dividerContainer()->toolTip(), collapseText() + QStringLiteral("(F4)"));
}

} // namespace qx_split_view_test
