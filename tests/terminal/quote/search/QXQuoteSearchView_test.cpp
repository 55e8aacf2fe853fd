// The quote search view: reports on setting the default security and on picks, the return to
// display mode after leaving the field (at once when empty, 0.3 s later otherwise, cancelled by a
// pick), the disabled look, and the insets and search-field frame per mode.
#include "core/models/QXStockModel.h"
#include "core/security/QXSecurity.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "support/wait.h"
#include "terminal/quote/search/QXQuoteSearchView.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXStockNamePriceView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace quote_search_view_test {

class QXQuoteSearchViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.resize(240, 28);
        view.setOnChange([this](const std::shared_ptr<QXSecurity> &security) {
            reported << (security ? security->identifier() : QString());
        });
    }

    static std::shared_ptr<QXStockModel> stock(const char *symbol) {
        return std::make_shared<QXStockModel>(QStringLiteral("US"), QString::fromLatin1(symbol),
                                              QStringLiteral("STK"));
    }
    static void press(QWidget &widget, QPoint at) {
        QMouseEvent event(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
    }
    static std::shared_ptr<QXSecurity> security(const char *symbol) {
        return QXSecurity::securityWithStock(stock(symbol));
    }

    // Opens the search and types a text that the end of editing finds in the field.
    void openWithText(const QString &text) {
        view.setIsSearchPage(true);
        view.searchView()->textField()->setText(text);
    }

    qx::ManualClock clock;
    qx::ScopedClock scope{clock};
    QXQuoteSearchView view;
    QStringList reported;
};

TEST_F(QXQuoteSearchViewTest, defaultSecurityIsReportedEvenWhenShownAndAPickOfTheShownOneIsNot) {
    const auto apple = security("AAPL");
    view.setDefaultSecurity(apple);
    view.setDefaultSecurity(apple);
    EXPECT_EQ(reported, QStringList({apple->identifier(), apple->identifier()}));
    EXPECT_FALSE(view.isSearchPage());

    openWithText(QStringLiteral("AA"));
    view.searchView(view.searchView(), stock("AAPL"));
    EXPECT_EQ(reported.size(), 2);
    EXPECT_FALSE(view.isSearchPage());

    view.setIsSearchPage(true);
    view.searchView(view.searchView(), stock("MSFT"));
    EXPECT_EQ(reported.size(), 3);
    EXPECT_EQ(view.security()->identifier(), security("MSFT")->identifier());
    EXPECT_FALSE(view.isSearchPage());

    // a pick without a symbol gets no record: the shown security goes, nothing is reported
    view.setIsSearchPage(true);
    view.searchView(view.searchView(), std::make_shared<QXStockModel>());
    EXPECT_FALSE(view.security());
    EXPECT_EQ(reported.size(), 3);
    EXPECT_FALSE(view.isSearchPage());
}

TEST_F(QXQuoteSearchViewTest, leavingTheFieldReturnsToTheDefaultAtOnceOrAfterTheDelay) {
    view.setDefaultSecurity(security("AAPL"));
    view.setIsSearchPage(true);
    view.searchView(view.searchView(), stock("MSFT"));
    reported.clear();

    // empty field: at once
    view.setIsSearchPage(true);
    view.searchViewDidEndEditing();
    EXPECT_FALSE(view.isSearchPage());
    EXPECT_EQ(reported, QStringList{security("AAPL")->identifier()});

    // non-empty field: 0.3 s later
    reported.clear();
    openWithText(QStringLiteral("MS"));
    view.searchViewDidEndEditing();
    EXPECT_TRUE(view.hasPendingEndEdit());
    clock.advanceMs(299);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(view.isSearchPage());
    clock.advanceMs(1);
    EXPECT_TRUE(qx::test::waitUntil([&] { return !view.isSearchPage(); }));
    EXPECT_TRUE(reported.isEmpty()); // the default was already shown
}

TEST_F(QXQuoteSearchViewTest, aPickWithinTheDelayCancelsTheReturnToTheDefault) {
    view.setDefaultSecurity(security("AAPL"));
    reported.clear();
    openWithText(QStringLiteral("MS"));
    view.searchViewDidEndEditing();
    view.searchView(view.searchView(), stock("MSFT"));
    EXPECT_FALSE(view.hasPendingEndEdit());
    view.setIsSearchPage(true); // searching again: an uncancelled end would close it
    clock.advanceMs(1000);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(reported, QStringList{security("MSFT")->identifier()});
    EXPECT_EQ(view.security()->identifier(), security("MSFT")->identifier());
    EXPECT_TRUE(view.isSearchPage());

    // a result being selected also keeps the search open
    openWithText(QString());
    view.searchView()->setIsSelecting(true);
    view.delayEndEdit();
    EXPECT_TRUE(view.isSearchPage());
}

TEST_F(QXQuoteSearchViewTest, disabledViewIgnoresClicksAndLosesItsChrome) {
    view.setDefaultSecurity(security("AAPL"));
    view.setIsEnabled(false);
    press(view, QPoint(20, 14));
    EXPECT_FALSE(view.isSearchPage());
    EXPECT_TRUE(view.searchImageView()->isHidden());
    EXPECT_EQ(view.qxLayer().cornerRadius, 0);
    EXPECT_EQ(app_backgroundColor(&view).alpha(), 0);

    view.setIsEnabled(true);
    EXPECT_FALSE(view.searchImageView()->isHidden());
    EXPECT_EQ(view.qxLayer().cornerRadius, 2);
    press(view, QPoint(20, 14));
    EXPECT_TRUE(view.isSearchPage());
    EXPECT_FALSE(view.searchView()->isHidden());
    EXPECT_TRUE(view.stockPriceInfoView()->isHidden());
}

TEST(QXQuoteSearchViewLayoutTest, insetsAndSearchFieldFrame) {
    EXPECT_EQ(QXQuoteSearchViewLayout::stackInsets(false, true), QMargins(8, 0, 8, 0));
    EXPECT_EQ(QXQuoteSearchViewLayout::stackInsets(true, true), QMargins(8, 0, 0, 0));
    EXPECT_EQ(QXQuoteSearchViewLayout::stackInsets(true, false), QMargins(0, 0, 0, 0));
    // 2 points past the stack's right edge, half a point below centre (rounded)
    EXPECT_EQ(QXQuoteSearchViewLayout::searchFieldFrame(QSize(200, 28), 22), QRect(0, 4, 202, 22));
    EXPECT_EQ(QXQuoteSearchViewLayout::searchFieldFrame(QSize(200, 27), 22), QRect(0, 3, 202, 22));
}

} // namespace quote_search_view_test
