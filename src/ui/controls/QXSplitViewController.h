// The base of our split-pane screens: a view controller whose view is a QXSplitView with panes
// side by side and thin dividers (2 points; 0 for subclasses that answer zeroDivider). Dividers
// can be made inert, all of them or chosen ones: an inert divider takes no mouse (no drag, no
// resize cursor) while the panes can still be resized in code.
//
// The split view is made when the view loads (view() or splitView()), so a subclass's
// zeroDivider already answers then. When the controller goes it logs "dealloc", a space, U+0010
// and its class name at info level.
#pragma once

#include "ui/views/QXViewController.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>

class QXSplitView;

class QXSplitViewController : public QXViewController {
    Q_OBJECT
public:
    static constexpr qreal dividerThickness = 2;

    explicit QXSplitViewController(QObject *parent = nullptr);
    ~QXSplitViewController() override;

    // The split view (the controller's view), made on first use.
    QXSplitView *splitView();

    // No divider can be dragged or shows the resize cursor.
    bool disableDividerCursor() const { return m_disableDividerCursor; }
    void setDisableDividerCursor(bool disable);
    // Dividers (0 between the first and the second pane) that cannot be dragged.
    const QList<int> &needDisableCursorIndex() const { return m_needDisableCursorIndex; }
    void setNeedDisableCursorIndex(const QList<int> &indexes);
    // Subclasses answer true for dividers of thickness 0.
    virtual bool zeroDivider() const { return false; }

    // Whether the divider takes no mouse (see above).
    bool isDividerInert(int dividerIndex) const;
    // The divider's hit area: empty for an inert divider, else the drawn one. Redraws the split
    // view, so custom divider drawing stays current.
    QRectF effectiveRectForDrawnRect(const QRectF &drawnRect, int dividerIndex);
    // Dividers that exist (below the number of panes − 1) are never hidden here; any other
    // index answers true. Redraws the split view.
    bool shouldHideDividerAtIndex(int dividerIndex);

    // The class name the dealloc line names (the most derived one once the view loaded).
    QString deallocClassName() const;
    // The dealloc line for a class name.
    static QString deallocLogLine(const QString &className);

protected:
    void loadView() override;

private:
    void refreshDividers();

    bool m_disableDividerCursor = false;
    QList<int> m_needDisableCursorIndex;
    QPointer<QXSplitView> m_splitView;
    QString m_className;
};
