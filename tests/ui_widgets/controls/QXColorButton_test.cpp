#include "ui/controls/QXCenteredButton.h"
#include "ui/controls/QXColorButton.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>

namespace {

void swatchEnter(QWidget *w) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(w, &event);
}

void swatchLeave(QWidget *w) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
}

TEST(QXColorButton, HoverBorderOnlyWithABorderColour) {
    QXColorButton plain;
    EXPECT_FALSE(plain.bordered());
    EXPECT_TRUE(plain.imageOnly());
    swatchEnter(&plain);
    EXPECT_EQ(plain.qxLayer().borderWidth, 0);
    EXPECT_FALSE(plain.qxLayer().borderColor.isValid());
    swatchLeave(&plain);
    EXPECT_FALSE(plain.qxLayer().borderColor.isValid());

    std::unique_ptr<QXColorButton> swatch(QXColorButton::buttonWithBorderColor(QXPalette::C101()));
    swatch->setGroup(3);
    swatchEnter(swatch.get());
    EXPECT_EQ(swatch->qxLayer().borderWidth, 1);
    EXPECT_EQ(swatch->qxLayer().borderColor, QXPalette::C101().color);
    swatchLeave(swatch.get());
    EXPECT_EQ(swatch->qxLayer().borderWidth, 0);
    EXPECT_EQ(swatch->qxLayer().borderColor, QColor(Qt::transparent));
    EXPECT_EQ(swatch->group(), 3);
}

TEST(QXCenteredButton, SelectedLookSuppressesHover) {
    int clicks = 0;
    std::unique_ptr<_QXCenteredButton> button(
        _QXCenteredButton::buttonWithTitle(QStringLiteral("Positions"), nullptr, [&] { ++clicks; }));
    EXPECT_EQ(button->text(), QStringLiteral("  "));
    EXPECT_EQ(button->titleLabel()->text(), QStringLiteral("Positions"));
    button->click();
    EXPECT_EQ(clicks, 1);

    // Unselected: hover shows C101 on C039, exit returns to C103 on clear.
    button->setButtonState(0);
    EXPECT_EQ(app_textColor(button->titleLabel()), QXPalette::C103().color);
    swatchEnter(button.get());
    EXPECT_EQ(app_textColor(button->titleLabel()), QXPalette::C101().color);
    EXPECT_EQ(button->qxLayer().backgroundColor, QXPalette::C039().color);
    swatchLeave(button.get());
    EXPECT_EQ(app_textColor(button->titleLabel()), QXPalette::C103().color);
    EXPECT_EQ(button->qxLayer().backgroundColor, QColor(Qt::transparent));

    // Selected: medium C101 on clear, whatever the pointer does.
    button->setButtonState(1);
    swatchEnter(button.get());
    EXPECT_EQ(app_textColor(button->titleLabel()), QXPalette::C101().color);
    EXPECT_EQ(button->titleLabel()->font().weight(), QFont::Medium);
    EXPECT_EQ(button->qxLayer().backgroundColor, QColor(Qt::transparent));
    swatchLeave(button.get());
    EXPECT_EQ(app_textColor(button->titleLabel()), QXPalette::C101().color);
}

} // namespace
