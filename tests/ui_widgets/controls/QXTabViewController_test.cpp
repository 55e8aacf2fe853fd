#include "ui/controls/QXTabViewController.h"

#include "ui/appearance/QXPalette.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

using Sel = QXTabHeaderSelection;

// A controller subclass that answers the first switch report itself.
class RecordingTabViewController : public QXTabViewController {
public:
    using QXTabViewController::QXTabViewController;
    QStringList *log = nullptr;
    bool tabViewControllerItemWillSelectedAtIndex(qint64 index) override {
        if (log) *log << QStringLiteral("own %1").arg(index);
        return true;
    }
};

class RecordingTabViewDelegate : public QObject, public QXTabViewControllerDelegate {
public:
    explicit RecordingTabViewDelegate(QStringList *log, bool handlesFirst)
        : m_log(log)
        , m_handlesFirst(handlesFirst) {}
    bool tabViewControllerItemWillSelectedAtIndex(qint64 index) override {
        if (!m_handlesFirst) return false;
        *m_log << QStringLiteral("delegate %1").arg(index);
        return true;
    }
    void tabViewContorllerWillSelectedAtIndex(QXTabViewController *, qint64 index) override {
        *m_log << QStringLiteral("contorller %1").arg(index);
    }

private:
    QStringList *m_log;
    bool m_handlesFirst;
};

QWidget *labelledPage(QXTabViewController &controller, const QString &label) {
    auto *page = new QWidget;
    controller.addTabViewItemWithView(page, label);
    return page;
}

TEST(QXTabHeaderSelection, Rules) {
    EXPECT_EQ(Sel::afterAdd(-1, 1), 0);
    EXPECT_EQ(Sel::afterAdd(2, 4), 2);
    EXPECT_EQ(Sel::afterRemove(0, 1), -1);
    EXPECT_EQ(Sel::afterRemove(1, 3), 0);
    EXPECT_EQ(Sel::afterRemove(3, 3), std::nullopt);
    EXPECT_EQ(Sel::afterHide(true, 1, 3, 1), 0); // the selected one hidden: the first, reported
    EXPECT_EQ(Sel::afterHide(true, 1, 1, 1), std::nullopt);
    EXPECT_EQ(Sel::afterHide(true, 2, 3, 1), std::nullopt);
    EXPECT_EQ(Sel::afterHide(false, 1, 3, 1), std::nullopt);
    EXPECT_EQ(Sel::select(1, 3, 1), std::nullopt);
    EXPECT_EQ(Sel::select(2, 3, 1), 2);
    EXPECT_EQ(Sel::select(7, 3, 1), -1);
    EXPECT_EQ(Sel::select(7, 3, -1), std::nullopt);
}

TEST(QXTabViewController, HeaderHeightByLevelOnceTheViewLoads) {
    for (quint64 level : {0u, 1u, 2u}) {
        QXTabViewController controller(0, level);
        controller.setHeaderHeight(55); // before loading: replaced
        controller.view();
        EXPECT_EQ(controller.headerHeight(), level == 2 ? 40 : 30) << level;
        EXPECT_EQ(controller.tabHeaderView()->height(), level == 2 ? 40 : 30);
        EXPECT_EQ(controller.tabHeaderView()->level(), level);
        EXPECT_EQ(controller.insets(), QMarginsF());
        EXPECT_FALSE(controller.tabViewHidden());
    }
}

TEST(QXTabViewController, TheFirstItemIsSelectedQuietlyAndSwitchesReportInOrder) {
    QStringList log;
    RecordingTabViewController controller(1, 0);
    controller.log = &log;
    RecordingTabViewDelegate delegate(&log, true);
    controller.setDelegate(&delegate);
    controller.setItemWillSelectedAction(
        [&log](qint64 index) { log << QStringLiteral("action %1").arg(index); });
    controller.view();
    QWidget *first = labelledPage(controller, QStringLiteral("Orders"));
    QWidget *second = labelledPage(controller, QStringLiteral("Deals"));
    EXPECT_EQ(controller.tabHeaderView()->titleAtIndex(1), QStringLiteral("Deals"));
    EXPECT_EQ(controller.selectedTabViewItemIndex(), 0);
    EXPECT_EQ(controller.selectedTabViewItem(), first);
    EXPECT_TRUE(log.isEmpty());

    controller.setSelectedTabViewItemIndex(1);
    EXPECT_EQ(controller.selectedTabViewItem(), second); // pages switched before the reports
    EXPECT_EQ(log, (QStringList{"delegate 1", "contorller 1", "action 1"}));

    log.clear();
    controller.setSelectedTabViewItemIndex(1); // unchanged: nobody hears of it
    EXPECT_TRUE(log.isEmpty());

    // A delegate that leaves the first report: the controller's own answer runs.
    RecordingTabViewDelegate quiet(&log, false);
    controller.setDelegate(&quiet);
    controller.setSelectedTabViewItemIndex(0);
    EXPECT_EQ(log, (QStringList{"own 0", "contorller 0", "action 0"}));
}

TEST(QXTabViewController, HidingThePagesRemembersTheSelection) {
    QStringList log;
    QXTabViewController controller;
    RecordingTabViewDelegate delegate(&log, true);
    controller.setDelegate(&delegate);
    controller.view();
    labelledPage(controller, QStringLiteral("a"));
    labelledPage(controller, QStringLiteral("b"));
    controller.setSelectedTabViewItemIndex(1);
    log.clear();

    controller.setTabViewHidden(true);
    EXPECT_EQ(controller.selectedTabViewItemIndex(), -1);
    EXPECT_EQ(controller.tabView()->parentWidget(), nullptr);
    controller.setTabViewHidden(true); // twice: the first remembered index stays
    EXPECT_EQ(controller.preSelectedItemIndex(), 1);
    controller.setTabViewHidden(false);
    EXPECT_EQ(controller.selectedTabViewItemIndex(), 1);
    EXPECT_EQ(controller.tabView()->parentWidget(), controller.tabContainer());
    EXPECT_TRUE(log.isEmpty());
}

TEST(QXTabViewController, BadIndexesChangeNothing) {
    QXTabViewController controller;
    controller.view();
    labelledPage(controller, QStringLiteral("a"));
    QWidget *second = labelledPage(controller, QStringLiteral("b"));
    EXPECT_EQ(controller.tabViewItemAtIndex(-1), nullptr);
    EXPECT_EQ(controller.tabViewItemAtIndex(2), nullptr);
    EXPECT_EQ(controller.tabViewItemAtIndex(1), second);
    controller.removeTabAtIndex(2);
    EXPECT_EQ(controller.tabView()->count(), 2);
    EXPECT_EQ(controller.tabHeaderView()->count(), 2);
    controller.tabView()->selectTabViewItemAtIndex(5);
    EXPECT_EQ(controller.tabView()->currentIndex(), 0);

    controller.setSelectedTabViewItemIndex(1);
    controller.removeTabAtIndex(0);
    EXPECT_EQ(controller.tabHeaderView()->count(), 1);
    EXPECT_EQ(controller.tabView()->count(), 1);
    EXPECT_EQ(controller.selectedTabViewItemIndex(), 0);
    EXPECT_EQ(controller.tabHeaderView()->titleAtIndex(0), QStringLiteral("b"));
}

TEST(QXTabViewController, PagesCarryTheirModuleAndSideBarFlag) {
    QWidget page;
    EXPECT_EQ(qx_moduleName(&page), 0u);
    EXPECT_FALSE(qx_hideRightSideBar(&page));
    setQx_moduleName(&page, 12);
    setQx_hideRightSideBar(&page, true);
    EXPECT_EQ(qx_moduleName(&page), 12u);
    EXPECT_TRUE(qx_hideRightSideBar(&page));

    QXViewController pageController;
    pageController.view()->setWindowTitle(QStringLiteral("Plates"));
    QWidget *item = tabViewItemWithViewController(&pageController, 7);
    EXPECT_EQ(qx_moduleName(item), 7u);
    QXTabViewController controller;
    controller.view();
    controller.addTabViewItemWithViewController(&pageController);
    EXPECT_EQ(controller.tabHeaderView()->titleAtIndex(0), QStringLiteral("Plates"));
}

// ---- the icon bar ------------------------------------------------------------------------------

class PageModel : public QXTabBarModel {
public:
    PageModel(QString title, QXViewController *controller)
        : m_title(std::move(title))
        , m_controller(controller) {
        m_normal = QImage(16, 16, QImage::Format_ARGB32_Premultiplied);
        m_normal.fill(Qt::gray);
        m_highlighted = QImage(16, 16, QImage::Format_ARGB32_Premultiplied);
        m_highlighted.fill(Qt::yellow);
    }
    QString title() const override { return m_title; }
    QXViewController *viewController() const override { return m_controller; }
    QImage normalImage() const override { return m_normal; }
    QImage highlightedImage() const override { return m_highlighted; }

private:
    QString m_title;
    QXViewController *m_controller;
    QImage m_normal, m_highlighted;
};

class RecordingTabBar : public QXBaseTabBarViewController {
public:
    QList<qint64> clicks;

protected:
    void didClickItemWithModel(const QXTabBarModelPtr &, qint64 index) override { clicks << index; }
};

TEST(QXBaseTabBarViewController, BarGeometryByLanguage) {
    EXPECT_EQ(QXBaseTabBarGeometry::barSize(3, true), QSizeF(270, 56));
    EXPECT_EQ(QXBaseTabBarGeometry::barSize(3, false), QSizeF(210, 56));
    EXPECT_EQ(QXBaseTabBarGeometry::itemFrame(1, true), QRectF(100, -5, 80, 56));
    EXPECT_EQ(QXBaseTabBarGeometry::itemFrame(1, false), QRectF(80, -5, 60, 56));
}

TEST(QXBaseTabBarViewController, SelectingShowsThePageAndKeepsItsItemHighlighted) {
    QXViewController pages[3];
    RecordingTabBar bar;
    bar.setEnglishOverride(false);
    bar.view();
    bar.setDataArr(std::nullopt);
    EXPECT_EQ(bar.tabViewController()->numberOfTabViewItems(), 0);

    QList<QXTabBarModelPtr> models;
    for (int i = 0; i < 3; ++i)
        models << std::make_shared<PageModel>(QStringLiteral("page %1").arg(i), &pages[i]);
    bar.setDataArr(models);
    EXPECT_EQ(bar.collectionView()->maximumWidth(), 210);
    EXPECT_EQ(bar.tabViewController()->numberOfTabViewItems(), 3);
    ASSERT_EQ(bar.items().size(), 3);
    auto *first = static_cast<QXTabBarCollectionViewItem *>(bar.items().at(0));
    EXPECT_EQ(first->currentColor(), QColor(QXPalette::C102()));

    bar.selectedAtIndex(2);
    EXPECT_EQ(bar.title(), QStringLiteral("page 2"));
    EXPECT_EQ(bar.tabViewController()->selectedTabViewItemIndex(), 2);
    EXPECT_EQ(bar.clicks, QList<qint64>{2});
    // After the reload the chosen item still shows the highlight, the first one no longer.
    ASSERT_EQ(bar.items().size(), 3);
    auto *chosen = static_cast<QXTabBarCollectionViewItem *>(bar.items().at(2));
    auto *firstAgain = static_cast<QXTabBarCollectionViewItem *>(bar.items().at(0));
    EXPECT_EQ(chosen->currentColor(), QColor(QXPalette::C102()));
    EXPECT_EQ(chosen->currentImage().pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_NE(firstAgain->currentColor(), QColor(QXPalette::C102()));

    bar.selectedAtIndex(9); // beyond the models: only a reload
    EXPECT_EQ(bar.clicks, QList<qint64>{2});
    EXPECT_EQ(bar.tabViewController()->selectedTabViewItemIndex(), 2);
}

} // namespace
