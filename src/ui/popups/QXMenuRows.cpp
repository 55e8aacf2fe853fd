#include "ui/popups/QXMenuRows.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr const char *menuRowCheckProperty = "qxMenuRowCheckState";

} // namespace

QXMenuRowView::QXMenuRowView(QWidget *parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setAutoFillBackground(false);
}

void QXMenuRowView::setCheckState(QXMenuCheckState state) {
    if (m_checkState == state) return;
    m_checkState = state;
    update();
}

void QXMenuRowView::setShowsCheckColumn(bool shows) {
    if (m_showsCheckColumn == shows) return;
    m_showsCheckColumn = shows;
    if (QLayout *box = layout()) {
        QMargins margins = box->contentsMargins();
        margins.setLeft(contentLeft());
        box->setContentsMargins(margins);
    }
    update();
}

void QXMenuRowView::setSelectable(bool selectable) {
    m_selectable = selectable;
    if (!selectable) setHighlighted(false);
}

void QXMenuRowView::setHighlighted(bool highlighted) {
    if (m_highlighted == highlighted) return;
    m_highlighted = highlighted;
    update();
}

void QXMenuRowView::closeMenusOf(QWidget *row) {
    // Submenus are popups whose parent is the menu they hang from.
    QList<QMenu *> menus;
    for (QWidget *widget = row ? row->parentWidget() : nullptr; widget; widget = widget->parentWidget())
        if (auto *menu = qobject_cast<QMenu *>(widget)) menus.append(menu);
    for (QMenu *menu : menus)
        menu->hide();
}

void QXMenuRowView::paintEvent(QPaintEvent *event) {
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_highlighted && isEnabled()) painter.fillRect(rect(), palette().color(QPalette::Highlight));
    if (!m_showsCheckColumn || m_checkState == QXMenuCheckState::off) return;
    const QColor mark = QXPalette::C101().correctParam();
    const qreal midY = height() / 2.0;
    if (m_checkState == QXMenuCheckState::mixed) {
        painter.fillRect(QRectF(6, midY - 0.75, 8, 1.5), mark);
        return;
    }
    QPainterPath check;
    check.moveTo(5.5, midY);
    check.lineTo(8.5, midY + 3);
    check.lineTo(14.5, midY - 3.5);
    painter.setPen(QPen(mark, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(check);
}

void QXMenuRowView::enterEvent(QEnterEvent *event) {
    QWidget::enterEvent(event);
    if (m_selectable) setHighlighted(true);
}

void QXMenuRowView::leaveEvent(QEvent *event) {
    QWidget::leaveEvent(event);
    setHighlighted(false);
}

void QXMenuRowView::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    setHighlighted(false);
}

void QXMenuRowView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    auto *menu = qobject_cast<QMenu *>(parentWidget());
    if (menu == m_watchedMenu) return;
    disconnect(m_hoveredConnection);
    m_watchedMenu = menu;
    if (!menu) return;
    // Arrow keys make another item the menu's active one: only that row shows the highlight.
    m_hoveredConnection = connect(menu, &QMenu::hovered, this, [this](QAction *hovered) {
        setHighlighted(m_selectable && hovered && hovered == m_action);
    });
}

void QXMenuRowView::mouseReleaseEvent(QMouseEvent *event) {
    QWidget::mouseReleaseEvent(event);
    if (!m_selectable || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    event->accept();
    QPointer<QXMenuRowView> self(this);
    QPointer<QAction> action = m_action;
    // The menu closes first, as it does for its own items, so that what the action opens is not
    // covered by it.
    closeMenusOf(this);
    if (action && action->isEnabled()) action->trigger();
    if (self && m_releaseAction) m_releaseAction();
}

QXTwoLineMenuRowView::QXTwoLineMenuRowView(const QString &title, const std::optional<QString> &subTitle,
                                           const QXTwoLineMenuRowStyle &style, QWidget *parent)
    : QXMenuRowView(parent) {
    m_hasSecondLine = subTitle && !subTitle->isEmpty();
    auto *lines = new QVBoxLayout(this);
    lines->setContentsMargins(contentLeft(), 4, 12, 4);
    lines->setSpacing(lineSpacing);

    m_titleLabel = new QLabel(title, this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(QXDigitFontWithWeight(style.titleFontSize, QFont::Normal));
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    setApp_textColor(m_titleLabel, style.titleColor);
    lines->addWidget(m_titleLabel);

    m_subtitleLabel = new QLabel(m_hasSecondLine ? *subTitle : QString(), this);
    m_subtitleLabel->setTextFormat(Qt::PlainText);
    m_subtitleLabel->setFont(QXDigitFontWithWeight(style.subtitleFontSize, QFont::Normal));
    m_subtitleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    setApp_textColor(m_subtitleLabel, style.subtitleColor);
    m_subtitleLabel->setVisible(m_hasSecondLine);
    lines->addWidget(m_subtitleLabel);
}

QWidgetAction *qx_menuRowAction(QXMenuRowView *row, QObject *parent) {
    auto *action = new QWidgetAction(parent);
    if (row) {
        row->setAction(action);
        action->setDefaultWidget(row);
    }
    return action;
}

QXMenuRowView *qx_menuRowView(const QAction *action) {
    const auto *widgetAction = qobject_cast<const QWidgetAction *>(action);
    return widgetAction ? qobject_cast<QXMenuRowView *>(widgetAction->defaultWidget()) : nullptr;
}

void qx_setMenuRowCheckState(QAction *action, QXMenuCheckState state) {
    if (!action) return;
    action->setProperty(menuRowCheckProperty, static_cast<int>(state));
    if (QXMenuRowView *row = qx_menuRowView(action)) {
        row->setCheckState(state);
        return;
    }
    action->setCheckable(state == QXMenuCheckState::on);
    action->setChecked(state == QXMenuCheckState::on);
}

QXMenuCheckState qx_menuRowCheckState(const QAction *action) {
    if (!action) return QXMenuCheckState::off;
    if (const QXMenuRowView *row = qx_menuRowView(action)) return row->checkState();
    return action->isChecked() ? QXMenuCheckState::on : QXMenuCheckState::off;
}
