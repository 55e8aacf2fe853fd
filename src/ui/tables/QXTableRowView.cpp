#include "ui/tables/QXTableRowView.h"

#include "ui/appearance/QXPalette.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <cmath>

std::optional<APPColor> QXTableRowBackground::rowColorFor(qint64 row, const Colors &colors) {
    if (colors.oddRowColor || colors.evenRowColor) return (row % 2 == 1) ? colors.oddRowColor : colors.evenRowColor;
    return colors.rowColor;
}

QList<APPColor> QXTableRowBackground::layers(const std::optional<APPColor> &rowColor, const State &state) {
    QList<APPColor> fills;
    if (rowColor) fills.append(*rowColor);
    if (state.hovered && (!state.selected || state.ignoreSelected)) fills.append(QXPalette::C040());
    if (state.selected && !state.notDrawSelectedColor && !state.highlightNone) fills.append(QXPalette::C041());
    return fills;
}

void QXTableRowView::setData(const QXTableRow &rowObject, quint64 row) {
    m_rowObject = rowObject;
    setRow(row);
}

void QXTableRowView::paintBackground(QPainter *painter, const QRect &rect, bool selected, bool hovered,
                                     bool highlightNone) const {
    QXTableRowBackground::State state;
    state.selected = selected;
    state.hovered = hovered;
    state.ignoreSelected = m_ignoreSelected;
    state.notDrawSelectedColor = m_notDrawSelectedColor;
    state.highlightNone = highlightNone;
    for (const APPColor &fill : QXTableRowBackground::layers(m_backgroundColor, state))
        painter->fillRect(rect, fill.correctParam());
}

QString QXTableTextCellRenderer::textOf(const std::optional<qx::Value> &value) {
    if (!value || qx::isNullValue(*value)) return QStringLiteral("--");
    if (qx::isDecimalValue(*value)) return value->value<qx::Decimal>().toString();
    const int id = value->metaType().id();
    if (id == QMetaType::Double || id == QMetaType::Float) {
        const double number = value->toDouble();
        if (std::isnan(number)) return QStringLiteral("--");
        return QString::number(number, 'g', 6);
    }
    return value->toString();
}

void QXTableTextCellRenderer::setData(const QXTableRow &rowObject, const std::shared_ptr<QXTableColumn> &column,
                                      quint64) {
    if (!rowObject || !column) {
        m_text = QStringLiteral("--");
        return;
    }
    m_text = textOf(rowObject->valueForKey(column->sortKey().isEmpty() ? column->identifier() : column->sortKey()));
}

void QXTableTextCellRenderer::paint(QPainter *painter, const QStyleOptionViewItem &option) const {
    painter->save();
    painter->setPen(QXPalette::C101().correctParam());
    painter->setFont(option.font);
    const QRect textRect = option.rect.adjusted(10, 0, -10, 0);
    const QString shown = QFontMetrics(option.font).elidedText(m_text, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, int(m_alignment), shown);
    painter->restore();
}
