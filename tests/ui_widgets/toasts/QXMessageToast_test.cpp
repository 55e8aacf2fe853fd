#include "ui/popups/QXMessageToast.h"
#include "ui/popups/QXViewToast.h"

#include "platform/clock.h"
#include "support/wait.h"
#include "ui/appearance/QXPalette.h"
#include "ui/controls/QXSimpleButton.h"
#include "ui/controls/QXXHTMLLabel.h"
#include "ui/views/QXWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

#include <memory>

namespace QXMessageToastTest {

using Toast = QXMessageToast;

QRect screenArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A shown stand-in for the main window, registered as the main window while it lives.
struct MainWindowScope {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    explicit MainWindowScope(const QRect &frame) {
        window->setGeometry(frame);
        window->show();
        qx_setMainWindow(window.get());
    }
    ~MainWindowScope() { qx_setMainWindow(nullptr); }
};

TEST(QXMessageToast, StaysForItsDurationLessTheDrawerButAtLeastATenth) {
    const struct {
        double duration;
        Toast::AnimationMode mode;
        double stay;
    } cases[] = {
        {3.0, Toast::AnimationMode::drawer, 2.6}, {1.0, Toast::AnimationMode::none, 1.0},
        {1.0, Toast::AnimationMode::drawer, 0.6}, {0.3, Toast::AnimationMode::drawer, 0.1},
        {0.05, Toast::AnimationMode::none, 0.1},  {0.5, Toast::AnimationMode::drawer, 0.1},
    };
    for (const auto &c : cases) {
        Toast::Config config;
        config.duration = c.duration;
        config.animationMode = c.mode;
        EXPECT_NEAR(Toast::stayDuration(config), c.stay, 1e-9) << c.duration;
    }
}

TEST(QXMessageToast, ConfigurationsPerImageType) {
    const Toast::Config plain;
    EXPECT_EQ(plain.textWidth, std::optional<qreal>(500));
    EXPECT_EQ(plain.backgroundColor.appearanceIdentifier, QXPalette::C001().appearanceIdentifier);
    EXPECT_EQ(plain.textColor.appearanceIdentifier, QXPalette::C101().appearanceIdentifier);
    EXPECT_EQ(plain.padding, QMargins(16, 12, 16, 12));
    EXPECT_EQ(plain.position.kind, Toast::Position::Kind::center);
    EXPECT_EQ(plain.animationMode, Toast::AnimationMode::drawer);
    EXPECT_EQ(Toast::preferredTextWidth(plain), std::optional<qreal>(500 - 32 - 10));

    const struct {
        Toast::ImageType type;
        QString background;
        QString image;
    } cases[] = {
        {Toast::ImageType::none, QXPalette::C204().appearanceIdentifier, QString()},
        {Toast::ImageType::success, QXPalette::C204().appearanceIdentifier, "toast_success"},
        {Toast::ImageType::pending, QXPalette::C908().appearanceIdentifier, "toast_pending"},
        {Toast::ImageType::warning, QXPalette::C203().appearanceIdentifier, "toast_warning"},
    };
    for (const auto &c : cases) {
        const Toast::Config config(c.type);
        EXPECT_EQ(config.backgroundColor.appearanceIdentifier, c.background);
        EXPECT_EQ(config.textColor.appearanceIdentifier, QXPalette::C105().appearanceIdentifier);
        EXPECT_EQ(Toast::imageNameOfType(c.type), c.image);
        EXPECT_EQ(Toast::imageOfType(c.type).isNull(), c.image.isEmpty());
        // No main window: centred on the screen.
        EXPECT_EQ(config.position.kind, Toast::Position::Kind::center);
    }
    MainWindowScope main(QRect(100, 100, 800, 500));
    const Toast::Config anchored(Toast::ImageType::success);
    EXPECT_EQ(anchored.position.kind, Toast::Position::Kind::topCenterWithOffset);
    EXPECT_EQ(anchored.position.window, main.window.get());
    EXPECT_EQ(anchored.position.offset, 80);
}

TEST(QXMessageToast, PlacementAndSlide) {
    const QRect screen(0, 0, 1280, 800);
    const QRect anchor(100, 50, 800, 600);
    const QSize size(200, 40);
    const auto top = Toast::Position::topCenterWithOffset(nullptr, 80);
    struct Case {
        const char *name;
        Toast::Position position;
        std::optional<QRect> anchor;
        std::optional<QRect> screen;
        QPoint origin;
    };
    const Case cases[] = {
        {"under the anchor's top", top, anchor, screen, QPoint(400, 130)},
        {"hidden anchor: screen centre", top, std::nullopt, screen, QPoint(540, 380)},
        {"centre", Toast::Position::center(), anchor, screen, QPoint(540, 380)},
        {"custom point", Toast::Position::custom({7, 9}), std::nullopt, screen, QPoint(7, 9)},
        {"no screen", Toast::Position::center(), std::nullopt, std::nullopt, QPoint(0, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Toast::targetOrigin(c.position, c.anchor, c.screen, size), c.origin) << c.name;

    Toast::Config config;
    config.position = top;
    const QRect target(QPoint(400, 130), size);
    // From the anchor's top edge in 0.2 s; otherwise from one height above in 0.4 s.
    auto slide = Toast::slideFor(config, target, anchor);
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide->from, QRect(QPoint(400, 50), size));
    EXPECT_EQ(slide->seconds, 0.2);
    slide = Toast::slideFor(config, target, std::nullopt);
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide->from, QRect(QPoint(400, 90), size));
    EXPECT_EQ(slide->seconds, 0.4);
    EXPECT_FALSE(Toast::slideFor(config, QRect(1, 1, 0, 10), std::nullopt));
    config.animationMode = Toast::AnimationMode::none;
    EXPECT_FALSE(Toast::slideFor(config, target, anchor));

    EXPECT_EQ(Toast::windowSize(QSize(4, 50)), QSize(30, 50));
    EXPECT_EQ(Toast::windowSize(QSize(90, 2)), QSize(90, 30));
}

TEST(QXMessageToast, SuccessUnderTheMainWindowFadesAfterItsStay) {
    qx::ManualClock clock;
    qx::ScopedClock scope{clock};
    MainWindowScope main(QRect(200, 100, 800, 500));
    ASSERT_TRUE(qx::test::waitUntil([&] { return main.window->isVisible(); }));
    QPointer<Toast> toast = Toast::showSuccess(QStringLiteral("Saved"));
    ASSERT_TRUE(toast);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_TRUE(toast->hasIcon());
    EXPECT_TRUE(toast->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(toast->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(toast->testAttribute(Qt::WA_ShowWithoutActivating));
    const QRect frame = main.window->frameGeometry();
    EXPECT_EQ(toast->targetFrame().y(), frame.y() + 80);
    EXPECT_LE(std::abs(toast->targetFrame().center().x() - frame.center().x()), 1);
    // It slides down to its place.
    EXPECT_TRUE(qx::test::waitUntil([&] { return toast->geometry() == toast->targetFrame(); }));

    clock.advanceMs(2599);
    QCoreApplication::processEvents();
    EXPECT_TRUE(toast && toast->isVisible());
    EXPECT_EQ(toast->windowOpacity(), 1.0);
    clock.advanceMs(1);
    EXPECT_TRUE(qx::test::waitUntil([&] { return !toast || !toast->isVisible(); }));
}

TEST(QXMessageToast, TextToastsAreCentredAtLeast30SquareAndOverlap) {
    qx::ManualClock clock;
    qx::ScopedClock scope{clock};
    QPointer<Toast> text = Toast::showText(QStringLiteral("."));
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->hasIcon());
    EXPECT_GE(text->width(), 30);
    EXPECT_GE(text->height(), 30);
    EXPECT_LE((text->targetFrame().center() - screenArea().center()).manhattanLength(), 2);

    // A long text wraps within the text width.
    QPointer<Toast> wide = Toast::showText(QString(300, u'W'));
    EXPECT_LE(wide->width(), 500);

    QPointer<Toast> first = Toast::showWarning(QStringLiteral("Check the price"));
    QPointer<Toast> second = Toast::showWarning(QStringLiteral("Check the price"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->targetFrame(), second->targetFrame());

    Toast::Config oneSecond;
    oneSecond.duration = 1;
    oneSecond.animationMode = Toast::AnimationMode::none;
    QPointer<Toast> quick = Toast::show(QStringLiteral("Copied"), oneSecond);
    EXPECT_EQ(quick->geometry(), quick->targetFrame());
    clock.advanceMs(999);
    QCoreApplication::processEvents();
    EXPECT_TRUE(quick && quick->isVisible());
    clock.advanceMs(10000);
    EXPECT_TRUE(qx::test::waitUntil([&] { return !text && !wide && !first && !second && !quick; }));
}

// ---- the view toast -------------------------------------------------------------------------

TEST(QXViewToast, OriginPerPositionAndParentOrientation) {
    const QSize parent(600, 400), size(350, 100);
    const QPoint offset(5, 7);
    const struct {
        QXToastPosition position;
        bool flipped;
        QPoint origin;
    } cases[] = {
        {QXToastPosition::top, true, {130, 7}},      {QXToastPosition::top, false, {130, 307}},
        {QXToastPosition::bottom, true, {130, 307}}, {QXToastPosition::bottom, false, {130, 7}},
        {QXToastPosition::left, true, {5, 157}},     {QXToastPosition::left, false, {5, 157}},
        {QXToastPosition::right, true, {255, 157}},  {QXToastPosition::center, false, {130, 157}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QXViewToast::originFor(c.position, parent, size, offset, c.flipped), c.origin)
            << int(c.position) << " flipped " << c.flipped;
}

TEST(QXViewToast, LinksReachTheClickActionAndCloseRunsTheCloseActionOnce) {
    QWidget parent;
    parent.resize(600, 400);
    parent.show();
    QUrl clicked;
    quint64 clickedIndex = 99;
    int closes = 0;
    QPointer<QXViewToast> toast = QXViewToast::show(
        QStringLiteral("Import finished"),
        QStringLiteral("2 rows failed. <a href=\"qx-details\">Details</a>"), QXToastPosition::bottom,
        std::nullopt, QPoint(0, -10),
        [&](const QUrl &link, quint64 index) {
            clicked = link;
            clickedIndex = index;
        },
        [&] { ++closes; }, &parent);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->parentWidget(), &parent);
    EXPECT_EQ(toast->width(), QXViewToast::defaultShowWidth);
    EXPECT_EQ(toast->y(), 400 - toast->height() - 10); // on the parent's bottom edge, 10 up
    EXPECT_GT(toast->height(), 40);

    toast->messageLabel()->clickedOnLink(QUrl(QStringLiteral("qx-details")), 18);
    EXPECT_EQ(clicked, QUrl(QStringLiteral("qx-details")));
    EXPECT_EQ(clickedIndex, 18u);

    // Presses stay with the toast.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), toast->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(toast, &press);
    EXPECT_TRUE(press.isAccepted());

    toast->closeButton()->click();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(toast ? toast->parentWidget() : nullptr, nullptr);
    if (toast) toast->close();
    EXPECT_EQ(closes, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(toast);
    EXPECT_EQ(
        QXViewToast::show(QString(), QString(), QXToastPosition::top, {}, {}, nullptr, nullptr, nullptr),
        nullptr);
}

} // namespace QXMessageToastTest
