#include "ui/views/QXViewExtensions.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXBox.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QToolBar>

#include <cmath>

namespace {

QMarginsF extInsets(qreal top, qreal left, qreal bottom, qreal right) {
    return QMarginsF(left, top, right, bottom);
}

// Re-places one subview inside its receiver at every resize of the receiver.
class QXPinnedPlacement : public QObject {
public:
    QXPinnedPlacement(QWidget *receiver, QWidget *subview, bool centered, bool limit, const QMarginsF &insets)
        : QObject(subview)
        , m_receiver(receiver)
        , m_subview(subview)
        , m_centered(centered)
        , m_limit(limit)
        , m_insets(insets) {
        setObjectName(QStringLiteral("qx.pinnedPlacement"));
        receiver->installEventFilter(this);
        place();
    }

    void place() {
        if (!m_receiver || !m_subview || m_subview->parentWidget() != m_receiver) return;
        const QSize size = m_receiver->size();
        m_subview->setGeometry(m_centered ? qx_centeredRect(size, m_subview->sizeHint(), m_limit, m_insets)
                                          : qx_pinnedRect(size, m_insets));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_receiver &&
            (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            place();
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_receiver;
    QWidget *m_subview;
    bool m_centered;
    bool m_limit;
    QMarginsF m_insets;
};

void extPlaceSubview(QWidget *receiver, QWidget *subview, bool centered, bool limit,
                     const QMarginsF &insets) {
    if (!receiver || !subview) return;
    if (!subview->parentWidget()) {
        subview->setParent(receiver);
        subview->show();
    }
    // A new placement replaces an earlier one of the same subview.
    delete subview->findChild<QXPinnedPlacement *>(QStringLiteral("qx.pinnedPlacement"),
                                                   Qt::FindDirectChildrenOnly);
    new QXPinnedPlacement(receiver, subview, centered, limit, insets);
}

const char *const kMouseExitMonitorName = "qx.mouseExitMonitor";

QAbstractScrollArea *extEnclosingScrollArea(const QWidget *view) {
    for (QWidget *ancestor = view ? view->parentWidget() : nullptr; ancestor;
         ancestor = ancestor->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(ancestor);
        if (area && area->viewport() && (area->viewport() == view || area->viewport()->isAncestorOf(view)))
            return area;
    }
    return nullptr;
}

class QXMouseExitMonitor : public QObject {
public:
    QXMouseExitMonitor(QWidget *view, QAbstractScrollArea *area)
        : QObject(view)
        , m_view(view)
        , m_area(area) {
        setObjectName(QLatin1String(kMouseExitMonitorName));
        m_inside = view->underMouse();
        view->installEventFilter(this);
        const auto scrolled = [this] { handleScrollForMouseExit(); };
        m_connections << connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled)
                      << connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    }

    ~QXMouseExitMonitor() override {
        for (const QMetaObject::Connection &connection : std::as_const(m_connections))
            disconnect(connection);
        if (m_view) m_view->removeEventFilter(this);
    }

    void handleScrollForMouseExit() {
        if (!m_view || !m_inside) return;
        const std::optional<QPoint> location = qx_mouseLocationInView(m_view);
        if (!location || m_view->rect().contains(*location)) return;
        m_inside = false;
        m_exitSent = true;
        m_sending = true;
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(m_view, &leave);
        m_sending = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != m_view || m_sending) return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::Enter) {
            m_inside = true;
            m_exitSent = false;
        } else if (event->type() == QEvent::Leave) {
            m_inside = false;
            if (m_exitSent) {
                // Qt's own leave for the hover we already ended.
                m_exitSent = false;
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_view;
    QPointer<QAbstractScrollArea> m_area;
    QList<QMetaObject::Connection> m_connections;
    bool m_inside = false;
    bool m_exitSent = false;
    bool m_sending = false;
};

QXMouseExitMonitor *extMonitorOf(const QWidget *view) {
    if (!view) return nullptr;
    return view->findChild<QXMouseExitMonitor *>(QLatin1String(kMouseExitMonitorName),
                                                 Qt::FindDirectChildrenOnly);
}

} // namespace

QRect qx_pinnedRect(const QSize &receiver, const QMarginsF &insets) {
    const QRectF rect = QRectF(QPointF(0, 0), QSizeF(receiver)).marginsRemoved(insets);
    return rect.toRect();
}

QRect qx_centeredRect(const QSize &receiver, const QSize &subview, bool limit, const QMarginsF &insets) {
    QSizeF size = subview.isValid() ? QSizeF(subview) : QSizeF(0, 0);
    const QRectF bounds(QPointF(0, 0), QSizeF(receiver));
    if (limit) {
        const QRectF allowed = bounds.marginsRemoved(insets);
        // Centred and inside: as large as the nearer insets allow around the centre.
        const qreal maxWidth =
            2 * std::min(bounds.center().x() - allowed.left(), allowed.right() - bounds.center().x());
        const qreal maxHeight =
            2 * std::min(bounds.center().y() - allowed.top(), allowed.bottom() - bounds.center().y());
        size = size.boundedTo(QSizeF(std::max(0.0, maxWidth), std::max(0.0, maxHeight)));
    }
    QRectF rect(QPointF(0, 0), size);
    rect.moveCenter(bounds.center());
    return rect.toRect();
}

void qx_addSubviewPinned(QWidget *receiver, QWidget *subview, qreal top, qreal left, qreal bottom,
                         qreal right) {
    extPlaceSubview(receiver, subview, false, false, extInsets(top, left, bottom, right));
}

void qx_addSubviewCentered(QWidget *receiver, QWidget *subview, bool limit, qreal top, qreal left,
                           qreal bottom, qreal right) {
    extPlaceSubview(receiver, subview, true, limit, extInsets(top, left, bottom, right));
}

QString qx_gridCellName(int row, int column, int columns) {
    return QStringLiteral("VFLObj") + QString::number(row * columns + column);
}

QGridLayout *
qx_addConstraintsWithVisualFormats(QWidget *receiver, int rows, int columns,
                                   std::optional<qreal> verticalSpacing,
                                   const std::function<QWidget *(int row, int column)> &cellMaker,
                                   qreal horizontalSpacing, const QMarginsF &insets) {
    if (!receiver || rows < 1 || columns < 1 || !cellMaker || receiver->layout()) return nullptr;
    auto *grid = new QGridLayout(receiver);
    grid->setContentsMargins(insets.toMargins());
    grid->setHorizontalSpacing(int(std::lround(horizontalSpacing)));
    grid->setVerticalSpacing(int(std::lround(verticalSpacing.value_or(horizontalSpacing))));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            QWidget *cell = cellMaker(row, column);
            if (!cell) continue;
            cell->setObjectName(qx_gridCellName(row, column, columns));
            grid->addWidget(cell, row, column);
        }
    }
    // Equal cells: every row and column stretches alike and ignores its cells' hints.
    for (int row = 0; row < rows; ++row) {
        grid->setRowStretch(row, 1);
        grid->setRowMinimumHeight(row, 0);
    }
    for (int column = 0; column < columns; ++column)
        grid->setColumnStretch(column, 1);
    for (int i = 0; i < grid->count(); ++i) {
        if (QWidget *cell = grid->itemAt(i)->widget())
            cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    return grid;
}

QXBox *qx_makeSeparatorBox(QWidget *parent) {
    auto *box = new QXBox(parent);
    setApp_fillColor(box, QXPalette::C016());
    setApp_borderColor(box, QXPalette::C016());
    return box;
}

void qx_setHiddenIfNeeded(QWidget *view, bool hidden) {
    if (!view || view->isHidden() == hidden) return;
    view->setHidden(hidden);
}

bool qx_isHiddenIfNeeded(const QWidget *view) {
    return view && view->isHidden();
}

void qx_setStringValueIfNeeded(QLineEdit *field, const std::optional<QString> &text) {
    if (!field) return;
    const QString value = text.value_or(QString());
    if (field->text() != value) field->setText(value);
}

void qx_setStringValueIfNeeded(QLabel *label, const std::optional<QString> &text) {
    if (!label) return;
    const QString value = text.value_or(QString());
    if (label->text() != value) label->setText(value);
}

void qx_addSubviewIfNeeded(QWidget *receiver, QWidget *view) {
    if (!receiver || !view || view->parentWidget() == receiver) return;
    view->setParent(receiver);
    view->show();
}

void qx_removeFromSuperviewIfNeeded(QWidget *view) {
    if (!view || !view->parentWidget()) return;
    view->hide();
    view->setParent(nullptr);
}

std::optional<QPoint> qx_mouseLocationInView(const QWidget *view) {
    if (!view || !view->window() || !view->window()->isVisible()) return std::nullopt;
    return view->mapFromGlobal(QCursor::pos());
}

bool qx_isMouseInside(const QWidget *view) {
    const std::optional<QPoint> location = qx_mouseLocationInView(view);
    return location && view->rect().contains(*location);
}

void qx_startMonitoringScrollViewForMouseExit(QWidget *view) {
    if (!view || extMonitorOf(view)) return;
    QAbstractScrollArea *area = extEnclosingScrollArea(view);
    if (!area) return;
    new QXMouseExitMonitor(view, area);
}

void qx_stopMonitoringScrollViewForMouseExit(QWidget *view) {
    delete extMonitorOf(view);
}

bool qx_isMonitoringScrollViewForMouseExit(const QWidget *view) {
    return extMonitorOf(view) != nullptr;
}

void qx_stackViewAddViewAndHideView(QBoxLayout *stack, QWidget *show, QWidget *hide) {
    if (!stack) return;
    if (hide && stack->indexOf(hide) >= 0) hide->hide();
    if (!show) return;
    if (stack->indexOf(show) < 0) stack->addWidget(show);
    show->show();
}

bool qx_containView(const QBoxLayout *stack, const QWidget *view) {
    return stack && view && stack->indexOf(view) >= 0;
}

QToolBar *qx_generalToolBar(QWidget *parent) {
    auto *toolbar = new QToolBar(parent);
    toolbar->setObjectName(QStringLiteral("AppToolbarIdentifier"));
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar->setIconSize(QSize(16, 16));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->toggleViewAction()->setVisible(false); // the user cannot hide or customise it
    toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    return toolbar;
}
