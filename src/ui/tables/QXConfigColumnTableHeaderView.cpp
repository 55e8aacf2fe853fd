#include "ui/tables/QXConfigColumnTableHeaderView.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/controls/QXControlHelpers.h"
#include "ui/popups/QXAlertView.h"
#include "ui/tables/QXTableColumn.h"
#include "ui/tables/QXTableView.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <cmath>

namespace {

// The header's sections as a column layout that also keeps the model's column records' hidden
// flags in step (a hidden section reads 0 wide, so its column keeps the width it had).
class QXConfigColumnHeaderLayout : public QXHeaderColumnLayout {
public:
    explicit QXConfigColumnHeaderLayout(QHeaderView *header)
        : QXHeaderColumnLayout(header)
        , m_header(header) {}

    void layoutSetHiddenAt(int position, bool hidden) override {
        if (const auto column = columnAt(position)) {
            if (hidden && !layoutIsHiddenAt(position)) column->setWidth(layoutWidthAt(position));
            column->setHidden(hidden);
        }
        QXHeaderColumnLayout::layoutSetHiddenAt(position, hidden);
    }

private:
    std::shared_ptr<QXTableColumn> columnAt(int position) const {
        if (!m_header) return nullptr;
        const auto *source = dynamic_cast<const QXTableColumnSource *>(m_header->model());
        return source ? source->tableColumnAtIndex(m_header->logicalIndex(position)) : nullptr;
    }

    QPointer<QHeaderView> m_header;
};

const QString &configColumnHideKey() {
    static const QString key = QStringLiteral("desktop_mac_common_com.iquarn.market.columnMenu.hideNameKey");
    return key;
}
const QString &configColumnInsertKey() {
    static const QString key = QStringLiteral("desktop_mac_common_com.iquarn.market.columnMenu.leftInseretNameKey");
    return key;
}
const QString &configColumnResetKey() {
    static const QString key = QStringLiteral("desktop_mac_common_com.iquarn.market.columnMenu.resetDefaultNameKey");
    return key;
}

} // namespace

// ---- rules -------------------------------------------------------------------------------------

int QXConfigColumnRules::insertDestination(int from, int clicked) {
    return from < clicked ? clicked - 1 : clicked;
}

int QXConfigColumnRules::positionOfIdentifier(const QXTableColumnLayoutTarget &table, const QString &identifier) {
    for (int position = 0; position < table.layoutColumnCount(); ++position)
        if (table.layoutIdentifierAt(position) == identifier) return position;
    return -1;
}

bool QXConfigColumnRules::hideColumnAt(QXTableColumnLayoutTarget &table, qint64 position) {
    if (position < 0 || position >= table.layoutColumnCount()) return false;
    table.layoutSetHiddenAt(int(position), true);
    return true;
}

bool QXConfigColumnRules::insertColumn(QXTableColumnLayoutTarget &table, const QString &identifier,
                                       qint64 clicked) {
    const int from = positionOfIdentifier(table, identifier);
    if (from < 0 || clicked < 0 || clicked >= table.layoutColumnCount()) return false;
    const int to = insertDestination(from, int(clicked));
    if (to != from) table.layoutMoveColumn(from, to);
    table.layoutSetHiddenAt(to, false);
    return true;
}

void QXConfigColumnRules::resetToDefault(QXTableColumnLayoutTarget &table, const ResetPlan &plan) {
    if (plan.defaultWidth) {
        for (int position = 0; position < table.layoutColumnCount(); ++position) {
            const double width = plan.defaultWidth(table.layoutIdentifierAt(position));
            if (std::isfinite(width) && width > 0) table.layoutSetWidthAt(position, width);
        }
    }
    for (const QString &identifier : plan.hiddenIdentifiers) {
        const int position = positionOfIdentifier(table, identifier);
        if (position >= 0) table.layoutSetHiddenAt(position, false);
    }
    for (const QString &identifier : plan.initiallyHiddenIdentifiers) {
        const int position = positionOfIdentifier(table, identifier);
        if (position >= 0) table.layoutSetHiddenAt(position, true);
    }
    for (int i = 0; i < plan.initialOrder.size(); ++i) {
        const int position = positionOfIdentifier(table, plan.initialOrder.at(i));
        if (position >= 0 && position != i && i < table.layoutColumnCount()) table.layoutMoveColumn(position, i);
    }
}

// ---- header ------------------------------------------------------------------------------------

QXConfigColumnTableHeaderView::QXConfigColumnTableHeaderView(QWidget *parent)
    : QXCustomTableHeaderView(parent)
    , m_layout(std::make_unique<QXConfigColumnHeaderLayout>(this)) {}

QXConfigColumnTableHeaderView::~QXConfigColumnTableHeaderView() = default;

QXConfigColumnTableHeaderViewProtocol *QXConfigColumnTableHeaderView::protocol() const {
    return dynamic_cast<QXConfigColumnTableHeaderViewProtocol *>(m_delegate.data());
}

QList<std::shared_ptr<QXTableColumn>> QXConfigColumnTableHeaderView::tableColumns() const {
    QList<std::shared_ptr<QXTableColumn>> columns;
    const auto *source = dynamic_cast<const QXTableColumnSource *>(model());
    if (!source) return columns;
    for (int visual = 0; visual < count(); ++visual)
        if (auto column = source->tableColumnAtIndex(logicalIndex(visual))) columns.append(std::move(column));
    return columns;
}

std::shared_ptr<QXTableColumn> QXConfigColumnTableHeaderView::currentTableColumn() const {
    const auto *source = dynamic_cast<const QXTableColumnSource *>(model());
    if (!source || m_currentMenuColumnIndex < 0 || m_currentMenuColumnIndex >= count()) return nullptr;
    return source->tableColumnAtIndex(logicalIndex(int(m_currentMenuColumnIndex)));
}

QStringList QXConfigColumnTableHeaderView::notSupportHideTableColumnIdentifiers() const {
    auto *self = const_cast<QXConfigColumnTableHeaderView *>(this);
    auto *p = protocol();
    return p ? p->tableColumnIdentifiersOfNotSupportHideInTableHeaderView(self) : QStringList();
}

QStringList QXConfigColumnTableHeaderView::notSupportInsertTableColumnIdentifiers() const {
    auto *self = const_cast<QXConfigColumnTableHeaderView *>(this);
    auto *p = protocol();
    return p ? p->tableColumnIdentifiersOfNotSupportInsertInTableHeaderView(self) : QStringList();
}

QStringList QXConfigColumnTableHeaderView::initialHiddenTableColumnIdentifiers() const {
    auto *self = const_cast<QXConfigColumnTableHeaderView *>(this);
    auto *p = protocol();
    return p ? p->initialHiddenTableColumnIdentifiersInTableHeaderView(self) : QStringList();
}

QList<std::shared_ptr<QXTableColumn>> QXConfigColumnTableHeaderView::currentHideTableColumns() const {
    auto *self = const_cast<QXConfigColumnTableHeaderView *>(this);
    if (auto *p = protocol())
        if (auto answer = p->currentHideTableColumnsInTableHeaderView(self)) return *answer;
    QList<std::shared_ptr<QXTableColumn>> hidden;
    const auto *source = dynamic_cast<const QXTableColumnSource *>(model());
    if (!source) return hidden;
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        if (!isSectionHidden(logical)) continue;
        if (auto column = source->tableColumnAtIndex(logical)) hidden.append(std::move(column));
    }
    return hidden;
}

bool QXConfigColumnTableHeaderView::isCanHide(const std::shared_ptr<QXTableColumn> &column) const {
    return column && !notSupportHideTableColumnIdentifiers().contains(column->identifier());
}

bool QXConfigColumnTableHeaderView::isCanInsert(const std::shared_ptr<QXTableColumn> &column) const {
    return column && !notSupportInsertTableColumnIdentifiers().contains(column->identifier());
}

QMenu *QXConfigColumnTableHeaderView::menuForEvent(const QPoint &viewportPoint) {
    if (auto *p = protocol(); p && p->unableSupportRightMenu()) return nullptr;
    if (!dynamic_cast<const QXTableColumnSource *>(model())) return nullptr;
    const int logical = logicalIndexAt(viewportPoint);
    if (logical < 0) return nullptr;
    m_currentMenuColumnIndex = visualIndex(logical);
    return rightMenu();
}

QMenu *QXConfigColumnTableHeaderView::rightMenu() {
    QMenu *menu = qxmenu(this);
    const auto column = currentTableColumn();

    QAction *hide = menu->addAction(localizedString(configColumnHideKey()));
    if (isCanHide(column))
        connect(hide, &QAction::triggered, this, [this, hide] { hideMenuAction(hide); });
    else
        hide->setEnabled(false);

    QAction *insert = menu->addAction(localizedString(configColumnInsertKey()));
    const QList<std::shared_ptr<QXTableColumn>> hidden = currentHideTableColumns();
    if (isCanInsert(column) && !hidden.isEmpty()) {
        connect(insert, &QAction::triggered, this, [this, insert] { leftInsertMenuAction(insert); });
        QMenu *submenu = qxmenu(menu);
        auto *p = protocol();
        for (const auto &hiddenColumn : hidden) {
            if (!hiddenColumn) continue;
            std::optional<QString> title = p ? p->tableHeaderViewMenuItemTitleFromColumn(this, hiddenColumn)
                                             : std::nullopt;
            auto *item = new QXTableColumnMenuItem(title.value_or(hiddenColumn->title()), submenu);
            item->setData(hiddenColumn->identifier());
            connect(item, &QAction::triggered, this, [this, item] { insertColumnAction(item); });
            submenu->addAction(item);
        }
        insert->setMenu(submenu);
    } else {
        insert->setEnabled(false);
    }

    QAction *reset = menu->addAction(localizedString(configColumnResetKey()));
    connect(reset, &QAction::triggered, this, [this, reset] { resetDefaultMenuAction(reset); });
    return menu;
}

void QXConfigColumnTableHeaderView::contextMenuEvent(QContextMenuEvent *event) {
    QMenu *menu = menuForEvent(event->pos());
    if (!menu) {
        QXCustomTableHeaderView::contextMenuEvent(event);
        return;
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void QXConfigColumnTableHeaderView::hideMenuAction(QAction *) {
    // The columns may have changed while the menu was open: a position no longer there is
    // left alone.
    const auto column = currentTableColumn();
    if (!column) return;
    if (auto *p = protocol()) p->tableHeaderViewWillHideTableColumn(this, column);
    QXConfigColumnRules::hideColumnAt(*m_layout, m_currentMenuColumnIndex);
}

void QXConfigColumnTableHeaderView::leftInsertMenuAction(QAction *) {}

void QXConfigColumnTableHeaderView::insertColumnAction(QAction *sender) {
    if (!sender) return;
    const QString identifier = sender->data().toString();
    // An item whose column is gone, or a menu column that is no longer there, changes nothing.
    const int from = QXConfigColumnRules::positionOfIdentifier(*m_layout, identifier);
    if (from < 0 || m_currentMenuColumnIndex < 0 || m_currentMenuColumnIndex >= count()) return;
    const auto *source = dynamic_cast<const QXTableColumnSource *>(model());
    const auto column = source ? source->tableColumnAtIndex(logicalIndex(from)) : nullptr;
    if (auto *p = protocol(); p && column) p->tableHeaderViewWillInsertTableColumn(this, column);
    QXConfigColumnRules::insertColumn(*m_layout, identifier, m_currentMenuColumnIndex);
}

void QXConfigColumnTableHeaderView::resetDefaultMenuAction(QAction *sender) {
    QPointer<QXConfigColumnTableHeaderView> weakSelf(this);
    QPointer<QAction> weakSender(sender);
    QXAlertView::resetComfirmWithConfirmHandler([weakSelf, weakSender](QWidget *, QWidget *) {
        if (weakSelf) weakSelf->_resetDefaultMenuAction(weakSender.data());
    });
}

void QXConfigColumnTableHeaderView::_resetDefaultMenuAction(QAction *) {
    auto *p = protocol();
    if (p && p->resetToDefaultTableColumnsInTableHeaderView(this)) return;

    QXConfigColumnRules::ResetPlan plan;
    const auto *source = dynamic_cast<const QXTableColumnSource *>(model());
    QHash<QString, double> defaults;
    for (int logical = 0; source && logical < count(); ++logical)
        if (const auto column = source->tableColumnAtIndex(logical))
            defaults.insert(column->identifier(), column->defaultWidth());
    // A column of another model has no stored default: 30, as for a column that never got one.
    plan.defaultWidth = [defaults](const QString &identifier) { return defaults.value(identifier, 30.0); };
    for (const auto &column : currentHideTableColumns())
        if (column) plan.hiddenIdentifiers.append(column->identifier());
    plan.initiallyHiddenIdentifiers = initialHiddenTableColumnIdentifiers();
    if (p) plan.initialOrder = p->initialTableColumnIdentifiersInTableHeaderView(this);
    QXConfigColumnRules::resetToDefault(*m_layout, plan);

    if (p) p->didResetToDefaultTableColumnsInTableHeaderView(this);
}
