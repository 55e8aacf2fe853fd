#include "terminal/market/boards/QXUpdownSummaryItem.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace QXUpdownSummaryItemTest {

TEST(QXUpdownSummaryItem, ShowsDashesOnABorderlessBoxAndPlacesTheTextByAlignment) {
    const struct {
        int alignment;
        const char *where;
    } cases[] = {{0, "left"}, {1, "right"}, {2, "centre"}, {7, "right"}};
    for (const auto &c : cases) {
        QXUpdownSummaryItem cell(c.alignment);
        EXPECT_EQ(cell.geometry(), QRect(0, 0, 100, 30));
        EXPECT_EQ(cell.titleLabel()->text(), "--");
        EXPECT_EQ(cell.layer().borderWidth, 0);
        cell.titleLabel()->setText(QStringLiteral("1234"));
        for (const QSize size : {QSize(100, 30), QSize(240, 44)}) {
            cell.resize(size);
            cell.show();
            QCoreApplication::processEvents();
            const QRect label = cell.titleLabel()->geometry();
            EXPECT_NEAR(label.center().y(), size.height() / 2, 1) << c.where;
            const QLatin1String where(c.where);
            if (where == "left") {
                EXPECT_EQ(label.left(), 10);
            } else if (where == "right") {
                EXPECT_EQ(label.right() + 1, size.width() - 10);
            } else {
                EXPECT_NEAR(label.center().x(), size.width() / 2, 1);
            }
        }
    }
}

} // namespace QXUpdownSummaryItemTest
