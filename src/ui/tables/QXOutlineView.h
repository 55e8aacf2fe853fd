// The outline view base (a QTreeView): no disclosure triangles and no indentation, single
// selection, no spacing between cells, header cell titles in C103 (again after every theme
// switch). It draws its own horizontal grid: a 1-point line at the bottom of every visible row,
// only when the grid style mask is exactly 2 and the outline has rows and columns.
#pragma once

#include <QObject>
#include <QTreeView>

class QXOutlineView : public QTreeView {
    Q_OBJECT
public:
    explicit QXOutlineView(QWidget *parent = nullptr);

    quint64 gridStyleMask() const { return m_gridStyleMask; }
    void setGridStyleMask(quint64 mask);
    // The row lines, in viewport coordinates.
    QList<QRect> gridLines() const;
    void themeChangeAction();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    quint64 m_gridStyleMask = 0;
};
