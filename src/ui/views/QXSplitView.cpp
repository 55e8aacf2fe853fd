#include "ui/views/QXSplitView.h"

#include "core/utilities/QXLanguageUtil.h"
#include "platform/dispatch.h"
#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/utilities/QXImageTransforms.h"
#include "ui/views/QXSplitAndTabHelpers.h"
#include "ui/views/QXViewController.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <cmath>

QXHook<std::optional<QString>(const QString &shortcutKey)> &QXShortcutDescriptionHook() {
    static QXHook<std::optional<QString>(const QString &)> hook(
        [](const QString &) -> std::optional<QString> { return std::nullopt; });
    return hook;
}

namespace {

constexpr int splitArrowBoxLength = 100;
constexpr int splitTopBoxHeight = 30;

// A divider of the split view: a strip of the view's divider colour.
class QXSplitViewDividerHandle : public QSplitterHandle {
public:
    QXSplitViewDividerHandle(Qt::Orientation orientation, QXSplitView *parent)
        : QSplitterHandle(orientation, parent)
        , m_view(parent) {}

protected:
    void paintEvent(QPaintEvent *) override {
        // Qt may widen a thin handle to make it easier to grab: draw only the divider's own
        // thickness, centred across the handle (nothing for a zero divider).
        const qreal thickness = m_view ? m_view->dividerThickness() : 1;
        if (thickness <= 0) return;
        QRectF line = rect();
        if (orientation() == Qt::Horizontal)
            line = QRectF(line.center().x() - thickness / 2, line.top(), thickness, line.height());
        else
            line = QRectF(line.left(), line.center().y() - thickness / 2, line.width(), thickness);
        QPainter painter(this);
        painter.fillRect(line, m_view ? m_view->dividerColor() : QColor(QXPalette::C015().correctParam()));
    }

private:
    QPointer<QXSplitView> m_view;
};

} // namespace

// ---- QXSplitView ------------------------------------------------------------------------------

QXSplitView::QXSplitView(QWidget *parent)
    : QXSplitView(Qt::Horizontal, parent) {}

QXSplitView::QXSplitView(Qt::Orientation orientation, QWidget *parent)
    : QSplitter(orientation, parent) {
    setChildrenCollapsible(false);
    updateHandleWidth();
    // The divider colour is resolved when drawn: a theme switch only has to redraw.
    APPAppearanceManager::sharedManager().cacheAppearanceSelector(
        this, QStringLiteral("appearanceChanged"), [](QObject *object, const QVariantList &) {
            auto *view = static_cast<QXSplitView *>(object);
            view->update();
            for (int i = 0; i < view->count(); ++i)
                if (QSplitterHandle *h = view->handle(i)) h->update();
        });
}

void QXSplitView::setQx_dividerThickness(qreal thickness) {
    m_dividerThickness = thickness;
    updateHandleWidth();
}

qreal QXSplitView::dividerThickness() const {
    return count() >= 2 ? m_dividerThickness : 0;
}

void QXSplitView::setDividerColorCreator(ColorCreator creator) {
    m_colorCreator = std::move(creator);
    for (int i = 0; i < count(); ++i)
        if (QSplitterHandle *h = handle(i)) h->update();
}

QColor QXSplitView::dividerColor() const {
    if (m_colorCreator)
        if (const std::optional<QColor> color = m_colorCreator(); color && color->isValid()) return *color;
    return QXPalette::C015().correctParam();
}

QSplitterHandle *QXSplitView::createHandle() {
    return new QXSplitViewDividerHandle(orientation(), this);
}

void QXSplitView::updateHandleWidth() {
    // With a single pane the splitter shows no divider at all, so every handle can take the
    // owner's thickness (0 until set, never the style's default).
    setHandleWidth(std::max(0, int(std::lround(m_dividerThickness))));
}

// ---- QXSplitViewItem --------------------------------------------------------------------------

QXSplitViewItem::QXSplitViewItem(QWidget *view, QSplitter *splitter)
    : QObject(view)
    , m_view(view) {
    if (view && splitter) splitter->addWidget(view);
}

QXSplitViewItem *QXSplitViewItem::splitViewItemWithViewController(QXViewController *controller,
                                                                  QSplitter *splitter) {
    QWidget *view = controller ? controller->view() : nullptr;
    return view ? new QXSplitViewItem(view, splitter) : nullptr;
}

QSplitter *QXSplitViewItem::splitter() const {
    return m_view ? qobject_cast<QSplitter *>(m_view->parentWidget()) : nullptr;
}

void QXSplitViewItem::setCollapsed(bool collapsed) {
    if (!m_view || collapsed == m_collapsed) return;
    QSplitter *owner = splitter();
    const int index = owner ? owner->indexOf(m_view) : -1;
    m_collapsed = collapsed;
    if (collapsed) {
        if (index >= 0) {
            const int size = owner->sizes().value(index);
            if (size > 0) m_rememberedThickness = size;
        }
        m_view->hide();
    } else {
        m_view->show();
        if (index >= 0 && m_rememberedThickness > 0) {
            // The remembered size comes out of the nearest visible neighbour, after, else before.
            QList<int> sizes = owner->sizes();
            int neighbour = -1;
            for (int i = index + 1; i < sizes.size() && neighbour < 0; ++i)
                if (owner->widget(i)->isVisibleTo(owner)) neighbour = i;
            for (int i = index - 1; i >= 0 && neighbour < 0; --i)
                if (owner->widget(i)->isVisibleTo(owner)) neighbour = i;
            if (neighbour >= 0) {
                const int total = sizes[index] + sizes[neighbour];
                sizes[index] = std::min(m_rememberedThickness, total);
                sizes[neighbour] = total - sizes[index];
                owner->setSizes(sizes);
            }
        }
    }
    emit collapsedChanged(collapsed);
}

void QXSplitViewItem::setMinimumThickness(qreal thickness) {
    if (!m_view) return;
    const bool vertical = splitter() && splitter()->orientation() == Qt::Vertical;
    setMiniThickness(m_view, thickness, vertical ? m_view->maximumHeight() : m_view->maximumWidth());
}

void QXSplitViewItem::setMaximumThickness(qreal thickness) {
    if (!m_view) return;
    const bool vertical = splitter() && splitter()->orientation() == Qt::Vertical;
    setMiniThickness(m_view, vertical ? m_view->minimumHeight() : m_view->minimumWidth(), thickness);
}

// ---- the divider rules ------------------------------------------------------------------------

double QXSplitDividerArrowAngle(QXLayoutOrientation orientation, bool alignStartSide, bool open) {
    const bool same = alignStartSide == open;
    if (orientation == QXLayoutOrientation::vertical) return same ? 0 : 180;
    return same ? 90 : 270;
}

QString QXSplitDividerToolTip(bool open, const QString &shortcutKey) {
    const QString text = localizedString(open ? QStringLiteral("desktop_comm_common_collapse")
                                              : QStringLiteral("desktop_comm_common_expand"));
    if (!shortcutKey.isEmpty())
        if (const std::optional<QString> description = QXShortcutDescriptionHook()(shortcutKey))
            return text + *description;
    return text;
}

// ---- QXSplitDividerStrip ----------------------------------------------------------------------

QXSplitDividerStrip::QXSplitDividerStrip(QXLayoutOrientation orientation, bool alignStartSide, bool open,
                                         QWidget *parent)
    : QWidget(parent)
    , m_open(open)
    , m_alignStartSide(alignStartSide)
    , m_orientation(orientation) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

QXBox *QXSplitDividerStrip::arrowContainer() {
    if (!m_arrowContainer) {
        m_arrowContainer = new QXBox(this);
        m_arrowContainer->setAttribute(Qt::WA_TransparentForMouseEvents);
        setApp_fillColor(m_arrowContainer, QXPalette::C014());
        m_arrowImageView = new QLabel(m_arrowContainer);
        m_arrowImageView->setAlignment(Qt::AlignCenter);
        layoutStrip();
    }
    return m_arrowContainer;
}

QLabel *QXSplitDividerStrip::arrowImageView() {
    arrowContainer();
    return m_arrowImageView;
}

void QXSplitDividerStrip::setOpen(bool open) {
    m_open = open;
    updateToolTip();
    setupArrowImage();
}

void QXSplitDividerStrip::setOrientation(QXLayoutOrientation orientation) {
    m_orientation = orientation;
    layoutStrip();
}

void QXSplitDividerStrip::toggleAction() {
    if (m_clickAction) {
        m_clickAction();
    } else if (m_bindedItem) {
        m_bindedItem->setCollapsed(m_open);
        setOpen(!m_open);
    }
    if (m_callBackAction) m_callBackAction(m_open);
    didToggle();
}

void QXSplitDividerStrip::updateToolTip() {
    setToolTip(QXSplitDividerToolTip(m_open, toolTipShortcutKey()));
}

void QXSplitDividerStrip::setupArrowImage() {
    m_arrowAngle = QXSplitDividerArrowAngle(m_orientation, m_alignStartSide, m_open);
    QLabel *imageView = arrowImageView();
    // The arrow follows the theme: the themed image is asked for again after every switch.
    const double angle = m_arrowAngle;
    APPAppearanceManager::sharedManager().cacheAppearanceSelector(
        imageView, QStringLiteral("setupArrowImage"), [angle](QObject *object, const QVariantList &) {
            const QImage turned =
                QXImageTransforms::rotateWithAngle(QXImages::dividerArrowNormalImage(), angle);
            static_cast<QLabel *>(object)->setPixmap(QPixmap::fromImage(turned));
        });
    layoutStrip();
}

void QXSplitDividerStrip::enterEvent(QEnterEvent *event) {
    QWidget::enterEvent(event);
    setApp_fillColor(arrowContainer(), QXPalette::C013());
}

void QXSplitDividerStrip::leaveEvent(QEvent *event) {
    QWidget::leaveEvent(event);
    setApp_fillColor(arrowContainer(), QXPalette::C014());
}

void QXSplitDividerStrip::mousePressEvent(QMouseEvent *event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void QXSplitDividerStrip::mouseReleaseEvent(QMouseEvent *event) {
    // A click: pressed and released inside the strip.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click) toggleAction();
}

void QXSplitDividerStrip::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutStrip();
}

void QXSplitDividerStrip::layoutStrip() {
    if (!m_arrowContainer) return;
    if (m_orientation == QXLayoutOrientation::vertical)
        m_arrowContainer->setGeometry(0, (height() - splitArrowBoxLength) / 2, width(), splitArrowBoxLength);
    else
        m_arrowContainer->setGeometry((width() - splitArrowBoxLength) / 2, 0, splitArrowBoxLength, height());
    m_arrowImageView->setGeometry(m_arrowContainer->rect());
}

// ---- QXSplitDividerView -----------------------------------------------------------------------

QXSplitDividerView::QXSplitDividerView(QXLayoutOrientation orientation, bool alignStartSide, QWidget *parent)
    : QXSplitDividerStrip(orientation, alignStartSide, true, parent) {
    backgroundBox()->hide();
    arrowContainer();
    setupArrowImage();
}

QXBox *QXSplitDividerView::backgroundBox() {
    if (!m_backgroundBox) {
        m_backgroundBox = new QXBox(this);
        m_backgroundBox->setAttribute(Qt::WA_TransparentForMouseEvents);
        setApp_fillColor(m_backgroundBox, QXPalette::C031());
        m_backgroundBox->setGeometry(0, 0, width(), splitTopBoxHeight);
    }
    return m_backgroundBox;
}

void QXSplitDividerView::setShortcutkey(const QString &key) {
    m_shortcutkey = key;
    updateToolTip();
}

void QXSplitDividerView::setCollapsed(bool collapsed) {
    QXSplitViewItem *item = bindedItem();
    if (collapsed) {
        m_isBinderCollapsed = item && item->isCollapsed();
        if (item) item->setCollapsed(true);
    } else if (item) {
        item->setCollapsed(m_isBinderCollapsed);
    }
}

void QXSplitDividerView::setShowTopBackground(bool show) {
    m_showTopBackground = show;
    backgroundBox()->setVisible(show);
}

void QXSplitDividerView::didToggle() {
    setApp_fillColor(arrowContainer(), QXPalette::C014());
}

void QXSplitDividerView::resizeEvent(QResizeEvent *event) {
    QXSplitDividerStrip::resizeEvent(event);
    if (m_backgroundBox) m_backgroundBox->setGeometry(0, 0, width(), splitTopBoxHeight);
}

// ---- QXSplitDividerContainer ------------------------------------------------------------------

QXSplitDividerContainer::QXSplitDividerContainer(QXLayoutOrientation orientation, QWidget *parent)
    : QXSplitDividerStrip(orientation, false, false, parent) {
    arrowContainer();
    setupArrowImage();
}

void QXSplitDividerContainer::setAlignStartSide(bool alignStartSide) {
    QXSplitDividerStrip::setAlignStartSide(alignStartSide);
    setupArrowImage();
}

QXDividerSplitViewItem *QXSplitDividerContainer::rootItem() const {
    return m_rootItem;
}

void QXSplitDividerContainer::setRootItem(QXDividerSplitViewItem *item) {
    m_rootItem = item;
    updateToolTip();
}

QString QXSplitDividerContainer::toolTipShortcutKey() const {
    return m_rootItem ? m_rootItem->shortcutkey() : QString();
}

// ---- QXDividerSplitViewItem -------------------------------------------------------------------

QXDividerSplitViewItem::QXDividerSplitViewItem(QXLayoutOrientation orientation, QSplitter *splitter)
    : QXSplitViewItem(new QXSplitDividerContainer(orientation), splitter)
    , m_container(static_cast<QXSplitDividerContainer *>(view())) {
    m_container->setRootItem(this);
    setThickness(m_container, thickness);
    m_viewController = new QXViewController(m_container, this);
}

QXDividerSplitViewItem *QXDividerSplitViewItem::dividerWithOrientation(QXLayoutOrientation orientation,
                                                                       QSplitter *splitter) {
    return new QXDividerSplitViewItem(orientation, splitter);
}

bool QXDividerSplitViewItem::isOpen() const {
    return m_container->isOpen();
}

void QXDividerSplitViewItem::setOpen(bool open) {
    m_container->setOpen(open);
}

bool QXDividerSplitViewItem::isAlignStartSide() const {
    return m_container->alignStartSide();
}

void QXDividerSplitViewItem::setAlignStartSide(bool alignStartSide) {
    m_container->setAlignStartSide(alignStartSide);
}

void QXDividerSplitViewItem::bindToSplitItem(QXSplitViewItem *item) {
    m_container->bindTo(item);
}

void QXDividerSplitViewItem::setToggleAction(QXSplitDividerStrip::ClickAction action) {
    if (action) m_container->setClickAction(std::move(action));
}

void QXDividerSplitViewItem::setCallBackAction(QXSplitDividerStrip::CallBackAction action) {
    if (action) m_container->setCallBackAction(std::move(action));
}

void QXDividerSplitViewItem::setBindItemColapsed(bool collapsed) {
    if (QXSplitViewItem *item = m_container->bindedItem()) item->setCollapsed(collapsed);
}

void QXDividerSplitViewItem::setCollapsed(bool collapsed) {
    QXSplitViewItem::setCollapsed(collapsed);
    QXSplitViewItem *item = m_container->bindedItem();
    if (collapsed) {
        m_isBinderCollapsed = item && item->isCollapsed();
        if (item) item->setCollapsed(true);
    } else if (item) {
        item->setCollapsed(m_isBinderCollapsed);
    }
}

void QXDividerSplitViewItem::setShortcutkey(const QString &key) {
    m_shortcutkey = key;
    m_container->updateToolTip();
}

void QXDividerSplitViewItem::setToolTip(const QString &toolTip) {
    m_toolTip = toolTip;
    qx::dispatch::postToMain([container = QPointer<QXSplitDividerContainer>(m_container), toolTip] {
        if (container) container->setToolTip(toolTip);
    });
}
