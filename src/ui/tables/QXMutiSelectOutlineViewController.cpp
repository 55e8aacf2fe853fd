#include "ui/tables/QXMutiSelectOutlineViewController.h"

#include "ui/appearance/QXFontsAndColors.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXView.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMultiSelectGroupRole = Qt::UserRole + 1;
constexpr int kMultiSelectMemberRole = Qt::UserRole + 2;

QList<QXMutiSelectOutlineItem> replacingGroup(const QList<QXMutiSelectOutlineItem> &groups,
                                              const QXMutiSelectOutlineItem &replacement) {
    QList<QXMutiSelectOutlineItem> result;
    result.reserve(groups.size());
    for (const QXMutiSelectOutlineItem &group : groups)
        result.append(group.name() == replacement.name() ? replacement : group);
    return result;
}

// Header rows C013, a hovered field row C040 inset 2 / 10 with corner radius 4, texts C101.
class MultiSelectOutlineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        const bool header = index.data(kMultiSelectMemberRole).toLongLong() < 0;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (header) {
            painter->fillRect(option.rect, QXPalette::C013().correctParam());
        } else if (option.state & QStyle::State_MouseOver) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(QXPalette::C040().correctParam());
            painter->drawRoundedRect(QRectF(option.rect).adjusted(10, 2, -10, -2), 4, 4);
        }
        // The check box (our own images per value and state), then the name beside it.
        const auto state = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
        const bool enabled = index.flags() & Qt::ItemIsEnabled;
        const bool hover = enabled && (option.state & QStyle::State_MouseOver);
        QImage box;
        if (state == Qt::Checked)
            box = !enabled ? QXImages::checkButtonSelectedDisableImage()
                  : hover  ? QXImages::checkButtonSelectedHoverImage()
                           : QXImages::checkButtonSelectedNormalImage();
        else if (state == Qt::PartiallyChecked)
            box = !enabled ? QXImages::checkButtonMixedDisableImage()
                  : hover  ? QXImages::checkButtonMixedHoverImage()
                           : QXImages::checkButtonMixedNormalImage();
        else
            box = !enabled ? QXImages::checkButtonUnselectedDisableImage()
                  : hover  ? QXImages::checkButtonUnselectedHoverImage()
                           : QXImages::checkButtonUnselectedNormalImage();
        const QSizeF boxSize = QSizeF(box.size()) / std::max<qreal>(1, box.devicePixelRatio());
        const QRectF boxRect(option.rect.x() + 20, option.rect.center().y() - boxSize.height() / 2 + 0.5,
                             boxSize.width(), boxSize.height());
        painter->drawImage(boxRect, box);
        painter->setFont(QXDigitFontWithWeight(12, QFont::Normal));
        painter->setPen(QXPalette::C101().correctParam());
        const QRectF text(boxRect.right() + 4, option.rect.y(), option.rect.right() - boxRect.right() - 14,
                          option.rect.height());
        painter->drawText(text, int(Qt::AlignLeft | Qt::AlignVCenter),
                          painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString().trimmed(),
                                                            Qt::ElideRight, int(text.width())));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 30);
    }
};

} // namespace

// ---- the rules ----

QList<QXMutiSelectOutlineItem>
QXMutiSelectOutlineRules::toggleField(const QList<QXMutiSelectOutlineItem> &groups,
                                      const QXMutiSelectOutlineField &field) {
    if (!field) return groups;
    const auto found = std::find_if(groups.begin(), groups.end(), [&](const QXMutiSelectOutlineItem &group) {
        return std::any_of(
            group.members().begin(), group.members().end(),
            [&](const QXMutiSelectOutlineField &m) { return m && m->name() == field->name(); });
    });
    if (found == groups.end()) return groups;
    for (const QXMutiSelectOutlineField &member : found->members())
        if (member && member->identifier() == field->identifier() && member->canbeHidden())
            member->setIsVisible(!member->isVisible());
    return replacingGroup(groups, QXMutiSelectOutlineItem(found->name(), found->identifier(),
                                                          found->isVisible(), true, found->members()));
}

QList<QXMutiSelectOutlineItem>
QXMutiSelectOutlineRules::toggleGroup(const QList<QXMutiSelectOutlineItem> &groups,
                                      const QXMutiSelectOutlineItem &group) {
    const bool anyHidden =
        std::any_of(group.members().begin(), group.members().end(),
                    [](const QXMutiSelectOutlineField &m) { return m && !m->isVisible(); });
    for (qsizetype i = 0; i < group.members().size(); ++i)
        if (const QXMutiSelectOutlineField &member = group.members().at(i))
            member->setIsVisible(anyHidden || i == 0);
    return replacingGroup(groups, QXMutiSelectOutlineItem(group.name(), group.identifier(),
                                                          !group.isVisible(), true, group.members()));
}

Qt::CheckState QXMutiSelectOutlineRules::headerState(const QXMutiSelectOutlineItem &group) {
    const bool allVisible =
        std::all_of(group.members().begin(), group.members().end(),
                    [](const QXMutiSelectOutlineField &m) { return !m || m->isVisible(); });
    return allVisible ? Qt::Checked : Qt::PartiallyChecked;
}

// ---- the editor ----

QXMutiSelectOutlineViewController::QXMutiSelectOutlineViewController(ButtonHandler handler, QObject *parent)
    : QXViewController(QRectF(0, 0, 100, 100), parent)
    , m_buttonHandler(std::move(handler)) {}

void QXMutiSelectOutlineViewController::loadView() {
    setView(QXView::instanceWithFrame<QXView>(QRect(0, 0, 100, 100)));
}

void QXMutiSelectOutlineViewController::viewDidLoad() {
    QWidget *root = view();
    setApp_backgroundColor(root, QXPalette::C023());
    if (auto *layer = dynamic_cast<QXLayerHost *>(root)) layer->qxLayer().cornerRadius = 4;
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(outlineView());
    refreshOutline();
}

QXOutlineView *QXMutiSelectOutlineViewController::outlineView() {
    if (!m_outlineView) {
        m_outlineView = new QXOutlineView();
        m_outlineView->setHeaderHidden(true);
        m_outlineView->setModel(&m_model);
        m_outlineView->setItemDelegate(new MultiSelectOutlineDelegate(m_outlineView));
        m_outlineView->setSelectionMode(QAbstractItemView::NoSelection);
        m_outlineView->setFocusPolicy(Qt::NoFocus);
        m_outlineView->setMouseTracking(true);
        m_outlineView->viewport()->setAttribute(Qt::WA_Hover);
        m_outlineView->setUniformRowHeights(true);
        m_outlineView->setStyleSheet(QStringLiteral("QTreeView { background: transparent; }"));
        connect(m_outlineView, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
            handleClick(index.data(kMultiSelectGroupRole).toLongLong(),
                        index.data(kMultiSelectMemberRole).toLongLong());
        });
    }
    return m_outlineView;
}

void QXMutiSelectOutlineViewController::setDataArray(const QList<QXMutiSelectOutlineItem> &groups) {
    m_dataArray = groups;
    refreshOutline();
}

void QXMutiSelectOutlineViewController::handleClick(qsizetype group, qsizetype member) {
    if (group < 0 || group >= m_dataArray.size()) return;
    const QXMutiSelectOutlineItem clicked = m_dataArray.at(group);
    QXMutiSelectOutlineViewOper oper;
    if (member >= 0) {
        if (member >= clicked.members().size() || !clicked.members().at(member)) return;
        const QXMutiSelectOutlineField field = clicked.members().at(member);
        oper.visibility = !field->isVisible();
        oper.fields = {field};
        m_dataArray = QXMutiSelectOutlineRules::toggleField(m_dataArray, field);
    } else {
        oper.visibility = !clicked.isVisible();
        const bool anyHidden =
            std::any_of(clicked.members().begin(), clicked.members().end(),
                        [](const QXMutiSelectOutlineField &m) { return m && !m->isVisible(); });
        if (anyHidden) oper.fields = clicked.members();
        m_dataArray = QXMutiSelectOutlineRules::toggleGroup(m_dataArray, clicked);
    }
    refreshOutline();
    if (m_buttonHandler) m_buttonHandler(oper);
}

void QXMutiSelectOutlineViewController::refreshOutline() {
    const int scrolled = m_outlineView ? m_outlineView->verticalScrollBar()->value() : 0;
    m_model.clear();
    for (qsizetype g = 0; g < m_dataArray.size(); ++g) {
        const QXMutiSelectOutlineItem &group = m_dataArray.at(g);
        auto *header = new QStandardItem(QStringLiteral(" ") + group.name());
        header->setFlags(group.canbeHidden() ? Qt::ItemIsEnabled : Qt::NoItemFlags);
        header->setData(QXMutiSelectOutlineRules::headerState(group), Qt::CheckStateRole);
        header->setData(g, kMultiSelectGroupRole);
        header->setData(qint64(-1), kMultiSelectMemberRole);
        for (qsizetype m = 0; m < group.members().size(); ++m) {
            const QXMutiSelectOutlineField &field = group.members().at(m);
            if (!field) continue;
            auto *row = new QStandardItem(QStringLiteral(" ") + field->name());
            row->setFlags(field->canbeHidden() ? Qt::ItemIsEnabled : Qt::NoItemFlags);
            row->setData(field->isVisible() ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
            row->setData(g, kMultiSelectGroupRole);
            row->setData(m, kMultiSelectMemberRole);
            header->appendRow(row);
        }
        m_model.appendRow(header);
    }
    if (m_outlineView) {
        m_outlineView->expandAll();
        m_outlineView->verticalScrollBar()->setValue(scrolled);
    }
}
