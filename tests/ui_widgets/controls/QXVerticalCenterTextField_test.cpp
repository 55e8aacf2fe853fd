#include "ui/controls/QXTextField.h"
#include "ui/controls/QXVerticalCenterTextField.h"

#include "ui/appearance/QXPalette.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>

namespace {

struct VerticalCentringCase {
    double height, ascender, descender;
    int extra;
    int inset;
};

TEST(QXVerticalCenterTextFieldCell, VerticalInsetFollowsTheFontAndHeight) {
    const VerticalCentringCase cases[] = {
        {30, 11.6, -2.9, 1, 7},  // floor(15 − 8.7) + 1
        {30, 11.6, -2.9, 2, 8},  // the secure field's + 2
        {20, 11.6, -2.9, 1, 2},  // floor(10 − 8.7) + 1
        {10, 11.6, -2.9, 1, -3}, // too low a field: the raw inset goes negative
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(QXVerticalCenterTextFieldCell::verticalInset(c.height, c.ascender, c.descender, c.extra),
                  c.inset);
    }
    EXPECT_EQ(QXVerticalCenterTextFieldCell::adjustedFrameToVerticallyCenterText(QRectF(0, 0, 100, 30), 11.6,
                                                                                 -2.9, 12),
              QRectF(12, 7, 76, 16));
}

TEST(QXVerticalCenterTextField, HorizontalInsetDefaultsToFiveAndNegativeInsetsClampInTheMargins) {
    QXVerticalCenterTextField field;
    field.resize(100, 30);
    field.show();
    EXPECT_EQ(field.textMargins().left(), 5);
    EXPECT_EQ(field.textMargins().right(), 5);
    field.setHorizontalInset(12);
    EXPECT_EQ(field.textMargins().left(), 12);
    EXPECT_EQ(field.textRect().left(), 12);
    field.resize(100, 4);
    EXPECT_LT(field.textRect().top(), 0);
    EXPECT_EQ(field.textMargins().top(), 0);
}

TEST(QXVerticalCenterTextField, PasteFilterCoversKeysAndDrops) {
    QXVerticalCenterTextField field;
    field.setPasteValidPattern(QStringLiteral("[0-9.]*"));
    const auto paste = [&](const QString &clip, int key, Qt::KeyboardModifiers modifiers) {
        field.setText(QString());
        QApplication::clipboard()->setText(clip);
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&field, &press);
        return field.text();
    };
    EXPECT_EQ(paste(QStringLiteral("12.5"), Qt::Key_V, Qt::ControlModifier), QStringLiteral("12.5"));
    EXPECT_EQ(paste(QStringLiteral("12a"), Qt::Key_V, Qt::ControlModifier), QString());
    EXPECT_EQ(paste(QStringLiteral("12a"), Qt::Key_Insert, Qt::ShiftModifier), QString());
    EXPECT_EQ(paste(QStringLiteral("7"), Qt::Key_Insert, Qt::ShiftModifier), QStringLiteral("7"));

    // Copying is untouched.
    field.setText(QStringLiteral("3.25"));
    field.selectAll();
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(&field, &copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("3.25"));

    // A dropped text goes through the same check.
    field.setText(QString());
    QMimeData refused;
    refused.setText(QStringLiteral("abc"));
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &refused, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field, &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(field.text(), QString());

    EXPECT_TRUE(qx_pasteAllowed(QStringLiteral("anything"), std::nullopt));
    EXPECT_FALSE(qx_pasteAllowed(QStringLiteral("1"), QStringLiteral("(")));
}

TEST(QXVerticalCenterTextField, FocusCallsTheCallbackEachTime) {
    QWidget window;
    auto *field = new QXVerticalCenterTextField(&window);
    auto *other = new QXTextField(&window);
    int calls = 0;
    field->setFirstResponderCallBack([&] { ++calls; });
    for (int i = 0; i < 2; ++i) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(field, &in);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }
    EXPECT_EQ(calls, 2);
    (void)other;
}

TEST(QXTextField, LatinOnlyFieldTurnsTheInputMethodOffOnHoverAndFocus) {
    QXTextField field;
    EXPECT_TRUE(field.testAttribute(Qt::WA_InputMethodEnabled));
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&field, &enter);
    EXPECT_TRUE(field.testAttribute(Qt::WA_InputMethodEnabled)); // flag off: nothing happens
    field.setCanMouseDownToChangeInputSourceToEnglish(true);
    QApplication::sendEvent(&field, &enter);
    EXPECT_FALSE(field.testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(field.inputMethodHints() & Qt::ImhLatinOnly);
    field.setCanMouseDownToChangeInputSourceToEnglish(false);
    EXPECT_TRUE(field.testAttribute(Qt::WA_InputMethodEnabled));
}

TEST(QXTextField, LatinInputFollowsFocusHalfASecondLaterEvenAfterFocusMovedOn) {
    qx::ManualClock clock;
    qx::ScopedClock scope{clock};
    QXTextField field;
    field.setCanMouseDownToChangeInputSourceToEnglish(true);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&field, &in);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&field, &out);
    clock.advanceMs(QXTextField::kChangeToABCDelayMs - 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(field.testAttribute(Qt::WA_InputMethodEnabled));
    clock.advanceMs(1);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(field.testAttribute(Qt::WA_InputMethodEnabled));
}

TEST(QXTextField, PlaceholderKeepsItsColour) {
    QXTextField field;
    EXPECT_EQ(field.placeholderString(), QStringLiteral("Placeholder"));
    EXPECT_EQ(field.shownPlaceholderColor(), QXPalette::C120().correctParam());
    field.setPlaceholderColor(QColor(Qt::red));
    field.setPlaceholderString(QStringLiteral("Price"));
    EXPECT_EQ(field.shownPlaceholderColor(), QColor(Qt::red));
    field.setPlaceholderColor(APPColor()); // none: stored, the placeholder stays as it is
    EXPECT_EQ(field.shownPlaceholderColor(), QColor(Qt::red));
}

TEST(QXTextFieldHelpers, ToolTipAndText) {
    struct TipCase {
        QString text;
        std::optional<QString> tip;
    };
    const TipCase cases[] = {
        {QString(), std::nullopt},
        {QStringLiteral(" \n\t "), std::nullopt},
        {QStringLiteral("  a  "), QStringLiteral("  a  ")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(qx_toolTipForText(c.text), c.tip) << c.text.toStdString();

    QLabel label;
    setTipAndText(&label, QStringLiteral("Apple"));
    EXPECT_EQ(label.text(), QStringLiteral("Apple"));
    EXPECT_EQ(label.toolTip(), QStringLiteral("Apple"));
    setTipAndText(&label, std::nullopt);
    EXPECT_EQ(label.text(), QStringLiteral("Apple"));
    EXPECT_TRUE(label.toolTip().isEmpty());
    setTipAndText(&label, QXAttributedText(QStringLiteral("Pear")));
    EXPECT_EQ(label.toolTip(), QStringLiteral("Pear"));

    QXTextField field;
    field.setText(QStringLiteral("x"));
    qx_labelStyle(&field);
    EXPECT_TRUE(field.isReadOnly());
    EXPECT_FALSE(field.hasFrame());
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_EQ(field.font().pixelSize(), 14);
}

} // namespace
