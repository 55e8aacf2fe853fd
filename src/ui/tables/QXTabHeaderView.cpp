#include "ui/tables/QXTabHeaderView.h"

#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXBox.h"

#include <QHBoxLayout>

// ---- level settings ----------------------------------------------------------------------------

QXTabHeaderStripStyle QXTabHeaderStripStyle::forLevel(quint64 level) {
    QXTabHeaderStripStyle style;
    switch (level) {
    case 0:
        style.spacing = 32;
        style.filledBackground = true;
        break;
    case 1:
        style.spacing = 16;
        style.insets = QMarginsF(10, 0, 10, 1);
        style.needBottomLine = true;
        break;
    case 2:
        style.spacing = 10;
        style.insets = QMarginsF(10, 0, 10, 0);
        style.needSelectedIndicator = false;
        style.highlightedTextColor = QXPalette::C101();
        break;
    default:
        style.spacing = 10;
        break;
    }
    return style;
}

// ---- strip -------------------------------------------------------------------------------------

QXTabHeaderView *QXTabHeaderView::viewWithItemPosition(quint64 position, quint64 tabHeaderLevel,
                                                       QWidget *parent) {
    auto *header = QXView::make<QXTabHeaderView>(position, tabHeaderLevel, parent);
    header->resize(qx_defaultInstanceSize);
    return header;
}

QXTabHeaderView::QXTabHeaderView(quint64 position, quint64 tabHeaderLevel, QWidget *parent)
    : QXView(parent)
    , m_position(position)
    , m_level(tabHeaderLevel) {
    const QXTabHeaderStripStyle style = QXTabHeaderStripStyle::forLevel(tabHeaderLevel);
    m_spacing = style.spacing;
    m_insets = style.insets;
    m_needBottomLine = style.needBottomLine;
    m_appearance.headerLevel = tabHeaderLevel;
    m_appearance.position = position;
    m_appearance.needIndicator = style.needSelectedIndicator;
    m_appearance.highlightedTextColor = style.highlightedTextColor;
    if (style.filledBackground) setApp_backgroundColor(this, QXPalette::C031());

    m_outer = new QHBoxLayout(this);
    m_outer->setSpacing(0);
    m_outer->setContentsMargins(m_insets.toMargins());
    m_stack = new QWidget(this);
    m_stack->setObjectName(QStringLiteral("containerStack"));
    m_outer->addWidget(m_stack);
    m_row = new QHBoxLayout(m_stack);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(qRound(QXTabHeaderStripStyle::stackSpacing(m_level, m_spacing)));
    // Stretches on the sides the items leave free: [stretch] items [stretch].
    if (m_position != 0) m_row->addStretch(1);
    if (m_position != 2) m_row->addStretch(1);

    m_bottomLine = new QXBox(this);
    setApp_fillColor(m_bottomLine, QXPalette::C016());
    m_bottomLine->setVisible(m_needBottomLine);
    layoutBottomLine();
}

QXTabHeaderViewDelegate *QXTabHeaderView::delegate() const {
    if (m_delegateIsObject && !m_delegateGuard) return nullptr;
    return m_delegate;
}

void QXTabHeaderView::setDelegate(QXTabHeaderViewDelegate *delegate) {
    m_delegate = delegate;
    m_delegateGuard = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateGuard != nullptr;
}

void QXTabHeaderView::addItemWithTitle(const QString &title) {
    auto *item = QXTabHeaderItemView::itemWithTitle(title, m_position, m_level, m_level == 0 ? m_spacing : 0);
    item->setTargetAction(this, [this](QXTabHeaderItemView *sender) { itemSelectionAction(sender); });
    item->setNeedIndicator(m_appearance.needIndicator);
    item->setNormalFont(m_appearance.normalFont);
    item->setHighlightedFont(m_appearance.highlightedFont);
    item->setNormalTextColor(m_appearance.normalTextColor);
    item->setHighlightedTextColor(m_appearance.highlightedTextColor);
    item->setUseNormalAppearanceAsHighlighted(m_appearance.useNormalAppearanceAsHighlighted);
    item->setHoverBackgroundColor(m_appearance.hoverBackgroundColor);
    addItemView(item);
    if (currentSelectedIndex() == -1) applyStep(m_selection.selectIndex(0, false));
}

void QXTabHeaderView::addItemView(QXTabHeaderItemView *item) {
    if (!item || m_items.contains(item)) return;
    // Items go after the leading stretch (if any) and before the trailing one.
    const int insertAt = (m_position != 0 ? 1 : 0) + int(m_items.size());
    if (m_level == 2) {
        item->setFixedHeight(24);
        m_row->insertWidget(insertAt, item, 0, Qt::AlignVCenter);
    } else {
        m_row->insertWidget(insertAt, item, 0);
    }
    item->show();
    m_items.append(item);
    m_selection.add(false);
    item->setSelected(false);
}

void QXTabHeaderView::removeItemAtIndex(quint64 index) {
    if (index >= quint64(m_items.size())) return;
    QXTabHeaderItemView *item = m_items.takeAt(qsizetype(index));
    m_row->removeWidget(item);
    item->hide();
    item->deleteLater(); // it may be reporting a click right now
    applyStep(m_selection.remove(qint64(index)));
}

void QXTabHeaderView::setHidden(bool hidden, quint64 index) {
    if (index >= quint64(m_items.size())) return;
    m_items.at(qsizetype(index))->setHidden(hidden);
    applyStep(m_selection.setHidden(hidden, qint64(index)));
}

void QXTabHeaderView::updateItemTitle(const QString &title, quint64 index) {
    if (index >= quint64(m_items.size())) return;
    m_items.at(qsizetype(index))->setTitle(title);
}

void QXTabHeaderView::selectItemAtIndex(qint64 index, bool shouldCallback) {
    applyStep(m_selection.selectIndex(index, shouldCallback));
}

void QXTabHeaderView::itemSelectionAction(QXTabHeaderItemView *item) {
    const qint64 index = m_items.indexOf(item);
    if (index < 0) return; // removed while its click was on its way
    const QXTabHeaderSelection::Step step = m_selection.click(index);
    if (!step.changed) {
        // The item showed itself selected at once; the owner may have moved on meanwhile.
        applyStep(QXTabHeaderSelection::Step{true, std::nullopt});
        return;
    }
    applyStep(step);
}

QString QXTabHeaderView::titleAtIndex(qint64 index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index)->title() : QString();
}

bool QXTabHeaderView::isItemHiddenAtIndex(qint64 index) const {
    return m_selection.isHidden(index);
}

QXTabHeaderItemView *QXTabHeaderView::itemAtIndex(qint64 index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

void QXTabHeaderView::setSpacing(qreal spacing) {
    m_spacing = spacing;
    if (m_level != 0) m_row->setSpacing(qRound(spacing));
}

void QXTabHeaderView::setInsets(const QMarginsF &insets) {
    m_insets = insets;
    m_outer->setContentsMargins(insets.toMargins());
}

void QXTabHeaderView::setNeedSelectedIndicator(bool need) {
    m_appearance.needIndicator = need;
    for (QXTabHeaderItemView *item : std::as_const(m_items))
        item->setNeedIndicator(need);
}

void QXTabHeaderView::setNeedBottomLine(bool need) {
    m_needBottomLine = need;
    m_bottomLine->setVisible(need);
    if (need) m_bottomLine->raise();
}

void QXTabHeaderView::setHoverBackgroundColor(const std::optional<APPColor> &color) {
    m_appearance.hoverBackgroundColor = color;
    for (QXTabHeaderItemView *item : std::as_const(m_items))
        item->setHoverBackgroundColor(color);
}

void QXTabHeaderView::applyStep(const QXTabHeaderSelection::Step &step) {
    if (!step.changed) return;
    // Exactly the item at the index is selected, whatever it showed before.
    const qint64 current = m_selection.current();
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setSelected(i == current);
    if (step.report)
        if (QXTabHeaderViewDelegate *d = delegate()) d->headerViewSelectedItemAtIndex(this, *step.report);
}

void QXTabHeaderView::layoutBottomLine() {
    m_bottomLine->setGeometry(0, height() - 1, width(), 1);
    m_bottomLine->raise();
}

void QXTabHeaderView::resizeEvent(QResizeEvent *event) {
    QXView::resizeEvent(event);
    layoutBottomLine();
}
