#include "ui/popups/QXPopUpButton.h"

QXPopUpButton::QXPopUpButton(QWidget *parent)
    : QComboBox(parent) {
    setEditable(false);
}

void QXPopUpButton::selectItemAtIndex(int index) {
    m_previousSelectIndex = index;
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void QXPopUpButton::selectItemWithTitle(const QString &title) {
    setCurrentIndex(findText(title, Qt::MatchExactly));
}

void QXPopUpButton::setTarget(QObject *target, Action action) {
    disconnect(m_actionConnection);
    if (!action) return;
    m_actionConnection = connect(this, &QComboBox::activated, target ? target : this,
                                 [this, action = std::move(action)](int) { action(this); });
}
