#include "ui/views/QXTabViewAdditions.h"

#include "ui/views/QXSplitAndTabHelpers.h"
#include "ui/views/QXViewController.h"

#include <gtest/gtest.h>

#include <QStackedWidget>
#include <QTabWidget>

namespace QXTabViewAdditionsTest {

template <class Tabs> void checkTabView() {
    Tabs tabs;
    EXPECT_FALSE(qx_selectedIndex(&tabs));
    EXPECT_FALSE(qx_selectedIdentifier(&tabs));
    EXPECT_FALSE(qx_selectedIndex(static_cast<Tabs *>(nullptr)));

    QXViewController first, second;
    QWidget *page = addTabViewItem(&tabs, &first, QStringLiteral("orders"));
    ASSERT_EQ(page, first.view());
    EXPECT_EQ(qx_identifier(page), "orders");
    addTabViewItem(&tabs, &second, QStringLiteral("fills"));
    EXPECT_EQ(tabs.count(), 2);
    EXPECT_EQ(addTabViewItem(&tabs, nullptr, QStringLiteral("none")), nullptr);

    tabs.setCurrentIndex(1);
    EXPECT_EQ(qx_selectedIndex(&tabs), 1);
    EXPECT_EQ(qx_selectedIdentifier(&tabs), QStringLiteral("fills"));
    // A number is no identifier, even on the selected page.
    second.view()->setProperty("qx_identifier", 7);
    EXPECT_EQ(qx_selectedIndex(&tabs), 1);
    EXPECT_FALSE(qx_selectedIdentifier(&tabs));
}

TEST(QXTabViewAdditions, SelectedPageByPositionAndIdentifier) {
    checkTabView<QTabWidget>();
    checkTabView<QStackedWidget>();
}

} // namespace QXTabViewAdditionsTest
