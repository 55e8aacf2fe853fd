#include "ui/controls/QXGroupSettingViewController.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXControlHelpers.h"
#include "ui/controls/QXGroupSettingCollectionItem.h"
#include "ui/controls/QXStatefulButton.h"
#include "ui/controls/QXXLabel.h"
#include "ui/views/QXScrollView.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

const QString QXGroupSettingViewController::windowIdentifier =
    QStringLiteral("com.iquarn.groupSetting.window.identifier");
const QString QXGroupSettingViewController::itemIdentifier =
    QStringLiteral("com.iquarn.groupSetting.item.identifier");
const QString QXGroupSettingViewController::dragType =
    QStringLiteral("com.iquarn.settingGroup.settingItemDragType");

// ---- geometry ---------------------------------------------------------------------------------------

int QXGroupSettingGeometry::listHeight(qsizetype count, qsizetype maxCount) {
    const qsizetype n = std::max<qsizetype>(0, std::min(count, maxCount));
    if (n == 0) return 0;
    return int(n) * kRowHeight + int(n - 1) * kLineSpacing;
}

qsizetype QXGroupSettingGeometry::proposedPosition(qreal y, qsizetype count) {
    if (count <= 0) return -1;
    const qsizetype slot = y < 0 ? 0 : qsizetype(y / (kRowHeight + kLineSpacing));
    return std::clamp<qsizetype>(slot, 0, count - 1);
}

// ---- the panel ----------------------------------------------------------------------------------------

QXGroupSettingViewController::QXGroupSettingViewController(QObject *delegate, QObject *parent)
    : QXViewController(parent)
    , m_delegate(delegate) {
    if (QXGroupSettingDelegate *d = owner()) {
        m_allGroups = d->allGroupItems();
        m_displayGroups = d->displayGroupItems();
    }
}

QXGroupSettingViewController::~QXGroupSettingViewController() {
    if (m_addMenu) m_addMenu->deleteLater();
}

QXGroupSettingDelegate *QXGroupSettingViewController::owner() const {
    return dynamic_cast<QXGroupSettingDelegate *>(m_delegate.data());
}

QList<QXGroupData> QXGroupSettingViewController::availableGroups() const {
    QList<QXGroupData> available;
    for (const QXGroupData &condition : m_allGroups)
        if (condition && qx_groupDataPosition(m_displayGroups, condition) < 0) available << condition;
    return available;
}

QXGroupSettingCollectionItem *QXGroupSettingViewController::itemAt(qsizetype position) const {
    return position >= 0 && position < m_rows.size() ? m_rows[position] : nullptr;
}

void QXGroupSettingViewController::viewDidLoad() {
    QXViewController::viewDidLoad();
    setupViews();
    reloadViews();
}

// ---- views ------------------------------------------------------------------------------------------

QXXLabel *QXGroupSettingViewController::titleLabel() {
    if (!m_titleLabel) {
        m_titleLabel = QXXLabel::labelWithString(QString(), view());
        m_titleLabel->setTextFormat(Qt::PlainText);
        setApp_textColor(m_titleLabel, QXPalette::C103());
        m_titleLabel->installEventFilter(this);
    }
    return m_titleLabel;
}

QLabel *QXGroupSettingViewController::tipImageView() {
    if (!m_tipImageView) {
        m_tipImageView = new QLabel(view());
        const QImage image = QXImages::informationNormalImage();
        m_tipImageView->setFixedSize(
            (QSizeF(image.size()) / std::max<qreal>(1, image.devicePixelRatio())).toSize());
        setApp_image(m_tipImageView, QXImages::appImage(image));
    }
    return m_tipImageView;
}

QXStatefulButton *QXGroupSettingViewController::addGroupBtn() {
    if (!m_addGroupBtn) {
        using Category = QXStatefulTrackingCategory;
        m_addGroupBtn = new QXStatefulButton(
            localizedString(QStringLiteral("desktop_comm_common_select_condition"), QVariantMap(),
                            "选择条件"),
            this, [this](QXStatefulButton *sender) { addGroupAction(sender); }, view());
        m_addGroupBtn->setFont(QXDigitFontWithWeight(12, QFont::Normal));
        m_addGroupBtn->setContentInsets({8, 8, 8, 8});
        m_addGroupBtn->setImagePosition(QXStatefulButton::ImagePosition::imageTrailing);
        m_addGroupBtn->qxLayer().cornerRadius = 2;
        m_addGroupBtn->setImage(QXImages::appImage(QXImages::triangleDownNormalImage()),
                                {Category::unselectedNormal});
        m_addGroupBtn->setImage(QXImages::appImage(QXImages::triangleDownHoverImage()),
                                {Category::unselectedHover});
        m_addGroupBtn->setColor(QXPalette::C101(), {Category::unselectedNormal});
        m_addGroupBtn->setBorderColor(QXPalette::C013(), {Category::unselectedNormal});
        m_addGroupBtn->setBorderColor(QXPalette::C002(), {Category::unselectedHover});
        m_addGroupBtn->updateAppearance(QXStatefulControlState::normal);
        m_addGroupBtn->setFixedSize(m_addGroupBtn->sizeHint());
    }
    return m_addGroupBtn;
}

QXScrollView *QXGroupSettingViewController::scrollView() {
    if (!m_scrollView) {
        m_scrollView = new QXScrollView(view());
        m_scrollView->setHasVerticalScroller(false);
        m_scrollView->setHasHorizontalScroller(false);
        m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scrollView->setWidgetResizable(false);
        m_scrollView->setDocumentView(collectionView());
    }
    return m_scrollView;
}

QWidget *QXGroupSettingViewController::collectionView() {
    if (!m_collectionView) {
        m_collectionView = new QWidget();
        m_collectionView->setAutoFillBackground(false);
        m_collectionView->resize(0, 0);
    }
    return m_collectionView;
}

QVBoxLayout *QXGroupSettingViewController::stackView() {
    if (!m_stackView) {
        m_stackView = new QVBoxLayout();
        m_stackView->setContentsMargins(
            QXGroupSettingGeometry::kStackInset, QXGroupSettingGeometry::kStackInset,
            QXGroupSettingGeometry::kStackInset, QXGroupSettingGeometry::kStackInset);
        m_stackView->setSpacing(QXGroupSettingGeometry::kStackSpacing);
    }
    return m_stackView;
}

void QXGroupSettingViewController::setupViews() {
    QWidget *panel = view();
    if (!panel) return;
    QVBoxLayout *stack = stackView();
    if (!stack->parent()) panel->setLayout(stack);
    stack->addWidget(titleLabel(), 0, Qt::AlignLeft | Qt::AlignTop);
    stack->addWidget(scrollView(), 0, Qt::AlignTop);
    stack->addWidget(addGroupBtn(), 0, Qt::AlignLeft | Qt::AlignTop);
    stack->addStretch(1); // everything keeps to the top
    tipImageView()->show();
    scrollView()->setFixedHeight(200); // until the first updateListHeight
    panel->installEventFilter(this);
    placeTipImage();
}

void QXGroupSettingViewController::placeTipImage() {
    if (!m_tipImageView || !m_titleLabel) return;
    const QRect title = m_titleLabel->geometry();
    m_tipImageView->move(title.x() + title.width() + 2,
                         title.center().y() - (m_tipImageView->height() - 1) / 2);
    m_tipImageView->raise();
}

void QXGroupSettingViewController::reloadViews() {
    QXGroupSettingDelegate *d = owner();
    titleLabel()->setText(d ? d->groupSettingTitle() : QString());
    tipImageView()->setToolTip(d ? d->groupSettingTip() : QString());
    updateListHeight();
    reloadData();
}

void QXGroupSettingViewController::updateListHeight() {
    m_listHeight = QXGroupSettingGeometry::listHeight(m_displayGroups.size(), m_maxDisplayGroupCount);
    scrollView()->setFixedHeight(m_listHeight);
    addGroupBtn()->setHidden(QXGroupSettingGeometry::addButtonHidden(m_displayGroups.size()));
}

void QXGroupSettingViewController::notifyChange(const QXGroupItemChange &change) {
    if (QXGroupSettingDelegate *d = owner()) d->groupSetting(this, change, m_displayGroups);
}

// ---- rows -------------------------------------------------------------------------------------------

QXGroupSettingCollectionItem *QXGroupSettingViewController::makeItem() {
    auto *item = new QXGroupSettingCollectionItem(this);
    QWidget *rowView = item->view();
    rowView->setObjectName(itemIdentifier);
    rowView->setParent(collectionView());
    rowView->installEventFilter(this);
    rowView->show();
    return item;
}

void QXGroupSettingViewController::fillItem(QXGroupSettingCollectionItem *item, qsizetype position) {
    if (!item || position < 0 || position >= m_displayGroups.size()) return;
    item->setCollectionItemDelegate(this);
    item->setData(m_displayGroups[position]);
}

void QXGroupSettingViewController::removeItem(QXGroupSettingCollectionItem *item) {
    if (!item) return;
    if (m_pressedItem == item) {
        m_pressedItem = nullptr;
        m_dragging = false;
    }
    if (QWidget *rowView = item->view()) {
        rowView->removeEventFilter(this);
        rowView->hide();
        // The row may be the one asking (its delete button): both go on a later turn.
        rowView->deleteLater();
    }
    item->setCollectionItemDelegate(nullptr);
    item->deleteLater();
}

void QXGroupSettingViewController::layoutItems() {
    QWidget *panel = view();
    if (!panel) return;
    const QSize rowSize = QXGroupSettingGeometry::rowSize(panel->width());
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (QWidget *rowView = m_rows[i]->view())
            rowView->setGeometry(QRect(QPoint(0, QXGroupSettingGeometry::rowY(i)), rowSize));
    const int height =
        m_rows.isEmpty() ? 0 : QXGroupSettingGeometry::rowY(m_rows.size() - 1) + rowSize.height();
    collectionView()->resize(std::max(0, rowSize.width()), height);
}

void QXGroupSettingViewController::reloadData() {
    const qsizetype count = m_displayGroups.size();
    while (m_rows.size() > count)
        removeItem(m_rows.takeLast());
    for (qsizetype i = 0; i < count; ++i) {
        if (i < m_rows.size())
            m_rows[i]->prepareForReuse();
        else
            m_rows.append(makeItem());
    }
    layoutItems();
    QPointer<QXGroupSettingViewController> self(this);
    // A row may settle its condition's sort order (and so replace it) while it is filled.
    for (qsizetype i = 0; self && i < m_rows.size() && i < m_displayGroups.size(); ++i)
        fillItem(m_rows[i], i);
}

void QXGroupSettingViewController::reloadItem(qsizetype position) {
    QXGroupSettingCollectionItem *item = itemAt(position);
    if (!item) return;
    item->prepareForReuse();
    fillItem(item, position);
}

// ---- adding -----------------------------------------------------------------------------------------

void QXGroupSettingViewController::addGroupAction(QXStatefulButton *sender) {
    showAddMenu(sender);
}

void QXGroupSettingViewController::showAddMenu(QXStatefulButton *sender) {
    if (m_addMenu) m_addMenu->deleteLater();
    QMenu *menu = qxmenuWithTitle(QString(), view());
    for (const QXGroupData &condition : availableGroups()) {
        QAction *item = menu->addAction(condition->groupType().title());
        item->setData(QVariant::fromValue(condition));
        connect(item, &QAction::triggered, this, [this, item] { selectMenuItemAction(item); });
    }
    connect(menu, &QMenu::aboutToHide, this, [this, menu] {
        menuDidClose(menu);
        menu->deleteLater();
    });
    m_addMenu = menu;
    QWidget *anchor = sender ? static_cast<QWidget *>(sender) : static_cast<QWidget *>(addGroupBtn());
    menu->popup(anchor->mapToGlobal(QPoint(0, 0)));
}

void QXGroupSettingViewController::selectMenuItemAction(QAction *item) {
    addGroup(item);
}

void QXGroupSettingViewController::menuDidClose(QMenu *) {
    addGroupBtn()->setState(QXStatefulStateOff);
    addGroupBtn()->updateAppearance(QXStatefulControlState::normal);
}

void QXGroupSettingViewController::addGroup(QAction *item) {
    const QXGroupData condition = item ? item->data().value<QXGroupData>() : QXGroupData();
    if (!condition) return;
    m_displayGroups.append(condition);
    updateListHeight();
    QXGroupSettingCollectionItem *row = makeItem();
    m_rows.append(row);
    layoutItems();
    const qsizetype position = m_displayGroups.size() - 1;
    QPointer<QXGroupSettingViewController> self(this);
    QPointer<QXGroupSettingCollectionItem> guardedRow(row);
    notifyChange(QXGroupItemChange::insert(condition, position));
    // The row shows its condition after the report, so a sort order it settles on is reported
    // after the insertion.
    if (self && guardedRow) fillItem(row, m_rows.indexOf(row));
}

// ---- row requests -------------------------------------------------------------------------------------

void QXGroupSettingViewController::deleteGroup(const QXGroupData &group, QXGroupSettingCollectionItem *) {
    const qsizetype position = qx_groupDataPosition(m_displayGroups, group);
    if (position < 0) return;
    m_displayGroups.removeAt(position);
    updateListHeight();
    if (position < m_rows.size()) removeItem(m_rows.takeAt(position));
    layoutItems();
    notifyChange(QXGroupItemChange::delete_(position));
}

void QXGroupSettingViewController::updateGroup(const QXGroupData &group, QXGroupSettingCollectionItem *) {
    if (!group) return;
    const qsizetype position = qx_groupDataPosition(m_displayGroups, group);
    if (position < 0) return;
    m_displayGroups[position] = group;
    QPointer<QXGroupSettingViewController> self(this);
    notifyChange(QXGroupItemChange::update(group, position));
    if (self) reloadItem(position);
}

void QXGroupSettingViewController::replaceGroup(const QXGroupData &group, const QXGroupData &with,
                                                QXGroupSettingCollectionItem *) {
    const qsizetype position = qx_groupDataPosition(m_displayGroups, group);
    if (position < 0 || !with) return;
    m_displayGroups[position] = with;
    QPointer<QXGroupSettingViewController> self(this);
    notifyChange(QXGroupItemChange::update(with, position));
    if (self) reloadItem(position);
}

// ---- reordering -------------------------------------------------------------------------------------

bool QXGroupSettingViewController::canDragItem(qsizetype position, const QMouseEvent *event) {
    QXGroupSettingCollectionItem *item = itemAt(position);
    return item && item->canStartDrag(event);
}

void QXGroupSettingViewController::beginDrag(qsizetype position) {
    QXGroupSettingCollectionItem *item = itemAt(position);
    if (!item) return;
    item->setDragging(true);
    m_dragIndexPath = position;
    m_dragingIndex = position;
    m_destinationIndex.reset();
    m_dropChangedOrder = false;
    m_dropFrom = m_dropTo = -1;
}

bool QXGroupSettingViewController::validateDrop(qsizetype proposedPosition) {
    if (!m_dragIndexPath || m_rows.isEmpty()) return false;
    // A place below the last row is the last row's.
    const qsizetype to = std::clamp<qsizetype>(proposedPosition, 0, m_rows.size() - 1);
    const qsizetype from = *m_dragIndexPath;
    if (from >= 0 && from < m_rows.size() && from != to) {
        m_rows.move(from, to);
        layoutItems();
    }
    m_dragIndexPath = to;
    m_destinationIndex = to;
    return true;
}

bool QXGroupSettingViewController::acceptDrop(qsizetype position) {
    if (!m_dragingIndex) return false;
    const qsizetype from = *m_dragingIndex;
    const qsizetype count = m_displayGroups.size();
    if (from >= 0 && from < count && position >= 0 && position < count && from != position) {
        m_displayGroups.move(from, position);
        m_dropChangedOrder = true;
        m_dropFrom = from;
        m_dropTo = position;
    }
    return true;
}

void QXGroupSettingViewController::restoreItemOrder() {
    QList<QXGroupSettingCollectionItem *> rest = m_rows;
    QList<QXGroupSettingCollectionItem *> ordered;
    for (const QXGroupData &condition : std::as_const(m_displayGroups)) {
        const auto it =
            std::find_if(rest.begin(), rest.end(), [&condition](QXGroupSettingCollectionItem *item) {
                return item->data().get() == condition.get();
            });
        if (it == rest.end()) {
            reloadData();
            return;
        }
        ordered << *it;
        rest.erase(it);
    }
    if (!rest.isEmpty()) {
        reloadData();
        return;
    }
    m_rows = ordered;
    layoutItems();
}

void QXGroupSettingViewController::endDrag() {
    const bool changed = m_dropChangedOrder;
    const qsizetype from = m_dropFrom, to = m_dropTo;
    // The rows follow the list: back to its order when nothing was dropped (or the drop kept the
    // order), and after a drop in case the drop place differed from where the row was shown.
    restoreItemOrder();
    for (QXGroupSettingCollectionItem *item : std::as_const(m_rows))
        if (item->isDragging()) item->setDragging(false);
    m_dragingIndex.reset();
    m_destinationIndex.reset();
    m_dragIndexPath.reset();
    m_dropChangedOrder = false;
    m_dropFrom = m_dropTo = -1;
    if (changed) notifyChange(QXGroupItemChange::move(from, to));
}

// ---- the mouse --------------------------------------------------------------------------------------

qsizetype QXGroupSettingViewController::positionOfItemView(const QObject *rowView) const {
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows[i]->isViewLoaded() && m_rows[i]->view() == rowView) return i;
    return -1;
}

std::optional<QPointF> QXGroupSettingViewController::listPoint(const QMouseEvent *event) {
    if (!m_scrollView || !m_collectionView) return std::nullopt;
    QWidget *viewport = m_scrollView->viewport();
    const QPointF inViewport = viewport->mapFromGlobal(event->globalPosition());
    if (!QRectF(viewport->rect()).contains(inViewport)) return std::nullopt;
    return m_collectionView->mapFrom(viewport, inViewport);
}

void QXGroupSettingViewController::handleDragRelease(const QMouseEvent *event) {
    if (const std::optional<QPointF> point = listPoint(event)) {
        validateDrop(QXGroupSettingGeometry::proposedPosition(point->y(), m_rows.size()));
        if (m_dragIndexPath) acceptDrop(*m_dragIndexPath);
    }
    endDrag();
}

bool QXGroupSettingViewController::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_titleLabel) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) placeTipImage();
        return false;
    }
    if (isViewLoaded() && watched == view()) {
        if (event->type() == QEvent::Resize) layoutItems();
        // A panel that goes away ends a drag in it without a drop.
        if (event->type() == QEvent::Hide && m_pressedItem) {
            if (m_dragging) endDrag();
            m_pressedItem = nullptr;
            m_dragging = false;
        }
        return QXViewController::eventFilter(watched, event);
    }
    const qsizetype position = positionOfItemView(watched);
    if (position < 0) return QXViewController::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !canDragItem(position, mouse)) return false;
        m_pressedItem = m_rows[position];
        m_pressPoint = mouse->globalPosition();
        m_dragging = false;
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pressedItem || m_pressedItem->view() != watched) return false;
        if (!m_dragging) {
            if ((mouse->globalPosition() - m_pressPoint).manhattanLength() <
                QApplication::startDragDistance())
                return true;
            m_dragging = true;
            beginDrag(m_rows.indexOf(m_pressedItem.data()));
        }
        if (const std::optional<QPointF> point = listPoint(mouse))
            validateDrop(QXGroupSettingGeometry::proposedPosition(point->y(), m_rows.size()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !m_pressedItem || m_pressedItem->view() != watched)
            return false;
        const bool dragging = m_dragging;
        m_pressedItem = nullptr;
        m_dragging = false;
        if (dragging) handleDragRelease(mouse);
        return true;
    }
    default:
        return QXViewController::eventFilter(watched, event);
    }
}
