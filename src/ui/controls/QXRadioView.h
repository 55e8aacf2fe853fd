// A group of radio buttons (stateful buttons in their radio style), one per title, in a row or a
// column. Once a selection has been made exactly one button is on; a user's choice of another
// button is reported with its title and position. Built once by addItemWithTitles.
//
//     auto *radios = new QXRadioView(0, 20);
//     radios->addItemWithTitles({tr("Day"), tr("Week")}, [](const QString &title, quint64 index) { … });
//     radios->selectedDefaultItem(0);
#pragma once

#include "ui/controls/QXStatefulButton.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>

// The frames of the buttons: in a row, the first fills the height and the others are centred on
// it, `padding` apart, the last reaching the trailing edge; in a column, every button spans the
// width, `padding` apart, the last reaching the bottom. Sizes are the buttons' own.
struct QXRadioViewLayout {
    static QList<QRectF> frames(quint64 layoutType, double padding, const QList<QSizeF> &sizes,
                                const QSizeF &bounds);
    // The smallest bounds that give every button its own size.
    static QSizeF fittingSize(quint64 layoutType, double padding, const QList<QSizeF> &sizes);
};

class QXRadioView : public QWidget {
    Q_OBJECT
public:
    using ValueChanged = std::function<void(const QString &title, quint64 index)>;

    explicit QXRadioView(QWidget *parent = nullptr);
    // initWithLayoutType:padding: 1 = column, anything else = row.
    QXRadioView(quint64 layoutType, double padding, QWidget *parent = nullptr);

    double fontSize() const { return m_fontSize; }
    // 0 keeps the buttons' own font.
    void setFontSize(double size) { m_fontSize = size; }
    quint64 layoutType() const { return m_layoutType; }
    void setLayoutType(quint64 type);
    double padding() const { return m_padding; }
    void setPadding(double padding);
    const QList<QXStatefulButton *> &allButtons() const { return m_allButtons; }
    ValueChanged valueChangedBlock() const { return m_valueChangedBlock; }
    void setValueChangedBlock(ValueChanged block) { m_valueChangedBlock = std::move(block); }
    QXStatefulButton *lastSelectedButton() const { return m_lastSelectedButton; }
    void setLastSelectedButton(QXStatefulButton *button) { m_lastSelectedButton = button; }

    // Keeps the callback when one is given, makes one button per title and lays them out.
    void addItemWithTitles(const QStringList &titles, ValueChanged valueChanged = nullptr);
    // Selects the button at the index without calling back; an index past the end is ignored.
    void selectedDefaultItem(quint64 index);
    // The action of every button: another button than the selected one is selected and reported
    // with its title (as the button has it) and index.
    void radioButtonValueChanged(QXStatefulButton *button);
    void resetAllButtons();
    bool isSelectedState(const QXStatefulButton *button) const;

    QSize intrinsicContentSize() const { return QSize(10, 10); }
    // Qt has no constraints from the buttons: the view asks for what they need.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QXStatefulButton *createButtonWithTitle(const QString &title);
    void addLayout();
    QList<QSizeF> buttonSizes() const;

    double m_fontSize = 0;
    quint64 m_layoutType = 0;
    double m_padding = 0;
    QList<QXStatefulButton *> m_allButtons;
    ValueChanged m_valueChangedBlock;
    QPointer<QXStatefulButton> m_lastSelectedButton;
};
