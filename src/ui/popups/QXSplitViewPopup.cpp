#include "ui/popups/QXSplitViewPopup.h"

#include "core/utilities/QXObjectHelper.h"
#include "ui/views/QXSplitView.h"
#include "ui/views/QXWindow.h"

#include <QApplication>
#include <QEvent>
#include <QVariant>

namespace {

constexpr char kSplitPopupPaneController[] = "qxSplitPopupPaneController";
constexpr char kSplitPopupSplitController[] = "qxSplitPopupSplitController";
constexpr char kSplitPopupIsPopingup[] = "qxSplitPopupIsPopingup";
constexpr char kSplitPopupPopIndex[] = "qxSplitPopupPopIndex";
constexpr char kSplitPopupInsideRect[] = "qxSplitPopupInsideRect";

// A pane out in a window and the controller it belongs to.
struct SplitPopupEntry {
    QPointer<QWidget> pane;
    QPointer<QXViewController> controller;
};

// What a split controller keeps: the panes out in windows, and the close watch.
class SplitPopupState : public QObject {
public:
    explicit SplitPopupState(QXSplitViewController *split)
        : QObject(split)
        , m_split(split) {
        setObjectName(QStringLiteral("qxSplitPopupState"));
    }
    ~SplitPopupState() override {
        if (m_watching && qApp) qApp->removeEventFilter(this);
    }

    QHash<QString, SplitPopupEntry> items;

    void watch() {
        if (m_watching || !qApp) return;
        m_watching = true;
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Close && watched->isWidgetType() && m_split) {
            auto *window = static_cast<QWidget *>(watched);
            if (window->isWindow()) QXSplitViewPopup::windowWillClose(m_split, window);
        }
        return false;
    }

private:
    QPointer<QXSplitViewController> m_split;
    bool m_watching = false;
};

SplitPopupState *splitPopupState(QXSplitViewController *split) {
    auto *state =
        split->findChild<SplitPopupState *>(QStringLiteral("qxSplitPopupState"), Qt::FindDirectChildrenOnly);
    return state ? state : new SplitPopupState(split);
}

QXSplitViewPopupDelegate *splitPopupDelegate(QXViewController *controller) {
    return dynamic_cast<QXSplitViewPopupDelegate *>(controller);
}

void splitPopupRememberController(QWidget *pane, QXViewController *controller) {
    pane->setProperty(kSplitPopupPaneController, QVariant::fromValue(QPointer<QObject>(controller)));
}

} // namespace

int QXSplitViewPopupRules::popbackIndex(int popIndex, int itemCount) {
    return popIndex >= 0 && popIndex < itemCount ? popIndex : itemCount;
}

// ---- panes ---------------------------------------------------------------------------------------

void QXSplitViewPopup::markSplitViewController(QXSplitViewController *split) {
    if (!split) return;
    split->splitView()->setProperty(kSplitPopupSplitController,
                                    QVariant::fromValue(QPointer<QObject>(split)));
}

QXSplitViewItem *QXSplitViewPopup::addSplitViewItem(QXSplitViewController *split,
                                                    QXViewController *controller) {
    if (!split || !controller || !controller->view()) return nullptr;
    markSplitViewController(split);
    // The window a pane pops out into must not take the controller over (it would go with it).
    if (!controller->parent()) controller->setParent(split);
    splitPopupRememberController(controller->view(), controller);
    return QXSplitViewItem::splitViewItemWithViewController(controller, split->splitView());
}

QXViewController *QXSplitViewPopup::viewControllerOfPane(const QWidget *pane) {
    if (!pane) return nullptr;
    return qobject_cast<QXViewController *>(
        pane->property(kSplitPopupPaneController).value<QPointer<QObject>>());
}

QXSplitViewController *QXSplitViewPopup::splitViewControllerOf(QXViewController *controller) {
    if (!controller) return nullptr;
    if (controller->isViewLoaded() && controller->view()) {
        for (QWidget *w = controller->view()->parentWidget(); w; w = w->parentWidget())
            if (auto *split = qobject_cast<QXSplitViewController *>(
                    w->property(kSplitPopupSplitController).value<QPointer<QObject>>()))
                return split;
    }
    for (QObject *p = controller->parent(); p; p = p->parent())
        if (auto *split = qobject_cast<QXSplitViewController *>(p)) return split;
    return nullptr;
}

// ---- per view controller -------------------------------------------------------------------------

bool QXSplitViewPopup::isPopingup(const QXViewController *controller) {
    return controller && controller->property(kSplitPopupIsPopingup).toBool();
}

void QXSplitViewPopup::setIsPopingup(QXViewController *controller, bool popingup) {
    if (controller) controller->setProperty(kSplitPopupIsPopingup, popingup);
}

int QXSplitViewPopup::popIndex(const QXViewController *controller) {
    if (!controller) return -1;
    const QVariant value = controller->property(kSplitPopupPopIndex);
    return value.isValid() ? value.toInt() : -1;
}

void QXSplitViewPopup::setPopIndex(QXViewController *controller, int index) {
    if (controller) controller->setProperty(kSplitPopupPopIndex, index);
}

QRect QXSplitViewPopup::splitInsideRect(QXViewController *controller) {
    if (!controller) return {};
    const QVariant value = controller->property(kSplitPopupInsideRect);
    if (value.isValid()) return value.toRect();
    return controller->view() ? controller->view()->geometry() : QRect();
}

void QXSplitViewPopup::setSplitInsideRect(QXViewController *controller, const QRect &rect) {
    if (controller) controller->setProperty(kSplitPopupInsideRect, rect);
}

void QXSplitViewPopup::popupFromSplitViewController(QXViewController *controller) {
    if (!controller || isPopingup(controller)) return;
    QXSplitViewController *split = splitViewControllerOf(controller);
    if (!split || !controller->view()) return;
    QWidget *pane = controller->view();
    if (split->splitView()->indexOf(pane) < 0) return;
    splitPopupRememberController(pane, controller);
    popupSplitViewItem(split, pane);
}

void QXSplitViewPopup::popbackToSplitViewController(QXViewController *controller) {
    popbackToSplitViewControllerWithIndex(controller, -1);
}

void QXSplitViewPopup::popbackToSplitViewControllerWithIndex(QXViewController *controller, int index) {
    // A pane still in its split view has no window of its own to close (its window is the
    // split view's).
    if (!controller || !isPopingup(controller) || !controller->view()) return;
    setPopIndex(controller, index);
    if (QWidget *window = controller->view()->window()) window->close();
    if (controller->view()) controller->view()->setGeometry(splitInsideRect(controller));
}

// ---- per split view controller -------------------------------------------------------------------

void QXSplitViewPopup::popupItemAtIndex(QXSplitViewController *split, int index) {
    if (!split) return;
    QXSplitView *splitView = split->splitView();
    if (index < 0 || index >= splitView->count()) return;
    popupSplitViewItem(split, splitView->widget(index));
}

void QXSplitViewPopup::popupSplitViewItem(QXSplitViewController *split, QWidget *pane) {
    if (!split || !pane) return;
    QXSplitView *splitView = split->splitView();
    const int index = splitView->indexOf(pane);
    QXViewController *controller = viewControllerOfPane(pane);
    if (index < 0 || !controller || controller->view() != pane || isPopingup(controller)) return;
    markSplitViewController(split);
    if (!controller->parent()) controller->setParent(split);
    const QRect frame = pane->geometry();

    pane->hide();
    pane->setParent(nullptr);
    QXSplitViewPopupDelegate *delegate = splitPopupDelegate(controller);
    QWidget *window = delegate ? delegate->windowOfManualPopUpFromSplitViewController(split) : nullptr;
    if (delegate) delegate->viewControllerWillPopupFromSplitViewController(split);
    setPopIndex(controller, index);
    setSplitInsideRect(controller, frame);

    SplitPopupState *state = splitPopupState(split);
    if (window) {
        state->items.insert(QXObjectHelper::objectIdentifier(window), {pane, controller});
    } else {
        auto *built = new QXXWindow(controller, popupWindowStyle);
        auto *windowController = new QXWindowController(built);
        qx_centerAtScreen(built);
        qx_showWindow(built, windowController);
        if (delegate) delegate->viewControllerDidPopupFromSplitViewController(split, windowController);
        state->items.insert(QXObjectHelper::objectIdentifier(built), {pane, controller});
    }
    setIsPopingup(controller, true);
    addWindowClosedListener(split);
}

void QXSplitViewPopup::addWindowClosedListener(QXSplitViewController *split) {
    if (split) splitPopupState(split)->watch();
}

void QXSplitViewPopup::windowWillClose(QXSplitViewController *split, QWidget *window) {
    if (!split || !window) return;
    SplitPopupState *state = splitPopupState(split);
    if (state->items.isEmpty()) return;
    const QString key = QXObjectHelper::objectIdentifier(window);
    const auto found = state->items.constFind(key);
    if (found == state->items.constEnd()) return;
    const SplitPopupEntry entry = *found;

    // The window's content controller; a window without one falls back to the pane's own.
    auto *base = qobject_cast<QXWindow *>(window);
    QXViewController *controller =
        base && base->contentViewController() ? base->contentViewController() : entry.controller.data();
    QXSplitViewPopupDelegate *delegate = splitPopupDelegate(controller);
    if (delegate) delegate->viewControllerWillPopbackToSplitViewController(split);
    if (controller && controller->view()) controller->view()->setGeometry(splitInsideRect(controller));

    QXSplitView *splitView = split->splitView();
    int index = -1;
    if (entry.pane) {
        index = QXSplitViewPopupRules::popbackIndex(popIndex(controller), splitView->count());
        splitView->insertWidget(index, entry.pane);
        auto *item = entry.pane->findChild<QXSplitViewItem *>(QString(), Qt::FindDirectChildrenOnly);
        if (!item || !item->isCollapsed()) entry.pane->show();
    }
    setPopIndex(controller, -1);
    state->items.remove(key);
    if (delegate && index >= 0) delegate->viewControllerDidPopbackToSplitViewController(split, index);
    setIsPopingup(controller, false);
}

QHash<QString, QWidget *> QXSplitViewPopup::popedSplitItems(QXSplitViewController *split) {
    QHash<QString, QWidget *> result;
    if (!split) return result;
    const SplitPopupState *state = splitPopupState(split);
    for (auto it = state->items.constBegin(); it != state->items.constEnd(); ++it)
        if (it.value().pane) result.insert(it.key(), it.value().pane);
    return result;
}
