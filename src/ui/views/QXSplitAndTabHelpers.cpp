#include "ui/views/QXSplitAndTabHelpers.h"

#include "core/utilities/QXStringUtil.h"
#include "platform/decimal.h"
#include "platform/value.h"
#include "ui/views/QXViewController.h"

#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>

#include <cmath>
#include <limits>

namespace {

const char *const kTabIdentifierProperty = "qx_identifier";

int splitThicknessPixels(qreal thickness) {
    if (!std::isfinite(thickness) || thickness <= 0) return 0;
    if (thickness >= QWIDGETSIZE_MAX) return QWIDGETSIZE_MAX;
    return int(std::lround(thickness));
}

Qt::Orientation splitItemOrientation(const QWidget *item) {
    if (auto *splitter = qobject_cast<const QSplitter *>(item->parentWidget()))
        return splitter->orientation();
    return Qt::Horizontal;
}

void splitSetBounds(QWidget *item, std::optional<qreal> minimum, std::optional<qreal> maximum) {
    if (!item) return;
    const bool horizontal = splitItemOrientation(item) == Qt::Horizontal;
    if (minimum) {
        horizontal ? item->setMinimumWidth(splitThicknessPixels(*minimum))
                   : item->setMinimumHeight(splitThicknessPixels(*minimum));
    }
    if (maximum) {
        horizontal ? item->setMaximumWidth(splitThicknessPixels(*maximum))
                   : item->setMaximumHeight(splitThicknessPixels(*maximum));
    }
}

QWidget *splitAdd(QSplitter *splitter, QXViewController *controller, std::optional<qreal> minimum,
                  std::optional<qreal> maximum) {
    if (!splitter || !controller) return nullptr;
    QWidget *view = controller->view();
    if (!view) return nullptr;
    splitter->addWidget(view);
    splitSetBounds(view, minimum, maximum);
    return view;
}

template <class Pages> bool tabValidIndex(const Pages *pages, qint64 index) {
    return pages && index >= 0 && index < pages->count();
}

template <class Pages> int tabIndexOf(const Pages *pages, const QString &identifier) {
    if (!pages || identifier.isNull()) return -1;
    for (int i = 0; i < pages->count(); ++i) {
        if (qx_identifier(pages->widget(i)) == identifier) return i;
    }
    return -1;
}

bool columnIsNumber(const QVariant &value) {
    if (!value.isValid() || value.isNull()) return false;
    return qx::isNumberValue(value);
}

double columnNumberValue(const QVariant &value) {
    if (value.metaType() == QMetaType::fromType<qx::Decimal>()) return value.value<qx::Decimal>().toDouble();
    return value.toDouble();
}

QString columnIdentifierAt(const QHeaderView *header, int visual) {
    const int logical = header->logicalIndex(visual);
    if (logical < 0 || !header->model()) return QString();
    const QVariant id =
        header->model()->headerData(logical, header->orientation(), QXTableColumnIdentifierRole);
    return id.metaType().id() == QMetaType::QString ? id.toString() : QString();
}

// A hidden section reports no size; its size is what it gets back when shown.
qreal columnWidthAt(QHeaderView *header, int logical) {
    if (!header->isSectionHidden(logical)) return header->sectionSize(logical);
    const QSignalBlocker blocker(header);
    header->setSectionHidden(logical, false);
    const int width = header->sectionSize(logical);
    header->setSectionHidden(logical, true);
    return width;
}

void columnApply(QHeaderView *header, int logical, const QXTableColumnData &data) {
    if (header->isSectionHidden(logical)) header->setSectionHidden(logical, false);
    header->resizeSection(logical, int(std::lround(std::isfinite(data.width) ? data.width : 0)));
    header->setSectionHidden(logical, data.hidden);
}

// The walk both restorations share: at each position i, the first column at or after i for
// which `matches` holds is moved to i.
template <class Matches> void columnWalk(QHeaderView *header, qsizetype records, Matches matches) {
    if (!header || records == 0 || header->count() == 0) return;
    for (int i = 0; i < records; ++i) {
        if (!matches(i, i)) {
            for (int j = i + 1; j < header->count(); ++j) {
                if (matches(i, j)) {
                    header->moveSection(j, i);
                    break;
                }
            }
        }
        if (i + 1 >= header->count()) break;
    }
}

} // namespace

// ---- split views ----------------------------------------------------------------------------

QWidget *addViewController(QSplitter *splitter, QXViewController *controller) {
    return splitAdd(splitter, controller, std::nullopt, std::nullopt);
}

QWidget *addViewControllerMinThickness(QSplitter *splitter, QXViewController *controller,
                                       qreal minThickness) {
    return splitAdd(splitter, controller, minThickness, std::nullopt);
}

QWidget *addViewControllerMaxThickness(QSplitter *splitter, QXViewController *controller,
                                       qreal maxThickness) {
    return splitAdd(splitter, controller, std::nullopt, maxThickness);
}

QWidget *addViewControllerMinThicknessMaxThickness(QSplitter *splitter, QXViewController *controller,
                                                   qreal minThickness, qreal maxThickness) {
    return splitAdd(splitter, controller, minThickness, maxThickness);
}

QWidget *addViewControllerThickness(QSplitter *splitter, QXViewController *controller, qreal thickness) {
    return splitAdd(splitter, controller, thickness, thickness);
}

void setThickness(QWidget *item, qreal thickness) {
    splitSetBounds(item, thickness, thickness);
}

void setMiniThickness(QWidget *item, qreal minThickness, qreal maxThickness) {
    splitSetBounds(item, minThickness, maxThickness);
}

// ---- tabs ------------------------------------------------------------------------------------

QString qx_identifier(const QWidget *page) {
    if (!page) return QString();
    const QVariant id = page->property(kTabIdentifierProperty);
    return id.metaType().id() == QMetaType::QString ? id.toString() : QString();
}

void setQx_identifier(QWidget *page, const QString &identifier) {
    if (page)
        page->setProperty(kTabIdentifierProperty, identifier.isNull() ? QVariant() : QVariant(identifier));
}

QWidget *itemWithView(QWidget *view, const QString &identifier) {
    if (view && !identifier.isNull()) setQx_identifier(view, identifier);
    return view;
}

QWidget *itemWithViewController(QXViewController *controller, const QString &identifier) {
    return controller ? itemWithView(controller->view(), identifier) : nullptr;
}

bool isValidIndex(const QTabWidget *tabs, qint64 index) {
    return tabValidIndex(tabs, index);
}

bool isValidIndex(const QStackedWidget *pages, qint64 index) {
    return tabValidIndex(pages, index);
}

void qx_selectTabViewItemAtIndex(QTabWidget *tabs, qint64 index) {
    if (isValidIndex(tabs, index)) tabs->setCurrentIndex(int(index));
}

void qx_selectTabViewItemAtIndex(QStackedWidget *pages, qint64 index) {
    if (isValidIndex(pages, index)) pages->setCurrentIndex(int(index));
}

void qx_selectTabViewItemWithIdentifier(QTabWidget *tabs, const QString &identifier) {
    qx_selectTabViewItemAtIndex(tabs, tabIndexOf(tabs, identifier));
}

void qx_selectTabViewItemWithIdentifier(QStackedWidget *pages, const QString &identifier) {
    qx_selectTabViewItemAtIndex(pages, tabIndexOf(pages, identifier));
}

QWidget *qx_tabViewItemWithIdentifier(const QTabWidget *tabs, const QString &identifier) {
    const int index = tabIndexOf(tabs, identifier);
    return index < 0 ? nullptr : tabs->widget(index);
}

QWidget *qx_tabViewItemWithIdentifier(const QStackedWidget *pages, const QString &identifier) {
    const int index = tabIndexOf(pages, identifier);
    return index < 0 ? nullptr : pages->widget(index);
}

// ---- table columns ---------------------------------------------------------------------------

std::optional<QXTableColumnData> QXTableColumnData::instanceWithKeyValues(const QVariantMap &keyValues) {
    const QVariant identifier = keyValues.value(QStringLiteral("identifier"));
    const QVariant width = keyValues.value(QStringLiteral("width"));
    const QVariant hidden = keyValues.value(QStringLiteral("hidden"));
    if (!QXIsNonEmptyString(identifier) || !columnIsNumber(width) || !columnIsNumber(hidden))
        return std::nullopt;
    QXTableColumnData data;
    data.identifier = identifier.toString();
    data.width = columnNumberValue(width);
    data.hidden = columnNumberValue(hidden) != 0;
    return data;
}

std::optional<QXTableColumnData> QXTableColumnData::instanceWithKeyValues(const QVariant &keyValues) {
    if (keyValues.metaType().id() != QMetaType::QVariantMap) return std::nullopt;
    return instanceWithKeyValues(keyValues.toMap());
}

QVariantMap QXTableColumnData::cachedKeyValues() const {
    QVariantMap map;
    if (!identifier.isNull()) map.insert(QStringLiteral("identifier"), identifier);
    map.insert(QStringLiteral("width"), double(width));
    map.insert(QStringLiteral("hidden"), hidden);
    return map;
}

QList<QXTableColumnData> arrangedColumnDatas(const QHeaderView *header) {
    QList<QXTableColumnData> datas;
    if (!header) return datas;
    auto *mutableHeader = const_cast<QHeaderView *>(header);
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        QXTableColumnData data;
        data.identifier = columnIdentifierAt(header, visual);
        data.width = columnWidthAt(mutableHeader, logical);
        data.hidden = header->isSectionHidden(logical);
        datas.append(data);
    }
    return datas;
}

QVariantList arrangedColumnInfos(const QHeaderView *header) {
    QVariantList infos;
    for (const QXTableColumnData &data : arrangedColumnDatas(header))
        infos.append(data.cachedKeyValues());
    return infos;
}

bool comparedColumnData(QHeaderView *header, const QXTableColumnData &data, int index) {
    if (!header || index < 0 || index >= header->count()) return false;
    const QString identifier = columnIdentifierAt(header, index);
    if (identifier.isNull() || data.identifier.isNull() || identifier != data.identifier) return false;
    columnApply(header, header->logicalIndex(index), data);
    return true;
}

void rearrangedWithColumnDatas(QHeaderView *header, const QList<QXTableColumnData> &datas) {
    columnWalk(header, datas.size(),
               [&](int i, int j) { return comparedColumnData(header, datas.at(i), j); });
}

void rearrangedWithColumnKeyValues(QHeaderView *header, const QVariantList &keyValues) {
    QList<QXTableColumnData> datas;
    for (const QVariant &value : keyValues) {
        if (auto data = QXTableColumnData::instanceWithKeyValues(value)) datas.append(*data);
    }
    rearrangedWithColumnDatas(header, datas);
}

void rearrangedWithColumnIdentifiers(QHeaderView *header, const QStringList &identifiers) {
    columnWalk(header, identifiers.size(), [&](int i, int j) {
        const QString identifier = columnIdentifierAt(header, j);
        return !identifier.isNull() && identifier == identifiers.at(i);
    });
}

void onlyHideColumnsWithIdentifiers(QHeaderView *header, const QStringList &identifiers) {
    if (!header) return;
    for (int visual = 0; visual < header->count(); ++visual) {
        const QString identifier = columnIdentifierAt(header, visual);
        header->setSectionHidden(header->logicalIndex(visual),
                                 !identifier.isNull() && identifiers.contains(identifier));
    }
}

void hideColumnsWithIdentifiers(QHeaderView *header, const QStringList &identifiers) {
    if (!header) return;
    for (int visual = 0; visual < header->count(); ++visual) {
        const QString identifier = columnIdentifierAt(header, visual);
        if (!identifier.isNull() && identifiers.contains(identifier))
            header->setSectionHidden(header->logicalIndex(visual), true);
    }
}

QList<QXTableColumnData> arrangedColumnDatas(const QTableView *table) {
    return table ? arrangedColumnDatas(table->horizontalHeader()) : QList<QXTableColumnData>();
}

QVariantList arrangedColumnInfos(const QTableView *table) {
    return table ? arrangedColumnInfos(table->horizontalHeader()) : QVariantList();
}

void rearrangedWithColumnDatas(QTableView *table, const QList<QXTableColumnData> &datas) {
    if (table) rearrangedWithColumnDatas(table->horizontalHeader(), datas);
}

void rearrangedWithColumnKeyValues(QTableView *table, const QVariantList &keyValues) {
    if (table) rearrangedWithColumnKeyValues(table->horizontalHeader(), keyValues);
}

void rearrangedWithColumnIdentifiers(QTableView *table, const QStringList &identifiers) {
    if (table) rearrangedWithColumnIdentifiers(table->horizontalHeader(), identifiers);
}

void onlyHideColumnsWithIdentifiers(QTableView *table, const QStringList &identifiers) {
    if (table) onlyHideColumnsWithIdentifiers(table->horizontalHeader(), identifiers);
}

void hideColumnsWithIdentifiers(QTableView *table, const QStringList &identifiers) {
    if (table) hideColumnsWithIdentifiers(table->horizontalHeader(), identifiers);
}
