#include "ui/popups/QXHUDViewController.h"

#include "core/utilities/QXLanguageUtil.h"
#include "platform/clock.h"
#include "ui/appearance/QXPalette.h"
#include "ui/controls/QXLabel.h"
#include "ui/controls/QXSystemButton.h"
#include "ui/popups/QXPopUpWindowController.h"
#include "ui/views/QXWindow.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace QXHUDViewControllerTest {

using Scheme = QXHUDRules::ButtonScheme;

// Shows the panel in a pop-up window and waits until it has appeared there.
QWidget *hudShown(QXHUDViewController *hud, const std::optional<QString> &identifier = std::nullopt) {
    bool appeared = false;
    hud->setViewDidAppearAction([&appeared] { appeared = true; });
    QXPopupHelper::popUpWithIdentifier(hud, identifier);
    EXPECT_TRUE(qx::test::waitUntil([&] { return appeared; }));
    hud->setViewDidAppearAction({});
    return QXPopupHelper::qx_window(hud);
}

void hudCloseAndWait(QWidget *window) {
    QPointer<QWidget> guarded(window);
    if (window) window->close();
    EXPECT_TRUE(qx::test::waitUntil([&] { return guarded.isNull(); }));
}

QColor hudCode(const char *code) {
    return QXPalette::color(QLatin1String(code)).correctParam();
}

TEST(QXHUDViewController, ButtonColoursFollowTheCountAndTheReversedScheme) {
    const Scheme yellow{"C503", "C106"}, grey{"C504", "C105"};
    const struct {
        int count;
        bool reversed;
        QList<Scheme> schemes;
    } cases[] = {
        {1, false, {yellow}},
        {1, true, {grey}},
        {2, false, {yellow, grey}},
        {2, true, {grey, yellow}},
        {3, false, {yellow, yellow, grey}},
        {3, true, {grey, grey, yellow}},
    };
    for (const auto &c : cases) {
        QStringList titles;
        for (int i = 0; i < c.count; ++i)
            titles.append(QString::number(i));
        std::unique_ptr<QXHUDViewController> hud(
            QXHUDViewController::hudWithTitle(QStringLiteral("T"), QStringLiteral("M"), titles, {}));
        hud->reverseButtonState(c.reversed);
        for (int i = 0; i < c.count; ++i) {
            SCOPED_TRACE(testing::Message() << c.count << (c.reversed ? " reversed #" : " #") << i);
            EXPECT_EQ(QXHUDRules::buttonScheme(i, c.count, c.reversed), c.schemes[i]);
            QXSystemButton *button = hud->buttonAtIndex(i);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(QXHUDViewController::qx_position(button), i);
            EXPECT_EQ(button->qxLayer().backgroundColor, hudCode(c.schemes[i].background));
            EXPECT_EQ(button->titleColor(), hudCode(c.schemes[i].title));
            EXPECT_EQ(button->size(), QSize(100, 30));
        }
        EXPECT_EQ(hud->buttonAtIndex(c.count), nullptr);
    }
}

TEST(QXHUDViewController, MessagesTitlesAndTheDefaultButton) {
    const struct {
        QString given, shown;
    } messages[] = {
        {QStringLiteral("first\\nsecond"), QStringLiteral("first\nsecond\n")},
        {QStringLiteral("one"), QStringLiteral("one\n")},
        {QString(), QStringLiteral("\n")},
        {QStringLiteral("a\nb"), QStringLiteral("a\nb\n")},
    };
    for (const auto &m : messages)
        EXPECT_EQ(QXHUDRules::plainMessage(m.given), m.shown);

    std::unique_ptr<QXHUDViewController> hud(QXHUDViewController::hudWithMessage(QStringLiteral("x\\ny")));
    EXPECT_EQ(hud->contentString(), QStringLiteral("x\ny\n"));
    EXPECT_EQ(hud->contentLabel()->text(), QStringLiteral("x\ny\n"));
    ASSERT_EQ(hud->buttonArrangedViews().size(), 1);
    EXPECT_EQ(hud->buttonAtIndex(0)->text(),
              localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.sureNameKey")));
    // Column: message, then the button row; no title label without a title.
    EXPECT_EQ(hud->contentArrangedViews(), (QList<QWidget *>{hud->contentLabel(), hud->buttonsStackView()}));

    // A title set later still goes above the button row.
    hud->setTitle(QStringLiteral("Notice"));
    EXPECT_EQ(hud->contentArrangedViews(),
              (QList<QWidget *>{hud->contentLabel(), hud->topLabel(), hud->buttonsStackView()}));
    EXPECT_EQ(hud->title(), QStringLiteral("Notice"));
}

TEST(QXHUDViewController, PanelIs350WideAnd400WithMoreThanTwoButtons) {
    for (int count : {1, 2, 3, 4}) {
        QStringList titles;
        for (int i = 0; i < count; ++i)
            titles.append(QString::number(i));
        std::unique_ptr<QXHUDViewController> hud(
            QXHUDViewController::hudWithTitle(std::nullopt, QStringLiteral("M"), titles, {}));
        hud->view();
        EXPECT_EQ(hud->backgroundView()->width(), count > 2 ? 400 : 350) << count;
        EXPECT_EQ(QXHUDRules::panelWidth(count), count > 2 ? 400 : 350);
    }
    std::unique_ptr<QXHUDViewController> custom(QXHUDViewController::hudWithMessage(QStringLiteral("M")));
    custom->changeContentWidth(300)->view();
    EXPECT_EQ(custom->backgroundView()->width(), 300);
    custom->setContentSize(QSize(420, 180));
    EXPECT_EQ(custom->backgroundView()->size(), QSize(420, 180));
}

TEST(QXHUDViewController, ReturnAndEnterPressOnlyASingleButton) {
    const struct {
        int key, count;
        bool presses;
    } keys[] = {
        {Qt::Key_Return, 1, true}, {Qt::Key_Enter, 1, true},  {Qt::Key_Return, 2, false},
        {Qt::Key_Enter, 3, false}, {Qt::Key_Space, 1, false}, {Qt::Key_Escape, 1, false},
    };
    for (const auto &k : keys)
        EXPECT_EQ(QXHUDRules::pressesOnlyButton(k.key, k.count), k.presses);

    for (int count : {1, 2}) {
        QList<qint64> pressed;
        QStringList titles;
        for (int i = 0; i < count; ++i)
            titles.append(QString::number(i));
        auto *hud = QXHUDViewController::hudWithTitle(
            std::nullopt, QStringLiteral("M"), titles,
            [&pressed](qint64 index, QXSystemButton *) { pressed.append(index); });
        QPointer<QWidget> window = hudShown(hud);
        ASSERT_TRUE(window);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
        QApplication::sendEvent(hud->view(), &enter);
        if (count == 1) {
            EXPECT_TRUE(qx::test::waitUntil([&] { return window.isNull(); }));
            EXPECT_EQ(pressed, QList<qint64>{0});
        } else {
            QCoreApplication::processEvents();
            EXPECT_TRUE(pressed.isEmpty());
            hudCloseAndWait(window);
        }
    }
}

TEST(QXHUDViewController, AButtonCallsTheHandlerOnceAndClosesTheCrossClosesWithoutIt) {
    QList<qint64> pressed;
    auto *hud = QXHUDViewController::hudWithTitle(
        QStringLiteral("T"), QStringLiteral("M"), {QStringLiteral("Yes"), QStringLiteral("No")},
        [&pressed](qint64 index, QXSystemButton *) { pressed.append(index); });
    QPointer<QWidget> window = hudShown(hud);
    hud->buttonAtIndex(1)->click();
    EXPECT_EQ(pressed, QList<qint64>{1});
    EXPECT_TRUE(qx::test::waitUntil([&] { return window.isNull(); }));

    pressed.clear();
    auto *crossed = QXHUDViewController::hudWithTitle(
        QStringLiteral("T"), QStringLiteral("M"), {},
        [&pressed](qint64 index, QXSystemButton *) { pressed.append(index); });
    crossed->showCloseButton(true);
    window = hudShown(crossed);
    const QRect panel = crossed->backgroundView()->rect();
    EXPECT_EQ(crossed->closeButton()->geometry(), QRect(panel.width() - 34, 20, 14, 14));
    crossed->closeButton()->click();
    EXPECT_TRUE(qx::test::waitUntil([&] { return window.isNull(); }));
    EXPECT_TRUE(pressed.isEmpty());
}

TEST(QXHUDViewController, ASecondPanelWithTheIdentifierClosesItselfButItsOwnWindowNeverCounts) {
    qx::ManualClock clock;
    qx::ScopedClock scope{clock};
    const QString identifier = QStringLiteral("com.iquarn.hudTestIdentifier");
    // The window already carries the panel's identifier when the panel appears in it: it stays.
    auto *first =
        QXHUDViewController::hudWithMessage(QStringLiteral("first"))->addWindowIdentifier(identifier);
    QPointer<QWidget> firstWindow = hudShown(first, identifier);
    ASSERT_TRUE(firstWindow);
    EXPECT_EQ(qx_windowWithIdentifierExcept(identifier, firstWindow), nullptr);
    clock.advanceMs(50);
    QCoreApplication::processEvents();
    EXPECT_TRUE(firstWindow && firstWindow->isVisible());
    EXPECT_EQ(qx_windowIdentifier(firstWindow), identifier);

    auto *second = QXHUDViewController::hudWithMessage(QStringLiteral("second"))
                       ->addWindowIdentifier(QStringLiteral("hudTest"));
    QPointer<QWidget> secondWindow = hudShown(second);
    ASSERT_TRUE(secondWindow);
    EXPECT_EQ(qx_windowWithIdentifierExcept(QStringLiteral("hudTest"), secondWindow), firstWindow.data());
    clock.advanceMs(9);
    QCoreApplication::processEvents();
    EXPECT_TRUE(secondWindow && secondWindow->isVisible());
    clock.advanceMs(1);
    EXPECT_TRUE(qx::test::waitUntil([&] { return secondWindow.isNull(); }));
    EXPECT_TRUE(firstWindow && firstWindow->isVisible());

    // Without a duplicate a window takes the identifier; an empty one matches nothing.
    EXPECT_EQ(qx_windowWithIdentifierExcept(QString(), nullptr), nullptr);
    EXPECT_TRUE(QXHUDRules::closesOnAppear(false, 0));
    EXPECT_FALSE(QXHUDRules::closesOnAppear(false, 350));
    hudCloseAndWait(firstWindow);
}

TEST(QXHUDViewController, SystemStyleFillsItsWindowWithoutTitleLabelAndMayDropTheCloseButton) {
    EXPECT_EQ(
        QXHUDRules::systemStyleMask(false),
        unsigned(QXWindowStyleMaskTitled | QXWindowStyleMaskClosable | QXWindowStyleMaskFullSizeContentView));
    EXPECT_EQ(QXHUDRules::systemStyleMask(true),
              unsigned(QXWindowStyleMaskTitled | QXWindowStyleMaskFullSizeContentView));
    for (bool withoutClose : {false, true}) {
        auto *hud = QXHUDViewController::hudWithTitle(QStringLiteral("Title"), QStringLiteral("M"), {}, {})
                        ->systemStyleWithoutCloseButton(withoutClose);
        QPointer<QWidget> window = hudShown(hud);
        ASSERT_TRUE(window);
        EXPECT_FALSE(hud->contentArrangedViews().contains(hud->topLabel()));
        EXPECT_EQ(hud->backgroundView()->geometry(), hud->view()->rect());
        EXPECT_EQ(hud->backgroundView()->width(), 350);
        EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowCloseButtonHint), !withoutClose);
        EXPECT_TRUE(window->isVisible());
        hudCloseAndWait(window);
    }
}

} // namespace QXHUDViewControllerTest
