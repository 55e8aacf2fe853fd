// The strip of tab titles above tabbed pages: one QXTabHeaderItemView per title in a row
// gathered at the leading edge (position 0), the trailing edge (2) or the centre (any other
// position), at most one selected (-1 for none), in one of the looks of its level:
//
//     level  strip                                              items
//     0      background C031; items adjoin; spacing 32 is each   title 16 in from either side
//            item's title inset (half on each side)              (centred at position 1)
//     1      16 between items; insets (0, 10, 1, 10); bottom     title flush with the item
//            line
//     2      10 between items; insets (0, 10, 0, 10); no         24-point chips, title 6 in
//            indicator; highlighted text C101                    (centred at position 1)
//     other  10 between items; insets zero                       title flush with the item
//
// The selection rules are in QXTabHeaderSelection, the items' looks in QXTabHeaderItemLook.
// Fonts and colours set on the strip reach items added later; the hover background and the
// indicator switch reach every item at once.
#pragma once

#include "ui/tables/QXTabHeaderItemView.h"
#include "ui/tables/QXTabHeaderSelection.h"
#include "ui/views/QXView.h"

#include <QList>
#include <QMarginsF>
#include <QPointer>
#include <QString>

#include <optional>

class QXBox;
class QXTabHeaderView;
class QHBoxLayout;

class QXTabHeaderViewDelegate {
public:
    virtual ~QXTabHeaderViewDelegate() = default;
    virtual void headerViewSelectedItemAtIndex(QXTabHeaderView *header, qint64 index) = 0;
};

// The strip's settings for a level.
struct QXTabHeaderStripStyle {
    qreal spacing = 10;
    QMarginsF insets; // left, top, right, bottom
    bool needSelectedIndicator = true;
    bool needBottomLine = false;
    bool filledBackground = false; // C031 behind the whole strip
    std::optional<APPColor> highlightedTextColor;

    static QXTabHeaderStripStyle forLevel(quint64 level);
    // The gap between items: none at level 0 (there the spacing pads each title).
    static qreal stackSpacing(quint64 level, qreal spacing) { return level == 0 ? 0 : spacing; }
};

class QXTabHeaderView : public QXView {
    Q_OBJECT
public:
    static qreal itemSpacingForLevel(quint64 level) { return QXTabHeaderStripStyle::forLevel(level).spacing; }

    // Position 0 leading, 2 trailing, any other centred; level 0, 1, 2 or another look.
    static QXTabHeaderView *viewWithItemPosition(quint64 position, quint64 tabHeaderLevel,
                                                 QWidget *parent = nullptr);
    QXTabHeaderView(quint64 position, quint64 tabHeaderLevel, QWidget *parent = nullptr);

    quint64 position() const { return m_position; }
    quint64 level() const { return m_level; }
    quint64 tabHeaderLevel() const { return m_level; }

    // Held weakly when the delegate is a QObject.
    QXTabHeaderViewDelegate *delegate() const;
    void setDelegate(QXTabHeaderViewDelegate *delegate);

    // Appends an item with the strip's settings; the first item is selected without a report.
    void addItemWithTitle(const QString &title);
    // Appends a made item (null or already in the strip: nothing) without selecting it; its
    // clicks reach the strip only when it was made with the strip as its target.
    void addItemView(QXTabHeaderItemView *item);
    void removeItemAtIndex(quint64 index);
    // Hiding the selected item selects the first item still shown (none: -1) and then reports
    // the new index.
    void setHidden(bool hidden, quint64 index);
    using QWidget::setHidden;
    void updateItemTitle(const QString &title, quint64 index);

    qint64 currentSelectedIndex() const { return m_selection.current(); }
    void setCurrentSelectedIndex(qint64 index) { selectItemAtIndex(index, false); }
    void selectItemAtIndex(qint64 index, bool shouldCallback);
    // What an item sends when clicked (on a later turn of the main loop).
    void itemSelectionAction(QXTabHeaderItemView *item);

    qint64 count() const { return m_items.size(); }
    QString titleAtIndex(qint64 index) const;
    bool isItemHiddenAtIndex(qint64 index) const;
    // Null for a bad index.
    QXTabHeaderItemView *itemAtIndex(qint64 index) const;
    QXTabHeaderItemView *lastItem() const { return m_items.isEmpty() ? nullptr : m_items.last(); }
    QWidget *containerStack() const { return m_stack; }
    QXBox *bottomLine() const { return m_bottomLine; }

    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);
    QMarginsF insets() const { return m_insets; }
    void setInsets(const QMarginsF &insets);
    bool needSelectedIndicator() const { return m_appearance.needIndicator; }
    void setNeedSelectedIndicator(bool need);
    bool needBottomLine() const { return m_needBottomLine; }
    void setNeedBottomLine(bool need);

    // Handed to items added later.
    void setNormalFont(const std::optional<QFont> &font) { m_appearance.normalFont = font; }
    void setHighlightedFont(const std::optional<QFont> &font) { m_appearance.highlightedFont = font; }
    void setNormalTextColor(const std::optional<APPColor> &color) { m_appearance.normalTextColor = color; }
    void setHighlightedTextColor(const std::optional<APPColor> &color) {
        m_appearance.highlightedTextColor = color;
    }
    void setUseNormalAppearanceAsHighlighted(bool use) { m_appearance.useNormalAppearanceAsHighlighted = use; }
    // Reaches every item at once.
    void setHoverBackgroundColor(const std::optional<APPColor> &color);
    const QXTabHeaderItemAppearance &itemAppearance() const { return m_appearance; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyStep(const QXTabHeaderSelection::Step &step);
    void layoutBottomLine();

    quint64 m_position = 0;
    quint64 m_level = 0;
    qreal m_spacing = 0;
    QMarginsF m_insets;
    bool m_needBottomLine = false;
    QXTabHeaderItemAppearance m_appearance; // what new items are given
    QXTabHeaderSelection m_selection;
    QList<QXTabHeaderItemView *> m_items;
    QHBoxLayout *m_outer = nullptr;
    QWidget *m_stack = nullptr;
    QHBoxLayout *m_row = nullptr;
    QXBox *m_bottomLine = nullptr;
    QXTabHeaderViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
};
