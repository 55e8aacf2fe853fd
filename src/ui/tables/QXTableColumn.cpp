#include "ui/tables/QXTableColumn.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<QXTableColumn> QXTableColumn::columnWithIdentifier(const QString &identifier, const QString &title,
                                                                   double width) {
    auto column = std::make_shared<QXTableColumn>(identifier);
    column->setTitle(title);
    column->setWidth(width);
    return column;
}

std::shared_ptr<QXTableColumn> QXTableColumn::columnWithIdentifier(const QString &identifier, const QString &title) {
    return columnWithIdentifier(identifier, title, 100);
}

std::shared_ptr<QXTableColumn> QXTableColumn::columnWithIdentifier(const QString &identifier, double width) {
    return columnWithIdentifier(identifier, QStringLiteral("Column Name"), width);
}

std::shared_ptr<QXTableColumn> QXTableColumn::columnWithIdentifier(const QString &identifier) {
    return columnWithIdentifier(identifier, QString(), 100);
}

QXTableColumn::QXTableColumn(QString identifier)
    : m_identifier(std::move(identifier)) {}

void QXTableColumn::setWidth(double width) {
    if (std::isnan(width)) return;
    m_width = std::clamp(width, m_minWidth, std::max(m_minWidth, m_maxWidth));
}

void QXTableColumn::setMinWidth(double minWidth, double maxWidth) {
    m_minWidth = minWidth;
    m_maxWidth = maxWidth;
    setWidth(m_width);
}

std::optional<qx::Value> QXTableDictionaryRow::valueForKey(const QString &key) const {
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd()) return std::nullopt;
    return *found;
}
