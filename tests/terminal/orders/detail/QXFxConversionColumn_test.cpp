// The currency-conversion table's columns: order, widths, identifiers, alignment and the
// Chinese titles.
#include "terminal/orders/detail/QXFxConversionColumn.h"

#include "core/utilities/QXLanguageUtil.h"

#include <gtest/gtest.h>

namespace fx_conversion_column_test {

TEST(QXFxConversionColumnTest, columnsInTableOrder) {
    const QXLanguageType saved = QXLanguageUtil::currentAPPLanguageType();
    QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeSimplifiedChinese);
    const struct {
        QXFxConversionColumn column;
        const char *title;
        const char *identifier;
        double width;
        Qt::Alignment alignment;
    } rows[] = {
        {QXFxConversionColumn::time, "日期", "com.iquarn.fxConversion.timeColumnId", 139, Qt::AlignLeft},
        {QXFxConversionColumn::fromCurrency, "初始货币", "com.iquarn.fxConversion.fromColumnId", 130,
         Qt::AlignRight},
        {QXFxConversionColumn::toCurrency, "兑换货币", "com.iquarn.fxConversion.toColumnId", 130,
         Qt::AlignRight},
        {QXFxConversionColumn::rate, "汇率", "com.iquarn.fxConversion.rateColumnId", 60, Qt::AlignRight},
    };
    const QList<QXFxConversionColumn> &cases = QXFxConversionColumnAllCases();
    ASSERT_EQ(cases.size(), 4);
    EXPECT_EQ(&cases, &QXFxConversionColumnAllCases());
    double total = 0;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const auto &row = rows[i];
        EXPECT_EQ(cases[i], row.column) << i;
        EXPECT_EQ(QXFxConversionColumnTitle(row.column), QString::fromUtf8(row.title)) << i;
        EXPECT_EQ(QXFxConversionColumnIdentifier(row.column), QString::fromLatin1(row.identifier)) << i;
        EXPECT_EQ(QXFxConversionColumnWidth(row.column), row.width) << i;
        EXPECT_EQ(QXFxConversionColumnAlignment(row.column), row.alignment) << i;
        total += QXFxConversionColumnWidth(cases[i]);
    }
    EXPECT_EQ(total, 459);
    QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeEnglish);
    EXPECT_EQ(QXFxConversionColumnTitle(QXFxConversionColumn::fromCurrency),
              QStringLiteral("Initial Currency"))
        << "looked up anew on every call";
    QXLanguageUtil::resetAPPLanguageTypeForTesting(saved);
}

} // namespace fx_conversion_column_test
