#include "terminal/market/boards/QXActivityColumnFactory.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/tables/QXTableColumn.h"

#include <algorithm>
#include <cmath>

double QXActivityColumnFactory::clampWidth(double width) {
    if (!std::isfinite(width)) return minWidth;
    return std::clamp(width, minWidth, maxWidth);
}

// ---- columns -----------------------------------------------------------------------------------

std::shared_ptr<QXTableColumn> QXActivityColumnFactory::tableColumnWithIdentifier(const QString &identifier,
                                                                                  const QString &title,
                                                                                  const QString &sortKey,
                                                                                  double width) {
    std::shared_ptr<QXTableColumn> column = QXTableColumn::columnWithIdentifier(identifier, title, width);
    column->setSortKey(sortKey);
    column->setMinWidth(minWidth, maxWidth);
    column->setWidth(width);
    column->setDefaultWidth(width);
    column->headerCell().setLeftPadding(10);
    if (identifier == QLatin1String("com.iquarn.activity.change") ||
        identifier == QLatin1String("com.iquarn.activity.triggerPrice"))
        column->headerCell().setAlignment(Qt::AlignRight);
    return column;
}

std::shared_ptr<QXTableColumn> QXActivityColumnFactory::triggerTimeColumn() {
    return tableColumnWithIdentifier(QStringLiteral("com.iquarn.activity.triggerTime"),
                                     localizedString(QStringLiteral("desktop_mac_common_com.iquarn.activity.triggerTimeNameKey")),
                                     QString(), 80);
}

std::shared_ptr<QXTableColumn> QXActivityColumnFactory::symbolColumn() {
    return tableColumnWithIdentifier(QStringLiteral("com.iquarn.activity.symbol"),
                                     localizedString(QStringLiteral("desktop_mac_common_com.iquarn.activity.triggerSymbolNameKey")),
                                     QString(), 160);
}

std::shared_ptr<QXTableColumn> QXActivityColumnFactory::triggerConditionColumn() {
    return tableColumnWithIdentifier(
        QStringLiteral("com.iquarn.activity.triggerCondition"),
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.activity.triggerConditionNameKey")), QString(), 150);
}

std::shared_ptr<QXTableColumn> QXActivityColumnFactory::triggerPriceColumn() {
    return tableColumnWithIdentifier(QStringLiteral("com.iquarn.activity.triggerPrice"),
                                     localizedString(QStringLiteral("desktop_mac_common_com.iquarn.activity.triggerPriceNameKey")),
                                     QString(), 80);
}

std::shared_ptr<QXTableColumn> QXActivityColumnFactory::triggerChangeColumn() {
    return tableColumnWithIdentifier(
        QStringLiteral("com.iquarn.activity.change"),
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.activity.triggerChangeRateNameKey")), QString(), 100);
}
