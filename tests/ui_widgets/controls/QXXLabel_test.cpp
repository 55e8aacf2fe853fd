#include "ui/controls/QXXLabel.h"
#include "ui/controls/QXXScroller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

namespace {

void xxLabelTestEnter(QWidget *widget) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(widget, &event);
}

void xxLabelTestLeave(QWidget *widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

void xxLabelTestClick(QWidget *widget, Qt::MouseButton button) {
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

struct XXLabelStyleCase {
    unsigned style;
    bool pointingHand;
    bool underlinedWhileInside;
};

TEST(QXXLabel, StyleSetsCursorAndHoverUnderline) {
    const XXLabelStyleCase cases[] = {
        {0, false, false}, {1, true, false}, {2, true, true}, {7, true, false}, // other values act as 1
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        QXXLabel label(c.style);
        label.setText(QStringLiteral("Details"));
        EXPECT_EQ(label.cursor().shape() == Qt::PointingHandCursor, c.pointingHand);
        xxLabelTestEnter(&label);
        EXPECT_EQ(label.isUnderlined(), c.underlinedWhileInside);
        xxLabelTestLeave(&label);
        EXPECT_FALSE(label.isUnderlined());
        EXPECT_EQ(label.text(), QStringLiteral("Details"));
    }
}

TEST(QXXLabel, LeavingTheLinkStyleDropsCursorTrackingAndUnderline) {
    QXXLabel label(2);
    label.setText(QStringLiteral("Open"));
    xxLabelTestEnter(&label);
    ASSERT_TRUE(label.isUnderlined());
    label.setStyle(0);
    EXPECT_FALSE(label.isUnderlined());
    EXPECT_FALSE(label.tracksMouse());
    EXPECT_NE(label.cursor().shape(), Qt::PointingHandCursor);
    xxLabelTestEnter(&label);
    EXPECT_FALSE(label.isUnderlined());
}

TEST(QXXLabel, UnderliningRewritesRichTextAsItsPlainString) {
    QXXLabel label(2);
    label.setAlignment(Qt::AlignRight);
    label.setTextFormat(Qt::RichText);
    label.setText(QStringLiteral("<b>Bold</b> &amp; plain"));
    xxLabelTestEnter(&label);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text(), QStringLiteral("Bold & plain"));
    EXPECT_EQ(label.alignment(), Qt::AlignRight);
}

TEST(QXXLabel, ClickSendsTheActionInEveryStyle) {
    for (unsigned style : {0u, 1u, 2u}) {
        SCOPED_TRACE(style);
        QXXLabel label(style);
        label.resize(80, 20);
        int actions = 0, clicks = 0;
        QObject::connect(&label, &QXXLabel::clicked, [&] { ++clicks; });
        label.addTarget(nullptr, [&] { ++actions; });
        xxLabelTestClick(&label, Qt::LeftButton);
        xxLabelTestClick(&label, Qt::RightButton);
        EXPECT_EQ(actions, 1);
        EXPECT_EQ(clicks, 1);
    }
}

TEST(QXXLabel, NoActionOrAGoneTargetSendsNothing) {
    QXXLabel label(1);
    label.resize(80, 20);
    xxLabelTestClick(&label, Qt::LeftButton); // no action: nothing to run
    int actions = 0;
    {
        QObject target;
        label.addTarget(&target, [&] { ++actions; });
        xxLabelTestClick(&label, Qt::LeftButton);
    }
    xxLabelTestClick(&label, Qt::LeftButton);
    EXPECT_EQ(actions, 1);
}

TEST(QXXLabel, MarkupInAStringValueIsShownAsItStands) {
    for (unsigned style : {0u, 1u}) {
        QXXLabel label(style);
        label.setText(QStringLiteral("<img src=x>AAPL"));
        EXPECT_EQ(label.textFormat(), Qt::PlainText);
    }
    QXXLabel plain;
    EXPECT_EQ(plain.textFormat(), Qt::PlainText);
}

TEST(QXXLabel, FactoryMakesAPlainLabel) {
    std::unique_ptr<QXXLabel> label(QXXLabel::labelWithString(QString()));
    EXPECT_EQ(label->style(), 0u);
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_FALSE(label->autoFillBackground());
}

TEST(QXXScroller, KnobIsNarrowedOnItsLeadingSide) {
    EXPECT_EQ(QXXScroller::knobDrawRect(QRectF(0, 40, 12, 80), false), QRectF(3, 40, 9, 80));
    EXPECT_EQ(QXXScroller::knobDrawRect(QRectF(40, 0, 80, 12), true), QRectF(40, 3, 80, 9));
}

class XXDerivedScroller : public QXXScroller {
    Q_OBJECT
};

TEST(QXXScroller, OnlyTheClassItselfIsAnOverlayAndOrientationFollowsTheFrame) {
    QXXScroller scroller;
    XXDerivedScroller derived;
    EXPECT_TRUE(scroller.isCompatibleWithOverlayScrollers());
    EXPECT_FALSE(derived.isCompatibleWithOverlayScrollers());
    scroller.resize(12, 200);
    EXPECT_FALSE(scroller.isHorizontal());
    scroller.resize(200, 12);
    EXPECT_TRUE(scroller.isHorizontal());
}

TEST(QXXScroller, HiddenKnobWithoutSlotColourDrawsNothing) {
    QXXScroller scroller;
    scroller.setRange(0, 100);
    scroller.setPageStep(20);
    scroller.resize(12, 200);
    scroller.setHideKnob(true);
    QImage image(scroller.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    scroller.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
    scroller.setHideKnob(false);
    scroller.setKnobColor(Qt::red);
    image.fill(Qt::transparent);
    scroller.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(qAlpha(image.pixel(x, y)), 0); // the knob keeps off the leading 3
    for (int y = 0; y < image.height(); ++y)
        red += image.pixelColor(8, y) == QColor(Qt::red);
    EXPECT_GT(red, 10);
}

} // namespace

#include "QXXLabel_test.moc"
