#include "ui/views/QXViewController.h"

#include "platform/dispatch.h"
#include "platform/log.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXControlHelpers.h"
#include "ui/views/QXView.h"

#include <QColorDialog>
#include <QEvent>
#include <QMetaObject>

namespace {

// The shared panel and the controller it reports to.
QPointer<QColorDialog> vcSharedPanel;
QPointer<QXViewController> vcPanelTarget;

QColorDialog *vcEnsurePanel() {
    if (vcSharedPanel) return vcSharedPanel;
    auto *panel = new QColorDialog();
    // Our own panel, so its colour changes reach us wherever the desktop's dialog would not.
    panel->setOption(QColorDialog::DontUseNativeDialog, true);
    panel->setModal(false);
    panel->setAttribute(Qt::WA_QuitOnClose, false);
    QObject::connect(panel, &QColorDialog::currentColorChanged, panel, [](const QColor &color) {
        if (vcPanelTarget) vcPanelTarget->changeColor(color);
    });
    QObject::connect(panel, &QColorDialog::finished, panel, [panel](int) {
        // Only the controller that opened the panel hears that it closed.
        if (vcPanelTarget) vcPanelTarget->colorPanelWillClose(panel->currentColor());
    });
    vcSharedPanel = panel;
    return panel;
}

} // namespace

QXViewController::QXViewController(QObject *parent)
    : QObject(parent) {}

QXViewController::QXViewController(const QRectF &frame, QObject *parent)
    : QObject(parent)
    , m_cachedRect(frame) {}

QXViewController::QXViewController(QWidget *view, QObject *parent)
    : QObject(parent)
    , m_cachedView(view) {}

QXViewController::~QXViewController() {
    if (vcSharedPanel && vcSharedPanel->isVisible() && (!vcPanelTarget || vcPanelTarget == this)) {
        vcPanelTarget = nullptr;
        vcSharedPanel->close();
    }
    if (vcPanelTarget == this) vcPanelTarget = nullptr;
    const char *className = metaObject()->className();
    qx::log::debug("dealloc %1", QString::fromLatin1(className));
    // A controller owned by its own view (or a widget inside it) is going because the view is:
    // the view must not be deleted a second time from here.
    const auto ownedBy = [this](const QObject *view) {
        for (const QObject *p = parent(); p; p = p->parent())
            if (p == view) return true;
        return false;
    };
    if (m_view) {
        m_view->removeEventFilter(this);
        // A view nobody else holds goes with its controller.
        if (!m_view->parentWidget() && !ownedBy(m_view)) delete m_view.data();
    }
    if (m_cachedView && m_cachedView != m_view && !m_cachedView->parentWidget() && !ownedBy(m_cachedView))
        delete m_cachedView.data();
}

QWidget *QXViewController::view() {
    if (!m_viewLoaded && !m_loading) {
        m_loading = true;
        loadView();
        m_loading = false;
        m_viewLoaded = true;
        viewDidLoad();
    }
    return m_view;
}

void QXViewController::setView(QWidget *view) {
    if (m_view == view) return;
    if (m_view) m_view->removeEventFilter(this);
    m_view = view;
    if (view) watch(view);
    if (!m_loading) m_viewLoaded = true;
}

void QXViewController::loadView() {
    QWidget *view = m_cachedView;
    if (!view) {
        // Only the zero rectangle means "no frame given".
        const QRect frame =
            m_cachedRect == QRectF() ? QRect(QPoint(), qx_defaultInstanceSize) : m_cachedRect.toRect();
        view = QXView::instanceWithFrame(frame);
    }
    setQx_backgroundColor(view, QXPalette::C001());
    setView(view);
}

void QXViewController::watch(QWidget *view) {
    view->installEventFilter(this);
}

bool QXViewController::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_view) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
        // A window coming back from the task bar is not an appearance.
        if (event->spontaneous()) break;
        viewWillAppear();
        {
            const quint64 generation = ++m_appearGeneration;
            QPointer<QXViewController> self(this);
            qx::dispatch::postToMain([self, generation] {
                if (self && self->m_appearGeneration == generation && self->m_viewHadAppeared)
                    self->viewDidAppear();
            });
        }
        break;
    case QEvent::Hide:
        if (event->spontaneous()) break;
        ++m_appearGeneration;
        viewWillDisappear();
        viewDidDisappear();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void QXViewController::viewWillAppear() {
    m_viewHadAppeared = true;
    if (m_willAppear) m_willAppear();
}

void QXViewController::viewDidAppear() {
    if (m_didAppear) m_didAppear();
}

void QXViewController::viewWillDisappear() {
    if (m_willDisappear) m_willDisappear();
}

void QXViewController::viewDidDisappear() {
    m_viewHadAppeared = false;
    if (m_didDisappear) m_didDisappear();
}

QColorDialog *QXViewController::pickColorWithResult(ColorCallback result) {
    return pickColorWithChanged({}, std::move(result));
}

QColorDialog *QXViewController::pickColorWithChanged(ColorCallback changed, ColorCallback result) {
    m_colorPickChanged = std::move(changed);
    m_colorPickResult = std::move(result);
    QColorDialog *panel = vcEnsurePanel();
    vcPanelTarget = this;
    panel->show();
    return panel;
}

void QXViewController::changeColor(const QColor &color) {
    if (m_colorPickResult) m_colorPickResult(color);
}

void QXViewController::colorPanelWillClose(const QColor &color) {
    if (m_colorPickResult) m_colorPickResult(color);
}

QColorDialog *QXViewController::sharedColorPanel() {
    return vcSharedPanel;
}

QXViewController *QXViewController::colorPanelTarget() {
    return vcPanelTarget;
}

QColorDialog *QXViewController::ensureSharedColorPanel() {
    return vcEnsurePanel();
}

void QXViewController::clearColorPanelTarget() {
    vcPanelTarget = nullptr;
}

// ---- QXCollectionViewItem ------------------------------------------------------------------

namespace {

// Eats the clicks of an item view whose item refuses them.
class QXItemClickBlocker : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

void QXCollectionViewItem::loadView() {
    setView(new QXClickableView());
}

void QXCollectionViewItem::setDisableClick(bool disable) {
    m_disableClick = disable;
    QWidget *itemView = view();
    if (!itemView) return;
    if (auto *clickable = qobject_cast<QXClickableView *>(itemView)) clickable->setDisableClick(disable);
    auto *blocker = itemView->findChild<QXItemClickBlocker *>(QString(), Qt::FindDirectChildrenOnly);
    if (disable && !blocker) {
        blocker = new QXItemClickBlocker(itemView);
        itemView->installEventFilter(blocker);
    } else if (!disable && blocker) {
        delete blocker;
    }
}

void QXCollectionViewItem::prepareForReuse() {
    m_reuse.sendNext(qx::Unit{});
}

qx::Signal<qx::Unit> QXCollectionViewItem::rac_prepareForReuseSignal() {
    return m_reuse.signal();
}
