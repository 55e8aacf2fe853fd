#include "ui/tables/QXOutlineView.h"

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/QXPalette.h"
#include "ui/tables/QXTableColumn.h"

#include <QHeaderView>
#include <QPainter>

QXOutlineView::QXOutlineView(QWidget *parent)
    : QTreeView(parent) {
    setRootIsDecorated(false);
    setIndentation(0);
    setItemsExpandable(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setUniformRowHeights(true);
    viewport()->setAutoFillBackground(false);
    connect(&APPAppearanceManager::sharedManager(), &APPAppearanceManager::themChanged, this,
            [this] { themeChangeAction(); });
}

void QXOutlineView::setGridStyleMask(quint64 mask) {
    m_gridStyleMask = mask;
    viewport()->update();
}

void QXOutlineView::themeChangeAction() {
    const auto *source = dynamic_cast<const QXTableColumnSource *>(model());
    if (source && model()) {
        for (int i = 0; i < model()->columnCount(); ++i)
            if (const auto column = source->tableColumnAtIndex(i)) column->headerCell().setTextColor(QXPalette::C103());
    }
    header()->viewport()->update();
    viewport()->update();
}

QList<QRect> QXOutlineView::gridLines() const {
    QList<QRect> lines;
    if (m_gridStyleMask != 2 || !model() || model()->columnCount(rootIndex()) == 0) return lines;
    const int height = viewport()->height();
    for (QModelIndex index = indexAt(QPoint(0, 0)); index.isValid(); index = indexBelow(index)) {
        const QRect row = visualRect(index);
        if (row.top() > height) break;
        lines.append(QRect(0, row.bottom(), viewport()->width(), 1));
    }
    return lines;
}

void QXOutlineView::paintEvent(QPaintEvent *event) {
    QTreeView::paintEvent(event);
    const QList<QRect> lines = gridLines();
    if (lines.isEmpty()) return;
    QPainter painter(viewport());
    const QColor color = palette().color(QPalette::Mid);
    for (const QRect &line : lines) painter.fillRect(line, color);
}
