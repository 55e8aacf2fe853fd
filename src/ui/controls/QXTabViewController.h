// Tabbed pages: one page of several shown under a strip of titles or icons.
//
// - QXTabView: a stack of pages without tabs, border or background; bad indexes are ignored.
// - QXTabViewController: a tab header (QXTabHeaderView) over a QXTabView, kept in step: the
//   header holds the selection, the pages follow it. Owners learn of each switch through the
//   delegate, an overridable method and a callback.
// - QXSystemTabViewController: pages that the owner switches itself (no header of its own).
// - QXBaseTabBarViewController: a bar of icon-and-title items (56 high) over a
//   QXSystemTabViewController; an item shows the page of its index. The bar's models and its
//   item widget are abstract: the settings subsystem gives its page models and its own item
//   (makeItem) to the bar.
//
// A tab item is the page widget (see QXSplitAndTabHelpers: its identifier is kept with it);
// its label, module number and side-bar flag are kept with it too.
#pragma once

#include "ui/tables/QXTabHeaderView.h"
#include "ui/views/QXViewController.h"

#include <QImage>
#include <QMarginsF>
#include <QPointer>
#include <QStackedWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;
class QXTabViewController;
struct APPColor;

// ---- tab items ---------------------------------------------------------------------------------

// The label the header shows for the page.
QString qx_tabLabel(const QWidget *page);
void setQx_tabLabel(QWidget *page, const QString &label);
// The application module the page shows; 0 when never set.
quint64 qx_moduleName(const QWidget *page);
void setQx_moduleName(QWidget *page, quint64 moduleName);
// Hosts of market pages hide their right side bar while such a page is selected; false when
// never set.
bool qx_hideRightSideBar(const QWidget *page);
void setQx_hideRightSideBar(QWidget *page, bool hide);
// The controller's view as a page, labelled with the view's title, with its module number.
QWidget *tabViewItemWithViewController(QXViewController *controller, quint64 moduleName = 0);

// ---- pages -------------------------------------------------------------------------------------

class QXTabView : public QStackedWidget {
    Q_OBJECT
public:
    explicit QXTabView(QWidget *parent = nullptr);

    qint64 numberOfTabViewItems() const { return count(); }
    // Selects only for 0 ≤ index < count.
    void selectTabViewItemAtIndex(qint64 index);
    // Null for a bad index.
    QWidget *tabViewItemAtIndex(qint64 index) const;
};

// ---- the header controller ---------------------------------------------------------------------

class QXTabViewControllerDelegate {
public:
    virtual ~QXTabViewControllerDelegate() = default;
    // After the pages switched. Answer true when handled; a delegate that does not handle it
    // leaves it to the controller's own override.
    virtual bool tabViewControllerItemWillSelectedAtIndex(qint64 index);
    virtual void tabViewContorllerWillSelectedAtIndex(QXTabViewController *controller, qint64 index);
};

class QXTabViewController : public QXViewController,
                            public QXTabHeaderViewDelegate,
                            public QXTabViewControllerDelegate {
    Q_OBJECT
public:
    explicit QXTabViewController(quint64 tabPosition = 0, quint64 tabHeaderLevel = 0,
                                 QObject *parent = nullptr);

    quint64 tabPosition() const { return m_tabPosition; }
    void setTabPosition(quint64 position) { m_tabPosition = position; }
    quint64 tabHeaderLevel() const { return m_tabHeaderLevel; }
    void setTabHeaderLevel(quint64 level) { m_tabHeaderLevel = level; }

    // 30, or 40 for level 2, once the view loaded (values set before are replaced then).
    qreal headerHeight() const { return m_headerHeight; }
    void setHeaderHeight(qreal height);
    QMarginsF insets() const { return m_insets; }
    void setInsets(const QMarginsF &insets);
    bool tabViewHidden() const { return m_tabViewHidden; }
    void setTabViewHidden(bool hidden);
    qint64 preSelectedItemIndex() const { return m_preSelectedItemIndex; }
    void setPreSelectedItemIndex(qint64 index) { m_preSelectedItemIndex = index; }

    QXTabView *tabView();
    QXTabHeaderView *tabHeaderView();
    QXView *tabContainer();

    // Held weakly when the delegate is a QObject.
    QXTabViewControllerDelegate *delegate() const;
    void setDelegate(QXTabViewControllerDelegate *delegate);
    using IndexAction = std::function<void(qint64)>;
    const IndexAction &itemWillSelectedAction() const { return m_itemWillSelectedAction; }
    void setItemWillSelectedAction(IndexAction action) { m_itemWillSelectedAction = std::move(action); }

    void layoutSubViews();
    // The page joins the pages; its label joins the header.
    void addTabViewItem(QWidget *page);
    void addTabViewItemWithViewController(QXViewController *controller);
    void addTabViewItemWithView(QWidget *view, const QString &label);
    // A bad index changes nothing. The page leaves the controller and is deleted on a later
    // turn unless its caller gave it a parent again by then.
    void removeTabAtIndex(quint64 index);
    void setHidden(bool hidden, quint64 index);
    QWidget *tabViewItemAtIndex(qint64 index);
    // The header's selection; -1 for none (always while the pages are hidden).
    qint64 selectedTabViewItemIndex();
    void setSelectedTabViewItemIndex(qint64 index);
    QWidget *selectedTabViewItem();

    void headerViewSelectedItemAtIndex(QXTabHeaderView *header, qint64 index) override;

protected:
    void viewDidLoad() override;

private:
    quint64 m_tabPosition = 0;
    quint64 m_tabHeaderLevel = 0;
    qreal m_headerHeight = 30;
    QMarginsF m_insets;
    bool m_tabViewHidden = false;
    qint64 m_preSelectedItemIndex = -1;
    QPointer<QXTabView> m_tabView;
    QPointer<QXTabHeaderView> m_tabHeaderView;
    QPointer<QXView> m_tabContainer;
    QVBoxLayout *m_viewLayout = nullptr;
    QVBoxLayout *m_containerLayout = nullptr;
    QXTabViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
    IndexAction m_itemWillSelectedAction;
};

// ---- pages switched by their owner -------------------------------------------------------------

class QXSystemTabViewController : public QXViewController {
    Q_OBJECT
public:
    explicit QXSystemTabViewController(QObject *parent = nullptr);
    ~QXSystemTabViewController() override;

    QXTabView *tabView();
    void addTabViewItem(QWidget *page);
    qint64 numberOfTabViewItems();
    qint64 selectedTabViewItemIndex();
    void setSelectedTabViewItemIndex(qint64 index);

protected:
    void loadView() override;
};

// ---- the icon bar ------------------------------------------------------------------------------

// One page of the bar.
class QXTabBarModel {
public:
    virtual ~QXTabBarModel() = default;
    virtual QString title() const = 0;
    virtual QXViewController *viewController() const = 0;
    virtual QImage normalImage() const { return {}; }
    virtual QImage highlightedImage() const { return {}; }
    // The image to show when there is no normal image.
    virtual QImage namedImage() const { return {}; }
};
using QXTabBarModelPtr = std::shared_ptr<QXTabBarModel>;

// One item of the bar.
class QXTabBarItem : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void setModel(const QXTabBarModelPtr &model) = 0;
    virtual void setNeedGradient(bool needGradient) = 0;
    virtual void setCurrentImage(const QImage &image) = 0;
    virtual void setCurrentColor(const APPColor &color) = 0;

signals:
    void clicked();
};

// The item the bar makes unless a subclass makes another: the image above the title.
class QXTabBarCollectionViewItem : public QXTabBarItem {
    Q_OBJECT
public:
    explicit QXTabBarCollectionViewItem(QWidget *parent = nullptr);
    void setModel(const QXTabBarModelPtr &model) override;
    void setNeedGradient(bool needGradient) override;
    void setCurrentImage(const QImage &image) override;
    void setCurrentColor(const APPColor &color) override;
    QImage currentImage() const { return m_image; }
    QColor currentColor() const { return m_color; }
    QString title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_title;
    QImage m_image;
    QColor m_color;
    bool m_needGradient = false;
};

// The bar's geometry: items 60 by 56 (80 in English) 10 apart from x 10, y -5; the bar is
// 70 (90 in English) per model wide and 56 high.
struct QXBaseTabBarGeometry {
    static constexpr qreal barHeight = 56;
    static QSizeF itemSize(bool english) { return {english ? 80.0 : 60.0, 56}; }
    static QSizeF barSize(qint64 count, bool english) {
        return {qreal(count) * (english ? 90 : 70), barHeight};
    }
    static QRectF itemFrame(qint64 index, bool english);
};

class QXBaseTabBarViewController : public QXViewController {
    Q_OBJECT
public:
    explicit QXBaseTabBarViewController(QObject *parent = nullptr);

    const std::optional<QList<QXTabBarModelPtr>> &dataArr() const { return m_dataArr; }
    // None is stored and changes nothing else.
    void setDataArr(const std::optional<QList<QXTabBarModelPtr>> &models);
    // Shows the model's page and highlights its item; every call ends with a reload.
    void selectedAtIndex(qint64 index);
    qint64 selectedIndex() const { return m_selectedIndex; }
    // The title of the page shown last.
    QString title() const { return m_title; }

    QXSystemTabViewController *tabViewController();
    // The bar (made on first use) and its items in model order.
    QWidget *collectionView();
    QList<QXTabBarItem *> items() const { return m_items; }
    // The interface language is English (items and bar are wider).
    bool isEnglish() const;
    void setEnglishOverride(std::optional<bool> english) { m_englishOverride = english; }

protected:
    void viewDidLoad() override;
    // The item of the bar; subclasses make their own.
    virtual QXTabBarItem *makeItem(QWidget *parent);
    // Called after every selection; nothing in the base.
    virtual void didClickItemWithModel(const QXTabBarModelPtr &model, qint64 index);

private:
    void reloadData();
    void didSelectItemAtIndex(qint64 index);
    void didDeselectItemAtIndex(qint64 index);
    void layoutBar();

    std::optional<QList<QXTabBarModelPtr>> m_dataArr;
    QPointer<QWidget> m_collectionView;
    QXSystemTabViewController *m_tabViewController = nullptr;
    QList<QXTabBarItem *> m_items;
    qint64 m_selectedIndex = -1;
    QString m_title;
    std::optional<bool> m_englishOverride;
};
