// The pop-up button: a drop-down list of titles with one chosen item that remembers the index it
// was last given by code. selectItemAtIndex stores the index as previousSelectIndex (0 on
// creation); a user's choice from the list changes the selection without touching it, so the
// action can tell a real change (previousSelectIndex != indexOfSelectedItem) from picking the
// same item again, and put the old selection back. Selecting by title or through Qt's own
// setters leaves previousSelectIndex alone: callers that select so set it themselves.
#pragma once

#include <QComboBox>

#include <functional>

class QXPopUpButton : public QComboBox {
    Q_OBJECT
public:
    using Action = std::function<void(QXPopUpButton *sender)>;

    explicit QXPopUpButton(QWidget *parent = nullptr);

    void addItemsWithTitles(const QStringList &titles) { addItems(titles); }
    // Stores the index as previousSelectIndex, then selects the item (−1 or past the end: none).
    void selectItemAtIndex(int index);
    // Selects the first item with the title (none when no item has it); previousSelectIndex stays.
    void selectItemWithTitle(const QString &title);
    int previousSelectIndex() const { return m_previousSelectIndex; }
    void setPreviousSelectIndex(int index) { m_previousSelectIndex = index; }
    int indexOfSelectedItem() const { return currentIndex(); }
    QString titleOfSelectedItem() const { return currentText(); }

    // The action runs when the user chooses an item, while the target lives (none: while the
    // button lives).
    void setTarget(QObject *target, Action action);

private:
    int m_previousSelectIndex = 0;
    QMetaObject::Connection m_actionConnection;
};
