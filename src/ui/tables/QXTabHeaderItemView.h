// One title of a tab header strip. It shows hover and selection in its strip's level:
//
//     level  selected                         hover (unselected)              indicator
//     0      clear background, indicator      background hoverBackgroundColor  fill C030 over the
//            fills the item                   (else C039)                      whole item
//     1      indicator under the title        text colour only                 fill C032, radius 1
//     2      border 1 C525, clear background  border 1 C525                   none (the strip turns
//            (unselected: no border, C031)                                     it off)
//     other  indicator under the title        text colour only                 fill C030
//
// Hover and selection both show the highlighted text colour. The line under the title is as
// wide as the title, 1 point high at position 1 and 2 points elsewhere.
//
// The look is worked out by QXTabHeaderItemLook from the item's appearance (widget-free);
// colours are looked up at paint time, so a theme switch repaints them.
#pragma once

#include "ui/appearance/APPAppearanceManager.h"
#include "ui/views/QXView.h"

#include <QFont>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

// What an item is told by its strip (or its maker).
struct QXTabHeaderItemAppearance {
    quint64 headerLevel = 0;
    quint64 position = 0;
    bool needIndicator = true;
    std::optional<QFont> normalFont;
    std::optional<QFont> highlightedFont;
    std::optional<APPColor> normalTextColor;
    std::optional<APPColor> highlightedTextColor;
    std::optional<APPColor> hoverBackgroundColor;
    bool useNormalAppearanceAsHighlighted = false;
};

// The look of an item in one state, and where its title and indicator go.
struct QXTabHeaderItemLook {
    APPColor background; // no colour (invalid): clear
    APPColor borderColor;
    qreal borderWidth = 0;
    qreal cornerRadius = 0;
    APPColor textColor;
    QFont font;
    bool indicatorVisible = false;
    APPColor indicatorColor;
    qreal indicatorCornerRadius = 0;

    static APPColor efficientNormalColor(const QXTabHeaderItemAppearance &a);
    static APPColor efficientHighlightedColor(const QXTabHeaderItemAppearance &a);
    static QFont efficientNormalFont(const QXTabHeaderItemAppearance &a);
    static QFont efficientHighlightedFont(const QXTabHeaderItemAppearance &a);

    static QXTabHeaderItemLook lookFor(const QXTabHeaderItemAppearance &a, bool selected, bool hovered);

    // The title's inset from each side: insetSpace for level 2, else half the spacing given
    // at creation.
    static qreal titleInset(quint64 level, qreal spacing, qreal insetSpace);
    // The title: centred at position 1, else `inset` in from the left and right; centred
    // vertically, at most as wide as the room.
    static QRectF titleRect(const QRectF &bounds, qreal titleWidth, qreal titleHeight, quint64 position,
                            qreal inset);
    // The indicator: the whole item at level 0, else a line under the title along the bottom.
    static QRectF indicatorRect(const QRectF &bounds, const QRectF &title, quint64 level, quint64 position);
};

class QXTabHeaderItemView : public QXView {
    Q_OBJECT
public:
    using Action = std::function<void(QXTabHeaderItemView *)>;

    static QXTabHeaderItemView *itemWithTitle(const QString &title, quint64 position, quint64 headerLevel,
                                             qreal spacing, QWidget *parent = nullptr);
    QXTabHeaderItemView(const QString &title, quint64 position, quint64 headerLevel, qreal spacing,
                        QWidget *parent = nullptr);

    QString title() const { return m_title; }
    // None shows the empty text.
    void setTitle(const std::optional<QString> &title);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHovered() const { return m_hovered; }

    const QXTabHeaderItemAppearance &appearance() const { return m_appearance; }
    quint64 headerLevel() const { return m_appearance.headerLevel; }
    quint64 position() const { return m_appearance.position; }
    bool needIndicator() const { return m_appearance.needIndicator; }
    void setNeedIndicator(bool need);
    void setNormalFont(const std::optional<QFont> &font);
    void setHighlightedFont(const std::optional<QFont> &font);
    void setNormalTextColor(const std::optional<APPColor> &color);
    void setHighlightedTextColor(const std::optional<APPColor> &color);
    void setHoverBackgroundColor(const std::optional<APPColor> &color);
    void setUseNormalAppearanceAsHighlighted(bool use);

    qreal insetSpace() const { return m_insetSpace; }
    // Moves the title of a level-2 item (not at position 1) that far in from either side.
    void setInsetSpace(qreal inset);

    // Kept only when both are given; the target is held weakly. The action runs on a later
    // turn of the main loop after a click.
    void setTargetAction(QObject *target, Action action);
    bool hasTarget() const { return m_hasTarget && m_target; }

    // Selects the item at once and reports the click to the target on a later turn.
    void clickAction();
    // This title is truncated before the others when the strip is short of room.
    void compressFirst();

    // The look in the current state, and where the title and indicator are drawn.
    QXTabHeaderItemLook currentLook() const;
    QRectF titleRect() const;
    QRectF indicatorRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void appearanceChanged();

    QString m_title;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_compressFirst = false;
    QXTabHeaderItemAppearance m_appearance;
    qreal m_spacing = 0;
    qreal m_insetSpace = 0;
    QPointer<QObject> m_target;
    bool m_hasTarget = false;
    Action m_action;
};
