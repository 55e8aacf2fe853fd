// The bond market's quote table: the bond market and type whatever its data source.
#include "terminal/market/pages/QXMarketBONDTableViewController.h"

#include <gtest/gtest.h>

namespace market_bond_table_test {

TEST(QXMarketBONDTableViewControllerTest, everyBondTableListsBonds) {
    for (const quint64 dataSourceType : {quint64(3), quint64(0), quint64(7)}) {
        QXMarketBONDTableViewController table(dataSourceType);
        EXPECT_EQ(table.dataSourceType(), dataSourceType);
        EXPECT_EQ(table.marketType(), 12u);
        EXPECT_EQ(table.secTypeName(), QStringLiteral("BOND"));
        EXPECT_EQ(table.selectedRow(), -1);
    }
}

} // namespace market_bond_table_test
