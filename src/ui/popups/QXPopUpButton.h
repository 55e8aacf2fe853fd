// The pop-up button: a drop-down list of titles with one chosen item. Selecting an item by code
// remembers it as previousSelectIndex; a user's choice sends the button's action.
//
// Only what the settings rows use so far; the pop-up family grows here.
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
    int previousSelectIndex() const { return m_previousSelectIndex; }
    int indexOfSelectedItem() const { return currentIndex(); }
    QString titleOfSelectedItem() const { return currentText(); }

    // The action runs when the user chooses an item, while the target lives (none: while the
    // button lives).
    void setTarget(QObject *target, Action action);

private:
    int m_previousSelectIndex = -1;
    QMetaObject::Connection m_actionConnection;
};
