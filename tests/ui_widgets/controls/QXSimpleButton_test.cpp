#include "ui/controls/QXSimpleButton.h"

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/QXPalette.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPixmap>

#include <memory>

namespace {

using SimpleCS = QXStatefulControlState;
using SimpleCat = QXStatefulTrackingCategory;

APPImage simpleImage(Qt::GlobalColor color) {
    QPixmap pixmap(8, 8);
    pixmap.fill(color);
    return APPImage(QIcon(pixmap));
}

// Which of the images the button shows: "normal", "highlighted", "disable" or "none".
QString simpleShown(const QXSimpleButton &button) {
    const QIcon shown = button.shownImage();
    if (shown.isNull()) return QStringLiteral("none");
    const auto is = [&](const std::optional<APPImage> &image) {
        return image && image->image.cacheKey() == shown.cacheKey();
    };
    if (is(button.highlightedImage())) return QStringLiteral("highlighted");
    if (is(button.normalImage())) return QStringLiteral("normal");
    if (is(button.disableImage())) return QStringLiteral("disable");
    return QStringLiteral("other");
}

void simpleMouse(QWidget *w, QEvent::Type type) {
    QMouseEvent event(type, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void simpleEnter(QWidget *w) {
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(w, &event);
}

void simpleLeave(QWidget *w) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
}

TEST(QXSimpleButton, ShowsOneImagePerPointerStateWithFallbacks) {
    struct Case {
        const char *name;
        bool highlighted;
        bool disable;
        const char *rest, *hover, *pressed, *disabled;
    };
    const Case cases[] = {
        {"all three", true, true, "normal", "highlighted", "highlighted", "disable"},
        {"no highlighted image", false, true, "normal", "normal", "normal", "disable"},
        {"no disabled image", true, false, "normal", "highlighted", "highlighted", "none"},
    };
    for (const Case &c : cases) {
        int actions = 0;
        QXSimpleButton button(QString(), simpleImage(Qt::red),
                              c.highlighted ? simpleImage(Qt::blue) : APPImage(), nullptr,
                              [&actions](QXStatefulButton *) { ++actions; });
        if (c.disable) button.setDisableImage(simpleImage(Qt::gray));
        button.setEnabled(true); // owners bind the flag right after the disabled image
        EXPECT_EQ(simpleShown(button), c.rest) << c.name;
        simpleEnter(&button);
        EXPECT_EQ(simpleShown(button), c.hover) << c.name;
        simpleMouse(&button, QEvent::MouseButtonPress);
        EXPECT_EQ(simpleShown(button), c.pressed) << c.name;
        simpleMouse(&button, QEvent::MouseButtonRelease);
        EXPECT_EQ(actions, 1) << c.name;
        EXPECT_EQ(simpleShown(button), c.hover) << c.name; // still under the pointer
        simpleLeave(&button);
        EXPECT_EQ(simpleShown(button), c.rest) << c.name;
        button.setEnabled(false);
        EXPECT_EQ(simpleShown(button), c.disabled) << c.name;
        // An empty title: no title colour is ever built.
        EXPECT_EQ(button.titleColor(), std::nullopt) << c.name;
    }
}

TEST(QXSimpleButton, TitleColoursFallBackPerControlState) {
    const QColor c101 = QXPalette::C101().correctParam(), c032 = QXPalette::C032().correctParam(),
                 c116 = QXPalette::C116().correctParam(), c119 = QXPalette::C119().correctParam();
    const QColor n = QXPalette::C002().correctParam(), h = QXPalette::C521().correctParam();
    struct Case {
        const char *name;
        std::optional<APPColor> normal, highlighted;
        QColor atNormal, atHover, atClick, atDisable;
    };
    const Case cases[] = {
        {"defaults", std::nullopt, std::nullopt, c101, c032, c116, c119},
        {"normal only", QXPalette::C002(), std::nullopt, n, n, n, n},
        {"both", QXPalette::C002(), QXPalette::C521(), n, h, h, n},
        {"highlighted only", std::nullopt, QXPalette::C521(), c101, h, h, c119},
    };
    for (const Case &c : cases) {
        QXSimpleButton button(QStringLiteral("More"), simpleImage(Qt::red), APPImage(), nullptr, nullptr);
        button.setNormalTitleColor(c.normal);
        button.setHighlightedTitleColor(c.highlighted);
        const std::pair<SimpleCS, QColor> expected[] = {
            {SimpleCS::normal, c.atNormal}, {SimpleCS::hover, c.atHover}, {SimpleCS::click, c.atClick}};
        for (const auto &[state, color] : expected) {
            button.updateAppearance(state);
            EXPECT_EQ(button.titleColor(), color) << c.name << " state " << int(state);
        }
        button.setEnabled(false);
        EXPECT_EQ(button.titleColor(), c.atDisable) << c.name;
    }
}

TEST(QXSimpleButton, SettersStoreForTheirCategoriesAndRefresh) {
    QXSimpleButton button(nullptr, nullptr);
    EXPECT_EQ(button.title(), QString(""));
    EXPECT_EQ(button.size(), QSize(100, 30));
    EXPECT_EQ(button.customizedState(), std::optional<qint64>(QXStatefulStateOff));
    EXPECT_TRUE(button.imagesCache().isEmpty());

    button.setNormalImage(simpleImage(Qt::red));
    EXPECT_EQ(simpleShown(button), QStringLiteral("normal")); // refreshed at once
    button.setHighlightedImage(simpleImage(Qt::blue));
    button.setDisableImage(simpleImage(Qt::gray));
    EXPECT_EQ(simpleShown(button), QStringLiteral("disable")); // refreshed with disable, enabled or not
    EXPECT_EQ(button.imagesCache().keys(),
              (QList<SimpleCat>{SimpleCat::selectedDisable, SimpleCat::unselectedClick,
                                SimpleCat::unselectedDisable, SimpleCat::unselectedHover,
                                SimpleCat::unselectedNormal, SimpleCat::mixedDisable}));
    button.setNormalTitleColor(QXPalette::C002());
    button.setHighlightedTitleColor(QXPalette::C521());
    EXPECT_EQ(button.colorsCache().keys(),
              (QList<SimpleCat>{SimpleCat::unselectedClick, SimpleCat::unselectedHover,
                                SimpleCat::unselectedNormal}));

    // None removes the entries; a resting button loses its image at once.
    button.updateAppearance(SimpleCS::normal);
    button.setNormalImage(std::nullopt);
    EXPECT_EQ(simpleShown(button), QStringLiteral("none"));
    button.setHighlightedImage(std::nullopt);
    button.setHighlightedTitleColor(std::nullopt);
    EXPECT_EQ(button.imagesCache().keys(),
              (QList<SimpleCat>{SimpleCat::selectedDisable, SimpleCat::unselectedDisable,
                                SimpleCat::mixedDisable}));
    EXPECT_EQ(button.colorsCache().keys(), QList<SimpleCat>{SimpleCat::unselectedNormal});

    // Images given to the initialiser are not stored per category.
    QXSimpleButton made(QString(), simpleImage(Qt::red), simpleImage(Qt::blue), nullptr, nullptr);
    EXPECT_TRUE(made.imagesCache().isEmpty());
    EXPECT_EQ(made.title(), QString(""));
}

TEST(QXSimpleButton, AlwaysShowsTheUnselectedLook) {
    QXSimpleButton button(QStringLiteral("Pin"), simpleImage(Qt::red), simpleImage(Qt::blue), nullptr,
                          nullptr);
    button.setNormalTitleColor(QXPalette::C002());
    // An entry for the selected group is never used.
    button.setColor(QXPalette::C521(), {SimpleCat::selectedNormal});
    simpleEnter(&button);
    button.setState(QXStatefulStateOn); // no refresh: the hover look stays
    EXPECT_EQ(button.state(), QXStatefulStateOn);
    EXPECT_EQ(simpleShown(button), QStringLiteral("highlighted"));
    simpleLeave(&button);
    EXPECT_EQ(simpleShown(button), QStringLiteral("normal"));
    EXPECT_EQ(button.titleColor(), QXPalette::C002().correctParam());
}

TEST(QXSimpleButton, ADisabledButtonStaysGreyedThroughThemeAndParentChanges) {
    QWidget parent;
    auto *button =
        new QXSimpleButton(QString(), simpleImage(Qt::red), simpleImage(Qt::blue), nullptr, nullptr, &parent);
    button->setDisableImage(simpleImage(Qt::gray));
    button->setEnabled(false);
    ASSERT_EQ(simpleShown(*button), QStringLiteral("disable"));

    // Both make the base refresh with the normal state.
    emit APPAppearanceManager::sharedManager().themChanged();
    EXPECT_EQ(simpleShown(*button), QStringLiteral("disable"));
    parent.setEnabled(false);
    parent.setEnabled(true);
    EXPECT_EQ(simpleShown(*button), QStringLiteral("disable"));

    // An enabled button in a view that Qt disabled shows the disabled image too.
    button->setEnabled(true);
    EXPECT_EQ(simpleShown(*button), QStringLiteral("normal"));
    parent.setEnabled(false);
    EXPECT_EQ(simpleShown(*button), QStringLiteral("disable"));
    parent.setEnabled(true);
    EXPECT_EQ(simpleShown(*button), QStringLiteral("normal"));
}

} // namespace
