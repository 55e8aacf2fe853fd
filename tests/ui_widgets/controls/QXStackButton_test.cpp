#include "ui/controls/QXStackButton.h"

#include "ui/appearance/QXThemedProperties.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPixmap>

namespace {

QIcon stackIcon(Qt::GlobalColor color) {
    QPixmap pixmap(8, 8);
    pixmap.fill(color);
    return QIcon(pixmap);
}

void stackEnter(QWidget *w) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(w, &event);
}

void stackLeave(QWidget *w) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
}

void stackPress(QWidget *w) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Records entry and exit with what the label showed at that moment.
struct StackDelegate : QObject, QXStackButtonDelegate {
    QStringList calls;
    void stackButtonMouseDidEntered(QXStackButton *button) override {
        calls << QStringLiteral("entered ") + app_textColor(button->label()).name();
    }
    void stackButtonMouseDidExited(QXStackButton *button) override {
        calls << QStringLiteral("exited ") + app_textColor(button->label()).name();
    }
};

TEST(QXStackButton, TitleShowsDashesForNone) {
    QXStackButton button;
    EXPECT_EQ(button.label()->text(), QStringLiteral("--"));
    button.setTitle(QStringLiteral("HK"));
    EXPECT_EQ(button.label()->text(), QStringLiteral("HK"));
    button.setTitle(QString());
    EXPECT_EQ(button.label()->text(), QStringLiteral("--"));
    EXPECT_TRUE(button.title().isNull());
    EXPECT_EQ(button.label()->font().pixelSize(), 11);
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    button.setPointingHandCursor(false);
    EXPECT_EQ(button.cursor().shape(), Qt::ArrowCursor);
}

TEST(QXStackButton, HoverSwapsImagesAndColoursThenTellsTheDelegate) {
    QXStackButton button;
    StackDelegate delegate;
    button.setButtonDelegate(&delegate);
    const QIcon red = stackIcon(Qt::red), blue = stackIcon(Qt::blue);
    button.setImage(APPImage(blue));
    button.setEnteredImage(APPImage(red), APPImage(blue), QColor(Qt::red), QColor(Qt::blue));
    stackEnter(&button);
    EXPECT_EQ(button.imageView()->image().cacheKey(), red.cacheKey());
    stackLeave(&button);
    EXPECT_EQ(button.imageView()->image().cacheKey(), blue.cacheKey());
    EXPECT_EQ(delegate.calls,
              (QStringList{QStringLiteral("entered #ff0000"), QStringLiteral("exited #0000ff")}));
    // The stored image is the one last set, not the one shown.
    EXPECT_EQ(button.image().image.cacheKey(), blue.cacheKey());

    // Only an entered colour: leaving keeps it.
    QXStackButton plain;
    plain.setEnteredColor(APPColor(QColor(Qt::green)));
    stackEnter(&plain);
    stackLeave(&plain);
    EXPECT_EQ(app_textColor(plain.label()), QColor(Qt::green));

    // A delegate that is gone is not called.
    auto gone = std::make_unique<StackDelegate>();
    plain.setButtonDelegate(gone.get());
    gone.reset();
    EXPECT_EQ(plain.buttonDelegate(), nullptr);
    stackEnter(&plain);
}

TEST(QXStackButton, PressRunsTheActionOnALaterTurnOnlyWithTargetAndAction) {
    int actions = 0;
    QObject target;
    QXStackButton button(&target, [&](QXStackButton *) { ++actions; });
    stackPress(&button);
    EXPECT_EQ(actions, 0); // queued behind the current event
    EXPECT_TRUE(qx::test::waitUntil([&] { return actions == 1; }));

    QXStackButton noTarget(nullptr, [&](QXStackButton *) { ++actions; });
    QXStackButton noAction(&target, nullptr);
    stackPress(&noTarget);
    stackPress(&noAction);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(actions, 1);
}

} // namespace
