// The paged container: the selection over the pages, the arrows' visibility and enabled states,
// arrow choices told to subclasses (swipes not), and the list that starts and ends with one page.
#include "ui/views/QXBasePageController.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

#include <vector>

namespace qx_base_page_controller_test {

TEST(QXPageSelection, FollowsInsertsAndRemovals) {
    struct Step {
        const char *what;
        char op; // i insert, r remove, s select, p previous, n next
        int index;
        int count;
        int selection;
    };
    const std::vector<Step> steps = {
        {"first page selects it", 'i', 0, 1, 0},
        {"appended", 'i', 1, 2, 0},
        {"inserted before the selection keeps its page", 'i', 0, 3, 1},
        {"select the last", 's', 2, 3, 2},
        {"out of range is ignored", 's', 3, 3, 2},
        {"next at the end stays", 'n', 0, 3, 2},
        {"removing the selected last page takes the new last", 'r', 2, 2, 1},
        {"removing before the selection keeps its page", 'r', 0, 1, 0},
        {"previous at the start stays", 'p', 0, 1, 0},
        {"removing a page that is not there", 'r', 4, 1, 0},
        {"none left", 'r', 0, 0, -1},
    };
    QXPageSelection selection;
    for (const Step &step : steps) {
        switch (step.op) {
        case 'i':
            selection.inserted(step.index);
            break;
        case 'r':
            selection.removed(step.index);
            break;
        case 's':
            selection.setSelectionIndex(step.index);
            break;
        case 'p':
            selection.selectPrevious();
            break;
        case 'n':
            selection.selectNext();
            break;
        }
        EXPECT_EQ(selection.count(), step.count) << step.what;
        EXPECT_EQ(selection.selectionIndex(), step.selection) << step.what;
    }
    EXPECT_FALSE(selection.canSelectPrevious());
    EXPECT_FALSE(selection.canSelectNext());
}

class Pages : public QXBasePageController {
public:
    using QXBasePageController::QXBasePageController;
    std::vector<int> chosen;

protected:
    void selectViewControllerWithIndex(int index) override { chosen.push_back(index); }
};

QXViewController *page(QObject *owner) {
    return new QXViewController(owner);
}

void swipeForward(QXBasePageController &pages) {
    const QPointF at(10, 40);
    QWheelEvent wheel(at, at, QPoint(), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    pages.pageController()->scrollWheel(&wheel);
}

TEST(QXBasePageController, ArrowsShowFromTwoPagesAndFollowTheSelection) {
    QObject owner;
    Pages pages(QList<QXViewController *>{page(&owner)});
    pages.view()->resize(400, 300);
    pages.view()->show();
    EXPECT_TRUE(pages.previewButton()->isHidden());
    EXPECT_TRUE(pages.nextButton()->isHidden());

    QXViewController *second = page(&owner);
    pages.addViewController(second);
    EXPECT_FALSE(pages.previewButton()->isHidden());
    EXPECT_EQ(pages.shownIndex(), 0);
    EXPECT_FALSE(pages.previewButton()->isEnabled());
    EXPECT_TRUE(pages.nextButton()->isEnabled());

    pages.addViewController(page(&owner));
    pages.handleButtonAction(pages.nextButton());
    EXPECT_EQ(pages.shownIndex(), 1);
    EXPECT_EQ(pages.pageController()->page(pages.pageController()->selectedIndex()), second->view());
    EXPECT_EQ(pages.chosen, std::vector<int>{1});
    pages.handleButtonAction(pages.nextButton());
    EXPECT_FALSE(pages.nextButton()->isEnabled()); // on the last page
    EXPECT_TRUE(pages.previewButton()->isEnabled());
    pages.handleButtonAction(pages.previewButton());
    EXPECT_EQ(pages.chosen, (std::vector<int>{1, 2, 1}));

    // A swipe moves the selection through the page controller; subclasses are not told.
    swipeForward(pages);
    EXPECT_EQ(pages.shownIndex(), 2);
    EXPECT_EQ(pages.selectedIndex(), 2);
    EXPECT_EQ(pages.chosen.size(), 3u);

    // Adding a page goes back to the first.
    pages.addViewController(page(&owner));
    EXPECT_EQ(pages.shownIndex(), 0);

    // Removing the shown page shows the one taking its place.
    pages.removeViewControllerAtIndex(0);
    EXPECT_EQ(pages.shownIndex(), 0);
    EXPECT_EQ(pages.pageController()->page(pages.pageController()->selectedIndex()), second->view());
    pages.removeViewController(second);
    pages.removeViewControllerAtIndex(7);
    EXPECT_EQ(pages.viewControllers().size(), 2);
    EXPECT_EQ(pages.pageController()->pageCount(), 2);
}

TEST(QXBasePageController, AListStartingAndEndingWithOnePageMovesOnlyTheSelection) {
    QObject owner;
    QXViewController *loop = page(&owner);
    Pages pages(QList<QXViewController *>{loop, page(&owner), loop});
    pages.view();
    EXPECT_EQ(pages.pageController()->pageCount(), 2);
    const int shown = pages.pageController()->selectedIndex();
    pages.handleButtonAction(pages.nextButton());
    EXPECT_EQ(pages.selection().selectionIndex(), 1);
    EXPECT_EQ(pages.chosen, std::vector<int>{2}); // the new selection plus one
    EXPECT_EQ(pages.pageController()->selectedIndex(), shown);
    pages.handleButtonAction(pages.previewButton());
    EXPECT_EQ(pages.chosen, (std::vector<int>{2, -1}));
}

TEST(QXBasePageController, TitleOffsetAndColourReachTheBar) {
    Pages pages;
    pages.setTitle(QStringLiteral("Ranking"));
    pages.view()->resize(400, 300);
    pages.view()->show();
    EXPECT_EQ(pages.navigationView()->height(), QXBasePageController::navigationBarHeight);
    pages.setTitleOffset(14);
    pages.navigationView()->layout()->activate();
    EXPECT_EQ(pages.titleLabel()->x(), 14);
    EXPECT_EQ(pages.titleLabel()->text(), u"Ranking");
    EXPECT_EQ(pages.shownIndex(), -1);
    EXPECT_TRUE(pages.nextButton()->isHidden());
}

} // namespace qx_base_page_controller_test
