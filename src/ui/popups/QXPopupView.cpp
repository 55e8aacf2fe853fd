#include "ui/popups/QXPopupView.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXControlHelpers.h"
#include "ui/controls/QXMenuPlacement.h"
#include "ui/controls/QXXLabel.h"
#include "ui/views/QXCoordinates.h"
#include "ui/views/QXWindow.h"

#include <QAction>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace {

constexpr const char *popupViewStateProperty = "qxPopupItemState";
constexpr const char *popupViewTitleProperty = "qxPopupItemTitle";

// Menus take "&" as a mnemonic marker.
QString popupViewMenuText(const QString &title) {
    QString text = title;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The mark of a partly chosen all-item: a short dash in the menu's text colour.
QIcon popupViewMixedIcon() {
    const qreal ratio = 2;
    QPixmap pixmap(QSize(12, 12) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(QRectF(2, 5.25, 8, 1.5), QXPalette::C101().correctParam());
    return QIcon(pixmap);
}

} // namespace

QXPopupView::QXPopupView(Mode mode, Style style, bool allowedEmptySelection, QWidget *parent)
    : QXView(parent)
    , m_style(style)
    , m_borderColor(QXPalette::C013()) {
    m_selection.mode = mode;
    m_selection.allowedEmptySelection = allowedEmptySelection;
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

QXPopupView::~QXPopupView() = default;

void QXPopupView::customized() {
    QXView::customized();
    setupViews();
}

QXPopupViewProtocol *QXPopupView::delegate() const {
    if (m_delegateIsObject && !m_delegateGuard) return nullptr;
    return m_delegate;
}

void QXPopupView::setDelegate(QXPopupViewProtocol *delegate) {
    m_delegate = delegate;
    m_delegateGuard = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateGuard != nullptr;
}

void QXPopupView::setIsUserInteractionEnabled(bool enabled) {
    if (m_userInteractionEnabled == enabled) return;
    m_userInteractionEnabled = enabled;
    refreshDisplayText();
}

QXXLabel *QXPopupView::valueLabel() {
    if (!m_valueLabel) {
        m_valueLabel = new QXXLabel(this);
        m_valueLabel->setTextFormat(Qt::PlainText);
        m_valueLabel->setWordWrap(false);
        m_valueLabel->setFont(QXDigitFontWithWeight(12, QFont::Normal));
        m_valueLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Clicks belong to the control.
        m_valueLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        setApp_textColor(m_valueLabel, QXPalette::C101());
    }
    return m_valueLabel;
}

QLabel *QXPopupView::arrowView() {
    if (!m_arrowView) {
        m_arrowView = new QLabel(this);
        m_arrowView->setFixedSize(12, 12);
        m_arrowView->setAttribute(Qt::WA_TransparentForMouseEvents);
        setApp_image(m_arrowView, QXImages::appImage(QXImages::triangleDownNormalImage()));
    }
    return m_arrowView;
}

QMenu *QXPopupView::popupMenu() {
    if (!m_popupMenu) {
        m_popupMenu = qxmenu(this);
        m_popupMenu->setMinimumWidth(width());
        m_popupMenu->installEventFilter(this);
        connect(m_popupMenu, &QMenu::aboutToShow, this, [this] { m_menuIsVisible = true; });
        connect(m_popupMenu, &QMenu::aboutToHide, this, [this] {
            restoreNormalAppearance();
            m_menuIsVisible = false;
        });
    }
    return m_popupMenu;
}

void QXPopupView::setSelectedValues(const QXPopupViewItemList &values) {
    m_selection.setSelectedValues(values);
    refreshDisplayText();
}

void QXPopupView::reload(const std::optional<QXPopupViewItemList> &originList) {
    m_selection.reload(originList);
}

QXPopupViewItemState QXPopupView::menuItemState(const QAction *action) {
    if (!action) return QXPopupViewItemState::off;
    return static_cast<QXPopupViewItemState>(action->property(popupViewStateProperty).toInt());
}

void QXPopupView::setMenuItemState(QAction *action, QXPopupViewItemState state) {
    action->setProperty(popupViewStateProperty, static_cast<int>(state));
    if (action->menu()) return; // a submenu parent shows no mark
    // Only a chosen item shows a mark. QAction has no mixed state: the mixed item shows a dash.
    action->setCheckable(state == QXPopupViewItemState::on);
    action->setChecked(state == QXPopupViewItemState::on);
    action->setIcon(state == QXPopupViewItemState::mixed ? popupViewMixedIcon() : QIcon());
}

// ---- look ----

void QXPopupView::setupViews() {
    if (m_style == Style::border) {
        qxLayer().cornerRadius = 2;
        qxLayer().borderWidth = 1;
        setApp_borderColor(this, m_borderColor);
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(0);
    layout->addWidget(valueLabel(), 1, Qt::AlignVCenter);
    layout->addWidget(arrowView(), 0, Qt::AlignVCenter);
}

void QXPopupView::restoreNormalAppearance() {
    setApp_image(arrowView(), QXImages::appImage(QXImages::triangleDownNormalImage()));
    if (m_style == Style::noBorder)
        setApp_textColor(valueLabel(), m_valueGrayStyle ? QXPalette::C103() : QXPalette::C101());
    else
        setApp_borderColor(this, m_borderColor);
}

void QXPopupView::enterEvent(QEnterEvent *event) {
    QXView::enterEvent(event);
    if (!m_userInteractionEnabled || !m_hoverEnabled) return;
    setApp_image(arrowView(), QXImages::appImage(QXImages::triangleDownHoverImage()));
    if (m_style == Style::noBorder)
        setApp_textColor(valueLabel(), QXPalette::C102());
    else
        setApp_borderColor(this, QXPalette::C002());
}

void QXPopupView::leaveEvent(QEvent *event) {
    QXView::leaveEvent(event);
    if (m_userInteractionEnabled && m_hoverEnabled) restoreNormalAppearance();
}

void QXPopupView::showEvent(QShowEvent *event) {
    QXView::showEvent(event);
    // The frame starts at rest whenever the control comes on screen.
    if (m_style == Style::border) setApp_borderColor(this, m_borderColor);
    layOutValueText();
}

void QXPopupView::resizeEvent(QResizeEvent *event) {
    QXView::resizeEvent(event);
    layOutValueText();
}

void QXPopupView::layOutValueText() {
    QXXLabel *label = valueLabel();
    // Margins of 4 on both sides and the 12-point arrow.
    const int room = width() - 4 - 4 - 12;
    const bool measured = isVisible() || testAttribute(Qt::WA_Resized);
    label->setText(measured && room > 0
                       ? label->fontMetrics().elidedText(m_displayedText, Qt::ElideRight, room)
                       : m_displayedText);
}

void QXPopupView::mousePressEvent(QMouseEvent *event) {
    QXView::mousePressEvent(event);
    if (m_userInteractionEnabled && rect().contains(event->position().toPoint())) showMenu();
}

// ---- the menu ----

void QXPopupView::fillMenu(QMenu *menu, const QXPopupViewItemList &items) {
    if (!menu || items.isEmpty()) return;
    QList<QAction *> actions;
    for (const QXPopupViewItem &item : items) {
        if (!item) continue;
        QAction *action = nullptr;
        const QXPopupViewItemList children = item->subItems();
        if (!children.isEmpty()) {
            QMenu *submenu = qxmenu(menu);
            submenu->setTitle(popupViewMenuText(item->title()));
            fillMenu(submenu, children);
            action = menu->addMenu(submenu);
        } else {
            action = new QAction(popupViewMenuText(item->title()), menu);
            QPointer<QAction> guard(action);
            connect(action, &QAction::triggered, this, [this, guard] {
                if (guard) handleMenuItem(guard);
            });
            menu->addAction(action);
        }
        action->setData(QVariant::fromValue(item));
        action->setProperty(popupViewTitleProperty, item->title());
        actions.append(action);
    }
    QXPopupViewItemList shown;
    for (const QXPopupViewItem &item : items)
        if (item) shown.append(item);
    const QList<QXPopupViewItemState> states =
        m_selection.levelStates(shown, [this](const QXPopupViewItem &item) { return isSelected(item); });
    for (int i = 0; i < actions.size() && i < states.size(); ++i)
        setMenuItemState(actions[i], states[i]);
}

void QXPopupView::showMenu() {
    QMenu *menu = popupMenu();
    for (QMenu *submenu : menu->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        submenu->deleteLater();
    menu->clear();
    const auto &origin = m_selection.originList();
    if (!origin || origin->isEmpty()) return;
    fillMenu(menu, *origin);
    if (m_customShowList) {
        m_customShowList(menu);
        return;
    }
    if (qx_isMainWindow(window())) {
        qx_popUpContextMenuWithOffset(menu, QPointF(0, 0), this);
    } else {
        // The point (−2, −10) of the control in its own bottom-left terms: under its left edge.
        qx_ownPopUpAt(menu, QXCoordinates::flippedPoint(QPointF(-2, -10), height()), this);
    }
}

QRect QXPopupView::menuConfinementRect() const {
    if (m_confineScreenFrame) {
        if (const std::optional<QRect> frame = m_confineScreenFrame(geometry())) {
            const QWidget *top = window();
            if (!top || top == this) return {};
            return QRect(top->mapToGlobal(frame->topLeft()), frame->size());
        }
    }
    if (m_confineHeight) {
        const qreal height = m_confineHeight();
        if (height > 0) {
            const QScreen *primary = QGuiApplication::primaryScreen();
            const QRectF primaryGeometry = primary ? QRectF(primary->geometry()) : QRectF();
            const QRectF onScreen(mapToGlobal(QPointF(0, 0)), QSizeF(size()));
            const QRectF bottomLeft = QXCoordinates::toBottomLeftScreenRect(onScreen, primaryGeometry);
            const QRectF confined = QXPopupViewSelection::confinementForHeight(bottomLeft, height);
            return QXCoordinates::fromBottomLeftScreenRect(confined, primaryGeometry).toRect();
        }
    }
    return {};
}

bool QXPopupView::eventFilter(QObject *watched, QEvent *event) {
    // The menu has placed itself by the time it shows: keep it inside the confinement.
    if (watched == m_popupMenu && event->type() == QEvent::Show) {
        const QRect confinement = menuConfinementRect();
        if (!confinement.isEmpty())
            m_popupMenu->setGeometry(
                QXPopupViewSelection::confinedMenuGeometry(m_popupMenu->geometry(), confinement));
    }
    return QXView::eventFilter(watched, event);
}

// ---- choices ----

QXPopupViewItem QXPopupView::item(const QAction *menuItem) const {
    if (!menuItem) return {};
    const QXPopupViewItem carried = menuItem->data().value<QXPopupViewItem>();
    QString title = menuItem->property(popupViewTitleProperty).toString();
    if (title.isEmpty()) title = menuItem->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
    return m_selection.itemFor(carried, title);
}

void QXPopupView::handleMenuItem(QAction *menuItem) {
    if (!menuItem) return;
    if (menuItem->menu() && !menuItem->menu()->actions().isEmpty()) return;
    if (m_selection.mode == Mode::single)
        selectSingle(menuItem);
    else
        toggleMulti(menuItem);
    refreshDisplayText();
}

void QXPopupView::selectSingle(QAction *menuItem) {
    const QXPopupViewItem chosen = item(menuItem);
    if (!chosen) return;
    if (QXPopupViewProtocol *target = delegate(); target && !target->popupView(this, chosen)) return;
    if (m_selection.singleChoiceApplies(chosen)) {
        m_selection.applySingle(chosen);
        showDisplayText(chosen->title());
        tellChange();
    }
    restoreNormalAppearance();
}

void QXPopupView::toggleMulti(QAction *menuItem) {
    const QXPopupViewItem chosen = item(menuItem);
    if (!chosen || !m_selection.list()) return;
    if (QXPopupViewProtocol *target = delegate(); target && !target->popupView(this, chosen)) return;
    if (m_selection.toggleMulti(chosen, menuItemState(menuItem))) tellChange();
}

void QXPopupView::tellChange() {
    // A copy: the block may set new values.
    const QXPopupViewItemList values = m_selection.selectedValues();
    QPointer<QXPopupView> self(this);
    if (m_selectedValueChangedBlock) m_selectedValueChangedBlock(values);
    if (!self) return;
    if (QXPopupViewProtocol *target = delegate()) target->popupView(this, values);
}

bool QXPopupView::isSelected(const QXPopupViewItem &item) const {
    return m_selection.isSelected(item.get());
}

void QXPopupView::refreshDisplayText() {
    showDisplayText(m_selection.displayText(m_customDisplayText));
}

void QXPopupView::showDisplayText(const std::optional<QString> &text) {
    const QXPopupViewDisplayLook look =
        QXPopupViewSelection::displayLook(text, m_placeholder, m_valueGrayStyle, m_userInteractionEnabled);
    QXXLabel *label = valueLabel();
    m_displayedText = look.text;
    layOutValueText();
    if (look.color == QXPopupViewTextColor::gray)
        setApp_textColor(label, QXPalette::C103());
    else if (look.color == QXPopupViewTextColor::normal)
        setApp_textColor(label, QXPalette::C101());
}
