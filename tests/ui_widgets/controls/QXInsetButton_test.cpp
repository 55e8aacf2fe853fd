#include "ui/controls/QXInsetButton.h"

#include <gtest/gtest.h>

#include <QPushButton>

namespace {

TEST(QXInsetButton, InsetsGrowTheNaturalSizeAndMoveTheContentIn) {
    struct Case {
        const char *name;
        QXEdgeInsets insets;
        QSize plain, natural;
        QRectF content; // of an 80 × 24 button
    };
    const Case cases[] = {
        {"the account menu's", {1.5, 4, 1.5, 4}, QSize(60, 20), QSize(68, 23), QRectF(4, 1.5, 72, 21)},
        {"none", {}, QSize(60, 20), QSize(60, 20), QRectF(0, 0, 80, 24)},
        {"uneven", {2, 10, 0, 1}, QSize(60, 20), QSize(71, 22), QRectF(10, 2, 69, 22)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(QXInsetButton::intrinsicSize(c.plain, c.insets), c.natural) << c.name;
        QXInsetButton button(QStringLiteral("Open"));
        button.setContentInsets(c.insets);
        EXPECT_EQ(QXInsetButton::adjustFrame(QRectF(0, 0, 80, 24), &button), c.content) << c.name;
    }
    // Any other view keeps its frame.
    QPushButton other;
    EXPECT_EQ(QXInsetButton::adjustFrame(QRectF(3, 4, 80, 24), &other), QRectF(3, 4, 80, 24));
    EXPECT_EQ(QXInsetButton::adjustFrame(QRectF(3, 4, 80, 24), nullptr), QRectF(3, 4, 80, 24));
}

TEST(QXInsetButton, SizesLikeAPlainButtonPlusItsInsets) {
    QPushButton plain(QStringLiteral("Open account"));
    std::unique_ptr<QXInsetButton> inset(
        QXInsetButton::buttonWithTitle(QStringLiteral("Open account"), nullptr, {}));
    EXPECT_EQ(inset->sizeHint(), plain.sizeHint());
    inset->setContentInsets({1.5, 4, 1.5, 4});
    EXPECT_EQ(inset->sizeHint(), plain.sizeHint() + QSize(8, 3));
}

} // namespace
