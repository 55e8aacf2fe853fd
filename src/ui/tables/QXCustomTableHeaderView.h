// The themed header view of our tables. Each section is painted from its column's header cell
// (QXTableHeaderCell) when the model is a column source, else from the model's header text
// with a default cell: background C001 (C005), the title in the text rectangle, the header
// image after it and then the column's sort indicator. Over the sections the header paints an
// edge frame 6 wide (C001, or C005 with borderColorC005), a bottom divider and the column
// dividers in C016 (each can be turned off), and on top a 1-point C016 border unless
// hideBorder. Colours are looked up at every paint, so they follow the theme.
#pragma once

#include <QHeaderView>
#include <QList>
#include <QRectF>

#include <memory>

class QXTableColumn;
class QXTableHeaderCell;

class QXCustomTableHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit QXCustomTableHeaderView(QWidget *parent = nullptr);

    bool hideDivider() const { return m_hideDivider; }
    void setHideDivider(bool hide) { m_hideDivider = hide; }
    bool hideBorder() const { return m_hideBorder; }
    void setHideBorder(bool hide);
    bool hideLastColumnDivider() const { return m_hideLastColumnDivider; }
    void setHideLastColumnDivider(bool hide) { m_hideLastColumnDivider = hide; }
    bool hideBottomDivider() const { return m_hideBottomDivider; }
    void setHideBottomDivider(bool hide) { m_hideBottomDivider = hide; }
    bool borderColorC005() const { return m_borderColorC005; }
    void setBorderColorC005(bool c005) { m_borderColorC005 = c005; }
    // The width of the layer border: 1, 0 with hideBorder.
    int borderWidth() const { return m_hideBorder ? 0 : 1; }

    // The visible sections' rectangles, left to right, in the header's coordinates.
    QList<QRectF> visibleSectionRects() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    std::shared_ptr<QXTableColumn> columnAt(int logicalIndex) const;
    void drawHeader(QPainter &painter) const;

    bool m_hideDivider = false;
    bool m_hideBorder = false;
    bool m_hideLastColumnDivider = false;
    bool m_hideBottomDivider = false;
    bool m_borderColorC005 = false;
};
