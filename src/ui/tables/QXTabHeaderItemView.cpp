#include "ui/tables/QXTabHeaderItemView.h"

#include "platform/dispatch.h"
#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

// ---- look --------------------------------------------------------------------------------------

namespace {

double tabHeaderItemFontSize(quint64 level) {
    return level == 0 ? 14 : 12;
}

QColor tabHeaderResolved(const APPColor &color) {
    return color.isThemed() ? color.correctParam() : color.color;
}

} // namespace

APPColor QXTabHeaderItemLook::efficientNormalColor(const QXTabHeaderItemAppearance &a) {
    return a.normalTextColor ? *a.normalTextColor : QXPalette::C103();
}

APPColor QXTabHeaderItemLook::efficientHighlightedColor(const QXTabHeaderItemAppearance &a) {
    if (a.useNormalAppearanceAsHighlighted) return efficientNormalColor(a);
    if (a.highlightedTextColor) return *a.highlightedTextColor;
    return a.headerLevel == 1 ? QXPalette::C102() : QXPalette::C101();
}

QFont QXTabHeaderItemLook::efficientNormalFont(const QXTabHeaderItemAppearance &a) {
    return a.normalFont ? *a.normalFont : QXDigitFontWithWeight(tabHeaderItemFontSize(a.headerLevel), QFont::Normal);
}

QFont QXTabHeaderItemLook::efficientHighlightedFont(const QXTabHeaderItemAppearance &a) {
    if (a.useNormalAppearanceAsHighlighted) return efficientNormalFont(a);
    return a.highlightedFont ? *a.highlightedFont
                             : QXDigitFontWithWeight(tabHeaderItemFontSize(a.headerLevel), QFont::Medium);
}

QXTabHeaderItemLook QXTabHeaderItemLook::lookFor(const QXTabHeaderItemAppearance &a, bool selected,
                                                 bool hovered) {
    QXTabHeaderItemLook look;
    const bool highlighted = selected || hovered;
    look.textColor = highlighted ? efficientHighlightedColor(a) : efficientNormalColor(a);
    look.font = selected ? efficientHighlightedFont(a) : efficientNormalFont(a);
    look.indicatorVisible = selected && a.needIndicator;
    look.indicatorColor = a.headerLevel == 1 ? QXPalette::C032() : QXPalette::C030();
    look.indicatorCornerRadius = a.headerLevel == 1 ? 1 : 0;
    if (a.headerLevel == 0 && hovered && !selected)
        look.background = a.hoverBackgroundColor ? *a.hoverBackgroundColor : QXPalette::C039();
    if (a.headerLevel == 2) {
        look.cornerRadius = 4;
        if (!selected) look.background = QXPalette::C031();
        if (highlighted) {
            look.borderWidth = 1;
            look.borderColor = QXPalette::C525();
        }
    }
    return look;
}

qreal QXTabHeaderItemLook::titleInset(quint64 level, qreal spacing, qreal insetSpace) {
    return level == 2 ? insetSpace : spacing / 2;
}

QRectF QXTabHeaderItemLook::titleRect(const QRectF &bounds, qreal titleWidth, qreal titleHeight,
                                      quint64 position, qreal inset) {
    const qreal y = bounds.top() + (bounds.height() - titleHeight) / 2;
    if (position == 1) {
        const qreal width = qMin(titleWidth, bounds.width());
        return QRectF(bounds.left() + (bounds.width() - width) / 2, y, width, titleHeight);
    }
    return QRectF(bounds.left() + inset, y, qMax<qreal>(0, bounds.width() - 2 * inset), titleHeight);
}

QRectF QXTabHeaderItemLook::indicatorRect(const QRectF &bounds, const QRectF &title, quint64 level,
                                          quint64 position) {
    if (level == 0) return bounds;
    const qreal height = position == 1 ? 1 : 2;
    return QRectF(title.left(), bounds.bottom() - height, title.width(), height);
}

// ---- item --------------------------------------------------------------------------------------

QXTabHeaderItemView *QXTabHeaderItemView::itemWithTitle(const QString &title, quint64 position,
                                                         quint64 headerLevel, qreal spacing, QWidget *parent) {
    return QXView::make<QXTabHeaderItemView>(title, position, headerLevel, spacing, parent);
}

QXTabHeaderItemView::QXTabHeaderItemView(const QString &title, quint64 position, quint64 headerLevel,
                                         qreal spacing, QWidget *parent)
    : QXView(parent)
    , m_title(title)
    , m_spacing(spacing)
    , m_insetSpace(headerLevel == 2 ? 6 : 0) {
    m_appearance.headerLevel = headerLevel;
    m_appearance.position = position;
    resize(300, 30);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, headerLevel == 2 ? QSizePolicy::Fixed : QSizePolicy::Expanding);
}

void QXTabHeaderItemView::setTitle(const std::optional<QString> &title) {
    m_title = title.value_or(QString());
    appearanceChanged();
}

void QXTabHeaderItemView::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    update();
}

void QXTabHeaderItemView::setNeedIndicator(bool need) {
    m_appearance.needIndicator = need;
    update();
}

void QXTabHeaderItemView::setNormalFont(const std::optional<QFont> &font) {
    m_appearance.normalFont = font;
    appearanceChanged();
}

void QXTabHeaderItemView::setHighlightedFont(const std::optional<QFont> &font) {
    m_appearance.highlightedFont = font;
    appearanceChanged();
}

void QXTabHeaderItemView::setNormalTextColor(const std::optional<APPColor> &color) {
    m_appearance.normalTextColor = color;
    update();
}

void QXTabHeaderItemView::setHighlightedTextColor(const std::optional<APPColor> &color) {
    m_appearance.highlightedTextColor = color;
    update();
}

void QXTabHeaderItemView::setHoverBackgroundColor(const std::optional<APPColor> &color) {
    m_appearance.hoverBackgroundColor = color;
    update();
}

void QXTabHeaderItemView::setUseNormalAppearanceAsHighlighted(bool use) {
    m_appearance.useNormalAppearanceAsHighlighted = use;
    appearanceChanged();
}

void QXTabHeaderItemView::setInsetSpace(qreal inset) {
    m_insetSpace = inset;
    appearanceChanged();
}

void QXTabHeaderItemView::setTargetAction(QObject *target, Action action) {
    if (!target || !action) return;
    m_target = target;
    m_hasTarget = true;
    m_action = std::move(action);
}

void QXTabHeaderItemView::clickAction() {
    setSelected(true);
    if (!hasTarget()) return;
    QPointer<QXTabHeaderItemView> self(this);
    qx::dispatch::postToMain([self]() {
        if (self && self->hasTarget()) self->m_action(self);
    });
}

void QXTabHeaderItemView::compressFirst() {
    m_compressFirst = true;
    updateGeometry();
}

QXTabHeaderItemLook QXTabHeaderItemView::currentLook() const {
    return QXTabHeaderItemLook::lookFor(m_appearance, m_selected, m_hovered);
}

QRectF QXTabHeaderItemView::titleRect() const {
    const QFontMetricsF metrics(currentLook().font);
    return QXTabHeaderItemLook::titleRect(
        QRectF(rect()), metrics.horizontalAdvance(m_title), metrics.height(), m_appearance.position,
        QXTabHeaderItemLook::titleInset(m_appearance.headerLevel, m_spacing, m_insetSpace));
}

QRectF QXTabHeaderItemView::indicatorRect() const {
    return QXTabHeaderItemLook::indicatorRect(QRectF(rect()), titleRect(), m_appearance.headerLevel,
                                              m_appearance.position);
}

QSize QXTabHeaderItemView::sizeHint() const {
    // Room for the wider of the two fonts, so selecting an item does not move its neighbours.
    const QFontMetricsF normal(QXTabHeaderItemLook::efficientNormalFont(m_appearance));
    const QFontMetricsF highlighted(QXTabHeaderItemLook::efficientHighlightedFont(m_appearance));
    const qreal text = qMax(normal.horizontalAdvance(m_title), highlighted.horizontalAdvance(m_title));
    const qreal inset = QXTabHeaderItemLook::titleInset(m_appearance.headerLevel, m_spacing, m_insetSpace);
    return QSize(qCeil(text + 2 * inset), m_appearance.headerLevel == 2 ? 24 : 30);
}

QSize QXTabHeaderItemView::minimumSizeHint() const {
    // Items fill the strip's height at levels 0 and 1, whatever it is.
    const int height = m_appearance.headerLevel == 2 ? 24 : 0;
    if (!m_compressFirst) return QSize(sizeHint().width(), height);
    const qreal inset = QXTabHeaderItemLook::titleInset(m_appearance.headerLevel, m_spacing, m_insetSpace);
    const QFontMetricsF metrics(QXTabHeaderItemLook::efficientNormalFont(m_appearance));
    return QSize(qCeil(2 * inset + metrics.horizontalAdvance(QStringLiteral("…"))), height);
}

void QXTabHeaderItemView::appearanceChanged() {
    updateGeometry();
    update();
}

void QXTabHeaderItemView::paintEvent(QPaintEvent *) {
    const QXTabHeaderItemLook look = currentLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QXLayer layer;
    layer.backgroundColor = tabHeaderResolved(look.background);
    layer.borderColor = tabHeaderResolved(look.borderColor);
    layer.borderWidth = look.borderWidth;
    layer.cornerRadius = look.cornerRadius;
    layer.paint(painter, QRectF(rect()));
    const QRectF title = titleRect();
    if (look.indicatorVisible) {
        QPainterPath path;
        path.addRoundedRect(indicatorRect(), look.indicatorCornerRadius, look.indicatorCornerRadius);
        painter.fillPath(path, tabHeaderResolved(look.indicatorColor));
    }
    painter.setFont(look.font);
    painter.setPen(tabHeaderResolved(look.textColor));
    const QString shown = QFontMetricsF(look.font).elidedText(m_title, Qt::ElideRight, title.width() + 0.5);
    painter.drawText(title, Qt::AlignCenter, shown);
}

void QXTabHeaderItemView::enterEvent(QEnterEvent *event) {
    m_hovered = true;
    update();
    QXView::enterEvent(event);
}

void QXTabHeaderItemView::leaveEvent(QEvent *event) {
    m_hovered = false;
    update();
    QXView::leaveEvent(event);
}

void QXTabHeaderItemView::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QXView::mousePressEvent(event);
}

void QXTabHeaderItemView::mouseReleaseEvent(QMouseEvent *event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click) {
        event->accept();
        clickAction();
        return;
    }
    QXView::mouseReleaseEvent(event);
}

void QXTabHeaderItemView::showEvent(QShowEvent *event) {
    // Entering a window: whatever changed while hidden shows now.
    m_hovered = underMouse();
    update();
    QXView::showEvent(event);
}
