#include "ui/controls/QXSplitViewController.h"

#include "platform/log.h"
#include "ui/views/QXSplitView.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitterHandle>

namespace {

class QXSplitControllerView;

// A divider drawn like the split view's own that refuses the mouse (no drag, no resize cursor)
// while its controller calls it inert.
class QXSplitControllerHandle : public QSplitterHandle {
public:
    QXSplitControllerHandle(Qt::Orientation orientation, QXSplitView *parent,
                            QPointer<QXSplitViewController> controller)
        : QSplitterHandle(orientation, parent)
        , m_view(parent)
        , m_controller(std::move(controller)) {}

    // Divider 0 lies between the first and the second pane (Qt's handle 1).
    int dividerIndex() const {
        if (!m_view) return -1;
        for (int i = 1; i < m_view->count(); ++i)
            if (m_view->handle(i) == this) return i - 1;
        return -1;
    }
    bool isInert() const { return m_controller && m_controller->isDividerInert(dividerIndex()); }
    void applyCursor() {
        if (isInert())
            setCursor(Qt::ArrowCursor);
        else
            setCursor(orientation() == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
    }

protected:
    bool event(QEvent *event) override {
        if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter) applyCursor();
        return QSplitterHandle::event(event);
    }
    void mousePressEvent(QMouseEvent *event) override {
        if (isInert()) return event->ignore();
        QSplitterHandle::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent *event) override {
        if (isInert()) return event->ignore();
        QSplitterHandle::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override {
        if (isInert()) return event->ignore();
        QSplitterHandle::mouseReleaseEvent(event);
    }
    void paintEvent(QPaintEvent *) override {
        // A thin handle reaches a few points into the panes to be easier to grab; only its
        // contents (the divider's own thickness, nothing for a zero divider) is drawn.
        if (!m_view || contentsRect().isEmpty()) return;
        QPainter painter(this);
        painter.fillRect(contentsRect(), m_view->dividerColor());
    }

private:
    QPointer<QXSplitView> m_view;
    QPointer<QXSplitViewController> m_controller;
};

class QXSplitControllerView : public QXSplitView {
public:
    QXSplitControllerView(QXSplitViewController *controller)
        : QXSplitView(Qt::Horizontal)
        , m_controller(controller) {}

protected:
    QSplitterHandle *createHandle() override {
        return new QXSplitControllerHandle(orientation(), this, m_controller);
    }

private:
    QPointer<QXSplitViewController> m_controller;
};

} // namespace

QXSplitViewController::QXSplitViewController(QObject *parent)
    : QXViewController(parent) {}

QXSplitViewController::~QXSplitViewController() {
    const QString className = deallocClassName();
    qx::log::info([&className] { return deallocLogLine(className); });
}

QString QXSplitViewController::deallocLogLine(const QString &className) {
    return QStringLiteral("dealloc ") + QChar(0x10) + className;
}

QString QXSplitViewController::deallocClassName() const {
    // A destructor sees only its own class, so the most derived name is taken while it is known.
    return m_className.isEmpty() ? QString::fromLatin1(metaObject()->className()) : m_className;
}

void QXSplitViewController::loadView() {
    m_className = QString::fromLatin1(metaObject()->className());
    auto *view = new QXSplitControllerView(this);
    // The split view of a 500 × 400 frame, panes side by side.
    view->resize(500, 400);
    view->setQx_dividerThickness(zeroDivider() ? 0 : dividerThickness);
    m_splitView = view;
    setView(view);
}

QXSplitView *QXSplitViewController::splitView() {
    view();
    return m_splitView;
}

void QXSplitViewController::setDisableDividerCursor(bool disable) {
    m_disableDividerCursor = disable;
    refreshDividers();
}

void QXSplitViewController::setNeedDisableCursorIndex(const QList<int> &indexes) {
    m_needDisableCursorIndex = indexes;
    refreshDividers();
}

bool QXSplitViewController::isDividerInert(int dividerIndex) const {
    return m_disableDividerCursor || m_needDisableCursorIndex.contains(dividerIndex);
}

QRectF QXSplitViewController::effectiveRectForDrawnRect(const QRectF &drawnRect, int dividerIndex) {
    if (m_splitView) m_splitView->update();
    return isDividerInert(dividerIndex) ? QRectF() : drawnRect;
}

bool QXSplitViewController::shouldHideDividerAtIndex(int dividerIndex) {
    if (!m_splitView) return true;
    m_splitView->update();
    // Qt hides no divider between two visible panes by itself.
    return !(dividerIndex >= 0 && dividerIndex < m_splitView->count() - 1);
}

void QXSplitViewController::refreshDividers() {
    if (!m_splitView) return;
    for (int i = 1; i < m_splitView->count(); ++i)
        if (auto *handle = dynamic_cast<QXSplitControllerHandle *>(m_splitView->handle(i))) {
            handle->applyCursor();
            handle->update();
        }
}
