// The rotated text field, the placeholder text view, the segmented control family and the
// banned mask.
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXRotatedTextField.h"
#include "ui/controls/QXSegmentedControl.h"
#include "ui/controls/QXTextView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>

namespace {

// The bounding box of the pixels that differ from the fill.
QRect textViewsInkBox(QWidget &widget, const QColor &fill) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(fill);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != fill) box |= QRect(x, y, 1, 1);
    return box;
}

// Counts the mouse and wheel events that reach it.
class TextViewsEventCounter : public QWidget {
public:
    int events = 0;

protected:
    bool event(QEvent *event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            ++events;
            break;
        default:
            break;
        }
        return QWidget::event(event);
    }
};

} // namespace

TEST(QXRotatedTextField, TextIsCentredAndTurnedAboutTheCentre) {
    const QSizeF bounds(20, 200), text(150, 14);
    const QRectF rect = QXRotatedTextField::textRect(bounds, text);
    EXPECT_EQ(rect, QRectF(-65, 93, 150, 14));
    EXPECT_EQ(QXRotatedTextField::transform(bounds, 0).mapRect(rect), rect);
    // Turned by −90° the line runs along the height, still centred.
    const QRectF turned = QXRotatedTextField::transform(bounds, -90).mapRect(rect);
    EXPECT_NEAR(turned.width(), 14, 1e-9);
    EXPECT_NEAR(turned.height(), 150, 1e-9);
    EXPECT_NEAR(turned.center().x(), 10, 1e-9);
    EXPECT_NEAR(turned.center().y(), 100, 1e-9);
}

TEST(QXRotatedTextField, DrawsOneUnwrappedLineInItsOwnDefaults) {
    QXRotatedTextField field;
    EXPECT_EQ(field.drawingFont().pixelSize(), 12);
    EXPECT_EQ(field.drawingColor(), QColor(Qt::black));
    setApp_textColor(&field, QXPalette::C101());
    EXPECT_EQ(field.drawingColor(), QXPalette::C101().correctParam());
    QFont font = field.font();
    font.setPixelSize(15);
    field.setFont(font);
    EXPECT_EQ(field.drawingFont().pixelSize(), 15);

    field.resize(40, 300);
    field.setWordWrap(true);
    EXPECT_TRUE(textViewsInkBox(field, Qt::black).isNull()); // no text, nothing drawn
    field.setText(QStringLiteral("Implied volatility over time"));
    const QRect flat = textViewsInkBox(field, Qt::black);
    EXPECT_GT(flat.width(), flat.height()); // one line across, even though it is wider than the field
    field.setAngle(-90);
    const QRect upright = textViewsInkBox(field, Qt::black);
    EXPECT_GT(upright.height(), 100);
    EXPECT_LT(upright.width(), 30);
    EXPECT_NEAR(upright.center().y(), 150, 3);
}

TEST(QXTextView, PlaceholderShowsWhileEmptyAtTheContainerOrigin) {
    EXPECT_EQ(QXTextView::placeholderRect(QPointF(4, 0), QSizeF(440, 56)), QRectF(10, -1, 420, 56));

    QXTextView view;
    view.resize(440, 56);
    EXPECT_FALSE(view.isShowingPlaceholder());
    view.setPlaceholderString(QStringLiteral("Tell us more"));
    EXPECT_TRUE(view.isShowingPlaceholder());
    EXPECT_EQ(view.effectivePlaceholderColor(), view.palette().color(QPalette::Text));
    view.insertPlainText(QStringLiteral("x"));
    EXPECT_FALSE(view.isShowingPlaceholder());
    view.clear();
    EXPECT_TRUE(view.isShowingPlaceholder());

    // Drawn from the inset origin + 6, in its own colour.
    view.setTextContainerInset(QSizeF(4, 0));
    view.setPlaceholderColor(QColor(Qt::red));
    const QImage image = view.grab().toImage();
    int firstRed = -1;
    for (int x = 0; x < image.width() && firstRed < 0; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (const QColor c = image.pixelColor(x, y); c.red() > 150 && c.green() < 100) {
                firstRed = x;
                break;
            }
    EXPECT_GE(firstRed, 10);
    EXPECT_LT(firstRed, 16);
}

TEST(QXTextView, FocusHandlerRunsOncePerFocus) {
    QXTextView view;
    int calls = 0;
    view.setDidBecomeFirstResponderHandler([&] { ++calls; });
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(&view, &in);
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(&view, &out);
    QApplication::sendEvent(&view, &in);
    EXPECT_EQ(calls, 2);
}

TEST(QXSegmentedControl, FactoriesMakePlainControlsAndRawValuesRoundTrip) {
    using Factory = QXSegmentedControl *(*)(std::int64_t);
    for (Factory factory :
         {&QXSegmentedControl::main, &QXSegmentedControl::secondary, &QXSegmentedControl::lower}) {
        for (std::int64_t value : {0, 2, -1, 99}) {
            std::unique_ptr<QXSegmentedControl> a(factory(value)), b(factory(value));
            EXPECT_NE(a.get(), b.get());
            EXPECT_EQ(a->geometry(), QRect(0, 0, 200, 30));
            EXPECT_EQ(a->gravity(), QXSegmentedGravity::leading);
            EXPECT_EQ(typeid(*a), typeid(QXSegmentedControl));
        }
    }
    for (std::int64_t raw = -1; raw <= 4; ++raw) {
        SCOPED_TRACE(raw);
        const auto gravity = QXSegmentedGravityFromRawValue(raw);
        EXPECT_EQ(gravity.has_value(), raw >= 0 && raw <= 3);
        if (gravity) {
            EXPECT_EQ(std::int64_t(*gravity), raw);
        }
        const auto level = QXSegmentedLevelFromRawValue(raw);
        EXPECT_EQ(level.has_value(), raw >= 0 && raw <= 2);
        if (level) {
            EXPECT_EQ(std::int64_t(*level), raw);
        }
    }
}

TEST(QXSegmentedControl, ItemHoldsItsViewWithoutShowingIt) {
    QPointer<QWidget> wrapped = new QWidget;
    wrapped->resize(400, 80);
    {
        QXsegmentedControlItem item(wrapped);
        EXPECT_EQ(item.geometry(), QRect(0, 0, 100, 30));
        EXPECT_TRUE(item.children().isEmpty());
        EXPECT_FALSE(item.representedObject().has_value());
        EXPECT_EQ(item.view(), wrapped.data());
    }
    EXPECT_TRUE(wrapped.isNull()); // nobody else held it

    QWidget owner;
    auto *kept = new QWidget(&owner);
    { QXsegmentedControlItem item(kept); }
    EXPECT_EQ(owner.children().size(), 1); // a view with a parent stays
}

TEST(QXBannedMask, SwallowsPointerEventsAndLetsTheUnderlyingPanelShow) {
    TextViewsEventCounter panel;
    panel.resize(200, 100);
    auto *button = new QPushButton(QStringLiteral("Buy"), &panel);
    button->setGeometry(10, 10, 80, 30);
    int pressed = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++pressed; });
    auto *mask = new QXBannedMask(panel.rect(), &panel);
    mask->raise();
    ASSERT_EQ(panel.childAt(QPoint(20, 20)), mask);

    const QPointF at(20, 20);
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        QMouseEvent press(QEvent::MouseButtonPress, at, mask->mapToGlobal(at), b, b, Qt::NoModifier);
        QApplication::sendEvent(mask, &press);
        QMouseEvent drag(QEvent::MouseMove, at + QPointF(3, 0), mask->mapToGlobal(at), b, b, Qt::NoModifier);
        QApplication::sendEvent(mask, &drag);
        QMouseEvent release(QEvent::MouseButtonRelease, at, mask->mapToGlobal(at), b, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(mask, &release);
    }
    QMouseEvent hover(QEvent::MouseMove, at, mask->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(mask, &hover);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at.toPoint(), mask->mapToGlobal(at.toPoint()));
    QApplication::sendEvent(mask, &menu);
    QWheelEvent wheel(at, mask->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(mask, &wheel);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(panel.events, 0);

    // Transparent: the panel's drawing shows through unchanged.
    panel.setAutoFillBackground(true);
    const QImage withMask = panel.grab().toImage();
    mask->hide();
    EXPECT_EQ(panel.grab().toImage(), withMask);
}
