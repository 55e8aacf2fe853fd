// Table columns. Qt has no column objects, so a table keeps a list of these (in the model's
// logical order) and maps them onto its header's sections; the header's visual order, hidden
// states and widths are the column layout the user sees.
//
// A column carries what the header draws (its header cell), what sorting needs (the sort key,
// the sort type and an optional sort value callback) and its widths. Columns are shared: the
// cells and row painters a controller makes hold them weakly.
#pragma once

#include "platform/value.h"
#include "ui/tables/QXTableHeaderCell.h"

#include <QString>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

class QXTableRowObject;

// The sort state of a column: 0 none, 1 descending, 2 ascending.
using QXSortType = quint64;
inline constexpr QXSortType QXSortTypeNone = 0;
inline constexpr QXSortType QXSortTypeDescending = 1;
inline constexpr QXSortType QXSortTypeAscending = 2;

// A header click: 0 → 1 → 2 → 0; any other value goes to 0.
constexpr QXSortType qx_nextSortType(QXSortType current) {
    return current == QXSortTypeNone ? QXSortTypeDescending
           : current == QXSortTypeDescending ? QXSortTypeAscending
                                              : QXSortTypeNone;
}

class QXTableColumn {
public:
    using SortValueBlock = std::function<std::optional<qx::Value>(const QXTableRowObject &)>;

    // The column factories: each column gets its own header cell titled as given.
    // Width 100 without a width; title "Column Name" with a width only; no title with neither.
    static std::shared_ptr<QXTableColumn> columnWithIdentifier(const QString &identifier, const QString &title,
                                                               double width);
    static std::shared_ptr<QXTableColumn> columnWithIdentifier(const QString &identifier, const QString &title);
    static std::shared_ptr<QXTableColumn> columnWithIdentifier(const QString &identifier, double width);
    static std::shared_ptr<QXTableColumn> columnWithIdentifier(const QString &identifier);

    explicit QXTableColumn(QString identifier);

    const QString &identifier() const { return m_identifier; }
    void setIdentifier(const QString &identifier) { m_identifier = identifier; }
    QString title() const { return m_headerCell.title(); }
    void setTitle(const QString &title) { m_headerCell.setTitle(title); }

    double width() const { return m_width; }
    // Kept within the limits.
    void setWidth(double width);
    double minWidth() const { return m_minWidth; }
    double maxWidth() const { return m_maxWidth; }
    void setMinWidth(double minWidth, double maxWidth);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    // The width a reset gives the column: 30 until one is stored.
    double defaultWidth() const { return m_defaultWidth.value_or(30.0); }
    void setDefaultWidth(double width) { m_defaultWidth = width; }

    // Without a sort key a header click does not sort the column.
    const QString &sortKey() const { return m_sortKey; }
    void setSortKey(const QString &key) { m_sortKey = key; }
    QXSortType sortType() const { return m_sortType; }
    void setSortType(QXSortType type) { m_sortType = type; }
    const SortValueBlock &sortValueBlock() const { return m_sortValueBlock; }
    void setSortValueBlock(SortValueBlock block) { m_sortValueBlock = std::move(block); }

    QXTableHeaderCell &headerCell() { return m_headerCell; }
    const QXTableHeaderCell &headerCell() const { return m_headerCell; }

    // The sort indicator the header draws after the title; none shows nothing. A themed image
    // is looked up again at every paint; a template image is drawn in the title's colour.
    const APPImage &indicatorImage() const { return m_indicatorImage; }
    bool isIndicatorTemplate() const { return m_indicatorTemplate; }
    void setIndicatorImage(const APPImage &image, bool isTemplate = false) {
        m_indicatorImage = image;
        m_indicatorTemplate = isTemplate;
    }

private:
    QString m_identifier;
    double m_width = 100;
    double m_minWidth = 0;
    double m_maxWidth = std::numeric_limits<double>::max();
    bool m_hidden = false;
    std::optional<double> m_defaultWidth;
    QString m_sortKey;
    QXSortType m_sortType = QXSortTypeNone;
    SortValueBlock m_sortValueBlock;
    QXTableHeaderCell m_headerCell;
    APPImage m_indicatorImage;
    bool m_indicatorTemplate = false;
};

// The rows of a table: an object that answers a value for a key (the sort key, the column's
// identifier). No answer means the row has no value there.
class QXTableRowObject {
public:
    virtual ~QXTableRowObject() = default;
    virtual std::optional<qx::Value> valueForKey(const QString &key) const = 0;
};
using QXTableRow = std::shared_ptr<QXTableRowObject>;

// A row over a plain dictionary (tests, small fixed lists).
class QXTableDictionaryRow : public QXTableRowObject {
public:
    explicit QXTableDictionaryRow(qx::ValueMap values)
        : m_values(std::move(values)) {}
    static QXTableRow make(qx::ValueMap values) { return std::make_shared<QXTableDictionaryRow>(std::move(values)); }
    std::optional<qx::Value> valueForKey(const QString &key) const override;
    qx::ValueMap &values() { return m_values; }

private:
    qx::ValueMap m_values;
};

// What a model of columns answers its header: the column of a logical section.
class QXTableColumnSource {
public:
    virtual ~QXTableColumnSource() = default;
    virtual std::shared_ptr<QXTableColumn> tableColumnAtIndex(int logicalIndex) const = 0;
};
