#include "ui/popups/QXToolTip.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>

namespace QXToolTipTest {

struct Anchor {
    QWidget window;
    QWidget *field = nullptr;
    Anchor() {
        window.resize(400, 300);
        field = new QWidget(&window);
        field->setGeometry(100, 150, 120, 24);
        window.show();
    }
};

void sendEnter(QXToolTip &tip) {
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    tip.handleMouseEvent(&enter);
}
void sendMove(QXToolTip &tip) {
    QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), QPointF(6, 6), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    tip.handleMouseEvent(&move);
}
void sendLeave(QXToolTip &tip) {
    QEvent leave(QEvent::Leave);
    tip.handleMouseEvent(&leave);
}

TEST(QXToolTip, ShowsAboveItsViewWhileThePointerIsInsideAndStartsAfreshEachTime) {
    Anchor anchor;
    QXToolTip tip(anchor.field);
    tip.setTipString(QStringLiteral("Whole lots only"));

    // A move without an enter shows it too; above the view, without taking the keyboard.
    sendMove(tip);
    ASSERT_TRUE(tip.isShown());
    QXPopover *shown = tip.popover();
    const QRect fieldOnScreen(anchor.field->mapToGlobal(QPoint(0, 0)), anchor.field->size());
    EXPECT_EQ(shown->placement().edge, QXPopoverEdgeTop);
    EXPECT_LE(shown->geometry().bottom(), fieldOnScreen.top());
    EXPECT_TRUE(shown->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(tip.tipViewController()->contentLabel()->text(), QStringLiteral("Whole lots only"));

    // Moving while shown changes nothing.
    const QRect frame = shown->geometry();
    sendEnter(tip);
    sendMove(tip);
    EXPECT_EQ(tip.popover(), shown);
    EXPECT_EQ(shown->geometry(), frame);

    // Leaving closes it and drops popover and content; the next showing is a new popover with the text.
    QPointer<QXPopover> old = shown;
    QPointer<QXToolTipViewController> oldContent = tip.tipViewController();
    sendLeave(tip);
    EXPECT_FALSE(tip.isShown());
    EXPECT_FALSE(old);
    EXPECT_FALSE(oldContent);
    EXPECT_EQ(std::get<QString>(tip.tipViewController()->tipString()), QStringLiteral("Whole lots only"));
    sendEnter(tip);
    EXPECT_TRUE(tip.isShown());

    // Other events do nothing.
    QEvent press(QEvent::MouseButtonPress);
    tip.handleMouseEvent(&press);
    EXPECT_TRUE(tip.isShown());
}

TEST(QXToolTip, TextChangesShowAtOnceAndLongTextsWrapAt250InsideEightPointMargins) {
    Anchor anchor;
    QXToolTip tip(anchor.field);
    sendEnter(tip);
    ASSERT_TRUE(tip.isShown());
    EXPECT_EQ(tip.tipViewController()->contentLabel()->text(), QString()); // nothing set: empty

    tip.setTipString(QStringLiteral("Short"));
    QXXLabel *label = tip.tipViewController()->contentLabel();
    EXPECT_EQ(label->text(), QStringLiteral("Short"));
    EXPECT_LT(label->width(), QXToolTipViewController::maxTextWidth);
    const int oneLine = label->height();

    tip.setTipString(QString(QStringLiteral("The price must be a multiple of the tick size. ")).repeated(4));
    EXPECT_EQ(label->width(), QXToolTipViewController::maxTextWidth);
    EXPECT_GT(label->height(), 2 * oneLine);
    // The popover takes the new size at once: the text 8 inside on every side.
    EXPECT_EQ(tip.popover()->placement().contentRect().size(), QSize(250 + 2 * 8, label->height() + 2 * 8));
    tip.tipViewController()->view()->layout()->activate();
    EXPECT_EQ(label->geometry().topLeft(), QPoint(8, 8));

    // A styled text shows as styled text.
    QXAttributedText styled(QStringLiteral("Bold"));
    tip.setTipString(styled);
    EXPECT_EQ(label->textFormat(), Qt::RichText);
    EXPECT_TRUE(label->text().contains(QStringLiteral("Bold")));
    EXPECT_EQ(app_textColor(label), QXPalette::C101().correctParam());
}

TEST(QXToolTip, ATipWhoseViewIsGoneDoesNothing) {
    auto *view = new QWidget;
    view->show();
    QXToolTip tip(view);
    tip.setTipString(QStringLiteral("gone"));
    delete view;
    sendEnter(tip);
    sendMove(tip);
    EXPECT_FALSE(tip.isShown());
    sendLeave(tip);
    EXPECT_FALSE(tip.isShown());
}

TEST(QXToolTipView, InvertedRoundedLabelWithEightPointInsets) {
    QXToolTipView view;
    view.setTitle(QStringLiteral("Stop price"));
    view.show();
    EXPECT_EQ(view.contentLabel()->text(), QStringLiteral("Stop price"));
    EXPECT_EQ(view.contentLabel()->geometry().topLeft(), QPoint(8, 8));
    EXPECT_EQ(view.qxLayer().cornerRadius, 3);
    EXPECT_EQ(app_backgroundColor(&view), QXPalette::C101().correctParam());
    EXPECT_EQ(app_textColor(view.contentLabel()), QXPalette::C015().correctParam());
    view.setTitleColor(QColor(Qt::red));
    EXPECT_EQ(app_textColor(view.contentLabel()), QColor(Qt::red));
}

} // namespace QXToolTipTest
