#include "ui/controls/QXComboView.h"

#include "ui/appearance/QXPalette.h"
#include "ui/controls/QXComboBox.h"
#include "ui/controls/QXSystemButton.h"
#include "ui/popups/QXPopUpButton.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

namespace {

void comboType(QWidget *w, int key, const QString &text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

TEST(QXComboBox, OpeningAndChoosingRunTheCallbackAndChoosingForbidsReopening) {
    QXComboBox combo;
    combo.addItems({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_FALSE(combo.isEditable());
    int calls = 0;
    combo.setMouseDown([&](QXComboBox *sender) {
        EXPECT_EQ(sender, &combo);
        ++calls;
    });
    combo.showPopup();
    combo.hidePopup();
    EXPECT_EQ(calls, 1);
    emit combo.activated(1);
    EXPECT_TRUE(combo.forbiddenExpand());
    EXPECT_EQ(calls, 2);
    combo.showPopup();
    combo.hidePopup();
    EXPECT_FALSE(combo.forbiddenExpand());
    EXPECT_EQ(calls, 3);

    // The placeholder colour: C120 for init, the palette's own for initWithFrame.
    combo.setPlaceholderString(QStringLiteral("Pick"));
    EXPECT_EQ(combo.shownPlaceholderColor(), QXPalette::C120().color);
    QXComboBox framed(QRect(0, 0, 80, 22));
    const QColor stock = framed.shownPlaceholderColor();
    framed.setPlaceholderString(QStringLiteral("Pick"));
    EXPECT_EQ(framed.shownPlaceholderColor(), stock);
    EXPECT_FALSE(framed.placeholderColor().color.isValid());
}

// Every control's events reach its own handlers at their positions, with the control and the row.
TEST(QXComboView, EventsReachTheHandlersOfTheirControl) {
    QXComboView row(QStringLiteral("A long title that does not fit"));
    EXPECT_EQ(row.titleLabel()->width(), 63);
    QStringList calls;
    auto record = [&](const QString &name) {
        return [&calls, &row, name](QWidget *control, QXComboView *sender) {
            EXPECT_EQ(sender, &row);
            calls << name + QStringLiteral(":") + control->metaObject()->className();
        };
    };

    QXComboBox *combo = row.addComboBoxTitles({QStringLiteral("1"), QStringLiteral("2")},
                                              QStringLiteral("Pick"), -1, record("combo"));
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->size(), QSize(111, 22));
    combo->setCurrentIndex(1);

    // The switch shows the state it is given, and reports clicks.
    QXSystemButton *on = row.addButtonState(true, record("switch"));
    QXSystemButton *off = row.addButtonState(false, record("switch"));
    EXPECT_TRUE(on->isChecked());
    EXPECT_FALSE(off->isChecked());
    on->click();

    QLineEdit *field = row.addTextFieldWithPlaceholderString(QStringLiteral("Price"), QString(), nullptr,
                                                             record("change"), record("finish"));
    EXPECT_EQ(field->height(), 30);
    EXPECT_EQ(field->parentWidget()->findChildren<QLabel *>().size(), 0); // no tip, no label
    comboType(field, Qt::Key_1, QStringLiteral("1"));
    comboType(field, Qt::Key_2, QStringLiteral("2"));
    comboType(field, Qt::Key_Return);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("combo:QXComboBox"), QStringLiteral("switch:QXSystemButton"),
                                  QStringLiteral("change:QXCommonTextField"),
                                  QStringLiteral("change:QXCommonTextField"),
                                  QStringLiteral("finish:QXCommonTextField")}));

    // A tip label sits under the field.
    QLineEdit *tipped = row.addTextFieldWithPlaceholderString(QStringLiteral("Qty"), QStringLiteral("lots"),
                                                              nullptr, nullptr, nullptr);
    EXPECT_EQ(tipped->parentWidget()->findChildren<QLabel *>().size(), 1);

    // A control without a handler at the position, or without any, is ignored.
    calls.clear();
    row.sendByEventsHanderAtIndex(1, combo);
    QLineEdit stranger;
    row.sendByEventsHanderAtIndex(0, &stranger);
    EXPECT_TRUE(calls.isEmpty());
}

TEST(QXComboView, PopUpReportsItsInitialSelectionOnceThenEachChoice) {
    QXComboView row;
    QList<int> selections;
    QXPopUpButton *popUp =
        row.addPopUpButtonWithTitles({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 1,
                                     [&](QWidget *control, QXComboView *) {
                                         selections << static_cast<QXPopUpButton *>(control)->currentIndex();
                                     });
    EXPECT_TRUE(selections.isEmpty()); // on a later turn of the main loop
    EXPECT_TRUE(qx::test::waitUntil([&] { return !selections.isEmpty(); }));
    EXPECT_EQ(popUp->previousSelectIndex(), 1);
    popUp->setCurrentIndex(2);
    emit popUp->activated(2);
    EXPECT_EQ(selections, (QList<int>{1, 2}));
}

} // namespace
