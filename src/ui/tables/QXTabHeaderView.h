// The strip of tab titles above tabbed pages: items in a row gathered at the leading edge, the
// centre or the trailing edge, one selected (or none, -1), in one of three looks.
//
// Level 0: items 32 apart on C031 with an indicator under the selected item; level 1: 16
// apart, a bottom line and an indicator; level 2: 10 apart, no indicator, each item on a C031
// rounded background, the selected title in C101.
//
// The selection rules are in QXTabHeaderSelection, free of widgets. Only the operations the
// tab controllers use are here; the tables subsystem owns the rest of the header's look.
#pragma once

#include "ui/views/QXView.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class QXTabHeaderView;
class QAbstractButton;
class QHBoxLayout;

class QXTabHeaderViewDelegate {
public:
    virtual ~QXTabHeaderViewDelegate() = default;
    virtual void headerViewSelectedItemAtIndex(QXTabHeaderView *header, qint64 index) = 0;
};

// The header's selection: -1 for none.
class QXTabHeaderSelection {
public:
    // Appending: the first item is selected when nothing was (no report).
    static qint64 afterAdd(qint64 current, qint64 newCount);
    // Removing: -1 when it was the only item, else 0 (no report); none for a bad index.
    static std::optional<qint64> afterRemove(qint64 index, qint64 count);
    // Hiding the selected item while there are others selects 0, with a report.
    static std::optional<qint64> afterHide(bool hidden, qint64 index, qint64 count, qint64 current);
    // select(index): none when unchanged; an index outside the items becomes -1.
    static std::optional<qint64> select(qint64 index, qint64 count, qint64 current);
};

class QXTabHeaderView : public QXView {
    Q_OBJECT
public:
    static constexpr int itemSpacingForLevel(quint64 level) { return level == 0 ? 32 : level == 1 ? 16 : 10; }

    // Position 0 leading, 1 centre, 2 trailing; level 0, 1 or 2.
    static QXTabHeaderView *viewWithItemPosition(quint64 position, quint64 level, QWidget *parent = nullptr);
    QXTabHeaderView(quint64 position, quint64 level, QWidget *parent = nullptr);

    quint64 position() const { return m_position; }
    quint64 level() const { return m_level; }

    // Held weakly when the delegate is a QObject.
    QXTabHeaderViewDelegate *delegate() const;
    void setDelegate(QXTabHeaderViewDelegate *delegate);

    void addItemWithTitle(const QString &title);
    void removeItemAtIndex(quint64 index);
    void setHidden(bool hidden, quint64 index);
    using QWidget::setHidden;

    qint64 currentSelectedIndex() const { return m_selected; }
    void setCurrentSelectedIndex(qint64 index) { selectItemAtIndex(index, false); }
    void selectItemAtIndex(qint64 index, bool shouldCallback);

    qint64 count() const { return m_items.size(); }
    QString titleAtIndex(qint64 index) const;
    bool isItemHiddenAtIndex(qint64 index) const;
    // The item widget (for its frame); null for a bad index.
    QAbstractButton *itemAtIndex(qint64 index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applySelection();
    void itemClicked(QAbstractButton *item);

    quint64 m_position = 0;
    quint64 m_level = 0;
    qint64 m_selected = -1;
    QList<QAbstractButton *> m_items;
    QHBoxLayout *m_row = nullptr;
    QXTabHeaderViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
};
