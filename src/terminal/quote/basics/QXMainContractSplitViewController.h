// The quote page's columns side by side: the sidebar, the middle column and the side panel.
// It keeps the sidebar's width (default 290) in the default persistence under
// "com.iquarn.splitViewItem.stockWatchListWidth", puts the first divider there after loading
// and on appearing (unless the chart is zoomed to the whole page or the sidebar is hidden),
// fixes the side panel at 360 once it appears, and takes the sidebar's width back before it
// disappears.
#pragma once

#include "ui/controls/QXSplitViewController.h"
#include "ui/views/QXSplitView.h"

#include <QPointer>

class QXMainContractSplitViewController : public QXSplitViewController {
    Q_OBJECT
public:
    static QString favoriteItemWidthKey() {
        return QStringLiteral("com.iquarn.splitViewItem.stockWatchListWidth");
    }

    explicit QXMainContractSplitViewController(QObject *parent = nullptr);

    QXSplitViewItem *favoriteItem() const { return m_favoriteItem; }
    void setFavoriteItem(QXSplitViewItem *item) { m_favoriteItem = item; }
    qreal favoriteItemWidth() const;
    // A value equal to the stored one writes nothing.
    void setFavoriteItemWidth(qreal width);
    // The first divider to 0 when the sidebar is hidden, else to the stored width.
    void resizeFirstItemWidth();
    // Places the first divider (the sidebar's width), the middle column taking the difference.
    void moveFirstDivider(qreal position);

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;

private:
    QPointer<QXSplitViewItem> m_favoriteItem;
};
