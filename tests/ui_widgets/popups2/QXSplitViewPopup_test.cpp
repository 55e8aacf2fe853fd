#include "ui/popups/QXSplitViewPopup.h"

#include "ui/views/QXWindow.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

namespace QXSplitViewPopupTest {

// A pane's controller that records the callbacks and may supply its own window.
class Pane : public QXViewController, public QXSplitViewPopupDelegate {
public:
    explicit Pane(QString name)
        : name(std::move(name)) {}
    QString name;
    QStringList calls;
    QList<int> popbackIndexes;
    QPointer<QWidget> suppliedWindow;
    QPointer<QXWindowController> container;

    QWidget *windowOfManualPopUpFromSplitViewController(QXSplitViewController *) override {
        calls << "window?";
        return suppliedWindow;
    }
    void viewControllerWillPopupFromSplitViewController(QXSplitViewController *) override {
        calls << "willPopup";
    }
    void viewControllerDidPopupFromSplitViewController(QXSplitViewController *,
                                                       QXWindowController *c) override {
        calls << "didPopup";
        container = c;
    }
    void viewControllerWillPopbackToSplitViewController(QXSplitViewController *) override {
        calls << "willPopback";
    }
    void viewControllerDidPopbackToSplitViewController(QXSplitViewController *, int index) override {
        calls << "didPopback";
        popbackIndexes << index;
    }
};

struct ThreePanes {
    QXSplitViewController split;
    Pane *a = new Pane("a");
    Pane *b = new Pane("b");
    Pane *c = new Pane("c");
    ThreePanes() {
        for (Pane *pane : {a, b, c}) {
            pane->view()->setObjectName(pane->name);
            QXSplitViewPopup::addSplitViewItem(&split, pane);
        }
        split.view()->resize(600, 300);
        split.view()->show();
    }
    QStringList order() {
        QStringList names;
        for (int i = 0; i < split.splitView()->count(); ++i)
            names << split.splitView()->widget(i)->objectName();
        return names;
    }
};

TEST(QXSplitViewPopup, APaneGoesBackWhereItLeftOrAtTheEndWhenThatIsGone) {
    const struct {
        int popIndex, count, back;
    } cases[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {-1, 2, 2}, {7, 2, 2}, {0, 0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(QXSplitViewPopupRules::popbackIndex(c.popIndex, c.count), c.back)
            << c.popIndex << "/" << c.count;
}

TEST(QXSplitViewPopup, TheFirstOfThreePanesPopsOutIntoOneWindowAndComesBackFirstWhenItCloses) {
    ThreePanes panes;
    const QRect frame = panes.a->view()->geometry();
    QXSplitViewPopup::popupFromSplitViewController(panes.a);
    QXSplitViewPopup::popupFromSplitViewController(panes.a); // twice: still one window
    EXPECT_EQ(panes.order(), (QStringList{"b", "c"}));
    EXPECT_TRUE(QXSplitViewPopup::isPopingup(panes.a));
    EXPECT_EQ(QXSplitViewPopup::popIndex(panes.a), 0);
    EXPECT_EQ(QXSplitViewPopup::splitInsideRect(panes.a), frame);
    EXPECT_EQ(panes.a->calls, (QStringList{"window?", "willPopup", "didPopup"}));
    ASSERT_TRUE(panes.a->container);
    QPointer<QXWindow> window = panes.a->container->window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(qobject_cast<QXXWindow *>(window.data()));
    EXPECT_EQ(window->contentViewController(), panes.a);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(panes.a->view()->window(), window.data());
    EXPECT_EQ(QXSplitViewPopup::popedSplitItems(&panes.split).size(), 1);

    // Closing an unrelated window changes nothing.
    QXWindow other;
    other.setAttribute(Qt::WA_DeleteOnClose, false);
    other.show();
    other.close();
    EXPECT_EQ(panes.order(), (QStringList{"b", "c"}));

    window->close();
    EXPECT_EQ(panes.order(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(panes.a->popbackIndexes, (QList<int>{0}));
    EXPECT_EQ(panes.a->calls.mid(3), (QStringList{"willPopback", "didPopback"}));
    EXPECT_FALSE(QXSplitViewPopup::isPopingup(panes.a));
    EXPECT_EQ(QXSplitViewPopup::popIndex(panes.a), -1);
    EXPECT_TRUE(QXSplitViewPopup::popedSplitItems(&panes.split).isEmpty());
    EXPECT_TRUE(panes.a->view()->isVisible());
    // The window goes; the pane and its controller stay.
    EXPECT_TRUE(qx::test::waitUntil([&] { return !window; }));
    ASSERT_TRUE(panes.a->view());
    EXPECT_EQ(panes.a->view()->parentWidget(), panes.split.splitView());

    // And out again.
    QXSplitViewPopup::popupItemAtIndex(&panes.split, 0);
    EXPECT_TRUE(QXSplitViewPopup::isPopingup(panes.a));
    QXSplitViewPopup::popbackToSplitViewController(panes.a);
    EXPECT_EQ(panes.order(), (QStringList{"b", "c", "a"})); // -1 appends
}

TEST(QXSplitViewPopup, PoppingBackWithAnIndexBeyondThePanesAppendsAndReportsTheLastIndex) {
    ThreePanes panes;
    QXSplitViewPopup::popupItemAtIndex(&panes.split, 1); // b
    ASSERT_TRUE(QXSplitViewPopup::isPopingup(panes.b));
    QXSplitViewPopup::popbackToSplitViewControllerWithIndex(panes.b, 9);
    EXPECT_EQ(panes.order(), (QStringList{"a", "c", "b"}));
    EXPECT_EQ(panes.b->popbackIndexes, (QList<int>{2}));

    QXSplitViewPopup::popupItemAtIndex(&panes.split, 2); // b again
    QXSplitViewPopup::popbackToSplitViewControllerWithIndex(panes.b, 0);
    EXPECT_EQ(panes.order(), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(panes.b->popbackIndexes, (QList<int>{2, 0}));

    // A pane still in its split view has no window of its own: nothing closes.
    QXSplitViewPopup::popbackToSplitViewControllerWithIndex(panes.c, 0);
    EXPECT_TRUE(panes.split.view()->isVisible());
    EXPECT_EQ(panes.order(), (QStringList{"b", "a", "c"}));
}

TEST(QXSplitViewPopup, ASuppliedWindowIsUsedAsItIsAndThePopBackGoesToItsContentController) {
    ThreePanes panes;
    // The pane's controller shows its view in a window of its own, around another controller.
    auto *host = new QXViewController;
    QPointer<QXWindow> supplied = new QXWindow(host, QXWindowStyleMaskTitled | QXWindowStyleMaskClosable);
    auto *hostDelegate = new Pane("host");
    QPointer<QXWindow> suppliedWithDelegate = new QXWindow(hostDelegate, QXWindowStyleMaskTitled);
    panes.c->suppliedWindow = suppliedWithDelegate;
    QXSplitViewPopup::popupFromSplitViewController(panes.c);
    EXPECT_EQ(panes.c->calls, (QStringList{"window?", "willPopup"})); // no built window, no didPopup
    EXPECT_FALSE(panes.c->container);
    EXPECT_EQ(panes.order(), (QStringList{"a", "b"}));
    suppliedWithDelegate->show();
    suppliedWithDelegate->close();
    // The pane is back; the callbacks went to the window's content controller.
    EXPECT_EQ(panes.order(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(hostDelegate->calls, (QStringList{"willPopback", "didPopback"}));
    EXPECT_EQ(hostDelegate->popbackIndexes, (QList<int>{2}));
    delete supplied.data();
}

TEST(QXSplitViewPopup, ASuppliedWindowWithoutAContentControllerFallsBackToThePanesOwnController) {
    ThreePanes panes;
    auto *bare = new QWidget;
    bare->setAttribute(Qt::WA_DeleteOnClose);
    panes.a->suppliedWindow = bare;
    QXSplitViewPopup::popupFromSplitViewController(panes.a);
    bare->show();
    bare->close();
    EXPECT_EQ(panes.order(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(panes.a->calls, (QStringList{"window?", "willPopup", "willPopback", "didPopback"}));
    EXPECT_EQ(panes.a->popbackIndexes, (QList<int>{0}));
    EXPECT_FALSE(QXSplitViewPopup::isPopingup(panes.a));
}

TEST(QXSplitViewPopup, AControllerOutsideASplitViewDoesNothing) {
    QXViewController loose;
    loose.view()->show();
    QXSplitViewPopup::popupFromSplitViewController(&loose);
    EXPECT_FALSE(QXSplitViewPopup::isPopingup(&loose));
    EXPECT_TRUE(loose.view()->isVisible());
    ThreePanes panes;
    QXSplitViewPopup::popupItemAtIndex(&panes.split, 5);
    QXSplitViewPopup::popupItemAtIndex(&panes.split, -1);
    EXPECT_EQ(panes.order(), (QStringList{"a", "b", "c"}));
}

} // namespace QXSplitViewPopupTest
