#include "ui/popups/QXTitledPopupMenuView.h"

#include "core/utilities/QXLanguageUtil.h"
#include "core/utilities/QXTools.h"
#include "platform/dispatch.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXControlHelpers.h"
#include "ui/controls/QXMenuPlacement.h"
#include "ui/controls/QXTextField.h"
#include "ui/controls/QXXLabel.h"
#include "ui/views/QXView.h"
#include "ui/views/QXViewExtensions.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace {

QList<QXTitledPopUpModel> titledMenuEntriesFromTexts(const QStringList &texts) {
    QList<QXTitledPopUpModel> entries;
    entries.reserve(texts.size());
    for (const QString &text : texts)
        entries.append(QXTitledPopUpModel(text));
    return entries;
}

QXLayer &titledMenuLayer(QWidget *contentView) {
    return static_cast<QXView *>(contentView)->qxLayer();
}

} // namespace

// ---- entries and items ---------------------------------------------------------------------------

QXTitledPopUpModel::QXTitledPopUpModel(const QString &title, const std::optional<QString> &selectedTitle,
                                       const std::optional<QString> &subTitle,
                                       const std::optional<APPColor> &titleColor,
                                       const std::optional<APPColor> &subtitleColor,
                                       std::optional<qreal> titleFontSize,
                                       std::optional<qreal> subtitleFontSize, const QVariant &content)
    : m_title(title)
    , selectedTitle(selectedTitle.value_or(title))
    , m_subTitle(subTitle)
    , m_titleColor(titleColor)
    , m_subtitleColor(subtitleColor)
    , m_titleFontSize(titleFontSize)
    , m_subtitleFontSize(subtitleFontSize)
    , content(content) {}

QXTwoLineMenuItem::QXTwoLineMenuItem(const QXTwoLineMenuItemConfig &config, QObject *target, Action action,
                                     QObject *parent)
    : QWidgetAction(parent) {
    QXTwoLineMenuRowStyle style;
    style.titleColor = config.titleColor().value_or(QXPalette::C101());
    style.subtitleColor = config.subtitleColor().value_or(QXPalette::C103());
    style.titleFontSize = config.titleFontSize().value_or(12);
    style.subtitleFontSize = config.subtitleFontSize().value_or(12);
    setUp(config.title(), config.subTitle(), style, target, std::move(action));
}

QXTwoLineMenuItem::QXTwoLineMenuItem(const QString &title, const std::optional<QString> &subTitle,
                                     const std::optional<APPColor> &titleColor,
                                     const std::optional<APPColor> &subtitleColor,
                                     std::optional<qreal> titleFontSize,
                                     std::optional<qreal> subtitleFontSize, QObject *target, Action action,
                                     QObject *parent)
    : QWidgetAction(parent) {
    QXTwoLineMenuRowStyle style;
    style.titleColor = titleColor.value_or(QXPalette::C108());
    style.subtitleColor = subtitleColor.value_or(QXPalette::C103());
    style.titleFontSize = titleFontSize.value_or(12);
    style.subtitleFontSize = subtitleFontSize.value_or(12);
    setUp(title, subTitle, style, target, std::move(action));
}

void QXTwoLineMenuItem::setUp(const QString &title, const std::optional<QString> &subTitle,
                              const QXTwoLineMenuRowStyle &style, QObject *target, Action action) {
    auto *row = new QXTwoLineMenuRowView(title, subTitle, style);
    row->setAction(this);
    setDefaultWidget(row);
    setText(title);
    if (action) {
        QObject *context = target ? target : this;
        connect(this, &QAction::triggered, context, [this, action = std::move(action)] { action(this); });
    }
}

QXTwoLineMenuRowView *QXTwoLineMenuItem::row() const {
    return static_cast<QXTwoLineMenuRowView *>(defaultWidget());
}

// ---- the control --------------------------------------------------------------------------------

QXTitledPopupMenuView::QXTitledPopupMenuView(const QString &title, const QList<QXTitledPopUpModel> &items,
                                             bool isVertical, bool isAutoValueWidth, QWidget *parent)
    : QWidget(parent)
    , m_borderColor(QXPalette::C042())
    , m_titleFont(QXDigitFontWithWeight(12, QFont::Normal))
    , m_isAutoValueWidth(isAutoValueWidth) {
    setupViews();
    setup(title, items);
    setIsVertical(isVertical);
}

QXTitledPopupMenuView::QXTitledPopupMenuView(const QString &title, const QStringList &items, bool isVertical,
                                             bool isAutoValueWidth, QWidget *parent)
    : QXTitledPopupMenuView(title, titledMenuEntriesFromTexts(items), isVertical, isAutoValueWidth, parent) {}

QXTitledPopupMenuView::~QXTitledPopupMenuView() {
    if (m_contentView) qx_stopMonitoringScrollViewForMouseExit(m_contentView);
}

QXXLabel *QXTitledPopupMenuView::titleLabel() {
    if (!m_titleLabel) {
        m_titleLabel = new QXXLabel(this);
        m_titleLabel->setTextFormat(Qt::PlainText);
        m_titleLabel->setFont(m_titleFont);
        setApp_textColor(m_titleLabel, QXPalette::C103());
    }
    return m_titleLabel;
}

QXXLabel *QXTitledPopupMenuView::valueLabel() {
    if (!m_valueLabel) {
        m_valueLabel = new QXXLabel(this);
        m_valueLabel->setTextFormat(Qt::PlainText);
        m_valueLabel->setWordWrap(false);
        m_valueLabel->setFont(m_titleFont);
        m_valueLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // A press on the value belongs to the control, which opens the menu.
        m_valueLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        setApp_textColor(m_valueLabel, QXPalette::C101());
    }
    return m_valueLabel;
}

QLabel *QXTitledPopupMenuView::arrowView() {
    if (!m_arrowView) {
        m_arrowView = new QLabel(this);
        m_arrowView->setFixedWidth(12);
        m_arrowView->setAlignment(Qt::AlignCenter);
        m_arrowView->setAttribute(Qt::WA_TransparentForMouseEvents);
        setApp_image(m_arrowView, QXImages::appImage(QXImages::triangleDownNormalImage()));
    }
    return m_arrowView;
}

QMenu *QXTitledPopupMenuView::popupMenu() {
    if (!m_popupMenu) {
        m_popupMenu = qxmenu(this);
        connect(m_popupMenu, &QMenu::aboutToHide, this, [this] {
            // The press that closes the menu over the control must not open it again.
            m_isMouseDowned = true;
            QPointer<QXTitledPopupMenuView> self(this);
            qx::dispatch::runOnMainAfter(reopenGuardMs, [self] {
                if (self) self->m_isMouseDowned = false;
            });
        });
    }
    return m_popupMenu;
}

QXTipLabel *QXTitledPopupMenuView::tipLabel() {
    if (!m_tipLabel) {
        m_tipLabel = new QXTipLabel(QString(), this);
        m_tipLabel->setTipString(std::nullopt);
        m_tipLabel->imageView()->setDisablePopover(m_tipStyle == TipStyle::toolTip);
        m_tipLabel->hide();
    }
    return m_tipLabel;
}

QWidget *QXTitledPopupMenuView::titleBox() {
    if (!m_titleBox) {
        m_titleBox = new QWidget(this);
        auto *box = new QHBoxLayout(m_titleBox);
        box->setContentsMargins(0, 0, 2, 0);
        box->setSpacing(2);
        box->addWidget(titleLabel(), 0, Qt::AlignVCenter);
        box->addWidget(tipLabel(), 0, Qt::AlignVCenter);
        box->addStretch(1);
    }
    return m_titleBox;
}

QWidget *QXTitledPopupMenuView::contentView() {
    if (!m_contentView) {
        m_contentView = QXView::make<QXView>(this);
        m_contentView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_contentView->setAttribute(Qt::WA_Hover);
        m_contentView->installEventFilter(this);
    }
    return m_contentView;
}

void QXTitledPopupMenuView::setupViews() {
    m_stack = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    // Equal filling: the title area and the value area share the width until the value area
    // has a width of its own.
    m_stack->addWidget(titleBox(), 1);
    m_stack->addWidget(contentView(), 1);

    m_contentLayout = new QHBoxLayout(contentView());
    m_contentLayout->setSpacing(0);
    m_contentLayout->addWidget(valueLabel(), m_isAutoValueWidth ? 0 : 1, Qt::AlignVCenter);
    if (m_isAutoValueWidth) m_contentLayout->addStretch(1);
    m_contentLayout->addWidget(arrowView());
    updateContentLayout();
    contentView()->setFixedHeight(qRound(m_contentHeight));
    updateBorder();
    updateEnabledAppearance();
    showSelectedTitle(QString());
    qx_startMonitoringScrollViewForMouseExit(contentView());
}

void QXTitledPopupMenuView::updateContentLayout() {
    const int left = m_edgeInsets ? m_edgeInsets->left() : 10;
    const int right = m_edgeInsets ? m_edgeInsets->right() : 4;
    m_contentLayout->setContentsMargins(left, 0, right, 0);
}

void QXTitledPopupMenuView::setup(const QString &title, const QList<QXTitledPopUpModel> &items) {
    titleLabel()->setText(title);
    setItems(items, 0, true);
}

// ---- selection ------------------------------------------------------------------------------------

bool QXTitledPopupMenuView::isExplicitlyHidden() const {
    // A view never shown is not hidden in the sense that matters here: only hide() counts.
    return isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
}

void QXTitledPopupMenuView::setSelectedIndex(int index) {
    const int previous = m_selectedIndex;
    m_selectedIndex = index;
    selectedIndexDidChange(previous, index);
}

void QXTitledPopupMenuView::selectedIndexDidChange(int previous, int index) {
    if (!m_datas.isEmpty() && index >= 0 && index < m_datas.size()) {
        if (index == previous) return;
        QPointer<QXTitledPopupMenuView> self(this);
        selectItem(index, menuItem(index), false);
        if (!self || index >= m_datas.size()) return;
        // The menu may not hold the entry yet: the value still shows it.
        const QString &shown = m_datas.at(index).selectedTitle;
        if (valueLabel()->text() != shown) showSelectedTitle(shown);
        return;
    }
    if (m_datas.isEmpty() || isExplicitlyHidden() || m_ignoreOverRangeResponse) return;
    const QList<QAction *> actions = popupMenu()->actions();
    selectItem(0, actions.isEmpty() ? nullptr : actions.first(), false);
}

void QXTitledPopupMenuView::selectItem(int index, QAction *item, bool byUser) {
    const QList<QAction *> actions = popupMenu()->actions();
    if (index < 0 || index >= actions.size()) return;
    if (index >= m_datas.size()) return;
    for (QAction *action : actions)
        qx_setMenuRowCheckState(action, QXMenuCheckState::off);
    if (item) qx_setMenuRowCheckState(item, QXMenuCheckState::on);
    QPointer<QXTitledPopupMenuView> self(this);
    setSelectedIndex(index);
    if (!self || index >= m_datas.size()) return;
    // Copies: the block may replace the entries.
    const QVariant content = m_datas.at(index).content;
    const QString shown = m_datas.at(index).selectedTitle;
    if (m_onSelectSingleItem) {
        const SelectBlock block = m_onSelectSingleItem;
        block(content, index, byUser);
        if (!self) return;
    }
    showSelectedTitle(shown);
}

void QXTitledPopupMenuView::setItems(const QList<QXTitledPopUpModel> &items, int selectedIndex,
                                     bool keepsSelection) {
    std::optional<QString> remembered;
    if (m_selectedIndex >= 0 && m_selectedIndex < m_datas.size())
        remembered = m_datas.at(m_selectedIndex).selectedTitle;
    if (items == m_datas) return;
    m_datas = items;

    const auto findRemembered = [&]() -> std::optional<int> {
        if (!remembered) return std::nullopt;
        for (int j = 0; j < m_datas.size(); ++j)
            if (m_datas.at(j).selectedTitle == *remembered) return j;
        return std::nullopt;
    };

    if (keepsSelection) {
        std::optional<int> found;
        if (m_selectedIndex >= 0 && m_selectedIndex < m_datas.size()) {
            if (!remembered || m_datas.at(m_selectedIndex).selectedTitle == *remembered) {
                reloadMenu();
                return;
            }
        }
        found = findRemembered();
        if (found) {
            setSelectedIndex(*found);
            reloadMenu();
            return;
        }
    } else if (selectedIndex >= 0 && selectedIndex < m_datas.size()) {
        setSelectedIndex(selectedIndex);
        reloadMenu();
        return;
    }

    // Fall back to the first entry. The assignment is seen against the previous menu.
    QPointer<QXTitledPopupMenuView> self(this);
    if (!m_ignoreOverRangeResponse) setSelectedIndex(0);
    if (!self) return;
    reloadMenu();
    if (m_ignoreOverRangeResponse || !m_isCallBackWhenSetupItems) return;
    selectItem(m_selectedIndex, menuItem(m_selectedIndex), false);
}

void QXTitledPopupMenuView::updateItem(int index, const QXTitledPopUpModel &item) {
    if (index < 0 || index >= m_datas.size()) return;
    m_datas[index] = item;
    reloadMenu();
}

QAction *QXTitledPopupMenuView::menuItem(int index) const {
    if (!m_popupMenu) return nullptr;
    const QList<QAction *> actions = m_popupMenu->actions();
    return index >= 0 && index < actions.size() ? actions.at(index) : nullptr;
}

void QXTitledPopupMenuView::reloadMenu() {
    QMenu *menu = popupMenu();
    // Taken out and deleted later, not by clear(): the item being triggered may be the one whose
    // callback rebuilds the menu.
    const QList<QAction *> old = menu->actions();
    for (QAction *action : old) {
        menu->removeAction(action);
        if (action->parent() == menu) action->deleteLater();
    }
    for (int k = 0; k < m_datas.size(); ++k) {
        auto *item = new QXTwoLineMenuItem(
            m_datas.at(k), this, [this](QXTwoLineMenuItem *sender) { menuItemClicked(sender); }, menu);
        item->row()->setFixedWidth(
            qMax(item->row()->sizeHint().width(), qRound(contentView()->width() * 1.0)));
        qx_setMenuRowCheckState(item, k == m_selectedIndex ? QXMenuCheckState::on : QXMenuCheckState::off);
        if (k == m_selectedIndex) showSelectedTitle(m_datas.at(k).selectedTitle);
        menu->addAction(item);
    }
}

void QXTitledPopupMenuView::menuItemClicked(QAction *sender) {
    const int index = popupMenu()->actions().indexOf(sender);
    if (index >= 0) selectItem(index, sender, true);
}

std::optional<int> QXTitledPopupMenuView::indexOfValue(const QVariant &value) const {
    // Exact types only: 1 must not match "1".
    for (int i = 0; i < m_datas.size(); ++i) {
        const QVariant &content = m_datas.at(i).content;
        if (!content.isValid() || content.metaType() != value.metaType()) continue;
        if (content == value) return i;
    }
    return std::nullopt;
}

void QXTitledPopupMenuView::showSelectedTitle(const QString &text) {
    setTipAndText(valueLabel(), text);
}

// ---- presentation -------------------------------------------------------------------------------

void QXTitledPopupMenuView::setBorderColor(const APPColor &color) {
    m_borderColor = color;
    setApp_borderColor(contentView(), color);
}

void QXTitledPopupMenuView::setHasBorder(bool hasBorder) {
    m_hasBorder = hasBorder;
    updateBorder();
}

void QXTitledPopupMenuView::updateBorder() {
    QXLayer &layer = titledMenuLayer(contentView());
    if (m_hasBorder) {
        layer.cornerRadius = 2;
        layer.borderWidth = 1;
        setApp_borderColor(contentView(), m_borderColor);
    } else {
        layer.borderWidth = 0;
    }
    contentView()->update();
}

void QXTitledPopupMenuView::setTitle(const std::optional<QString> &title) {
    m_title = title;
    titleLabel()->setText(title.value_or(QString()));
}

void QXTitledPopupMenuView::setTitleFont(const QFont &font) {
    m_titleFont = font;
    titleLabel()->setFont(font);
    valueLabel()->setFont(font);
}

void QXTitledPopupMenuView::setTipString(const std::optional<QString> &tip) {
    m_tipString = tip;
    updateTip();
}

void QXTitledPopupMenuView::setTipStyle(TipStyle style) {
    m_tipStyle = style;
    // A tip already shown stays where it is until the next tip text.
    tipLabel()->imageView()->setDisablePopover(style == TipStyle::toolTip);
}

void QXTitledPopupMenuView::updateTip() {
    const bool hidden = !m_tipString || m_tipString->isEmpty();
    QXTipLabel *tip = tipLabel();
    if (tip->isHidden() != hidden) tip->setVisible(!hidden);
    // The icon shows with a tip text; the tool-tip style puts the text into a plain tool tip and
    // keeps the icon's popover shut.
    tip->setTipString(hidden ? std::nullopt : m_tipString);
    if (m_tipStyle == TipStyle::toolTip) {
        tip->setToolTip(m_tipString.value_or(QString()));
        tip->imageView()->setToolTip(m_tipString.value_or(QString()));
        tip->imageView()->setDisablePopover(true);
    }
}

void QXTitledPopupMenuView::setStringValue(const std::optional<QString> &value) {
    m_stringValue = value;
    showSelectedTitle(value.value_or(QStringLiteral("--")));
}

void QXTitledPopupMenuView::setSpacing(std::optional<qreal> spacing) {
    m_spacing = spacing;
    m_stack->setSpacing(qRound(spacing.value_or(0)));
}

void QXTitledPopupMenuView::setEdgeInsets(const std::optional<QMargins> &insets) {
    if (!insets) return;
    m_edgeInsets = insets;
    updateContentLayout();
}

void QXTitledPopupMenuView::setContentWidth(qreal width) {
    m_contentWidth = width;
    m_contentWidthAssigned = true;
    contentView()->setFixedWidth(qRound(width));
    m_stack->setStretchFactor(contentView(), 0);
}

void QXTitledPopupMenuView::setTitleWidth(std::optional<qreal> width) {
    m_titleWidth = width;
    if (width) {
        titleBox()->setFixedWidth(qRound(*width));
    } else {
        titleBox()->setMinimumWidth(0);
        titleBox()->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void QXTitledPopupMenuView::setIsHiddenTitle(bool hidden) {
    if (m_isHiddenTitle == hidden) return;
    m_isHiddenTitle = hidden;
    titleBox()->setVisible(!hidden);
}

void QXTitledPopupMenuView::setIsVertical(bool vertical) {
    m_isVertical = vertical;
    setSpacing(vertical ? 4 : 0);
    m_stack->setDirection(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void QXTitledPopupMenuView::setIsEnable(bool enable) {
    m_isEnable = enable;
    updateEnabledAppearance();
    if (!enable) m_showsHover = false;
}

void QXTitledPopupMenuView::setContentHeight(qreal height) {
    m_contentHeight = height;
    contentView()->setFixedHeight(qRound(height));
}

void QXTitledPopupMenuView::updateEnabledAppearance() {
    setApp_textColor(valueLabel(), m_isEnable ? QXPalette::C101() : QXPalette::C103());
    setApp_image(arrowView(), QXImages::appImage(m_isEnable ? QXImages::triangleDownNormalImage()
                                                            : QXImages::triangleDownDisabledImage()));
    if (m_hasBorder) setApp_borderColor(contentView(), m_borderColor);
}

void QXTitledPopupMenuView::applyHoverAppearance() {
    m_showsHover = true;
    if (m_hasBorder) {
        setApp_borderColor(contentView(), QXPalette::C002());
        return;
    }
    if (m_hoverHighlightText) setApp_textColor(valueLabel(), QXPalette::C102());
    if (m_hoverHighlightArrow)
        setApp_image(arrowView(), QXImages::appImage(QXImages::triangleDownHoverImage()));
}

void QXTitledPopupMenuView::restoreNormalAppearance() {
    m_showsHover = false;
    if (m_hasBorder) {
        setApp_borderColor(contentView(), m_borderColor);
        return;
    }
    if (m_hoverHighlightText) setApp_textColor(valueLabel(), QXPalette::C101());
    if (m_hoverHighlightArrow)
        setApp_image(arrowView(), QXImages::appImage(QXImages::triangleDownNormalImage()));
}

// ---- pointer and menu ------------------------------------------------------------------------------

bool QXTitledPopupMenuView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_contentView && m_isEnable) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::HoverMove:
            applyHoverAppearance();
            break;
        case QEvent::Leave:
            restoreNormalAppearance();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QXTitledPopupMenuView::mousePressEvent(QMouseEvent *event) {
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    if (m_isEnable) popUpMenu(event->position().toPoint());
}

void QXTitledPopupMenuView::popUpMenu(const QPoint &pressInControl) {
    if (!m_isEnable) return;
    if (!contentView()->geometry().contains(pressInControl)) return;
    if (m_isMouseDowned) return;
    restoreNormalAppearance();
    QMenu *menu = popupMenu();
    menu->setMinimumWidth(contentView()->width());
    qx_popUpContextMenuWithOffset(menu, QPointF(0, 0), contentView());
}

// ---- ready-made menus -----------------------------------------------------------------------------

QList<QXTitledPopUpModel> QXTitledPopupMenuView::validityEntries() {
    QXTitledPopUpModel day(
        localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.order.timeInForce.display.DAY"), "当日"),
        std::nullopt,
        localizedString(QStringLiteral("desktop_comm_common_market_close_today"), "收盘后取消订单"));
    day.content = QVariant::fromValue(QXOrderTimeInForceDAY);
    QXTitledPopUpModel gtc(
        localizedString(
            QStringLiteral("desktop_mac_common_com.iquarn.localized.order.timeInForce.display.GTC"),
            "撤销前"),
        std::nullopt,
        localizedString(QStringLiteral("desktop_comm_common_vaild_for_up_to_90_days"), "90天内有效"));
    gtc.content = QVariant::fromValue(QXOrderTimeInForceGTC);
    return {day, gtc};
}

QXTitledPopupMenuView *QXTitledPopupMenuView::makeValidityMenu(QWidget *parent) {
    return new QXTitledPopupMenuView(
        localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.validityNameKey"),
                        "有效期"),
        validityEntries(), false, false, parent);
}

QXHook<QXTitledPopupMenuView::SessionEntries> &QXTitledPopupMenuView::titledMenuSessionEntries() {
    static QXHook<SessionEntries> hook(
        [](const QList<QXOrderTimeOfTransaction> &values, const std::shared_ptr<QXSecurity> &security) {
            QList<QXTitledPopUpModel> entries;
            for (const QXOrderTimeOfTransaction value : values) {
                QXTitledPopUpModel entry(QXTradingSessionDisplayName(value, security));
                entry.content = QVariant::fromValue(value);
                entries.append(entry);
            }
            return entries;
        });
    return hook;
}

QXTitledPopupMenuView *
QXTitledPopupMenuView::makeFilledTimeMenu(const QList<QXOrderTimeOfTransaction> &values,
                                          const std::shared_ptr<QXSecurity> &security, QWidget *parent) {
    return new QXTitledPopupMenuView(
        localizedString(QStringLiteral("desktop_comm_common_filled_time_2"), QVariantMap(), "成交时间"),
        titledMenuSessionEntries()(values, security), false, false, parent);
}
