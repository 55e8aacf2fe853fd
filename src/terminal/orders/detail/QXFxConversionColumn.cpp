#include "terminal/orders/detail/QXFxConversionColumn.h"

#include "core/utilities/QXLanguageUtil.h"

#include <QVariantMap>

#include <array>

namespace {

struct FxConversionColumnRow {
    QXFxConversionColumn column;
    const char *titleKey;
    const char *defaultTitle;
    const char *identifier;
    double width;
};

constexpr std::array<FxConversionColumnRow, 4> kFxConversionColumns{{
    {QXFxConversionColumn::time, "desktop_comm_common_date", "日期", "com.iquarn.fxConversion.timeColumnId",
     139},
    {QXFxConversionColumn::fromCurrency, "desktop_comm_common_initial_currency", "初始货币",
     "com.iquarn.fxConversion.fromColumnId", 130},
    {QXFxConversionColumn::toCurrency, "desktop_comm_common_converted_currency", "兑换货币",
     "com.iquarn.fxConversion.toColumnId", 130},
    {QXFxConversionColumn::rate, "desktop_comm_common_forex", "汇率", "com.iquarn.fxConversion.rateColumnId",
     60},
}};

const FxConversionColumnRow &fxConversionColumnRow(QXFxConversionColumn column) {
    for (const FxConversionColumnRow &row : kFxConversionColumns)
        if (row.column == column) return row;
    return kFxConversionColumns.front();
}

} // namespace

QString QXFxConversionColumnTitle(QXFxConversionColumn column) {
    const FxConversionColumnRow &row = fxConversionColumnRow(column);
    return localizedString(QString::fromLatin1(row.titleKey), QVariantMap(), row.defaultTitle);
}

QString QXFxConversionColumnIdentifier(QXFxConversionColumn column) {
    return QString::fromLatin1(fxConversionColumnRow(column).identifier);
}

double QXFxConversionColumnWidth(QXFxConversionColumn column) {
    return fxConversionColumnRow(column).width;
}

Qt::Alignment QXFxConversionColumnAlignment(QXFxConversionColumn column) {
    return column == QXFxConversionColumn::time ? Qt::AlignLeft : Qt::AlignRight;
}

const QList<QXFxConversionColumn> &QXFxConversionColumnAllCases() {
    static const QList<QXFxConversionColumn> cases = [] {
        QList<QXFxConversionColumn> all;
        for (const FxConversionColumnRow &row : kFxConversionColumns)
            all.append(row.column);
        return all;
    }();
    return cases;
}
