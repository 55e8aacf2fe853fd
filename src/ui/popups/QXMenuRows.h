// Menu rows drawn by our own widgets, for menus whose items a plain QAction cannot show: a check
// column with an on, off or mixed mark (QAction knows no mixed state), two-line items (a name and
// a smaller description below it) and custom rows (the quantity rows, the amount row with its
// field). Each row is the default widget of a QWidgetAction:
//
//     auto *row = new QXTwoLineMenuRowView(QStringLiteral("Day"), QStringLiteral("Cancelled at the close"));
//     QWidgetAction *item = qx_menuRowAction(row, menu);
//     qx_setMenuRowCheckState(item, QXMenuCheckState::on);
//     connect(item, &QAction::triggered, owner, [] { … });
//     menu->addAction(item);
//
// A left-button release inside a row closes the menu holding it (and the menus above that one),
// then triggers the row's action; the menu's own keyboard moves highlight the rows, and Return
// triggers them as it does plain items. Main thread only.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <QWidgetAction>

#include <functional>
#include <optional>

class QLabel;
class QMenu;

enum class QXMenuCheckState : int { off = 0, on = 1, mixed = 2 };

// A row of a menu: hover background, an optional check column on the left and the content.
class QXMenuRowView : public QWidget {
    Q_OBJECT
public:
    static constexpr int checkColumnWidth = 20;

    explicit QXMenuRowView(QWidget *parent = nullptr);

    QXMenuCheckState checkState() const { return m_checkState; }
    void setCheckState(QXMenuCheckState state);
    // The room for the mark is kept while the column is shown (the default), even when off.
    bool showsCheckColumn() const { return m_showsCheckColumn; }
    void setShowsCheckColumn(bool shows);
    // A row that takes no hover and no click (separators, the amount row's frame).
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable);
    bool isHighlighted() const { return m_highlighted; }

    // The action whose row this is; set by qx_menuRowAction.
    QAction *action() const { return m_action; }
    void setAction(QAction *action) { m_action = action; }

    // Runs on a left release inside the row, after the menus have closed and the action has been
    // triggered.
    void setReleaseAction(std::function<void()> action) { m_releaseAction = std::move(action); }

    // The left edge of the content: after the check column when it is shown.
    int contentLeft() const { return m_showsCheckColumn ? checkColumnWidth : 8; }

    // Closes the menu holding `row` and every menu it hangs from.
    static void closeMenusOf(QWidget *row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setHighlighted(bool highlighted);

    QXMenuCheckState m_checkState = QXMenuCheckState::off;
    bool m_showsCheckColumn = true;
    bool m_selectable = true;
    bool m_highlighted = false;
    QPointer<QAction> m_action;
    std::function<void()> m_releaseAction;
    // The menu whose keyboard moves (its hovered action) the row follows.
    QPointer<QMenu> m_watchedMenu;
    QMetaObject::Connection m_hoveredConnection;
};

// The texts and looks of a two-line row. Absent colours and sizes take the row's defaults.
struct QXTwoLineMenuRowStyle {
    APPColor titleColor;
    APPColor subtitleColor;
    qreal titleFontSize = 12;
    qreal subtitleFontSize = 12;
};

// A name and, when the description is not empty, the description on a second line. Each line is
// a label of its own, so the description's look never spills into the name (even when the name
// contains the description's text).
class QXTwoLineMenuRowView : public QXMenuRowView {
    Q_OBJECT
public:
    static constexpr int lineSpacing = 2;

    QXTwoLineMenuRowView(const QString &title, const std::optional<QString> &subTitle,
                         const QXTwoLineMenuRowStyle &style, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_titleLabel; }
    // Hidden when the row has one line.
    QLabel *subtitleLabel() const { return m_subtitleLabel; }
    bool hasSecondLine() const { return m_hasSecondLine; }

private:
    QLabel *m_titleLabel = nullptr;
    QLabel *m_subtitleLabel = nullptr;
    bool m_hasSecondLine = false;
};

// An action showing `row` (the action owns it). The row's release triggers the action.
QWidgetAction *qx_menuRowAction(QXMenuRowView *row, QObject *parent);
// The row of an action made by qx_menuRowAction; null for any other action.
QXMenuRowView *qx_menuRowView(const QAction *action);
// The mark of a row action; plain checkable actions answer on or off.
void qx_setMenuRowCheckState(QAction *action, QXMenuCheckState state);
QXMenuCheckState qx_menuRowCheckState(const QAction *action);
