// The default cell of a new header view and the sort indicator a cell shows.
//
// QXNewHeaderDefaultCell shows the column's title on one line (12-pixel digit font, C103, cut at
// the end) from `leadingPadding` after the cell's left edge to `trailingPadding` before its right
// edge, keeping 16 more at the right for the sort indicator when the column is sortable in its
// header. The indicator is 12×12, 4 from the right edge, centred vertically; it shows the column's
// state (1 the descending, 2 the ascending mini sort image) and nothing for state 0 or a column
// that is not sortable. A custom cell may place an indicator among its own direct children: the
// header finds it there.
//
// A click on an active indicator advances the column's sort through the header (the header takes
// the press first and tells the indicator when it was a click, see QXNewHeaderView). A cell or
// indicator whose header is gone behaves as not sortable.
#pragma once

// Qt's headers first (see QXNewHeaderView.h).
#include <QImage>
#include <QPointer>
#include <QSizeF>

#include "ui/controls/QXXLabel.h"
#include "ui/tables/QXNewHeaderView.h"

// The cell's layout, free of widgets: the constants are the title's offsets from the cell's
// leading and trailing edges (the trailing one ≤ 0).
namespace QXNewHeaderCellGeometry {
inline constexpr double sortIndicatorWidth = 16;
inline constexpr double indicatorSize = 12;
inline constexpr double indicatorTrailing = 4;
// −(trailing padding + 16 when sortable).
double trailingConstant(double trailingPadding, bool sortable);
// The title's frame, centred vertically; never narrower than 0.
QRectF titleRect(const QSizeF &cell, double leadingConstant, double trailingConstant, double titleHeight);
QRectF indicatorRect(const QSizeF &cell);
} // namespace QXNewHeaderCellGeometry

class QXNewHeaderSortIndicatorView : public QWidget {
    Q_OBJECT
public:
    explicit QXNewHeaderSortIndicatorView(QWidget *parent = nullptr);

    // The mini sort image of a state: 1 descending, 2 ascending, none otherwise.
    static QImage imageForSortType(QXSortType sortType);

    QXNewHeaderView *headerView() const;
    std::shared_ptr<QXTableColumn> column() const { return m_column.lock(); }
    // The column is sortable in the header.
    bool isSortActive() const { return m_isSortActive; }
    const QImage &image() const { return m_image; }
    QXSortType shownSortType() const { return m_sortType; }

    // Binds the indicator to a header (may be none) and a column and shows the column's state.
    void configure(QXNewHeaderView *header, const std::shared_ptr<QXTableColumn> &column);
    // Unbinds it: no image, hidden.
    void reset();
    // Shows a state; whether it is active does not change. (update(sortType:) of the cell
    // interface; QWidget::update() keeps its name.)
    void updateSortType(QXSortType sortType);
    // The header's press on the indicator ended: when active, still bound, a valid click and
    // inside a cell, the column's sort advances.
    void headerClickEnded();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QHeaderView> m_headerView;
    std::weak_ptr<QXTableColumn> m_column;
    bool m_isSortActive = false;
    QXSortType m_sortType = QXSortTypeNone;
    QImage m_image;
};

class QXNewHeaderDefaultCell : public QXNewHeaderCellView {
    Q_OBJECT
public:
    static constexpr double sortIndicatorWidth = QXNewHeaderCellGeometry::sortIndicatorWidth;

    explicit QXNewHeaderDefaultCell(QWidget *parent = nullptr);

    Qt::Alignment textAlignment() const { return m_textAlignment; }
    void setTextAlignment(Qt::Alignment alignment);
    double leadingPadding() const { return m_leadingPadding; }
    void setLeadingPadding(double padding);
    double trailingPadding() const { return m_trailingPadding; }
    void setTrailingPadding(double padding);

    QXXLabel *label();
    // The full title (the label shows it cut to its width).
    const QString &title() const { return m_title; }
    QXNewHeaderSortIndicatorView *sortIndicator() const { return m_sortIndicator; }
    std::shared_ptr<QXTableColumn> currentColumn() const { return m_currentColumn; }
    std::optional<double> leadingConstraint() const { return m_leadingConstraint; }
    std::optional<double> trailingConstraint() const { return m_trailingConstraint; }

    void configure(const std::shared_ptr<QXTableColumn> &column, const QVariant &data) override;
    void prepareForReuse() override;
    // Recomputes the title's trailing room from the column's sortability in the header.
    void updateTrailingConstraint();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutContent();

    Qt::Alignment m_textAlignment = Qt::AlignLeft;
    double m_leadingPadding = 8;
    double m_trailingPadding = 8;
    QPointer<QXXLabel> m_label;
    QString m_title;
    QXNewHeaderSortIndicatorView *m_sortIndicator = nullptr;
    std::shared_ptr<QXTableColumn> m_currentColumn;
    std::optional<double> m_leadingConstraint;
    std::optional<double> m_trailingConstraint;
};
