#include "terminal/quote/basics/QXMainContractSplitViewController.h"

#include "core/persistence/QXPersistence.h"
#include "terminal/chart/toolbars/QXChartHeadBarView.h"
#include "ui/views/QXSplitAndTabHelpers.h"
#include "ui/views/QXSplitView.h"

namespace {
constexpr qreal contractSplitSidePanelWidth = 360;
constexpr qreal contractSplitDefaultSidebarWidth = 290;
} // namespace

QXMainContractSplitViewController::QXMainContractSplitViewController(QObject *parent)
    : QXSplitViewController(parent) {}

qreal QXMainContractSplitViewController::favoriteItemWidth() const {
    const double width = QXPersistence::defaultPersistence().CGFloatForKeyDefault(favoriteItemWidthKey(), 0);
    return width > 0 ? width : contractSplitDefaultSidebarWidth;
}

void QXMainContractSplitViewController::setFavoriteItemWidth(qreal width) {
    QXPersistence &store = QXPersistence::defaultPersistence();
    if (store.objectForKey(favoriteItemWidthKey()).isValid() && favoriteItemWidth() == width) return;
    store.setCGFloatValueForKey(width, favoriteItemWidthKey());
    store.synchronize();
}

void QXMainContractSplitViewController::moveFirstDivider(qreal position) {
    QXSplitView *split = splitView();
    QList<int> sizes = split->sizes();
    if (sizes.size() < 2) return;
    const int total = sizes[0] + sizes[1];
    const int first = std::max(0, int(qRound(position)));
    sizes[1] = std::max(0, total - first);
    sizes[0] = first;
    split->setSizes(sizes);
}

void QXMainContractSplitViewController::resizeFirstItemWidth() {
    if (!m_favoriteItem || m_favoriteItem->isCollapsed()) {
        moveFirstDivider(0);
        return;
    }
    moveFirstDivider(favoriteItemWidth());
}

void QXMainContractSplitViewController::viewDidLoad() {
    QXSplitViewController::viewDidLoad();
    if (m_favoriteItem && !m_favoriteItem->isCollapsed()) moveFirstDivider(favoriteItemWidth());
}

void QXMainContractSplitViewController::viewDidAppear() {
    QXSplitViewController::viewDidAppear();
    QXSplitView *split = splitView();
    if (split->count() >= 2) setThickness(split->widget(split->count() - 1), contractSplitSidePanelWidth);
    const bool zoomed = QXPersistence::sharedPersistence().boolForKeyDefault(
        QXChartHeadBarView::fullScreenStorageIdentifier(), false);
    if (zoomed || !m_favoriteItem || m_favoriteItem->isCollapsed()) return;
    moveFirstDivider(favoriteItemWidth());
}

void QXMainContractSplitViewController::viewWillDisappear() {
    QXSplitViewController::viewWillDisappear();
    // A hidden sidebar has no width worth keeping.
    if (!m_favoriteItem || m_favoriteItem->isCollapsed() || !m_favoriteItem->view()) return;
    const int width = m_favoriteItem->view()->width();
    if (width > 0) setFavoriteItemWidth(width);
}
