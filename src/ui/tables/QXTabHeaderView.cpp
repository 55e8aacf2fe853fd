#include "ui/tables/QXTabHeaderView.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

// ---- selection ---------------------------------------------------------------------------------

qint64 QXTabHeaderSelection::afterAdd(qint64 current, qint64 newCount) {
    return current < 0 && newCount > 0 ? 0 : current;
}

std::optional<qint64> QXTabHeaderSelection::afterRemove(qint64 index, qint64 count) {
    if (index < 0 || index >= count) return std::nullopt;
    return count == 1 ? -1 : 0;
}

std::optional<qint64> QXTabHeaderSelection::afterHide(bool hidden, qint64 index, qint64 count,
                                                      qint64 current) {
    if (hidden && index == current && count > 1) return 0;
    return std::nullopt;
}

std::optional<qint64> QXTabHeaderSelection::select(qint64 index, qint64 count, qint64 current) {
    if (index == current) return std::nullopt;
    const qint64 next = index >= 0 && index < count ? index : -1;
    if (next == current) return std::nullopt;
    return next;
}

// ---- items -------------------------------------------------------------------------------------

namespace {

// One title of the header; it draws its level's look.
class QXTabHeaderItemButton : public QAbstractButton {
public:
    QXTabHeaderItemButton(const QString &title, quint64 level, QWidget *parent)
        : QAbstractButton(parent)
        , m_level(level) {
        setText(title);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setFont(QXDigitFont(level == 0 ? 14 : level == 1 ? 13 : 12));
    }

    QSize sizeHint() const override {
        const int textWidth = fontMetrics().horizontalAdvance(text());
        return m_level == 2 ? QSize(textWidth + 16, 24) : QSize(textWidth, 30);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool selected = isChecked();
        if (m_level == 2) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(selected ? QColor(QXPalette::C031()) : QColor(Qt::transparent));
            painter.drawRoundedRect(QRectF(rect()), 4, 4);
        }
        painter.setPen(QColor(selected || underMouse() ? QXPalette::C101() : QXPalette::C103()));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
        if (selected && m_level < 2) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(QXPalette::C002()));
            painter.drawRect(QRectF(0, height() - 2, width(), 2));
        }
    }

private:
    quint64 m_level;
};

} // namespace

// ---- header ------------------------------------------------------------------------------------

QXTabHeaderView *QXTabHeaderView::viewWithItemPosition(quint64 position, quint64 level, QWidget *parent) {
    auto *header = QXView::make<QXTabHeaderView>(position, level, parent);
    header->resize(qx_defaultInstanceSize);
    return header;
}

QXTabHeaderView::QXTabHeaderView(quint64 position, quint64 level, QWidget *parent)
    : QXView(parent)
    , m_position(position)
    , m_level(level) {
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(m_level == 2 ? 8 : 16, 0, m_level == 2 ? 8 : 16, 0);
    m_row->setSpacing(itemSpacingForLevel(level));
    if (m_position != 0) m_row->addStretch(1);
    if (m_position != 2) m_row->addStretch(1);
    if (m_level == 0) setApp_backgroundColor(this, QXPalette::C031());
    setAttribute(Qt::WA_Hover);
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
    auto *item = new QXTabHeaderItemButton(title, m_level, this);
    // Items go before the trailing stretch (if any).
    const int insertAt = (m_position != 0 ? 1 : 0) + int(m_items.size());
    m_row->insertWidget(insertAt, item, 0, Qt::AlignVCenter);
    m_items.append(item);
    connect(item, &QAbstractButton::clicked, this, [this, item]() { itemClicked(item); });
    m_selected = QXTabHeaderSelection::afterAdd(m_selected, m_items.size());
    applySelection();
}

void QXTabHeaderView::removeItemAtIndex(quint64 index) {
    const std::optional<qint64> next = QXTabHeaderSelection::afterRemove(qint64(index), m_items.size());
    if (!next) return;
    QAbstractButton *item = m_items.takeAt(qsizetype(index));
    m_row->removeWidget(item);
    delete item;
    m_selected = *next;
    applySelection();
}

void QXTabHeaderView::setHidden(bool hidden, quint64 index) {
    if (index >= quint64(m_items.size())) return;
    m_items.at(qsizetype(index))->setHidden(hidden);
    if (const auto next =
            QXTabHeaderSelection::afterHide(hidden, qint64(index), m_items.size(), m_selected)) {
        m_selected = *next;
        applySelection();
        if (QXTabHeaderViewDelegate *d = delegate()) d->headerViewSelectedItemAtIndex(this, *next);
    }
}

void QXTabHeaderView::selectItemAtIndex(qint64 index, bool shouldCallback) {
    const std::optional<qint64> next = QXTabHeaderSelection::select(index, m_items.size(), m_selected);
    if (!next) return;
    m_selected = *next;
    applySelection();
    if (shouldCallback && m_selected >= 0)
        if (QXTabHeaderViewDelegate *d = delegate()) d->headerViewSelectedItemAtIndex(this, m_selected);
}

QString QXTabHeaderView::titleAtIndex(qint64 index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index)->text() : QString();
}

bool QXTabHeaderView::isItemHiddenAtIndex(qint64 index) const {
    return index >= 0 && index < m_items.size() && m_items.at(index)->isHidden();
}

QAbstractButton *QXTabHeaderView::itemAtIndex(qint64 index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

void QXTabHeaderView::applySelection() {
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setChecked(i == m_selected);
}

void QXTabHeaderView::itemClicked(QAbstractButton *item) {
    const qint64 index = m_items.indexOf(item);
    if (index != m_selected) selectItemAtIndex(index, true);
    applySelection(); // a click on the selected item must not uncheck it
}

void QXTabHeaderView::paintEvent(QPaintEvent *event) {
    QXView::paintEvent(event);
    if (m_level != 1) return;
    QPainter painter(this);
    painter.fillRect(QRectF(0, height() - 1, width(), 1), QColor(QXPalette::C013()));
}
