// One row of a settings form: a title label followed by controls added one by one (combo boxes,
// switches, text fields with a tip or a description, pop-up buttons). The row routes every
// control's events to the handlers registered for that control, in the order they were added:
//
//     event                                   handler position
//     switch or pop-up choice                 0
//     combo box selection changed             0
//     text changed (by the user)              0 (change)
//     editing ended                           1 (finish)
//
// A handler gets the control and the row. Controls are held weakly: a control that is gone no
// longer matches any event. A row is built once; controls are only appended.
#pragma once

#include "ui/controls/QXXLabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QValidator;
class QXComboBox;
class QXComboView;
class QXPopUpButton;
class QXSystemButton;

// A handler and the control it belongs to.
struct QXComboBoxModel {
    using Block = std::function<void(QWidget *control, QXComboView *row)>;
    Block block;
    QPointer<QWidget> aView;
};

class QXComboView : public QWidget {
    Q_OBJECT
public:
    using Handler = QXComboBoxModel::Block;

    // initWithFrame: a row, 15 points between controls.
    explicit QXComboView(QWidget *parent = nullptr);
    // initWithTitle: with the title label first (63 points wide, 2 points below the top).
    explicit QXComboView(const QString &title, QWidget *parent = nullptr);

    // Made on first use: C103, 12-point digits, regular on a 2× screen and thin below.
    QXXLabel *titleLabel();
    const QList<QXComboBoxModel> &blockArray() const { return m_blockArray; }

    // A combo box (111 × 22) with the titles; the item at the index selected unless negative.
    QXComboBox *addComboBoxTitles(const QStringList &titles, const QString &placeholderString,
                                  qint64 selectedIndex, Handler hanlder);
    // A switch, on when `state` is true.
    QXSystemButton *addButtonState(bool state, Handler handler);
    // A 30-point field above an optional tip label (2 points further left); the row gets a right
    // inset of 10. Two handlers: change, then finish.
    QLineEdit *addTextFieldWithPlaceholderString(const QString &placeholderString, const QString &tipString,
                                                 QValidator *formatter, Handler changeHandler,
                                                 Handler andDidFinishedHandler);
    // A 22-point field followed by a description, together 110 × 22, 5 points apart.
    QLineEdit *addInputFieldWithDescribeString(const QString &describeString, Handler changeHandler,
                                               Handler andDidFinishedHandler);
    // A pop-up (110 × 22) with the item at the index selected; its handler learns the initial
    // selection once, on a later turn of the main loop.
    QXPopUpButton *addPopUpButtonWithTitles(const QStringList &titles, qint64 selectedIndex, Handler handler);

    QXComboBox *createComboBoxTitles(const QStringList &titles, const QString &placeholderString,
                                     qint64 selectedIndex, Handler hander);
    QLineEdit *createCommonTextField();

    // Runs the handler at `index` among those of `control`; nothing when there is none.
    void sendByEventsHanderAtIndex(qsizetype index, QWidget *control);
    void handleButtonClickEvent(QWidget *sender);

private:
    void addControl(QWidget *control);
    QXXLabel *makeLabel(const QString &text, QFont::Weight highScaleWeight, QFont::Weight lowScaleWeight);

    QHBoxLayout *m_row = nullptr;
    QXXLabel *m_titleLabel = nullptr;
    QList<QXComboBoxModel> m_blockArray;
};
