#include "ui/popups/QXProgressIndicator.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>

#include <cmath>
#include <limits>

namespace QXProgressIndicatorTest {

struct RecordingDelegate : QXProgressIndicatorDelegate {
    QList<qreal> values;
    void progressValueChanged(qreal value) override { values.append(value); }
};

void sendMouse(QWidget *widget, QEvent::Type type, QPointF at) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, {});
    QCoreApplication::sendEvent(widget, &event);
}

TEST(QXProgressIndicatorScale, MapsValuesAndPositionsOnAReversedScaleAndHasNoneWithoutRoom) {
    const QXProgressIndicatorScale scale{215, 15}; // 200 points to move in
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const struct {
        qreal value, knobX;
    } values[] = {{-5, 200}, {0, 200}, {50, 100}, {100, 0}, {250, 0}, {nan, 200}};
    for (const auto &c : values)
        EXPECT_EQ(scale.knobXForValue(c.value), c.knobX) << c.value;
    EXPECT_EQ(scale.valueForKnobX(0), 100);
    EXPECT_EQ(scale.valueForKnobX(200), 0);
    EXPECT_EQ(scale.valueForKnobX(50), 75);

    // A click puts the knob's centre under the pointer, held within the bar.
    const struct {
        qreal x, knobX;
    } clicks[] = {{0, 0}, {7.5, 0}, {8, 0.5}, {100, 92.5}, {207, 199.5}, {207.5, 200}, {300, 200}};
    for (const auto &c : clicks)
        EXPECT_EQ(scale.knobXForClick(c.x), c.knobX) << c.x;
    // A drag moves the knob by the pointer's travel, stopping at both ends.
    EXPECT_EQ(scale.knobXForDrag(100, 50, 80), 130);
    EXPECT_EQ(scale.knobXForDrag(100, 50, -500), 0);
    EXPECT_EQ(scale.knobXForDrag(100, 50, 900), 200);

    // No room (the indicator as wide as its knob, or narrower): nothing to divide by.
    for (const qreal width : {15.0, 10.0, 0.0}) {
        const QXProgressIndicatorScale none{width, 15};
        EXPECT_FALSE(none.valueForKnobX(0)) << width;
        EXPECT_FALSE(none.knobXForValue(50)) << width;
        EXPECT_FALSE(none.knobXForClick(5)) << width;
        EXPECT_FALSE(none.knobXForDrag(0, 0, 5)) << width;
    }
}

TEST(QXProgressBaseView, IsAlways360By81AndClampsItsProgress) {
    QXProgressBaseView view(QRect(40, 50, 10, 10));
    EXPECT_EQ(view.geometry(), QRect(0, 0, 360, 81));
    EXPECT_EQ(view.sizeHint(), QSize(360, 81));
    EXPECT_EQ(QXProgressBaseView::trackRect(QSizeF(360, 81)), QRectF(10, 0.3827 * 81, 340, 1));
    const struct {
        qreal set, stored;
    } cases[] = {{1.5, 1}, {-0.2, 0}, {0.25, 0.25}, {std::numeric_limits<qreal>::quiet_NaN(), 0}};
    for (const auto &c : cases) {
        view.updateProgress(c.set);
        EXPECT_EQ(view.progress(), c.stored) << c.set;
    }
    EXPECT_EQ(QXProgressBaseView::filledRect(QSizeF(360, 81), 0.5).width(), 170);
}

TEST(QXProgressBaseView, DrawsTheTrackAndItsFilledPart) {
    QXProgressBaseView view;
    view.updateProgress(0.5);
    const QImage image = view.grab().toImage();
    const int y = qRound(0.3827 * 81);
    EXPECT_NE(image.pixelColor(100, y), image.pixelColor(300, y)); // filled vs bare track
    EXPECT_NE(image.pixelColor(300, y), image.pixelColor(300, y + 10));
}

class QXProgressIndicatorFixture : public testing::Test {
protected:
    QXProgressIndicator indicator;
    RecordingDelegate delegate;
    void SetUp() override {
        indicator.setDeleate(&delegate);
        indicator.resize(215, 24);
        indicator.show();
    }
    int knobX() { return indicator.dragView()->x(); }
};

TEST_F(QXProgressIndicatorFixture, ValueSetBeforeLayoutPlacesTheKnobOnceThereIsRoom) {
    QXProgressIndicator fresh;
    fresh.setValue(50);
    EXPECT_EQ(fresh.value(), 50); // no scale yet: the value kept
    fresh.resize(215, 24);
    fresh.show();
    EXPECT_EQ(fresh.dragView()->x(), 100);
    EXPECT_EQ(fresh.dragView()->y(), 4); // centred vertically
    EXPECT_EQ(fresh.value(), 50);
    // Later resizes leave a placed knob where it is.
    fresh.resize(315, 24);
    EXPECT_EQ(fresh.dragView()->x(), 100);
}

TEST_F(QXProgressIndicatorFixture, ClicksMoveTheKnobAndTellTheDelegateOnceButKeepTheSetValue) {
    indicator.setValue(50);
    ASSERT_EQ(knobX(), 100);
    sendMouse(&indicator, QEvent::MouseButtonPress, {3, 12});
    EXPECT_EQ(knobX(), 0);
    EXPECT_EQ(delegate.values, QList<qreal>{100});
    sendMouse(&indicator, QEvent::MouseButtonPress, {212, 12});
    EXPECT_EQ(knobX(), 200);
    EXPECT_EQ(delegate.values, (QList<qreal>{100, 0}));
    EXPECT_EQ(indicator.dragView()->value(), 50);
    // A click on the knob itself moves nothing.
    sendMouse(&indicator, QEvent::MouseButtonPress, {205, 12});
    EXPECT_EQ(knobX(), 200);
    EXPECT_EQ(delegate.values.size(), 2);
}

TEST_F(QXProgressIndicatorFixture, DragsStopAtTheEndsAndReportEveryStep) {
    indicator.setValue(50);
    QXProgressDragView *knob = indicator.dragView();
    sendMouse(knob, QEvent::MouseButtonPress, {7, 7});
    sendMouse(knob, QEvent::MouseMove, {7 - 40, 7});
    EXPECT_EQ(knobX(), 60);
    sendMouse(knob, QEvent::MouseMove, {7 - 400, 7});
    EXPECT_EQ(knobX(), 0);
    sendMouse(knob, QEvent::MouseMove, {7 + 400, 7});
    EXPECT_EQ(knobX(), 200);
    sendMouse(knob, QEvent::MouseButtonRelease, {7 + 400, 7});
    EXPECT_EQ(delegate.values, (QList<qreal>{70, 100, 0}));
}

TEST_F(QXProgressIndicatorFixture, DisabledIgnoresClicksAndDragsUnderItsVeil) {
    indicator.setIsEnabled(false);
    EXPECT_TRUE(indicator.maskView()->isVisible());
    EXPECT_EQ(indicator.maskView()->geometry(), indicator.rect());
    sendMouse(&indicator, QEvent::MouseButtonPress, {3, 12});
    sendMouse(indicator.dragView(), QEvent::MouseButtonPress, {7, 7});
    sendMouse(indicator.dragView(), QEvent::MouseMove, {100, 7});
    EXPECT_TRUE(delegate.values.isEmpty());
    indicator.setIsEnabled(true);
    EXPECT_FALSE(indicator.maskView()->isVisible());
}

TEST_F(QXProgressIndicatorFixture, WithoutRoomNothingMovesAndNoNumberReachesTheDelegate) {
    indicator.resize(15, 24);
    indicator.setValue(30);
    const int before = knobX();
    sendMouse(&indicator, QEvent::MouseButtonPress, {14, 12});
    sendMouse(indicator.dragView(), QEvent::MouseButtonPress, {7, 7});
    sendMouse(indicator.dragView(), QEvent::MouseMove, {50, 7});
    EXPECT_EQ(knobX(), before);
    EXPECT_TRUE(delegate.values.isEmpty());
    EXPECT_EQ(indicator.value(), 30);
    EXPECT_FALSE(std::isnan(indicator.value()));
    // Room again: the kept value places the knob.
    indicator.resize(215, 24);
    EXPECT_EQ(knobX(), 140);
}

TEST_F(QXProgressIndicatorFixture, DelegateIsHeldWeaklyWhenItIsAnObject) {
    struct ObjectDelegate : QObject, RecordingDelegate {};
    auto *owner = new ObjectDelegate;
    indicator.setDeleate(owner);
    EXPECT_EQ(indicator.deleate(), owner);
    delete owner;
    EXPECT_EQ(indicator.deleate(), nullptr);
    sendMouse(&indicator, QEvent::MouseButtonPress, {100, 12}); // no call into a deleted delegate
}

TEST(QXProgressIndicator, GradientFollowsTheModeAndColour) {
    const QColor blue(0x21, 0x8D, 0xF2);
    const auto plain = QXProgressIndicator::gradientStops(false, blue);
    ASSERT_EQ(plain.size(), 2);
    EXPECT_EQ(plain[0].second, blue);
    EXPECT_EQ(plain[1].second.alpha(), 0);
    const auto multi = QXProgressIndicator::gradientStops(true, blue);
    ASSERT_EQ(multi.size(), 5);
    EXPECT_EQ(multi[0].second, QColor(0xFF6F48));
    EXPECT_EQ(multi[2].first, 0.5);
    EXPECT_NEAR(multi[3].second.alphaF(), 0.2, 0.01);
    EXPECT_EQ(multi[4].second.alpha(), 0);
    EXPECT_EQ(QXProgressIndicator::barRect(QSizeF(215, 24), QSizeF(15, 15)), QRectF(7.5, 6, 207.5, 12));

    QXProgressIndicator indicator;
    indicator.resize(215, 24);
    indicator.setBgColor(blue);
    EXPECT_EQ(indicator.gradientStops(), plain);
    indicator.setIsMultiColorMode(true);
    indicator.setBgColor(Qt::red); // kept for later, the five colours stay
    EXPECT_EQ(indicator.gradientStops(), QXProgressIndicator::gradientStops(true, Qt::red));
    indicator.setIsMultiColorMode(false);
    EXPECT_EQ(indicator.gradientStops()[0].second, QColor(Qt::red));
    // The bar is drawn: its opaque left end shows the colour, its right end fades out.
    indicator.dragView()->hide();
    const QImage image = indicator.grab().toImage();
    EXPECT_EQ(image.pixelColor(9, 12).red(), 255);
    EXPECT_NE(image.pixelColor(9, 12), image.pixelColor(212, 12));
}

} // namespace QXProgressIndicatorTest
