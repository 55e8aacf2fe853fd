#include "ui/controls/QXTabViewController.h"

#include "core/utilities/QXLanguageUtil.h"
#include "platform/dispatch.h"
#include "platform/log.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXSplitAndTabHelpers.h"
#include "ui/views/QXView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

// ---- tab items ---------------------------------------------------------------------------------

namespace {

constexpr char kTabLabelProperty[] = "qx_tabLabel";
constexpr char kTabModuleNameProperty[] = "qx_tabModuleName";
constexpr char kTabHideRightSideBarProperty[] = "qx_tabHideRightSideBar";

} // namespace

QString qx_tabLabel(const QWidget *page) {
    return page ? page->property(kTabLabelProperty).toString() : QString();
}

void setQx_tabLabel(QWidget *page, const QString &label) {
    if (page) page->setProperty(kTabLabelProperty, label);
}

quint64 qx_moduleName(const QWidget *page) {
    return page ? page->property(kTabModuleNameProperty).toULongLong() : 0;
}

void setQx_moduleName(QWidget *page, quint64 moduleName) {
    if (page) page->setProperty(kTabModuleNameProperty, moduleName);
}

bool qx_hideRightSideBar(const QWidget *page) {
    return page && page->property(kTabHideRightSideBarProperty).toBool();
}

void setQx_hideRightSideBar(QWidget *page, bool hide) {
    if (page) page->setProperty(kTabHideRightSideBarProperty, hide);
}

QWidget *tabViewItemWithViewController(QXViewController *controller, quint64 moduleName) {
    QWidget *page = itemWithViewController(controller, QString());
    if (!page) return nullptr;
    if (qx_tabLabel(page).isNull()) setQx_tabLabel(page, page->windowTitle());
    setQx_moduleName(page, moduleName);
    return page;
}

// ---- pages -------------------------------------------------------------------------------------

QXTabView::QXTabView(QWidget *parent)
    : QStackedWidget(parent) {
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
}

void QXTabView::selectTabViewItemAtIndex(qint64 index) {
    if (index < 0 || index >= count()) return;
    setCurrentIndex(int(index));
}

QWidget *QXTabView::tabViewItemAtIndex(qint64 index) const {
    return index >= 0 && index < count() ? widget(int(index)) : nullptr;
}

// ---- the header controller ---------------------------------------------------------------------

bool QXTabViewControllerDelegate::tabViewControllerItemWillSelectedAtIndex(qint64) {
    return false;
}

void QXTabViewControllerDelegate::tabViewContorllerWillSelectedAtIndex(QXTabViewController *, qint64) {}

QXTabViewController::QXTabViewController(quint64 tabPosition, quint64 tabHeaderLevel, QObject *parent)
    : QXViewController(parent)
    , m_tabPosition(tabPosition)
    , m_tabHeaderLevel(tabHeaderLevel) {}

QXTabView *QXTabViewController::tabView() {
    if (!m_tabView) {
        m_tabView = new QXTabView;
        m_tabView->resize(qx_defaultInstanceSize);
    }
    return m_tabView;
}

QXTabHeaderView *QXTabViewController::tabHeaderView() {
    if (!m_tabHeaderView) {
        m_tabHeaderView = QXTabHeaderView::viewWithItemPosition(m_tabPosition, m_tabHeaderLevel);
        m_tabHeaderView->setDelegate(this);
    }
    return m_tabHeaderView;
}

QXView *QXTabViewController::tabContainer() {
    if (!m_tabContainer) {
        m_tabContainer = QXView::make<QXView>(QRect(QPoint(), qx_defaultInstanceSize));
        m_containerLayout = new QVBoxLayout(m_tabContainer);
        m_containerLayout->setContentsMargins(0, 0, 0, 0);
        m_containerLayout->setSpacing(0);
    }
    return m_tabContainer;
}

QXTabViewControllerDelegate *QXTabViewController::delegate() const {
    if (m_delegateIsObject && !m_delegateGuard) return nullptr;
    return m_delegate;
}

void QXTabViewController::setDelegate(QXTabViewControllerDelegate *delegate) {
    m_delegate = delegate;
    m_delegateGuard = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateGuard != nullptr;
}

void QXTabViewController::viewDidLoad() {
    QXViewController::viewDidLoad();
    m_tabViewHidden = false;
    m_headerHeight = m_tabHeaderLevel == 2 ? 40 : 30;
    m_insets = QMarginsF();
    QXView *container = tabContainer();
    m_containerLayout->addWidget(tabHeaderView());
    m_containerLayout->addWidget(tabView(), 1);
    m_viewLayout = new QVBoxLayout(view());
    m_viewLayout->setContentsMargins(0, 0, 0, 0);
    m_viewLayout->setSpacing(0);
    m_viewLayout->addWidget(container);
    layoutSubViews();
}

void QXTabViewController::layoutSubViews() {
    if (!m_containerLayout) return;
    QXTabHeaderView *header = tabHeaderView();
    QXTabView *pages = tabView();
    if (m_tabViewHidden) {
        if (pages->parentWidget()) {
            m_containerLayout->removeWidget(pages);
            pages->hide();
            pages->setParent(nullptr);
        }
        m_containerLayout->setAlignment(header, Qt::Alignment());
    } else {
        if (!pages->parentWidget()) {
            m_containerLayout->addWidget(pages, 1);
            pages->show();
        }
    }
    header->setFixedHeight(qRound(m_headerHeight));
}

void QXTabViewController::setHeaderHeight(qreal height) {
    m_headerHeight = height;
    if (m_tabHeaderView) m_tabHeaderView->setFixedHeight(qRound(height));
}

void QXTabViewController::setInsets(const QMarginsF &insets) {
    m_insets = insets;
    if (m_viewLayout) m_viewLayout->setContentsMargins(insets.toMargins());
}

void QXTabViewController::setTabViewHidden(bool hidden) {
    if (hidden == m_tabViewHidden) return;
    QXTabHeaderView *header = tabHeaderView();
    if (hidden) {
        m_preSelectedItemIndex = header->currentSelectedIndex();
        header->selectItemAtIndex(-1, false);
    } else {
        header->selectItemAtIndex(m_preSelectedItemIndex, false);
    }
    m_tabViewHidden = hidden;
    layoutSubViews();
}

void QXTabViewController::addTabViewItem(QWidget *page) {
    if (!page) return;
    tabView()->addWidget(page);
    tabHeaderView()->addItemWithTitle(qx_tabLabel(page));
}

void QXTabViewController::addTabViewItemWithViewController(QXViewController *controller) {
    addTabViewItem(tabViewItemWithViewController(controller));
}

void QXTabViewController::addTabViewItemWithView(QWidget *view, const QString &label) {
    QWidget *page = itemWithView(view);
    if (!page) return;
    setQx_tabLabel(page, label);
    addTabViewItem(page);
}

void QXTabViewController::removeTabAtIndex(quint64 index) {
    QXTabView *pages = tabView();
    if (index >= quint64(pages->count())) return;
    tabHeaderView()->removeItemAtIndex(index);
    QPointer<QWidget> page = pages->widget(int(index));
    pages->removeWidget(page);
    page->hide();
    page->setParent(nullptr);
    qx::dispatch::postToMain([page]() {
        if (page && !page->parent()) page->deleteLater();
    });
}

void QXTabViewController::setHidden(bool hidden, quint64 index) {
    tabHeaderView()->setHidden(hidden, index);
}

QWidget *QXTabViewController::tabViewItemAtIndex(qint64 index) {
    return tabView()->tabViewItemAtIndex(index);
}

qint64 QXTabViewController::selectedTabViewItemIndex() {
    return tabHeaderView()->currentSelectedIndex();
}

void QXTabViewController::setSelectedTabViewItemIndex(qint64 index) {
    tabHeaderView()->selectItemAtIndex(index, true);
}

QWidget *QXTabViewController::selectedTabViewItem() {
    return tabView()->currentWidget();
}

void QXTabViewController::headerViewSelectedItemAtIndex(QXTabHeaderView *, qint64 index) {
    QPointer<QXTabViewController> self(this);
    tabView()->selectTabViewItemAtIndex(index);
    QXTabViewControllerDelegate *d = delegate();
    if (!(d && d->tabViewControllerItemWillSelectedAtIndex(index)) && self)
        tabViewControllerItemWillSelectedAtIndex(index);
    if (!self) return;
    if ((d = delegate())) d->tabViewContorllerWillSelectedAtIndex(this, index);
    if (self && m_itemWillSelectedAction) m_itemWillSelectedAction(index);
}

// ---- pages switched by their owner -------------------------------------------------------------

QXSystemTabViewController::QXSystemTabViewController(QObject *parent)
    : QXViewController(parent) {}

QXSystemTabViewController::~QXSystemTabViewController() {
    qx::log::debug("dealloc %1", QStringLiteral("QXSystemTabViewController"));
}

void QXSystemTabViewController::loadView() {
    setView(new QXTabView);
}

QXTabView *QXSystemTabViewController::tabView() {
    return qobject_cast<QXTabView *>(view());
}

void QXSystemTabViewController::addTabViewItem(QWidget *page) {
    if (page && tabView()) tabView()->addWidget(page);
}

qint64 QXSystemTabViewController::numberOfTabViewItems() {
    return tabView() ? tabView()->count() : 0;
}

qint64 QXSystemTabViewController::selectedTabViewItemIndex() {
    return tabView() && tabView()->count() > 0 ? tabView()->currentIndex() : -1;
}

void QXSystemTabViewController::setSelectedTabViewItemIndex(qint64 index) {
    if (tabView()) tabView()->selectTabViewItemAtIndex(index);
}

// ---- the icon bar ------------------------------------------------------------------------------

QXTabBarCollectionViewItem::QXTabBarCollectionViewItem(QWidget *parent)
    : QXTabBarItem(parent) {
    setCursor(Qt::PointingHandCursor);
    m_color = QXPalette::C103();
}

void QXTabBarCollectionViewItem::setModel(const QXTabBarModelPtr &model) {
    m_title = model ? model->title() : QString();
    m_image = model ? (model->normalImage().isNull() ? model->namedImage() : model->normalImage()) : QImage();
    update();
}

void QXTabBarCollectionViewItem::setNeedGradient(bool needGradient) {
    m_needGradient = needGradient;
    update();
}

void QXTabBarCollectionViewItem::setCurrentImage(const QImage &image) {
    m_image = image;
    update();
}

void QXTabBarCollectionViewItem::setCurrentColor(const APPColor &color) {
    qx_setThemedColor(this, QStringLiteral("__setTextColor:"), color,
                      [](QObject *object, const QColor &resolved) {
                          auto *item = static_cast<QXTabBarCollectionViewItem *>(object);
                          item->m_color = resolved;
                          item->update();
                      });
}

void QXTabBarCollectionViewItem::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_needGradient) {
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(255, 255, 255, 0));
        gradient.setColorAt(1, QColor(255, 255, 255, 30));
        painter.fillRect(rect(), gradient);
    }
    const QRectF imageRect((width() - 24) / 2.0, 6, 24, 24);
    if (!m_image.isNull()) painter.drawImage(imageRect, m_image);
    painter.setPen(m_color);
    painter.setFont(QXDigitFont(12));
    painter.drawText(QRectF(0, 34, width(), 18), Qt::AlignHCenter | Qt::AlignVCenter, m_title);
}

void QXTabBarCollectionViewItem::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QXTabBarItem::mouseReleaseEvent(event);
}

QRectF QXBaseTabBarGeometry::itemFrame(qint64 index, bool english) {
    const QSizeF size = itemSize(english);
    return QRectF(10 + qreal(index) * (size.width() + 10), -5, size.width(), size.height());
}

QXBaseTabBarViewController::QXBaseTabBarViewController(QObject *parent)
    : QXViewController(parent) {}

bool QXBaseTabBarViewController::isEnglish() const {
    if (m_englishOverride) return *m_englishOverride;
    return QXLanguageUtil::currentAPPLanguageType() == QXLanguageTypeEnglish;
}

QXSystemTabViewController *QXBaseTabBarViewController::tabViewController() {
    if (!m_tabViewController) m_tabViewController = new QXSystemTabViewController(this);
    return m_tabViewController;
}

namespace {

// The row of items: as wide as its models ask, never wider than its place.
class QXTabBarRow : public QWidget {
public:
    QSize barSize;
    QSize sizeHint() const override { return barSize; }
    QSize minimumSizeHint() const override { return QSize(0, barSize.height()); }
};

} // namespace

QWidget *QXBaseTabBarViewController::collectionView() {
    if (!m_collectionView) {
        auto *row = new QXTabBarRow;
        row->barSize = QSize(0, int(QXBaseTabBarGeometry::barHeight));
        row->setFixedHeight(int(QXBaseTabBarGeometry::barHeight));
        row->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        m_collectionView = row;
    }
    return m_collectionView;
}

void QXBaseTabBarViewController::viewDidLoad() {
    QXViewController::viewDidLoad();
    setQx_backgroundColor(view(), QXPalette::C025());
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(collectionView(), 0, Qt::AlignLeft);
    layout->addWidget(tabViewController()->view(), 1);
    layoutBar();
}

void QXBaseTabBarViewController::layoutBar() {
    const qint64 count = m_dataArr ? m_dataArr->size() : 0;
    const QSizeF size = QXBaseTabBarGeometry::barSize(count, isEnglish());
    auto *bar = static_cast<QXTabBarRow *>(collectionView());
    bar->barSize = size.toSize();
    bar->setMaximumWidth(qRound(size.width()));
    bar->updateGeometry();
}

void QXBaseTabBarViewController::setDataArr(const std::optional<QList<QXTabBarModelPtr>> &models) {
    m_dataArr = models;
    if (!models) return;
    layoutBar();
    for (const QXTabBarModelPtr &model : *models)
        if (model && model->viewController())
            tabViewController()->addTabViewItem(tabViewItemWithViewController(model->viewController()));
    reloadData();
}

QXTabBarItem *QXBaseTabBarViewController::makeItem(QWidget *parent) {
    return new QXTabBarCollectionViewItem(parent);
}

void QXBaseTabBarViewController::didClickItemWithModel(const QXTabBarModelPtr &, qint64) {}

// Makes the items again. The selected item (the first one while none is) shows its
// highlighted image in C102; the others their normal look.
void QXBaseTabBarViewController::reloadData() {
    qDeleteAll(m_items);
    m_items.clear();
    if (!m_dataArr) return;
    QWidget *bar = collectionView();
    const bool english = isEnglish();
    if (m_selectedIndex < 0 && !m_dataArr->isEmpty()) m_selectedIndex = 0;
    for (qint64 i = 0; i < m_dataArr->size(); ++i) {
        const QXTabBarModelPtr &model = m_dataArr->at(i);
        QXTabBarItem *item = makeItem(bar);
        item->setGeometry(QXBaseTabBarGeometry::itemFrame(i, english).toRect().translated(0, 5));
        item->setModel(model);
        item->setNeedGradient(false);
        if (i == m_selectedIndex && model) {
            item->setCurrentImage(model->highlightedImage());
            item->setCurrentColor(QXPalette::C102());
        }
        connect(item, &QXTabBarItem::clicked, this, [this, i]() {
            if (i == m_selectedIndex) return;
            didSelectItemAtIndex(i);
        });
        item->show();
        m_items.append(item);
    }
}

void QXBaseTabBarViewController::didSelectItemAtIndex(qint64 index) {
    if (!m_dataArr || index < 0 || index >= m_dataArr->size()) return;
    if (m_selectedIndex != index) didDeselectItemAtIndex(m_selectedIndex);
    m_selectedIndex = index;
    const QXTabBarModelPtr &model = m_dataArr->at(index);
    m_title = model ? model->title() : QString();
    if (isViewLoaded() && view()) view()->setWindowTitle(m_title);
    if (index < m_items.size() && model) {
        m_items.at(index)->setCurrentImage(model->highlightedImage());
        m_items.at(index)->setCurrentColor(QXPalette::C102());
    }
    tabViewController()->setSelectedTabViewItemIndex(index);
    didClickItemWithModel(model, index);
}

void QXBaseTabBarViewController::didDeselectItemAtIndex(qint64 index) {
    if (!m_dataArr || index < 0 || index >= m_dataArr->size() || index >= m_items.size()) return;
    const QXTabBarModelPtr &model = m_dataArr->at(index);
    if (!model) return;
    m_items.at(index)->setCurrentImage(model->normalImage());
    m_items.at(index)->setCurrentColor(QXPalette::C103());
}

void QXBaseTabBarViewController::selectedAtIndex(qint64 index) {
    if (m_dataArr && index >= 0 && index < m_dataArr->size()) didSelectItemAtIndex(index);
    reloadData();
}
