// The header cell's arithmetic (text rectangle, image offset, colours) and the header view's
// dividers, as tables of cases.
#include "ui/tables/QXTableHeaderCell.h"

#include "ui/appearance/QXPalette.h"
#include "ui/tables/QXCustomTableHeaderView.h"
#include "ui/tables/QXTableLogicModel.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include <vector>

namespace qx_table_header_cell_test {

TEST(QXTableHeaderCell, TextRectangle) {
    struct Case {
        const char *name;
        std::optional<double> topPadding;
        double left, right;
        QRectF frame;
        double ascender, descender;
        QRectF expected;
    };
    const std::vector<Case> cases = {
        // floor(26 / 2 - (12 - 3)) + 2 = 6
        {"computed offset", std::nullopt, 5, 0, QRectF(10, 0, 100, 26), 12, -3, QRectF(15, 6, 95, 14)},
        // floor(25 / 2 - 9.4) + 2 = 5
        {"fractions floor", std::nullopt, 5, 0, QRectF(0, 0, 80, 25), 12.2, -2.8, QRectF(5, 5, 75, 15)},
        {"top padding 0 is honoured", 0.0, 5, 0, QRectF(0, 0, 80, 26), 12, -3, QRectF(5, 0, 75, 26)},
        {"top padding and both paddings", 4.0, 8, 6, QRectF(0, 2, 80, 26), 12, -3, QRectF(8, 6, 66, 18)},
    };
    for (const Case &test : cases) {
        QXTableHeaderCell cell;
        cell.setTopPadding(test.topPadding);
        cell.setLeftPadding(test.left);
        cell.setRightPadding(test.right);
        EXPECT_EQ(cell.textRect(test.frame, test.ascender, test.descender), test.expected) << test.name;
    }
}

TEST(QXTableHeaderCell, DefaultsOffsetsAndColours) {
    QXTableHeaderCell cell;
    EXPECT_EQ(cell.leftPadding(), 5);
    EXPECT_EQ(cell.rightPadding(), 0);
    EXPECT_EQ(cell.effectiveImageOffset(), QPointF(-2, 0));
    cell.setImageOffset(QPointF(3, 1));
    EXPECT_EQ(cell.effectiveImageOffset(), QPointF(3, 1));

    EXPECT_EQ(cell.textColor().appearanceIdentifier, QXPalette::C103().appearanceIdentifier);
    EXPECT_EQ(cell.backgroundColor().appearanceIdentifier, QXPalette::C001().appearanceIdentifier);
    cell.setFillColorC005(true);
    EXPECT_EQ(cell.backgroundColor().appearanceIdentifier, QXPalette::C005().appearanceIdentifier);

    // The platform's own header text colour is not taken over; another colour is; none clears.
    cell.setTextColor(APPColor(QGuiApplication::palette().color(QPalette::ButtonText)));
    EXPECT_EQ(cell.textColor().appearanceIdentifier, QXPalette::C103().appearanceIdentifier);
    cell.setTextColor(APPColor(QColor(Qt::red)));
    EXPECT_EQ(cell.textColor().color, QColor(Qt::red));
    cell.setTextColor(std::nullopt);
    EXPECT_FALSE(cell.cachedTextColor().has_value());
    EXPECT_EQ(cell.textColor().appearanceIdentifier, QXPalette::C103().appearanceIdentifier);
}

TEST(QXTableHeaderGeometry, Dividers) {
    const QList<QRectF> sections = {QRectF(0, 0, 100, 24), QRectF(100, 0, 50, 24)};
    EXPECT_EQ(QXTableHeaderGeometry::columnDividerRects(sections, false),
              (QList<QRectF>{QRectF(99.5, -2, 1, 26), QRectF(150.5, -2, 1, 26)}));
    EXPECT_EQ(QXTableHeaderGeometry::columnDividerRects(sections, true), (QList<QRectF>{QRectF(99.5, -2, 1, 26)}));
    EXPECT_TRUE(QXTableHeaderGeometry::columnDividerRects({QRectF(0, 0, 40, 24)}, true).isEmpty());
    EXPECT_TRUE(QXTableHeaderGeometry::columnDividerRects({}, false).isEmpty());
    EXPECT_EQ(QXTableHeaderGeometry::bottomDividerRect(300, 24), QRectF(0, 23, 300, 1));
}

TEST(QXCustomTableHeaderView, DividersFollowTheVisibleSectionsInDisplayOrder) {
    QXTableLogicModel model;
    for (const char *id : {"a", "b", "c"}) model.addColumn(QXTableColumn::columnWithIdentifier(QString::fromLatin1(id)));
    QXCustomTableHeaderView header;
    header.setModel(&model);
    header.resize(400, 24);
    header.resizeSection(0, 100);
    header.resizeSection(1, 60);
    header.resizeSection(2, 40);
    header.moveSection(2, 0);
    header.hideSection(1);
    EXPECT_EQ(header.visibleSectionRects(), (QList<QRectF>{QRectF(0, 0, 40, 24), QRectF(40, 0, 100, 24)}));
    EXPECT_EQ(header.borderWidth(), 1);
    header.setHideBorder(true);
    EXPECT_EQ(header.borderWidth(), 0);
    header.setHideBorder(false);
    EXPECT_EQ(header.borderWidth(), 1);
}

} // namespace qx_table_header_cell_test

#include "ui/tables/QXTableCellView.h"

namespace qx_table_cell_view_test {

TEST(QXTableCellView, ImagesTextAndGravity) {
    EXPECT_EQ(QXTableCellViewLayout::imageSize(QSizeF(24, 48)), QSizeF(6, 12));
    EXPECT_TRUE(QXTableCellViewLayout::imageSize(QSizeF()).isEmpty());

    struct Case {
        const char *name;
        QXStackGravity gravity;
        bool top;
        QList<QRectF> expected;
    };
    const QList<QSizeF> items = {QSizeF(6, 12), QSizeF(40, 14)};
    const std::vector<Case> cases = {
        {"leading", QXStackGravity::leading, false, {QRectF(10, 7, 6, 12), QRectF(18, 6, 40, 14)}},
        {"trailing", QXStackGravity::trailing, false, {QRectF(142, 7, 6, 12), QRectF(150, 6, 40, 14)}},
        {"centre", QXStackGravity::center, false, {QRectF(76, 7, 6, 12), QRectF(84, 6, 40, 14)}},
        {"top", QXStackGravity::leading, true, {QRectF(10, 4, 6, 12), QRectF(18, 4, 40, 14)}},
    };
    for (const Case &test : cases)
        EXPECT_EQ(QXTableCellViewLayout::layout(QRectF(0, 0, 200, 26), test.gravity, test.top, items, 1),
                  test.expected)
            << test.name;
    // Too narrow: the text gives way.
    EXPECT_EQ(QXTableCellViewLayout::layout(QRectF(0, 0, 50, 26), QXStackGravity::leading, false, items, 1).at(1),
              QRectF(18, 6, 22, 14));

    QXTableCellView leading;
    EXPECT_EQ(leading.textAlignment(), Qt::AlignLeft);
    EXPECT_EQ(leading.stringValue(), QStringLiteral("--"));
    leading.setStringValue(QStringLiteral("12.5"));
    leading.setStringValue(std::nullopt);
    EXPECT_EQ(leading.stringValue(), QStringLiteral("12.5"));
    EXPECT_EQ(leading.toolTip(), QStringLiteral("12.5"));
    QXTableCellView trailing(QXStackGravity::trailing);
    EXPECT_EQ(trailing.textAlignment(), Qt::AlignRight);
    trailing.setAlignment(QXStackGravity::trailing);
    EXPECT_EQ(trailing.textElideMode(), Qt::ElideLeft);
}

TEST(QXHoverTableHandler, OneHoveredCellLeavingBeforeComing) {
    QStringList events;
    QXHoverTableHandler handler([&](const QXHoverTableHandler::Cell &cell, bool hovered) {
        events.append(QStringLiteral("%1,%2 %3").arg(cell.first).arg(cell.second).arg(hovered ? "on" : "off"));
    });
    handler.handleMouseEvent(true, 1, 0, 5, true);
    handler.handleMouseEvent(true, 1, 0, 5, true); // moving within the cell
    handler.handleMouseEvent(true, 1, 1, 5, true);
    handler.handleMouseEvent(true, 7, 1, 5, true); // below the rows
    handler.handleMouseEvent(true, 2, 0, 5, true);
    handler.handleMouseEvent(false, 2, 0, 5, true); // left the table
    EXPECT_EQ(events, (QStringList{"1,0 on", "1,0 off", "1,1 on", "1,1 off", "2,0 on", "2,0 off"}));
    EXPECT_FALSE(handler.previewCellView().has_value());
}

} // namespace qx_table_cell_view_test
