// The split view of our split panes and the clickable dividers that collapse and expand a pane.
//
// QXSplitView is a QSplitter whose dividers are thin strips of the theme's divider colour (C015,
// or what dividerColorCreator answers) and as thick as the owner says once there are two panes.
// A pane is held by a QXSplitViewItem: the item hides its widget while collapsed and gives it back
// the size it had when it expands again.
//
// QXSplitDividerView is a narrow strip with a centred arrow: a click collapses or expands the item
// it is bound to and turns the arrow; its tool tip names the action and the action's shortcut.
// QXDividerSplitViewItem is a pane of its own, 8 points thick, holding a QXSplitDividerContainer
// (the same strip without the top box): collapsing it collapses the bound pane too, and expanding
// it gives that pane back the state it had before.
#pragma once

#include "core/utilities/QXHook.h"
#include "ui/views/QXBox.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSplitter>
#include <QSplitterHandle>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QXViewController;

// The description of a shortcut as the shortcut manager shows it, "(⌘B)"-like and wrapped in
// parentheses, or none for an unknown key or an empty description. Nothing answers until the
// shortcuts area installs itself.
QXHook<std::optional<QString>(const QString &shortcutKey)> &QXShortcutDescriptionHook();

// A layout orientation with the raw values of our stored layouts: vertical (1) is a tall strip
// between panes side by side, horizontal (0) a wide one between stacked panes.
enum class QXLayoutOrientation : int { horizontal = 0, vertical = 1 };

class QXSplitView : public QSplitter {
    Q_OBJECT
public:
    using ColorCreator = std::function<std::optional<QColor>()>;

    explicit QXSplitView(QWidget *parent = nullptr);
    explicit QXSplitView(Qt::Orientation orientation, QWidget *parent = nullptr);

    // The thickness of every divider once there are two or more panes (0 until set).
    qreal qx_dividerThickness() const { return m_dividerThickness; }
    void setQx_dividerThickness(qreal thickness);
    // qx_dividerThickness with two or more panes, else 0.
    qreal dividerThickness() const;

    // Answers the divider colour when it is drawn; none (or no creator) gives C015.
    void setDividerColorCreator(ColorCreator creator);
    const ColorCreator &dividerColorCreator() const { return m_colorCreator; }
    QColor dividerColor() const;

protected:
    QSplitterHandle *createHandle() override;

private:
    void updateHandleWidth();

    qreal m_dividerThickness = 0;
    ColorCreator m_colorCreator;
};

// A pane of a splitter with its collapsed state. Collapsing hides the pane (a splitter gives a
// hidden widget no room and hides its divider) after noting its size; expanding shows it again at
// that size, taken from its nearest visible neighbour. The item belongs to its widget.
class QXSplitViewItem : public QObject {
    Q_OBJECT
public:
    // Wraps `view` (becoming its child); when `splitter` is given, the view is appended to it.
    explicit QXSplitViewItem(QWidget *view, QSplitter *splitter = nullptr);
    static QXSplitViewItem *splitViewItemWithViewController(QXViewController *controller,
                                                            QSplitter *splitter);

    QWidget *view() const { return m_view; }
    QSplitter *splitter() const;
    bool isCollapsed() const { return m_collapsed; }
    virtual void setCollapsed(bool collapsed);
    // The size given back on expanding (the pane's last size before collapsing; 0: none).
    int rememberedThickness() const { return m_rememberedThickness; }

    // Bounds in the splitter's direction (see setMiniThickness in QXSplitAndTabHelpers.h).
    void setMinimumThickness(qreal thickness);
    void setMaximumThickness(qreal thickness);

signals:
    void collapsedChanged(bool collapsed);

private:
    QPointer<QWidget> m_view;
    bool m_collapsed = false;
    int m_rememberedThickness = 0;
};

// The turn of the divider arrow in degrees clockwise: a vertical strip shows the arrow as drawn
// when its side flag equals its open flag and turned 180° otherwise; any other strip 90° / 270°.
double QXSplitDividerArrowAngle(QXLayoutOrientation orientation, bool alignStartSide, bool open);
// The tool tip: the collapse text when open, the expand text when not, directly followed by the
// shortcut's description when there is one.
QString QXSplitDividerToolTip(bool open, const QString &shortcutKey);

// What the divider view and the divider container share: the arrow in its box, hover colours,
// the pointing hand, the click and the tool tip.
class QXSplitDividerStrip : public QWidget {
    Q_OBJECT
public:
    using ClickAction = std::function<void()>;
    using CallBackAction = std::function<void(bool open)>;

    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    bool alignStartSide() const { return m_alignStartSide; }
    virtual void setAlignStartSide(bool alignStartSide) { m_alignStartSide = alignStartSide; }
    QXLayoutOrientation orientation() const { return m_orientation; }
    void setOrientation(QXLayoutOrientation orientation);

    // The item a click collapses and expands.
    void bindTo(QXSplitViewItem *item) { m_bindedItem = item; }
    QXSplitViewItem *bindedItem() const { return m_bindedItem; }
    // Replaces the collapse/expand of a click.
    void setClickAction(ClickAction action) { m_clickAction = std::move(action); }
    const ClickAction &clickAction() const { return m_clickAction; }
    // Told of every click, with the open flag after it.
    void setCallBackAction(CallBackAction action) { m_callBackAction = std::move(action); }
    const CallBackAction &callBackAction() const { return m_callBackAction; }

    // The click: see QXSplitDividerView.
    void toggleAction();
    void updateToolTip();
    void setupArrowImage();
    // The arrow's current turn in degrees.
    double arrowAngle() const { return m_arrowAngle; }

    QXBox *arrowContainer();
    QLabel *arrowImageView();

protected:
    QXSplitDividerStrip(QXLayoutOrientation orientation, bool alignStartSide, bool open, QWidget *parent);
    virtual QString toolTipShortcutKey() const = 0;
    // After the click's callback (the divider view puts the arrow box back to its resting colour).
    virtual void didToggle() {}

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    void layoutStrip();

private:
    bool m_open = false;
    bool m_alignStartSide = false;
    bool m_pressed = false;
    QXLayoutOrientation m_orientation;
    double m_arrowAngle = 0;
    QPointer<QXSplitViewItem> m_bindedItem;
    ClickAction m_clickAction;
    CallBackAction m_callBackAction;
    QXBox *m_arrowContainer = nullptr;
    QLabel *m_arrowImageView = nullptr;
};

// A divider between two panes; open after construction. A click (without clickAction) sets the
// bound item's collapsed flag to the open flag, flips the open flag, tells callBackAction and puts
// the arrow box back to C014. setCollapsed remembers the bound item's state and restores it.
class QXSplitDividerView : public QXSplitDividerStrip {
    Q_OBJECT
public:
    QXSplitDividerView(QXLayoutOrientation orientation, bool alignStartSide, QWidget *parent = nullptr);

    const QString &shortcutkey() const { return m_shortcutkey; }
    void setShortcutkey(const QString &key);
    // true: remembers whether the bound item is collapsed, then collapses it; false: gives the
    // bound item the remembered state. The open flag stays.
    void setCollapsed(bool collapsed);
    bool isBinderCollapsed() const { return m_isBinderCollapsed; }
    // The 30-point box at the top (C031), hidden unless this is set.
    bool showTopBackground() const { return m_showTopBackground; }
    void setShowTopBackground(bool show);
    QXBox *backgroundBox();

protected:
    QString toolTipShortcutKey() const override { return m_shortcutkey; }
    void didToggle() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_shortcutkey;
    bool m_isBinderCollapsed = false;
    bool m_showTopBackground = false;
    QXBox *m_backgroundBox = nullptr;
};

class QXDividerSplitViewItem;

// The divider strip of a QXDividerSplitViewItem: closed until the owner sets it open; its tool
// tip names the root item's shortcut.
class QXSplitDividerContainer : public QXSplitDividerStrip {
    Q_OBJECT
public:
    explicit QXSplitDividerContainer(QXLayoutOrientation orientation, QWidget *parent = nullptr);

    void setAlignStartSide(bool alignStartSide) override;
    QXDividerSplitViewItem *rootItem() const;
    void setRootItem(QXDividerSplitViewItem *item);

protected:
    QString toolTipShortcutKey() const override;

private:
    QPointer<QXDividerSplitViewItem> m_rootItem;
};

// A pane 8 points thick holding a divider container, bound to the pane it collapses.
class QXDividerSplitViewItem : public QXSplitViewItem {
    Q_OBJECT
public:
    static constexpr int thickness = 8;

    explicit QXDividerSplitViewItem(QXLayoutOrientation orientation, QSplitter *splitter = nullptr);
    static QXDividerSplitViewItem *dividerWithOrientation(QXLayoutOrientation orientation,
                                                          QSplitter *splitter = nullptr);

    QXSplitDividerContainer *dividerContainer() const { return m_container; }
    QXViewController *viewController() const { return m_viewController; }

    bool isOpen() const;
    void setOpen(bool open);
    bool isAlignStartSide() const;
    void setAlignStartSide(bool alignStartSide);
    void bindToSplitItem(QXSplitViewItem *item);
    // An empty callback is ignored: the previous one stays.
    void setToggleAction(QXSplitDividerStrip::ClickAction action);
    void setCallBackAction(QXSplitDividerStrip::CallBackAction action);
    // The bound item's collapsed flag, nothing remembered.
    void setBindItemColapsed(bool collapsed);
    // Collapses or expands this item, then the bound item as QXSplitDividerView::setCollapsed.
    void setCollapsed(bool collapsed) override;
    bool isBinderCollapsed() const { return m_isBinderCollapsed; }

    const QString &shortcutkey() const { return m_shortcutkey; }
    void setShortcutkey(const QString &key);
    // Stored now; shown on the container in a later turn of the main loop, until the
    // container's next tool-tip update.
    const QString &toolTip() const { return m_toolTip; }
    void setToolTip(const QString &toolTip);

private:
    QXSplitDividerContainer *m_container = nullptr;
    QXViewController *m_viewController = nullptr;
    bool m_isBinderCollapsed = false;
    QString m_shortcutkey;
    QString m_toolTip;
};
