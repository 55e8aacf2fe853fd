#include "ui/tables/QXCustomHeaderView.h"

#include "ui/appearance/QXPalette.h"
#include "ui/tables/QXTableColumn.h"
#include "ui/views/QXCoordinates.h"
#include "ui/views/QXCursorMarks.h"

#include <QApplication>
#include <QChildEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cmath>

// ---- geometry ----------------------------------------------------------------------------------

QXCustomHeaderGeometry::FrameLine QXCustomHeaderGeometry::frameLine(const QRectF &bounds,
                                                                    QXCutsomHeaderSeperateStyle style) {
    FrameLine frame;
    if (style == QXCutsomHeaderSeperateStyle::dividerWidthLine) {
        // Along the bottom edge: y 0 of the bottom-up drawing.
        const double y = QXCoordinates::flippedY(0, bounds.height()) + bounds.y();
        frame.isLine = true;
        frame.line = QLineF(bounds.x(), y, bounds.x() + bounds.width(), y);
        frame.width = 1.5;
    } else {
        // Widened past the sides, so only the top and bottom lines show (1 point each).
        frame.rect = bounds.adjusted(-4, 0, 4, 0);
        frame.width = 2;
    }
    return frame;
}

QList<QLineF> QXCustomHeaderGeometry::separatorLines(const QList<QRectF> &cells, QXCutsomHeaderSeperateStyle style) {
    QList<QLineF> lines;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QRectF &f = cells.at(i);
        const double x = f.x() + f.width();
        if (style == QXCutsomHeaderSeperateStyle::defaultStyle) {
            lines.append(QLineF(x, f.y(), x, f.y() + f.height()));
        } else {
            if (i == cells.size() - 1) continue;
            const double h = f.height();
            lines.append(QLineF(x, f.y() + 0.25 * h, x, f.y() + h - 0.25 * h));
        }
    }
    return lines;
}

QList<QRectF> QXCustomHeaderGeometry::gridRects(const QList<QRectF> &cells, QXCutsomHeaderSeperateStyle style,
                                                bool firstGridLineEnabled, bool lastGridLineEnabled) {
    QList<QRectF> rects;
    if (style != QXCutsomHeaderSeperateStyle::defaultStyle) return rects;
    const qsizetype last = cells.size() - 1;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i == 0 && !firstGridLineEnabled) continue;
        if (i == last && !lastGridLineEnabled) continue;
        rects.append(cells.at(i));
    }
    return rects;
}

bool QXCustomHeaderGeometry::isOnSeparator(const QList<QLineF> &separators, const QPointF &point) {
    // A 2-wide stroke with round caps: everything within 1 of the segment.
    constexpr double radius = 1.0;
    for (const QLineF &line : separators) {
        const QPointF d = line.p2() - line.p1();
        const double lengthSquared = d.x() * d.x() + d.y() * d.y();
        double t = 0;
        if (lengthSquared > 0) {
            t = ((point.x() - line.x1()) * d.x() + (point.y() - line.y1()) * d.y()) / lengthSquared;
            t = std::clamp(t, 0.0, 1.0);
        }
        const QPointF nearest = line.p1() + t * d;
        if (std::hypot(point.x() - nearest.x(), point.y() - nearest.y()) <= radius + 1e-9) return true;
    }
    return false;
}

// ---- background view ---------------------------------------------------------------------------

QXCustomHeaderBackgroundView::QXCustomHeaderBackgroundView(QXCustomHeaderViewBase *header, QWidget *parent)
    : QWidget(parent)
    , m_header(header)
    , m_gridColor(QXPalette::C016())
    , m_seperatColor(QXPalette::C016()) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void QXCustomHeaderBackgroundView::setGridColor(const APPColor &color) {
    if (color == m_gridColor) return;
    m_gridColor = color;
    update();
}

void QXCustomHeaderBackgroundView::setSeperatColor(const APPColor &color) {
    m_seperatColor = color;
    update();
}

void QXCustomHeaderBackgroundView::setSeperateStyle(QXCutsomHeaderSeperateStyle style) {
    m_seperateStyle = style;
    repaint();
}

void QXCustomHeaderBackgroundView::setBackgroundColor(const std::optional<APPColor> &color) {
    m_backgroundColor = color;
    update();
}

QList<QRectF> QXCustomHeaderBackgroundView::cellFrames() const {
    QList<QRectF> frames;
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // Cells of hidden columns are not shown and take no room.
        if (!widget || widget->isHidden() || widget->width() <= 0) continue;
        frames.append(QRectF(widget->geometry()));
    }
    return frames;
}

QList<QLineF> QXCustomHeaderBackgroundView::separatorLines() const {
    return QXCustomHeaderGeometry::separatorLines(cellFrames(), m_seperateStyle);
}

Qt::CursorShape QXCustomHeaderBackgroundView::cursorShapeAt(const QPointF &point) const {
    return QXCustomHeaderGeometry::isOnSeparator(separatorLines(), point) ? Qt::SplitHCursor : Qt::ArrowCursor;
}

void QXCustomHeaderBackgroundView::updateCursorAt(const QPointF &point) {
    // A cursor another view took over stays as it is.
    if (QXCursorMarks::currentCursorIdentifier() == QXCursorMarks::ignoreCursorIdentifier()) return;
    const Qt::CursorShape shape = cursorShapeAt(point);
    if (cursor().shape() != shape) setCursor(shape);
}

void QXCustomHeaderBackgroundView::childEvent(QChildEvent *event) {
    QWidget::childEvent(event);
    if (auto *widget = qobject_cast<QWidget *>(event->child())) {
        if (event->added()) {
            widget->installEventFilter(this);
            widget->setMouseTracking(true);
        } else if (event->removed()) {
            widget->removeEventFilter(this);
        }
    } else if (event->removed()) {
        event->child()->removeEventFilter(this);
    }
}

bool QXCustomHeaderBackgroundView::forwardResizeDrag(QWidget *source, QEvent *event) {
    if (!m_header) return false;
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF here = source == this ? mouse->position() : QPointF(source->mapTo(this, mouse->position().toPoint()));
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        if (mouse->button() != Qt::LeftButton || !QXCustomHeaderGeometry::isOnSeparator(separatorLines(), here))
            return false;
        m_forwarding = true;
    } else if (!m_forwarding) {
        return false;
    }
    QWidget *target = m_header->viewport();
    const QPointF global = mouse->globalPosition();
    const QPointF local = target->mapFromGlobal(mapToGlobal(here));
    QMouseEvent forwarded(type, local, global, mouse->button(), mouse->buttons(), mouse->modifiers());
    QCoreApplication::sendEvent(target, &forwarded);
    if (type == QEvent::MouseButtonRelease) m_forwarding = false;
    return true;
}

bool QXCustomHeaderBackgroundView::eventFilter(QObject *watched, QEvent *event) {
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget && widget->parentWidget() == this) {
        if (event->type() == QEvent::MouseMove && !m_forwarding)
            updateCursorAt(QPointF(widget->mapTo(this, static_cast<QMouseEvent *>(event)->position().toPoint())));
        if (forwardResizeDrag(widget, event)) return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool QXCustomHeaderBackgroundView::event(QEvent *event) {
    switch (event->type()) {
    case QEvent::Enter:
        updateCursorAt(static_cast<QEnterEvent *>(event)->position());
        break;
    case QEvent::MouseMove:
        if (!m_forwarding) updateCursorAt(static_cast<QMouseEvent *>(event)->position());
        break;
    default:
        break;
    }
    if (forwardResizeDrag(this, event)) return true;
    return QWidget::event(event);
}

void QXCustomHeaderBackgroundView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QRectF bounds = rect();
    painter.fillRect(bounds, (m_backgroundColor ? *m_backgroundColor : QXPalette::C001()).correctParam());

    const QColor grid = m_gridColor.correctParam();
    const QXCustomHeaderGeometry::FrameLine frame = QXCustomHeaderGeometry::frameLine(bounds, m_seperateStyle);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(grid, frame.width));
    if (frame.isLine)
        painter.drawLine(frame.line);
    else
        painter.drawRect(frame.rect);

    const QList<QRectF> cells = cellFrames();
    painter.setPen(QPen(grid, 1));
    for (const QRectF &cell : QXCustomHeaderGeometry::gridRects(cells, m_seperateStyle, m_firstGridLineEnabled,
                                                                 m_lastGridLineEnabled))
        painter.drawRect(cell);

    painter.setPen(QPen(m_seperatColor.correctParam(), 1));
    for (const QLineF &line : QXCustomHeaderGeometry::separatorLines(cells, m_seperateStyle)) painter.drawLine(line);
}

void QXCustomHeaderBackgroundView::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    // The header's viewport scrolls its children sideways with the table: the background stays
    // put and the cells follow their columns instead.
    if (pos() != QPoint(0, 0) && m_header) m_header->layoutCells();
}

// ---- header ------------------------------------------------------------------------------------

QXCustomHeaderViewBase::QXCustomHeaderViewBase(CellFactory factory, CellTest cellTest, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_factory(std::move(factory))
    , m_cellTest(std::move(cellTest))
    , m_seperatColor(QXPalette::C016()) {
    m_backgroundView = new QXCustomHeaderBackgroundView(this, viewport());
    m_backgroundView->hide();
    auto relayout = [this] { layoutCells(); };
    connect(this, &QHeaderView::sectionResized, this, relayout);
    connect(this, &QHeaderView::sectionMoved, this, relayout);
    connect(this, &QHeaderView::sectionCountChanged, this, relayout);
    connect(this, &QHeaderView::geometriesChanged, this, relayout);
    connect(&APPAppearanceManager::sharedManager(), &APPAppearanceManager::themChanged, this,
            [this] { updateAppearance(); });
}

QXCustomHeaderViewBase::~QXCustomHeaderViewBase() = default;

void QXCustomHeaderViewBase::setHeaderHeight(double height) {
    m_height = height;
    updateGeometry();
    emit geometriesChanged();
    viewport()->update();
}

void QXCustomHeaderViewBase::setBackgroundColor(const std::optional<APPColor> &color) {
    m_backgroundColor = color;
    m_backgroundView->setBackgroundColor(color);
    viewport()->update();
}

void QXCustomHeaderViewBase::setSeperatColor(const APPColor &color) {
    m_seperatColor = color;
    m_backgroundView->setSeperatColor(color);
}

void QXCustomHeaderViewBase::setSeperateStyle(QXCutsomHeaderSeperateStyle style) {
    m_seperateStyle = style;
    m_backgroundView->setSeperateStyle(style);
}

void QXCustomHeaderViewBase::setFirstGridLineEnabled(bool enabled) {
    m_firstGridLineEnabled = enabled;
    m_backgroundView->setFirstGridLineEnabled(enabled);
}

void QXCustomHeaderViewBase::setLastGridLineEnabled(bool enabled) {
    m_lastGridLineEnabled = enabled;
    m_backgroundView->setLastGridLineEnabled(enabled);
}

QList<QWidget *> QXCustomHeaderViewBase::reuseHeaderViews() const {
    QList<QWidget *> views;
    for (const QPointer<QWidget> &view : m_reuseHeaderViews)
        if (view) views.append(view.data());
    return views;
}

QSize QXCustomHeaderViewBase::sizeHint() const {
    return QSize(QHeaderView::sizeHint().width(), int(std::lround(m_height)));
}

void QXCustomHeaderViewBase::showEvent(QShowEvent *event) {
    QHeaderView::showEvent(event);
    if (m_isViewDidAppeared) return;
    m_isViewDidAppeared = true;
    setupBackgroundView();
}

void QXCustomHeaderViewBase::resizeEvent(QResizeEvent *event) {
    QHeaderView::resizeEvent(event);
    layoutCells();
}

void QXCustomHeaderViewBase::paintEvent(QPaintEvent *) {
    // The cells stand for the sections: only the fill shows where the background does not lie.
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), (m_backgroundColor ? *m_backgroundColor : QXPalette::C001()).correctParam());
}

void QXCustomHeaderViewBase::setupBackgroundView() {
    m_backgroundView->setGeometry(viewport()->rect());
    m_backgroundView->show();
    m_backgroundView->raise();
    updateAppearance();
    reloadData();
}

QList<QWidget *> QXCustomHeaderViewBase::cellWidgets() const {
    QList<QWidget *> cells;
    for (QObject *child : m_backgroundView->children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && asCell(widget)) cells.append(widget);
    return cells;
}

QWidget *QXCustomHeaderViewBase::cellWidgetForIdentifier(const QString &identifier) const {
    for (QObject *child : m_backgroundView->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        QXCustomHeaderViewCell *cell = asCell(widget);
        if (!cell) continue;
        const auto column = cell->tableColumn();
        if (column && column->identifier() == identifier) return widget;
    }
    return nullptr;
}

void QXCustomHeaderViewBase::updateAppearance() {
    m_backgroundView->setGridColor(QXPalette::C016());
    // The owner's separator colour stays (themed colours follow the theme by their identifier).
    m_backgroundView->setSeperatColor(m_seperatColor);
}

void QXCustomHeaderViewBase::moveAllCellsToPool() {
    const QList<QObject *> children = m_backgroundView->children();
    for (QObject *child : children) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget) continue;
        widget->hide();
        widget->setParent(this); // kept (hidden) by the header while it waits
        m_reuseHeaderViews.append(widget);
    }
}

QWidget *QXCustomHeaderViewBase::dequeueReusableCell() {
    m_reuseHeaderViews.removeAll(QPointer<QWidget>());
    QWidget *widget = nullptr;
    if (!m_reuseHeaderViews.isEmpty() && asCell(m_reuseHeaderViews.first().data())) {
        widget = m_reuseHeaderViews.first().data();
        m_reuseHeaderViews.removeAll(QPointer<QWidget>(widget));
    } else {
        widget = m_factory ? m_factory() : nullptr;
    }
    QXCustomHeaderViewCell *cell = asCell(widget);
    if (!cell) return widget;
    QPointer<QXCustomHeaderViewBase> self(this);
    QPointer<QWidget> sender(widget);
    cell->setCellAction([self, sender] {
        if (self && sender) self->handleViewView(sender.data());
    });
    return widget;
}

void QXCustomHeaderViewBase::handleViewView(QWidget *sender) {
    if (!m_target || !m_action || !asCell(sender)) return;
    QPointer<QWidget> cell(sender);
    auto action = m_action;
    QTimer::singleShot(0, m_target.data(), [cell, action] {
        if (cell) action(cell.data());
    });
}

QRect QXCustomHeaderViewBase::cellFrameAt(int visual) const {
    const int logical = logicalIndex(visual);
    return QRect(sectionViewportPosition(logical), 0, sectionSize(logical), int(std::lround(m_height)));
}

void QXCustomHeaderViewBase::reloadData() {
    if (!m_isViewDidAppeared) return;
    m_backgroundView->setGeometry(viewport()->rect());
    if (!model()) return;
    moveAllCellsToPool();
    const auto *source = dynamic_cast<const QXTableColumnSource *>(model());
    for (int visual = 0; visual < count(); ++visual) {
        QWidget *widget = dequeueReusableCell();
        QXCustomHeaderViewCell *cell = asCell(widget);
        if (!cell) {
            delete widget;
            continue;
        }
        cell->setTableColumn(source ? source->tableColumnAtIndex(logicalIndex(visual)) : nullptr);
        widget->setParent(m_backgroundView);
        const QRect frame = cellFrameAt(visual);
        widget->setGeometry(frame);
        widget->setVisible(frame.width() > 0);
    }
    m_backgroundView->update();
}

void QXCustomHeaderViewBase::layoutCells() {
    if (!m_isViewDidAppeared) return;
    QList<QWidget *> children;
    for (QObject *child : m_backgroundView->children())
        if (auto *widget = qobject_cast<QWidget *>(child)) children.append(widget);
    if (!model() || children.size() != count()) {
        // The columns changed under the cells: none show until the next reloadData().
        if (!children.isEmpty()) moveAllCellsToPool();
        children.clear();
    }
    bool cellsOnly = true;
    for (QWidget *widget : children) cellsOnly = cellsOnly && asCell(widget);
    if (!children.isEmpty() && cellsOnly) {
        const auto *source = dynamic_cast<const QXTableColumnSource *>(model());
        for (int visual = 0; visual < children.size(); ++visual) {
            QWidget *widget = children.at(visual);
            const QRect frame = cellFrameAt(visual);
            if (widget->geometry() != frame) widget->setGeometry(frame);
            widget->setVisible(frame.width() > 0);
            // After a column move the cells take the columns now at their places.
            if (source) {
                QXCustomHeaderViewCell *cell = asCell(widget);
                const auto column = source->tableColumnAtIndex(logicalIndex(visual));
                if (cell->tableColumn() != column) cell->setTableColumn(column);
            }
        }
    }
    if (m_backgroundView->geometry() != viewport()->rect()) m_backgroundView->setGeometry(viewport()->rect());
    m_backgroundView->update();
}
