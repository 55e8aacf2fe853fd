#include "ui/controls/QXQuestionButton.h"
#include "ui/controls/QXXLabel.h"
#include "ui/popups/QXPopoverController.h"
#include "ui/popups/QXTipImageView.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

void tipEnter(QWidget *w) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(w, &event);
}

void tipLeave(QWidget *w) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(w, &event);
}

void tipWheel(QWidget *w) {
    QWheelEvent event(QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

APPImage tipSolid(Qt::GlobalColor color) {
    QPixmap image(16, 16);
    image.fill(color);
    return APPImage(QIcon(image));
}

} // namespace

// ---- question button -----------------------------------------------------------------------------

TEST(QXQuestionButtonRules, HelpContentNarrowsToTheTextOnlyWhenTheTextIsNarrower) {
    struct Case {
        std::optional<QSize> configured;
        std::optional<qreal> textWidth;
        std::optional<QSize> expected;
    };
    const QList<Case> cases{
        {QSize(350, 60), 100, QSize(120, 60)},
        {QSize(350, 60), 99.4, QSize(120, 60)}, // a fraction of a point still needs a whole one
        {QSize(350, 60), 400, QSize(350, 60)},
        {QSize(350, 60), 350, QSize(350, 60)}, // not narrower: configured
        {QSize(350, 60), std::nullopt, QSize(350, 60)},
        {std::nullopt, 100, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QXQuestionButtonRules::contentSize(c.configured, c.textWidth), c.expected)
            << (c.textWidth ? *c.textWidth : -1);
    EXPECT_EQ(QXQuestionButtonRules::popoverEdge(std::nullopt), QXPopoverEdgeRight);
    EXPECT_EQ(QXQuestionButtonRules::popoverEdge(QXPopoverEdgeBottom), QXPopoverEdgeBottom);
}

class QuestionHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setGeometry(300, 300, 400, 200);
        button = QXQuestionButton::buttonWithHelpText(QStringLiteral("Costs are averaged."), QXPopoverEdgeBottom,
                                                      QSize(350, 60), QMargins(8, 8, 8, 8));
        button->setParent(&window);
        button->setGeometry(100, 50, 16, 16);
        window.show();
    }
    QWidget window;
    QXQuestionButton *button = nullptr;
};

TEST_F(QuestionHelpTest, NoTextShowsNothingButTheBlockIsToldWithANewPopover) {
    for (const std::optional<QString> &text : {std::optional<QString>(), std::optional<QString>(QString())}) {
        auto *plain = new QXQuestionButton(&window);
        plain->setGeometry(10, 10, 16, 16);
        plain->setAttrString(text);
        QList<QXPopover *> told;
        plain->setWillShowPopoverBlock([&told](QXPopover *popover) { told.append(popover); });
        plain->show();
        tipEnter(plain);
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(plain->hasHelpPopover());
        EXPECT_EQ(told.first(), plain->helpPopover());
        EXPECT_FALSE(plain->helpPopover()->isShown());
    }
}

TEST_F(QuestionHelpTest, TheTextOpensAtItsEdgeOrTheRightAndClosesOnLeaving) {
    tipEnter(button);
    ASSERT_TRUE(button->hasHelpPopover());
    EXPECT_TRUE(button->helpPopover()->isShown());
    EXPECT_EQ(button->helpPopover()->placement().edge, QXPopoverEdgeBottom);
    tipLeave(button);
    EXPECT_FALSE(button->helpPopover()->isShown());

    button->setPreferredEdge(std::nullopt);
    tipEnter(button);
    EXPECT_EQ(button->helpPopover()->placement().edge, QXPopoverEdgeRight);
    tipLeave(button);
}

TEST_F(QuestionHelpTest, FirstUseKeepsTheConfiguredSizeAndAnUpdateFitsANarrowText) {
    QXPopover *popover = button->helpPopover();
    auto *first = qobject_cast<_QXCusToolTipController *>(popover->contentViewController());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->contentSize(), QSize(350, 60));
    EXPECT_EQ(first->edgeInsets(), QMargins(8, 8, 8, 8));
    EXPECT_EQ(first->cusToolTip()->text(), QStringLiteral("Costs are averaged."));

    const QLabel probe;
    const qreal width = QXQuestionButton::naturalTextWidth(QStringLiteral("Costs are averaged."), probe.font());
    ASSERT_LT(width, 330);
    button->updatePopoverContent();
    EXPECT_EQ(button->helpPopover(), popover); // reused
    auto *narrow = qobject_cast<_QXCusToolTipController *>(popover->contentViewController());
    ASSERT_NE(narrow, nullptr);
    EXPECT_NE(narrow, first);
    EXPECT_EQ(narrow->contentSize(), QSize(int(std::ceil(width)) + 20, 60));
    EXPECT_EQ(narrow->view()->size(), QSize(int(std::ceil(width)) + 20, 60));

    button->setAttrString(QString(200, QLatin1Char('W')));
    button->updatePopoverContent();
    EXPECT_EQ(qobject_cast<_QXCusToolTipController *>(popover->contentViewController())->contentSize(),
              QSize(350, 60));
}

// ---- tip image view ------------------------------------------------------------------------------

class TipImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setGeometry(300, 300, 300, 200);
        view = new QXTipImageView(tipSolid(Qt::gray), tipSolid(Qt::blue), &window);
        view->setGeometry(20, 20, 16, 16);
        window.show();
    }
    void giveContent() {
        auto *text = new QLabel(QStringLiteral("One cancels the other."));
        view->setContentView(text);
    }
    QWidget window;
    QXTipImageView *view = nullptr;
};

TEST_F(TipImageTest, WithoutContentOrToolTipThePointerIsIgnored) {
    EXPECT_FALSE(view->tracksPointer());
    tipEnter(view);
    EXPECT_FALSE(view->showsHighlightedImage());
    EXPECT_FALSE(view->hasPopover());

    // A tool tip alone makes it follow the pointer (the image swaps; no popover content).
    view->setToolTip(QStringLiteral("OCA"));
    EXPECT_TRUE(view->tracksPointer());
    tipEnter(view);
    EXPECT_TRUE(view->showsHighlightedImage());
    tipLeave(view);
    EXPECT_FALSE(view->showsHighlightedImage());
}

TEST_F(TipImageTest, HoverSwapsTheImageAndOpensThePopoverBelowUntilLeaveOrWheel) {
    giveContent();
    ASSERT_NE(view->contentViewController(), nullptr);
    EXPECT_EQ(view->popover()->contentViewController(), view->contentViewController());

    tipEnter(view);
    EXPECT_TRUE(view->showsHighlightedImage());
    EXPECT_TRUE(view->popover()->isShown());
    EXPECT_EQ(view->popover()->placement().edge, QXPopoverEdgeBottom);
    tipLeave(view);
    EXPECT_FALSE(view->popover()->isShown());
    EXPECT_FALSE(view->showsHighlightedImage());

    tipEnter(view);
    tipWheel(view);
    EXPECT_FALSE(view->popover()->isShown());
    EXPECT_FALSE(view->showsHighlightedImage());
}

TEST_F(TipImageTest, DisablingThePopoverKeepsTheSwapAndDisablingHoverKeepsEverything) {
    giveContent();
    view->setDisablePopover(true);
    tipEnter(view);
    EXPECT_TRUE(view->showsHighlightedImage());
    EXPECT_FALSE(view->popover()->isShown());
    tipLeave(view);

    view->setDisablePopover(false);
    view->setDisableMouseEnterAndExit(true);
    EXPECT_FALSE(view->tracksPointer());
    tipEnter(view);
    EXPECT_FALSE(view->showsHighlightedImage());
    EXPECT_FALSE(view->popover()->isShown());
    // A tip shown before disabling stays: nothing reacts, not even the wheel.
    view->setDisableMouseEnterAndExit(false);
    tipEnter(view);
    view->setDisableMouseEnterAndExit(true);
    tipWheel(view);
    tipLeave(view);
    EXPECT_TRUE(view->popover()->isShown());
    EXPECT_TRUE(view->showsHighlightedImage());
}

TEST_F(TipImageTest, ANullHighlightKeepsTheNormalImage) {
    QXTipImageView *oca = QXTipImageView::ocaIcon();
    oca->setParent(&window);
    oca->setToolTip(QStringLiteral("OCA"));
    oca->show();
    EXPECT_EQ(oca->size(), QSize(16, 12));
    tipEnter(oca);
    EXPECT_FALSE(oca->showsHighlightedImage());
}

// ---- tip label -----------------------------------------------------------------------------------

TEST(QXTipLabel, TheIconShowsExactlyWhileThereIsATip) {
    QWidget window;
    auto *label = new QXTipLabel(QStringLiteral("Margin"), std::nullopt, &window);
    window.show();
    EXPECT_TRUE(label->hasCaption());
    EXPECT_EQ(label->label()->text(), QStringLiteral("Margin"));
    EXPECT_FALSE(label->imageView()->isVisible());

    label->setTipString(QStringLiteral("What margin means"));
    EXPECT_TRUE(label->imageView()->isVisible());
    EXPECT_EQ(label->defaultViewController()->stringValue(), QStringLiteral("What margin means"));
    EXPECT_EQ(label->imageView()->contentViewController(), label->defaultViewController());
    EXPECT_EQ(label->imageView()->size(), QSize(QXTipLabel::iconSize, QXTipLabel::iconSize));

    label->setTipString(std::nullopt);
    EXPECT_FALSE(label->imageView()->isVisible());

    label->setStringValue(QStringLiteral("Equity"));
    EXPECT_EQ(label->label()->text(), QStringLiteral("Equity"));

    // A replacement content goes to the icon.
    auto *other = new QXViewController(new QLabel(QStringLiteral("other")), label);
    label->setContentViewController(other);
    EXPECT_EQ(label->imageView()->popover()->contentViewController(), other);
}

TEST(QXTipLabel, TheIconAloneShowsItsTip) {
    QWidget window;
    auto *label = new QXTipLabel(QStringLiteral("Only the icon"), &window);
    window.show();
    EXPECT_FALSE(label->hasCaption());
    EXPECT_TRUE(label->imageView()->isVisible());
    EXPECT_EQ(label->defaultViewController()->stringValue(), QStringLiteral("Only the icon"));
    label->prepareForReuse();
    EXPECT_FALSE(label->imageView()->isVisible());
}
