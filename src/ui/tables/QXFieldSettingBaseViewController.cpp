#include "ui/tables/QXFieldSettingBaseViewController.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXXHTMLLabel.h"
#include "ui/popups/QXAlertView.h"
#include "ui/views/QXView.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPixmap>

// ---- small parts ----

void QXResetBorderedView::mousePressEvent(QMouseEvent *event) {
    QXBorderedView::mousePressEvent(event);
    if (isEnabled() && target() && borderedAction()) borderedAction()(this);
}

void QXFieldSettingBaseViewController::TrackingImageView::enterEvent(QEnterEvent *event) {
    QLabel::enterEvent(event);
    if (mouseEnterAction) mouseEnterAction(event);
}

void QXFieldSettingBaseViewController::TrackingImageView::leaveEvent(QEvent *event) {
    QLabel::leaveEvent(event);
    if (mouseExitAction) mouseExitAction(event);
}

QXFieldSettingLayout QXFieldSettingLayout::compute(const QSize &page, int selectedLabelWidth,
                                                   int columnCountLabelWidth, const QSize &infoIcon) {
    QXFieldSettingLayout l;
    const int left = 19, right = page.width() - 20, width = right - left;
    l.topRow = QRect(left, 20, width, 24);
    l.midRow = QRect(left, l.topRow.bottom() + 1 + 8, width, 390);
    l.bottomRow = QRect(left, l.midRow.bottom() + 1 + 20, width, 30);

    l.optionalList = QRect(left, l.midRow.y(), 270, l.midRow.height());
    l.selectedList = QRect(right - 270, l.midRow.y(), 270, l.midRow.height());

    const int topCentre = l.topRow.y() + l.topRow.height() / 2;
    l.popButton = QRect(right - 48, topCentre - 12, 48, 24);
    l.optionalFieldsLabel = QRect(left, topCentre - 9, 55, 18);
    l.selectedLabel = QRect(l.selectedList.x(), topCentre - 9, selectedLabelWidth, 18);
    l.columnCountLabel =
        QRect(l.popButton.x() - 8 - columnCountLabelWidth, topCentre - 9, columnCountLabelWidth, 18);
    l.infoIcon =
        QRect(QPoint(l.optionalFieldsLabel.right() + 1 + 2, topCentre - infoIcon.height() / 2), infoIcon);

    l.resetButton = QRect(left, l.bottomRow.y(), 100, 30);
    l.saveButton = QRect(right - 2 - 100, l.bottomRow.y(), 100, 30);
    l.cancelButton = QRect(l.saveButton.x() - 10 - 100, l.bottomRow.y(), 100, 30);
    return l;
}

// ---- the dialog ----

QXFieldSettingBaseViewController::QXFieldSettingBaseViewController(QObject *parent)
    : QXViewController(QRectF(0, 0, 600, 538), parent) {}

QXFieldSettingBaseViewController::~QXFieldSettingBaseViewController() {
    m_pendingTooltipClose.cancel();
    if (m_tooltipPopOver) delete m_tooltipPopOver;
    // The lists' controllers are children; their views are children of the page.
}

void QXFieldSettingBaseViewController::loadView() {
    setView(QXView::instanceWithFrame<QXView>(QRect(0, 0, 600, 538)));
}

void QXFieldSettingBaseViewController::viewDidLoad() {
    QXViewController::viewDidLoad();
    setupViews();
    dragViewController()->setFixNumberItem(fixedColumnCount());
    reloadLists();
}

void QXFieldSettingBaseViewController::viewDidAppear() {
    QXViewController::viewDidAppear();
    endEditing();
}

bool QXFieldSettingBaseViewController::eventFilter(QObject *watched, QEvent *event) {
    if (watched == view()) {
        if (event->type() == QEvent::MouseButtonPress) endEditing();
        if (event->type() == QEvent::Resize) placeParts();
    }
    return QXViewController::eventFilter(watched, event);
}

void QXFieldSettingBaseViewController::endEditing() {
    QWidget *page = view();
    QWidget *window = page ? page->window() : nullptr;
    if (QWidget *focus = window ? window->focusWidget() : nullptr) focus->clearFocus();
}

void QXFieldSettingBaseViewController::closeWindow() {
    QWidget *page = view();
    if (QWidget *window = page ? page->window() : nullptr) window->close();
}

// ---- parts ----

namespace {

QXXLabel *fieldSettingCaption(const QString &text, const APPColor &color, QWidget *parent) {
    auto *label = new QXXLabel(parent);
    label->setText(text);
    label->setFont(QXDigitFontWithWeight(12, QFont::Normal));
    setApp_textColor(label, color);
    return label;
}

} // namespace

QXXLabel *QXFieldSettingBaseViewController::optionalFieldsLabel() {
    if (!m_optionalFieldsLabel)
        m_optionalFieldsLabel = fieldSettingCaption(
            localizedString(QStringLiteral("desktop_comm_common_ladder_setting_optional"), "可选字段"),
            QXPalette::C103(), view());
    return m_optionalFieldsLabel;
}

QXFieldSettingBaseViewController::TrackingImageView *
QXFieldSettingBaseViewController::optionFieldLabelDesImage() {
    if (!m_optionFieldLabelDesImage) {
        m_optionFieldLabelDesImage = new TrackingImageView(view());
        const QImage image = QXImages::informationNormalImage();
        m_optionFieldLabelDesImage->setPixmap(QPixmap::fromImage(image));
        m_optionFieldLabelDesImage->setFixedSize(
            (QSizeF(image.size()) / std::max<qreal>(1, image.devicePixelRatio())).toSize());
        setApp_image(m_optionFieldLabelDesImage, QXImages::appImage(image));
        m_optionFieldLabelDesImage->setToolTip(QString());
        QPointer<QXFieldSettingBaseViewController> self(this);
        m_optionFieldLabelDesImage->mouseEnterAction = [self](QEvent *) {
            if (self) self->showTooltip();
        };
        m_optionFieldLabelDesImage->mouseExitAction = [self](QEvent *) {
            if (self) self->hideTooltip();
        };
    }
    return m_optionFieldLabelDesImage;
}

QXXLabel *QXFieldSettingBaseViewController::selectedLabel() {
    if (!m_selectedLabel)
        m_selectedLabel = fieldSettingCaption(
            localizedString(QStringLiteral("desktop_comm_common_ladder_setting_selected"), "已选字段"),
            QXPalette::C103(), view());
    return m_selectedLabel;
}

QXXLabel *QXFieldSettingBaseViewController::columnCountLabel() {
    if (!m_columnCountLabel)
        m_columnCountLabel = fieldSettingCaption(
            localizedString(QStringLiteral("desktop_comm_common_ladder_setting_fix_columns"), "固定列数"),
            QXPalette::C101(), view());
    return m_columnCountLabel;
}

QXFixColumnView *QXFieldSettingBaseViewController::popButton() {
    if (!m_popButton) {
        m_popButton = QXView::make<QXFixColumnView>(view());
        // The start value is shown as it is; the first step, edit or reset clamps it.
        m_popButton->value().storeCurrentVal(fixedColumnCount());
        m_popButton->setMaxValue(maxFixedColumnCount().value_or(10));
        m_popButton->setMinValue(minFixedColumnCount().value_or(0));
        m_popButton->refreshValue();
        QPointer<QXFieldSettingBaseViewController> self(this);
        m_popButton->setChangeValAction([self](qint64 value) {
            if (self) self->fixedColumnCountDidChange(value);
        });
        m_popButton->qxLayer().borderWidth = 1;
        m_popButton->qxLayer().cornerRadius = 2;
        setApp_borderColor(m_popButton, QXPalette::C042());
        setApp_backgroundColor(m_popButton, QXPalette::C025());
        m_popButton->placeParts();
    }
    return m_popButton;
}

QXXButton *QXFieldSettingBaseViewController::makeButton(const QString &title,
                                                        std::function<void(QObject *)> action) {
    auto *button = new QXXButton(view());
    button->setTitle(title, QXXButtonState::normal);
    button->setFont(QXDigitFontWithWeight(14, QFont::Normal));
    button->qxLayer().cornerRadius = 2;
    connect(button, &QAbstractButton::clicked, this, [button, action = std::move(action)] {
        if (action) action(button);
    });
    return button;
}

QXXButton *QXFieldSettingBaseViewController::saveButton() {
    if (!m_saveButton) {
        m_saveButton = makeButton(
            localizedString(QStringLiteral("desktop_mac_common_com.iquarn.market.marketQuoteSaveNameKey"),
                            "保存"),
            [this](QObject *sender) { handleSaveButton(sender); });
        m_saveButton->setTitleColor(QXPalette::C111(), QXXButtonState::normal);
        m_saveButton->setBackgroundColor(QXPalette::C032(), QXXButtonState::normal);
    }
    return m_saveButton;
}

QXXButton *QXFieldSettingBaseViewController::cancelButton() {
    if (!m_cancelButton) {
        m_cancelButton = makeButton(
            localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.cancelNameKey"),
                            "取消"),
            [this](QObject *sender) { handleCancelButton(sender); });
        m_cancelButton->setTitleColor(QXPalette::C105(), QXXButtonState::normal);
        m_cancelButton->setBackgroundColor(QXPalette::C525(), QXXButtonState::normal);
    }
    return m_cancelButton;
}

QXResetBorderedView *QXFieldSettingBaseViewController::resetButton() {
    if (!m_resetButton) {
        m_resetButton = QXView::make<QXResetBorderedView>(view());
        m_resetButton->label()->setText(localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.main.lRestoreToDefaultsNameKey"),
            "恢复默认"));
        m_resetButton->label()->setFont(QXDigitFontWithWeight(14, QFont::Normal));
        m_resetButton->setBorderedTarget(this);
        m_resetButton->setBorderedAction([this](QObject *sender) { _handleResetButton(sender); });
    }
    return m_resetButton;
}

QXMutiSelectOutlineViewController *QXFieldSettingBaseViewController::selectViewController() {
    if (!m_selectViewController) {
        QPointer<QXFieldSettingBaseViewController> self(this);
        m_selectViewController = new QXMutiSelectOutlineViewController(
            [self](const QXMutiSelectOutlineViewOper &oper) {
                if (!self) return;
                self->endEditing();
                self->optionalFieldsDidChange(oper.visibility, oper.fields);
            },
            this);
    }
    return m_selectViewController;
}

QXFixSortTableViewController *QXFieldSettingBaseViewController::dragViewController() {
    if (!m_dragViewController) {
        QPointer<QXFieldSettingBaseViewController> self(this);
        m_dragViewController = new QXFixSortTableViewController(
            [self](const QXFixSortTableViewOper &oper) {
                if (!self) return;
                self->endEditing();
                self->selectedFieldsDidChange(oper);
            },
            this);
    }
    return m_dragViewController;
}

// ---- layout and lists ----

void QXFieldSettingBaseViewController::setupViews() {
    QWidget *page = view();
    if (!page || m_viewsSetUp) return;
    m_viewsSetUp = true;
    setApp_backgroundColor(page, QXPalette::C025());
    page->setMouseTracking(true);
    optionalFieldsLabel();
    selectedLabel();
    columnCountLabel();
    popButton();
    selectViewController()->view()->setParent(page);
    dragViewController()->view()->setParent(page);
    resetButton();
    cancelButton();
    saveButton();
    optionFieldLabelDesImage()->setHidden(!optionalFieldsTip().has_value());
    page->installEventFilter(this);
    placeParts();
}

void QXFieldSettingBaseViewController::placeParts() {
    QWidget *page = view();
    if (!page || !m_viewsSetUp) return;
    const QXFieldSettingLayout l = QXFieldSettingLayout::compute(
        page->size(), selectedLabel()->sizeHint().width(), columnCountLabel()->sizeHint().width(),
        optionFieldLabelDesImage()->size());
    optionalFieldsLabel()->setGeometry(l.optionalFieldsLabel);
    selectedLabel()->setGeometry(l.selectedLabel);
    columnCountLabel()->setGeometry(l.columnCountLabel);
    popButton()->setGeometry(l.popButton);
    optionFieldLabelDesImage()->setGeometry(l.infoIcon);
    selectViewController()->view()->setGeometry(l.optionalList);
    dragViewController()->view()->setGeometry(l.selectedList);
    resetButton()->setGeometry(l.resetButton);
    cancelButton()->setGeometry(l.cancelButton);
    saveButton()->setGeometry(l.saveButton);
    optionFieldLabelDesImage()->raise();
}

void QXFieldSettingBaseViewController::reloadLists() {
    const QXMutiSelectOutlineItem root(
        localizedString(QStringLiteral("desktop_comm_common_ladder_setting_all"), "全选"),
        QStringLiteral("allSelect"), true, true, optionalItems());
    selectViewController()->setDataArray({root});
    dragViewController()->setSortItems(selectedItems());
}

// ---- actions ----

void QXFieldSettingBaseViewController::handleSaveButton(QObject *sender) {
    Q_UNUSED(sender);
    reloadLists();
    closeWindow();
}

void QXFieldSettingBaseViewController::handleCancelButton(QObject *sender) {
    handleSaveButton(sender);
}

void QXFieldSettingBaseViewController::_handleResetButton(QObject *sender) {
    QPointer<QXFieldSettingBaseViewController> self(this);
    QPointer<QObject> guardedSender(sender);
    QXAlertView::resetComfirmWithConfirmHandler([self, guardedSender](QWidget *, QWidget *) {
        if (self) self->handleResetButton(guardedSender);
    });
}

void QXFieldSettingBaseViewController::handleResetButton(QObject *sender) {
    Q_UNUSED(sender);
    popButton()->setCurrentVal(fixedColumnCount());
    reloadLists();
    endEditing();
}

// ---- the tip ----

bool QXFieldSettingBaseViewController::isTooltipShown() const {
    return m_tooltipPopOver && m_tooltipPopOver->isShown();
}

void QXFieldSettingBaseViewController::showTooltip() {
    m_pendingTooltipClose.cancel();
    auto *tip = new QXXHTMLLabel();
    tip->setMaximumSize(500, 1000);
    tip->setTextContainerWidth(500);
    setApp_textColor(tip, QXPalette::C101());
    tip->setHTMLString(optionalFieldsTip().value_or(QString()));
    QPointer<QXFieldSettingBaseViewController> self(this);
    tip->setLinkClickAction([self](const QUrl &link, quint64) {
        if (self) self->tipLinkClicked(link);
    });
    auto *stack = new QWidget();
    auto *row = new QHBoxLayout(stack);
    row->setContentsMargins(5, 5, 5, 5);
    row->addWidget(tip, 0, Qt::AlignLeft | Qt::AlignVCenter);
    auto *content = new QXPopoverController(stack);
    if (!m_tooltipPopOver) m_tooltipPopOver = new QXPopover(2);
    m_tooltipPopOver->setContentViewController(content);
    TrackingImageView *icon = optionFieldLabelDesImage();
    qx_showRelativeToRect(m_tooltipPopOver, QRect(0, 0, icon->width(), icon->height() / 2), icon,
                          QXPopoverEdgeBottom);
}

void QXFieldSettingBaseViewController::hideTooltip() {
    if (!isTooltipShown() || !m_tooltipCanClose) return;
    m_pendingTooltipClose.cancel();
    QPointer<QXPopover> popover(m_tooltipPopOver);
    m_pendingTooltipClose = qx::dispatch::runOnMainAfter(200, [popover] {
        if (popover) popover->close();
    });
}
