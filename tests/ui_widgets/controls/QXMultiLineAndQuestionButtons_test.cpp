#include "ui/controls/QXMultiLineButton.h"
#include "ui/controls/QXQuestionButton.h"

#include "ui/appearance/QXPalette.h"
#include "ui/controls/QXXLabel.h"
#include "ui/views/QXViewController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// ---- the multi-line check box ----------------------------------------------------------------

TEST(QXMultiLineButton, LongTitleWrapsAndTheBoxGrowsWithTheImageAtTheTop) {
    std::unique_ptr<QXMultiLineButton> box(QXMultiLineButton::initWithCheckboxWithTitle(
        QStringLiteral("I have read and understood the risks of selling this position before settlement, "
                       "and I accept them."),
        nullptr, nullptr));
    EXPECT_EQ(box->title().left(6), QStringLiteral("I have")); // no leading space
    EXPECT_TRUE(box->text().isEmpty());                        // the button draws no title
    EXPECT_TRUE(box->hasHeightForWidth());
    const int oneLine = box->titleLable()->fontMetrics().height();
    EXPECT_GT(box->heightForWidth(200), 2 * oneLine);
    EXPECT_GT(box->heightForWidth(200), box->heightForWidth(600));

    box->resize(200, box->heightForWidth(200));
    box->show();
    EXPECT_EQ(box->imageView()->geometry(), QRect(0, 2, 14, 14));
    EXPECT_EQ(box->titleLable()->geometry(), QRect(18, 0, 182, box->height()));

    std::unique_ptr<QXMultiLineButton> shortBox(
        QXMultiLineButton::initWithCheckboxWithTitle(QStringLiteral("OK"), nullptr, nullptr));
    EXPECT_GE(shortBox->heightForWidth(200), 16);
    EXPECT_LT(shortBox->heightForWidth(200), 2 * oneLine);
}

TEST(QXMultiLineButton, LooksLandInTheSubviews) {
    std::unique_ptr<QXMultiLineButton> box(
        QXMultiLineButton::initWithCheckboxWithTitle(QStringLiteral("Agree"), nullptr, nullptr));
    const auto labelColour = [&] { return box->titleLable()->palette().color(QPalette::WindowText); };
    EXPECT_FALSE(box->imageView()->pixmap().isNull());
    EXPECT_EQ(labelColour(), QXPalette::C101().correctParam());
    const qint64 off = box->imageView()->pixmap().cacheKey();

    box->setState(1);
    EXPECT_NE(box->imageView()->pixmap().cacheKey(), off);
    box->updateAppearance(QXStatefulControlState::hover);
    EXPECT_EQ(labelColour(), QXPalette::C101().correctParam());
    box->setEnabled(false);
    EXPECT_EQ(labelColour(), QXPalette::C119().correctParam());
    EXPECT_TRUE(box->text().isEmpty());

    // An image set directly stays until the next refresh.
    QPixmap red(14, 14);
    red.fill(Qt::red);
    box->setImage(QIcon(red));
    EXPECT_EQ(box->imageView()->pixmap().toImage().pixelColor(3, 3), QColor(Qt::red));
    box->setEnabled(true);
    EXPECT_NE(box->imageView()->pixmap().toImage().pixelColor(3, 3), QColor(Qt::red));
}

// ---- the question button ----------------------------------------------------------------------

TEST(QXQuestionPopover, FramesBesideTheAnchor) {
    const QRect screen(0, 0, 1280, 800);
    const QSize size(200, 100);
    struct Case {
        QRect anchor;
        QPoint topLeft;
    };
    const Case cases[] = {
        {QRect(100, 300, 16, 16), QPoint(120, 258)},  // right of it, centred
        {QRect(1200, 300, 16, 16), QPoint(996, 258)}, // no room on the right: left of it
        {QRect(100, 10, 16, 16), QPoint(120, 0)},     // kept below the top edge
        {QRect(100, 780, 16, 16), QPoint(120, 700)},  // and above the bottom edge
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXQuestionPopover::frameBeside(c.anchor, size, screen), QRect(c.topLeft, size))
            << c.anchor.x();
}

void questionEnter(QWidget *w) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(w, &event);
}

void questionLeave(QWidget *w) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
}

TEST(QXQuestionButton, PopoverShowsRightOfTheButtonWhileThePointerIsOverIt) {
    QWidget window;
    window.setGeometry(200, 200, 300, 100);
    QXQuestionButton *button = QXQuestionButton::buttonWithImage(QIcon(), nullptr, {});
    button->setParent(&window);
    button->setGeometry(20, 20, 16, 16);
    auto *content = new QXViewController;
    content->setView(new QLabel(QStringLiteral("Costs are averaged over all buys.")));
    button->setContentVC(content);
    EXPECT_EQ(content->parent(), button);
    window.show();

    // No content yet in the popover: nothing shows.
    questionEnter(button);
    ASSERT_TRUE(button->hasPopover());
    EXPECT_FALSE(button->popover()->isVisible());
    questionLeave(button);

    button->popover()->setContentViewController(content);
    QXQuestionPopover *popover = button->popover();
    for (int round = 0; round < 2; ++round) {
        questionEnter(button);
        EXPECT_TRUE(popover->isVisible());
        EXPECT_EQ(button->popover(), popover); // made once
        const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_EQ(popover->geometry().left(), anchor.right() + 1 + QXQuestionPopover::kGap);
        EXPECT_TRUE(popover->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        questionLeave(button);
        EXPECT_FALSE(popover->isVisible());
    }

    // A button hidden under the pointer takes its popover along.
    questionEnter(button);
    button->hide();
    EXPECT_FALSE(popover->isVisible());
}

} // namespace
