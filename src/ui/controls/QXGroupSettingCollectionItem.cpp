#include "ui/controls/QXGroupSettingCollectionItem.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXControlHelpers.h"
#include "ui/controls/QXStatefulButton.h"
#include "ui/views/QXHoverImageView.h"
#include "ui/views/QXView.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>

// ---- the condition helpers ------------------------------------------------------------------------

QXGroupData qx_groupDataWithSortValue(const QXGroupData &data, QXGroupItemSortType sortValue) {
    if (!data) return {};
    std::unique_ptr<QXGroupDataProtocol> copy = data->copy();
    if (!copy) return {};
    copy->setSortValue(std::move(sortValue));
    return QXGroupData(std::move(copy));
}

qsizetype qx_groupDataPosition(const QList<QXGroupData> &list, const QXGroupData &data) {
    if (!data) return -1;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->isSame(data.get())) return i;
    return -1;
}

// ---- the row ----------------------------------------------------------------------------------------

QXGroupSettingCollectionItem::QXGroupSettingCollectionItem(QObject *parent)
    : QXCollectionViewItem(parent) {}

QXGroupSettingCollectionItem::~QXGroupSettingCollectionItem() {
    if (m_groupMenu) m_groupMenu->deleteLater();
}

void QXGroupSettingCollectionItem::loadView() {
    setView(QXView::make<QXView>());
}

void QXGroupSettingCollectionItem::viewDidLoad() {
    QXCollectionViewItem::viewDidLoad();
    setupViews();
}

QXGroupSettingCollectionItemProtocol *QXGroupSettingCollectionItem::owner() const {
    return dynamic_cast<QXGroupSettingCollectionItemProtocol *>(m_collectionItemDelegate.data());
}

void QXGroupSettingCollectionItem::setData(QXGroupData data) {
    m_data = std::move(data);
    updateViews();
}

void QXGroupSettingCollectionItem::modifyData(const std::function<void(QXGroupDataProtocol &)> &change) {
    if (!m_data || !change) return;
    std::unique_ptr<QXGroupDataProtocol> copy = m_data->copy();
    if (!copy) return;
    change(*copy);
    setData(QXGroupData(std::move(copy)));
}

// ---- views ------------------------------------------------------------------------------------------

QXHoverImageView *QXGroupSettingCollectionItem::dragImageView() {
    if (!m_dragImageView) {
        m_dragImageView =
            new QXHoverImageView(QXImages::sortNormalImage(), QXImages::sortHoverImage(), view());
        m_dragImageView->setFixedSize(16, 16);
        m_dragImageView->setToolTip(
            localizedString(QStringLiteral("desktop_comm_common_drag_to_sort"), "拖拽排序"));
        // The handle's images are plain images: take the new theme's after a switch.
        APPAppearanceManager::sharedManager().cacheAppearanceSelector(
            m_dragImageView, QStringLiteral("refreshHandleImages"),
            [](QObject *object, const QVariantList &) {
                auto *handle = static_cast<QXHoverImageView *>(object);
                handle->setNormalImage(QXImages::sortNormalImage());
                handle->setHoverImage(QXImages::sortHoverImage());
                handle->resetImage();
            });
    }
    return m_dragImageView;
}

QXStatefulButton *QXGroupSettingCollectionItem::groupBtn() {
    if (!m_groupBtn) {
        using Category = QXStatefulTrackingCategory;
        // The literal title stands until a condition arrives.
        m_groupBtn = new QXStatefulButton(
            QStringLiteral("分组"), this, [this](QXStatefulButton *sender) { groupAction(sender); }, view());
        m_groupBtn->setFont(QXDigitFontWithWeight(12, QFont::Normal));
        m_groupBtn->qxLayer().cornerRadius = 2;
        m_groupBtn->setContentInsets({0, 8, 0, 8});
        m_groupBtn->setImagePosition(QXStatefulButton::ImagePosition::imageTrailing);
        m_groupBtn->setImage(QXImages::appImage(QXImages::triangleDownNormalImage()),
                             {Category::unselectedNormal});
        m_groupBtn->setImage(QXImages::appImage(QXImages::triangleDownHoverImage()),
                             {Category::unselectedHover, Category::selectedNormal});
        m_groupBtn->setBorderColor(QXPalette::C013(), {Category::unselectedNormal});
        m_groupBtn->setBorderColor(QXPalette::C002(), {Category::unselectedHover});
        m_groupBtn->setColor(QXPalette::C101(), {Category::unselectedNormal});
        m_groupBtn->updateAppearance(QXStatefulControlState::normal);
        m_groupBtn->setFixedHeight(24);
    }
    return m_groupBtn;
}

QXSmoothSegmentControl *QXGroupSettingCollectionItem::switchDirection() {
    if (!m_switchDirection) {
        m_switchDirection = new QXSmoothSegmentControl(view());
        m_switchDirection->setSegmentDelegate(this);
        setQx_backgroundColor(m_switchDirection, QXPalette::C022());
        m_switchDirection->setIsDraging(m_dragging);
        m_switchDirection->hide(); // shown once it has segments
    }
    return m_switchDirection;
}

QXStatefulButton *QXGroupSettingCollectionItem::deleteBtn() {
    if (!m_deleteBtn) {
        using Category = QXStatefulTrackingCategory;
        m_deleteBtn = new QXStatefulButton(
            QString(), this, [this](QXStatefulButton *sender) { deleteAction(sender); }, view());
        m_deleteBtn->setImagePosition(QXStatefulButton::ImagePosition::imageOnly);
        m_deleteBtn->setImage(QXImages::appImage(QXImages::deleteNormalImage()),
                              {Category::unselectedNormal});
        m_deleteBtn->setImage(QXImages::appImage(QXImages::deleteHoverImage()), {Category::unselectedHover});
        m_deleteBtn->updateAppearance(QXStatefulControlState::normal);
        m_deleteBtn->setToolTip(localizedString(QStringLiteral("desktop_comm_common_delete"), "删除"));
        m_deleteBtn->setFixedSize(m_deleteBtn->sizeHint());
    }
    return m_deleteBtn;
}

void QXGroupSettingCollectionItem::setupViews() {
    QWidget *rowView = view();
    if (!rowView) return;
    setQx_backgroundColor(rowView, QXPalette::C001());
    // handle | 4 | name … (the name may run under the segments) | segments | 4 | delete
    auto *layout = new QHBoxLayout(rowView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(dragImageView(), 0, Qt::AlignVCenter);
    layout->addSpacing(4);
    layout->addWidget(groupBtn(), 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(switchDirection(), 0, Qt::AlignVCenter);
    layout->addSpacing(4);
    layout->addWidget(deleteBtn(), 0, Qt::AlignVCenter);
    m_layout = layout;
}

void QXGroupSettingCollectionItem::renewSwitchDirection() {
    QXSmoothSegmentControl *old = m_switchDirection;
    if (old && old->count() == 0 && old->selectedIndex() == QXSmoothSegmentControl::NoSelection) return;
    m_switchDirection = nullptr;
    QXSmoothSegmentControl *fresh = switchDirection();
    if (old) {
        if (m_layout) m_layout->replaceWidget(old, fresh);
        old->setSegmentDelegate(nullptr);
        old->hide();
        old->deleteLater();
    }
}

void QXGroupSettingCollectionItem::updateViews() {
    if (!view()) return;
    const QXGroupData condition = m_data;
    groupBtn()->setTitle(condition ? condition->groupType().title() : QString());
    groupBtn()->setFixedWidth(groupBtn()->sizeHint().width());

    // Always from an empty control without a selection, so a row shown again neither doubles
    // its segments nor skips the choice a new row makes.
    renewSwitchDirection();
    const QList<QXGroupItemSortType> sortTypes =
        condition ? condition->groupType().sortTypes() : QList<QXGroupItemSortType>();
    QStringList titles;
    for (const QXGroupItemSortType &sortType : sortTypes)
        titles << (sortType ? sortType->title() : QString());
    QXSmoothSegmentControl *control = switchDirection();
    control->addStrings(titles);
    control->setFixedSize(control->sizeHint());
    // An empty control would show as a dot of its box.
    control->setVisible(!titles.isEmpty());

    qsizetype selected = 0;
    const QXGroupItemSortType sortValue = condition ? condition->sortValue() : QXGroupItemSortType();
    for (qsizetype i = 0; i < sortTypes.size(); ++i) {
        if (sortTypes[i] && sortTypes[i]->isSame(sortValue.get())) {
            selected = i;
            break;
        }
    }
    if (titles.isEmpty()) return;
    QPointer<QXSmoothSegmentControl> guarded(control);
    control->selectedAtIndex(selected);
    // The condition's own order is shown in place; only a user's switch slides the indicator.
    if (guarded) guarded->setAnimated(false);
}

bool QXGroupSettingCollectionItem::canStartDrag(const QMouseEvent *event) {
    if (!event || !view()) return false;
    QXHoverImageView *handle = dragImageView();
    QWidget *window = handle->window();
    const QPointF inHandle = handle->mapFrom(window, event->scenePosition());
    return QRectF(handle->rect()).contains(inHandle);
}

void QXGroupSettingCollectionItem::setDragging(bool dragging) {
    m_dragging = dragging;
    switchDirection()->setIsDraging(dragging);
    setQx_backgroundColor(view(), dragging ? QXPalette::C040() : QXPalette::C001());
}

// ---- the exchange menu -----------------------------------------------------------------------------

void QXGroupSettingCollectionItem::groupAction(QXStatefulButton *sender) {
    showGroupMenu(sender);
}

void QXGroupSettingCollectionItem::showGroupMenu(QXStatefulButton *sender) {
    QXGroupSettingCollectionItemProtocol *delegate = owner();
    if (!delegate) return;
    if (m_groupMenu) m_groupMenu->deleteLater();
    QMenu *menu = qxmenuWithTitle(QString(), view());
    for (const QXGroupData &condition : delegate->availableGroups()) {
        if (!condition) continue;
        QAction *item = menu->addAction(condition->groupType().title());
        item->setData(QVariant::fromValue(condition));
        connect(item, &QAction::triggered, this, [this, item] { selectMenuItemAction(item); });
    }
    connect(menu, &QMenu::aboutToHide, this, [this, menu] {
        menuDidClose(menu);
        menu->deleteLater();
    });
    m_groupMenu = menu;
    QWidget *anchor = sender ? static_cast<QWidget *>(sender) : static_cast<QWidget *>(groupBtn());
    menu->popup(anchor->mapToGlobal(QPoint(0, 0)));
}

void QXGroupSettingCollectionItem::selectMenuItemAction(QAction *item) {
    selectGroup(item);
}

void QXGroupSettingCollectionItem::selectGroup(QAction *item) {
    const QXGroupData chosen = item ? item->data().value<QXGroupData>() : QXGroupData();
    if (!chosen) return;
    if (QXGroupSettingCollectionItemProtocol *delegate = owner())
        delegate->replaceGroup(m_data, chosen, this);
}

void QXGroupSettingCollectionItem::menuDidClose(QMenu *) {
    groupBtn()->setState(QXStatefulStateOff);
    groupBtn()->updateAppearance(QXStatefulControlState::normal);
}

void QXGroupSettingCollectionItem::deleteAction(QXStatefulButton *) {
    if (QXGroupSettingCollectionItemProtocol *delegate = owner()) delegate->deleteGroup(m_data, this);
}

// ---- sort orders ----------------------------------------------------------------------------------------

void QXGroupSettingCollectionItem::smoothSegmentControl(QXSmoothSegmentControl *, QXStatefulButton *,
                                                        qsizetype index) {
    const QXGroupData condition = m_data;
    if (!condition) return;
    const QList<QXGroupItemSortType> sortTypes = condition->groupType().sortTypes();
    if (index < 0 || index >= sortTypes.size()) return;
    const QXGroupItemSortType &chosen = sortTypes[index];
    if (!chosen) return;
    const QXGroupItemSortType current = condition->sortValue();
    if (chosen->isSame(current.get())) return;
    // The row keeps its condition: the owner gives it the new one.
    if (QXGroupSettingCollectionItemProtocol *delegate = owner())
        delegate->updateGroup(qx_groupDataWithSortValue(condition, chosen), this);
}

// ---- reuse ----------------------------------------------------------------------------------------------

void QXGroupSettingCollectionItem::prepareForReuse() {
    QXCollectionViewItem::prepareForReuse();
    if (!view()) return;
    groupBtn()->setState(QXStatefulStateOff);
    groupBtn()->updateAppearance(QXStatefulControlState::normal);
    deleteBtn()->updateAppearance(QXStatefulControlState::normal);
    renewSwitchDirection();
    dragImageView()->resetImage();
    m_dragging = false;
    switchDirection()->setIsDraging(false);
    setQx_backgroundColor(view(), QXPalette::C001());
}
