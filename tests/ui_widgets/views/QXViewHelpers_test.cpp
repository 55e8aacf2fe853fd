#include "ui/views/QXViewHelpers.h"

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXKeyView.h"
#include "ui/views/QXView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

namespace {

class QXViewHelpersTest : public testing::Test {
protected:
    APPAppearanceManager &engine = APPAppearanceManager::sharedManager();
    void theme(const QString &c016, const QString &c101) {
        engine.changeThemeWithSourcePath(
            QString(), {{QStringLiteral("colors"),
                         QVariantMap{{QStringLiteral("C0"), QVariantMap{{QStringLiteral("C016"), c016}}},
                                     {QStringLiteral("C1"), QVariantMap{{QStringLiteral("C101"), c101}}}}}});
    }
    void TearDown() override { engine.changeThemeWithSourcePath(QString(), QVariantMap()); }
};

TEST_F(QXViewHelpersTest, ThemedSettersFollowSwitchesAndANoneColourChangesNothing) {
    theme(QStringLiteral("112233"), QStringLiteral("445566"));
    QXView view;
    setQx_backgroundColor(&view, QXPalette::C016());
    setQx_borderColor(&view, QXPalette::C101());
    setQx_backgroundColor(&view, APPColor()); // none: the themed colour stays and keeps following
    theme(QStringLiteral("AABBCC"), QStringLiteral("DDEEFF"));
    EXPECT_EQ(view.qxLayer().backgroundColor, QColor(0xAA, 0xBB, 0xCC));
    // A plain colour ends the background's replay only; the border keeps following.
    setQx_backgroundColor(&view, QColor(Qt::red));
    theme(QStringLiteral("010203"), QStringLiteral("040506"));
    EXPECT_EQ(view.qxLayer().backgroundColor, QColor(Qt::red));
    EXPECT_EQ(view.qxLayer().borderColor, QColor(4, 5, 6));
}

TEST_F(QXViewHelpersTest, SeparatorAndCustomBorderStyle) {
    theme(QStringLiteral("112233"), QStringLiteral("445566"));
    std::unique_ptr<QXView> line(separator());
    EXPECT_EQ(line->qxLayer().backgroundColor, QColor(0x11, 0x22, 0x33));
    QXView box;
    customBorderStyle(&box);
    EXPECT_EQ(box.qxLayer().borderColor, QColor(0x44, 0x55, 0x66));
    EXPECT_EQ(box.qxLayer().borderWidth, 1);
    EXPECT_EQ(box.qxLayer().cornerRadius, 3);
}

TEST_F(QXViewHelpersTest, RemoveAllSubViewsDetachesAndDeletesThem) {
    QWidget parent;
    removeAllSubViews(&parent); // nothing to do
    QPointer<QWidget> a = new QWidget(&parent), b = new QWidget(&parent);
    removeAllSubViews(&parent);
    EXPECT_TRUE(parent.findChildren<QWidget *>().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
}

struct ReuseCountingView : QXView {
    int prepared = 0;
    void prepareForReuse() override { ++prepared; }
};

TEST_F(QXViewHelpersTest, ReuseStreamFiresOnEachPreparationAndEndsWithTheView) {
    auto *view = new ReuseCountingView;
    int units = 0;
    bool completed = false;
    auto subscription = prepareForReuseSignal(view).subscribe([&units](const qx::Unit &) { ++units; }, {},
                                                              [&completed] { completed = true; });
    qx_prepareForReuse(view);
    qx_prepareForReuse(view);
    EXPECT_EQ(view->prepared, 2);
    EXPECT_EQ(units, 2);
    delete view;
    EXPECT_TRUE(completed);
}

TEST_F(QXViewHelpersTest, AlignmentInsetsDefaultToZero) {
    QWidget view;
    view.setGeometry(10, 10, 100, 40);
    EXPECT_EQ(customizedAlignmentRectInsets(&view), QMarginsF());
    EXPECT_EQ(qx_alignmentRect(&view), QRectF(10, 10, 100, 40));
    setCustomizedAlignmentRectInsets(&view, QMarginsF(1, 2, 3, 4));
    EXPECT_EQ(qx_alignmentRect(&view), QRectF(11, 12, 96, 34));
}

TEST_F(QXViewHelpersTest, MenuGoesUnderTheViewOrAboveWithoutRoom) {
    // Bottom-left screen coordinates; the view's top edge at y = 500, 20 high.
    const struct {
        qreal originY, menuHeight, maximum;
        QRectF rect;
    } cases[] = {
        {500, 200, 300, QRectF(40, 280, 120, 200)}, // under: 500 − 200 − 20
        {500, 400, 300, QRectF(40, 180, 120, 300)}, // capped at the maximum
        {150, 200, 300, QRectF(40, 150, 120, 200)}, // no room under: from the view's origin up
    };
    for (const auto &c : cases)
        EXPECT_EQ(qx_menuRectBottomLeft(QPointF(40, c.originY), 20, QSizeF(120, c.menuHeight), c.maximum),
                  c.rect)
            << c.originY << " " << c.menuHeight;

    // Through the screen: a view near the top of the screen gets the menu right under it.
    QWidget window;
    window.setGeometry(100, 100, 300, 300);
    QWidget view(&window);
    view.setGeometry(10, 10, 80, 20);
    window.show();
    const QRectF menu = rectFrom(&view, QSizeF(120, 200), nullptr, 1000);
    const QPoint topLeft = view.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(menu, QRectF(topLeft.x(), topLeft.y() + 20, 120, 200));
}

TEST_F(QXViewHelpersTest, FocusRingFollowsItsViewAndNeedsAParent) {
    QWidget orphan;
    becomeKeyView(&orphan); // no parent: nothing shown
    EXPECT_FALSE(focusView(&orphan)->isVisible());
    resignKeyView(&orphan);

    QWidget parent;
    QWidget view(&parent);
    EXPECT_FALSE(canBeKeyView(&view));
    view.setGeometry(10, 10, 40, 20);
    parent.show();
    becomeKeyView(&view);
    QWidget *ring = focusView(&view);
    EXPECT_TRUE(ring->isVisible());
    EXPECT_EQ(ring->geometry(), QRect(8, 8, 44, 24));
    view.setGeometry(30, 5, 60, 20);
    EXPECT_EQ(ring->geometry(), QRect(28, 3, 64, 24));
    resignKeyView(&view);
    EXPECT_FALSE(ring->isVisible());
}

} // namespace
