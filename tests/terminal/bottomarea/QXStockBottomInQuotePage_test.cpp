#include "terminal/app/shell/QXMainTabViewController.h"

#include "core/persistence/QXPersistence.h"
#include "terminal/app/shell/QXStockBottomRules.h"
#include "terminal/app/shell/QXStockBottomViewController.h"
#include "ui/views/QXWindow.h"

#include <QApplication>

#include <gtest/gtest.h>

// The quote page of the module tabs holds the bottom area; its visibility is the fold state.
TEST(QXStockBottomInQuotePage, TheQuotePageCarriesTheAreaAndItsVisibilityIsTheFoldState) {
    QXPersistence &store = QXPersistence::sharedPersistence();
    store.registerWithUserIdentifier(QStringLiteral("10045"));
    for (const QString &key : {QXStockBottomRules::foldedKey(), QXStockBottomRules::pageHeightKey()})
        store.removeObjectForKey(key);
    QXStockBottomRules::resetPageHeightCache();
    {
        QWidget host;
        auto *tabs = new QXMainTabViewController(&host);
        tabs->view()->setParent(&host);
        tabs->view()->setGeometry(0, 0, 1200, 800);
        host.resize(1200, 800);
        qx_setMainWindow(&host);
        host.show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        auto *area = qobject_cast<QXStockBottomViewController *>(tabs->stockBottomViewController());
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->splitViewController(), tabs->stockSplitViewController());
        EXPECT_TRUE(area->tabViewHidden());
        EXPECT_FALSE(tabs->bottomVisibile());

        tabs->setBottomVisibile(true);
        QCoreApplication::processEvents();
        EXPECT_FALSE(area->tabViewHidden());
        EXPECT_TRUE(tabs->bottomVisibile());
        EXPECT_EQ(area->view()->height(), QXStockBottomRules::defaultPageHeight);
        tabs->setBottomVisibile(false);
        EXPECT_TRUE(area->tabViewHidden());
        EXPECT_FALSE(tabs->bottomVisibile());
        qx_setMainWindow(nullptr);
    }
    QXStockBottomRules::resetPageHeightCache();
    store.unregisterUser();
}
