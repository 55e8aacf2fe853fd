// Tearing a pane of a split view out into a window of its own and putting it back when that
// window closes (the bottom pane of the main window, the news-flash pane).
//
//     QXSplitViewPopup::addSplitViewItem(split, newsController);   // the pane and its controller
//     QXSplitViewPopup::popupFromSplitViewController(newsController); // out into a window
//     … the user closes the window: the pane goes back where it was
//
// A pane's controller may derive from QXSplitViewPopupDelegate to take part (supply its own
// window, hear the pop-out and pop-back). The split controller is found from the pane's view up
// its parents (a split view marked by addSplitViewItem or markSplitViewController), else up the
// controller's QObject parents.
//
// The pane goes back on the window's close event: at the index it left (or the one given to
// popbackToSplitViewControllerWithIndex) when that is still inside the split view, else at the
// end. The controller asked at pop-back is the window's content controller, or, for a window
// without one, the popped pane's own controller.
#pragma once

#include "ui/controls/QXSplitViewController.h"
#include "ui/views/QXSplitView.h"
#include "ui/views/QXViewController.h"
#include "ui/views/QXWindowController.h"

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

// The optional callbacks of a pane's controller.
class QXSplitViewPopupDelegate {
public:
    virtual ~QXSplitViewPopupDelegate() = default;
    // At pop-out, right after the pane left the split view: a window to use instead of a built
    // one (the controller shows it itself); null builds one.
    virtual QWidget *windowOfManualPopUpFromSplitViewController(QXSplitViewController *) { return nullptr; }
    virtual void viewControllerWillPopupFromSplitViewController(QXSplitViewController *) {}
    // After a built window was shown.
    virtual void viewControllerDidPopupFromSplitViewController(QXSplitViewController *,
                                                               QXWindowController *) {}
    // The window is about to close; the view's frame is not yet restored.
    virtual void viewControllerWillPopbackToSplitViewController(QXSplitViewController *) {}
    // The pane is back at `index`.
    virtual void viewControllerDidPopbackToSplitViewController(QXSplitViewController *, int) {}
};

struct QXSplitViewPopupRules {
    // Where a pane goes back: a popIndex inside 0…count − 1 inserts there, anything else appends
    // (reported as count, the last index once the pane is in).
    static int popbackIndex(int popIndex, int itemCount);
};

class QXSplitViewPopup {
public:
    // The window style of built windows: titled, closable, resizable.
    static constexpr unsigned popupWindowStyle =
        QXWindowStyleMaskTitled | QXWindowStyleMaskClosable | QXWindowStyleMaskResizable;

    // ---- panes -------------------------------------------------------------------------------
    // Appends the controller's view to the split view as a pane (with a QXSplitViewItem) and
    // remembers the controller as the pane's; null for a missing controller or view.
    static QXSplitViewItem *addSplitViewItem(QXSplitViewController *split, QXViewController *controller);
    // Marks the split view so that its panes' controllers find the split controller.
    static void markSplitViewController(QXSplitViewController *split);
    // The controller remembered for a pane (null when none is).
    static QXViewController *viewControllerOfPane(const QWidget *pane);
    // The split controller of a controller's pane (see the header), or null.
    static QXSplitViewController *splitViewControllerOf(QXViewController *controller);

    // ---- per view controller ------------------------------------------------------------------
    static bool isPopingup(const QXViewController *controller);
    static void setIsPopingup(QXViewController *controller, bool popingup);
    // -1 when never set.
    static int popIndex(const QXViewController *controller);
    static void setPopIndex(QXViewController *controller, int index);
    // The view's current frame when never set.
    static QRect splitInsideRect(QXViewController *controller);
    static void setSplitInsideRect(QXViewController *controller, const QRect &rect);

    // Nothing while popping up, without a split controller, or when no pane of it is this
    // controller's view.
    static void popupFromSplitViewController(QXViewController *controller);
    static void popbackToSplitViewController(QXViewController *controller);
    // Only while the controller is popping up: closing the window brings the pane back.
    static void popbackToSplitViewControllerWithIndex(QXViewController *controller, int index);

    // ---- per split view controller -------------------------------------------------------------
    static void popupItemAtIndex(QXSplitViewController *split, int index);
    // Nothing for a widget that is not a pane of the split view, or one without a controller.
    static void popupSplitViewItem(QXSplitViewController *split, QWidget *pane);
    // Once per split controller: panes come back when their windows close.
    static void addWindowClosedListener(QXSplitViewController *split);
    // Puts back the pane the closing window holds; other windows are ignored.
    static void windowWillClose(QXSplitViewController *split, QWidget *window);
    // The panes out in windows, by the window's object identifier.
    static QHash<QString, QWidget *> popedSplitItems(QXSplitViewController *split);
};
