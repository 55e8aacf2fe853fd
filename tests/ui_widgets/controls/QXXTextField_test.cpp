#include "ui/controls/QXVerticalCenterSecureTextField.h"
#include "ui/controls/QXXTextField.h"

#include "ui/appearance/QXPalette.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QSet>
#include <QWidget>

namespace {

void xFieldFocus(QWidget *field, bool in) {
    QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &event);
}

struct XFieldDelegateSpy : QObject, QXXTextFieldDelegate {
    int calls = 0;
    void xTextFieldDidBecomeFirstResponder() override { ++calls; }
};

// Ascender 12, descender −3 throughout, as in the examples of the field's behaviour.
TEST(QXXTextFieldCell, TextRectangleCentresAndFallsBackOnlyWhenTooSmall) {
    struct Case {
        const char *name;
        QRectF rect;
        double padding;
        QRectF expected;
    };
    const Case cases[] = {
        {"regular", {0, 0, 200, 24}, 5, {5, 5, 190, 14}},           // v = floor(12 − 9) + 2
        {"no width left", {0, 0, 10, 24}, 5, {0, 0, 10, 24}},       // inset width 0: the full rect
        {"low cell", {0, 0, 200, 6}, 5, {5, -4, 190, 14}},          // v = floor(3 − 9) + 2 = −4
        {"zero width", {3, 4, 0, 24}, 5, {3, 4, 0, 24}},            // unchanged
        {"negative height", {0, 0, 100, -2}, 5, {0, 0, 100, -2}},   // unchanged
        {"other padding", {10, 20, 100, 30}, 12, {22, 28, 76, 14}}, // v = floor(15 − 9) + 2 = 8
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QXXTextFieldCell::adjustedFrameToVerticallyCenterText(c.rect, 12, -3, c.padding),
                  c.expected);
    }
}

TEST(QXXTextFieldCell, SecureAndPasswordCellsInsetWithoutChecks) {
    // The secure twin: 5 across, + 2 down, even when nothing is left.
    EXPECT_EQ(QXXSecureTextFieldCell::adjustedFrameToVerticallyCenterText({0, 0, 200, 24}, 12, -3),
              QRectF(5, 5, 190, 14));
    EXPECT_EQ(QXXSecureTextFieldCell::adjustedFrameToVerticallyCenterText({0, 0, 10, 24}, 12, -3),
              QRectF(5, 5, 0, 14));
    // The vertically centring password cell adds 1: floor(15 − 9) + 1 = 7.
    EXPECT_EQ(
        QXVerticalCenterSecureTextFieldCell::adjustedFrameToVerticallyCenterText({0, 0, 120, 30}, 12, -3),
        QRectF(5, 7, 110, 16));
    EXPECT_EQ(QXVerticalCenterSecureTextFieldCell::adjustedFrameToVerticallyCenterText({0, 0, 8, 6}, 12, -3),
              QRectF(5, -5, -2, 16));
}

TEST(QXXTextFieldCell, MarginsClampNegativeInsetsAtZero) {
    EXPECT_EQ(qx_textMarginsForRect({0, 0, 200, 6}, {5, -4, 190, 14}), QMargins(5, 0, 5, 0));
    EXPECT_EQ(qx_textMarginsForRect({0, 0, 200, 24}, {5, 5, 190, 14}), QMargins(5, 5, 5, 5));
}

TEST(QXXTextField, SetUpGivesTheDocumentedLook) {
    QXXTextField field;
    EXPECT_FALSE(field.isReadOnly());
    EXPECT_FALSE(field.hasFrame());
    EXPECT_EQ(field.borderWidth(), 1);
    EXPECT_EQ(field.cornerRadius(), 3);
    EXPECT_EQ(field.shownBorderColor(), QColor(0xAA, 0xAA, 0xAA));
    EXPECT_EQ(field.xPadding(), 5);
    EXPECT_EQ(field.font().pixelSize(), 13);
    EXPECT_EQ(field.palette().color(QPalette::Text), QColor(Qt::black));

    QXXSecureTextField secure;
    EXPECT_EQ(secure.echoMode(), QLineEdit::Password);
    EXPECT_EQ(secure.borderWidth(), 1);
    EXPECT_EQ(secure.cornerRadius(), 3);
    EXPECT_EQ(secure.shownBorderColor(), QColor(0xAA, 0xAA, 0xAA));
}

TEST(QXXTextField, FocusSwapsToTheHighlightedBorderAndTellsTheDelegate) {
    QXXTextField field;
    XFieldDelegateSpy spy;
    field.setXDelegate(&spy);
    field.setBorderColor(QColor(Qt::gray));
    xFieldFocus(&field, true);
    EXPECT_EQ(spy.calls, 1);
    EXPECT_EQ(field.shownBorderColor(), QColor(Qt::gray)); // no highlighted colour: untouched
    xFieldFocus(&field, false);
    EXPECT_EQ(field.shownBorderColor(), QColor(Qt::gray));

    field.setHighlightedBorderColor(QColor(Qt::red));
    xFieldFocus(&field, true);
    EXPECT_EQ(field.shownBorderColor(), QColor(Qt::red));
    xFieldFocus(&field, false);
    EXPECT_EQ(field.shownBorderColor(), QColor(Qt::gray));
    EXPECT_EQ(spy.calls, 2);

    // A delegate that does not hear focus is simply not told.
    QObject plain;
    field.setXDelegate(&plain);
    xFieldFocus(&field, true);
    xFieldFocus(&field, false);

    QXXSecureTextField secure;
    secure.setBorderColor(QColor(Qt::gray));
    secure.setHighlightedBorderColor(QColor(Qt::red));
    xFieldFocus(&secure, true);
    EXPECT_EQ(secure.shownBorderColor(), QColor(Qt::red));
    xFieldFocus(&secure, false);
    EXPECT_EQ(secure.shownBorderColor(), QColor(Qt::gray));
}

TEST(QXXTextField, PlaceholderColourOfTheFieldSurvivesNewTextsButNotOfTheSecureOne) {
    const QColor red(Qt::red);
    QXXTextField field;
    field.setPlaceholderColor(red);
    EXPECT_NE(field.shownPlaceholderColor(), red); // nothing to colour yet
    field.setPlaceholderString(QStringLiteral("Price"));
    EXPECT_EQ(field.shownPlaceholderColor(), red);
    field.setPlaceholderString(QStringLiteral("Quantity"));
    EXPECT_EQ(field.shownPlaceholderColor(), red);

    QXXSecureTextField secure;
    const QColor standard = secure.shownPlaceholderColor();
    secure.setPlaceholderString(QStringLiteral("Password"));
    secure.setPlaceholderColor(red);
    EXPECT_EQ(secure.shownPlaceholderColor(), red);
    secure.setPlaceholderString(QStringLiteral("PIN"));
    EXPECT_EQ(secure.shownPlaceholderColor(), standard);
    secure.setPlaceholderColor(red);
    EXPECT_EQ(secure.shownPlaceholderColor(), red);
}

TEST(QXXTextField, CaretColourNeedsAWindowAndAnOwnCaretOnlyWhenItDiffers) {
    EXPECT_FALSE(QXFieldCaret::needsOwnCaret(QColor(), Qt::black));
    EXPECT_FALSE(QXFieldCaret::needsOwnCaret(Qt::black, Qt::black));
    EXPECT_TRUE(QXFieldCaret::needsOwnCaret(Qt::red, Qt::black));

    QXXTextField loose;
    loose.setCustomizeCursorColor(QColor(Qt::red));
    EXPECT_FALSE(loose.shownCaretColor().isValid()); // no window: nothing happens

    QWidget window;
    auto *field = new QXXTextField(&window);
    field->setCursorColor(QColor(Qt::red));
    EXPECT_FALSE(field->shownCaretColor().isValid()); // stored only
    window.show();
    EXPECT_EQ(field->shownCaretColor(), QColor(Qt::red));
    EXPECT_NE(field->style(), QApplication::style()); // the line edit's own caret is hidden

    // Focused, the field paints the caret in its colour where the line edit puts it.
    field->setGeometry(0, 0, 120, 28);
    field->setText(QStringLiteral("12"));
    window.activateWindow();
    ASSERT_TRUE(qx::test::waitUntil([&] { return window.isActiveWindow(); }));
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    const auto redColumns = [field] {
        const QImage image = field->grab().toImage();
        QSet<int> columns;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y) == QColor(Qt::red)) columns.insert(x);
        return columns;
    };
    const QSet<int> caret = redColumns();
    ASSERT_EQ(caret.size(), 1);
    // Right after the padding and the two digits (the line edit adds a margin of its own).
    const double digits = QFontMetricsF(field->font()).horizontalAdvance(QStringLiteral("12"));
    EXPECT_GE(*caret.begin(), 5 + digits);
    EXPECT_LE(*caret.begin(), 5 + digits + 4);
    field->setReadOnly(true);
    EXPECT_TRUE(redColumns().isEmpty());
    field->setReadOnly(false);

    field->setCustomizeCursorColor(QColor(Qt::black)); // the text colour: the line edit's own caret
    EXPECT_EQ(field->style(), QApplication::style());
}

TEST(QXSecureTextField, StartsEmptyWithTheGreyPasswordPlaceholder) {
    QXSecureTextField field;
    EXPECT_EQ(field.placeholderText(), QStringLiteral("请输入密码"));
    EXPECT_EQ(field.palette().color(QPalette::PlaceholderText), QColor(0xAA, 0xAA, 0xAA));
    EXPECT_EQ(field.font().pixelSize(), 15);
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_EQ(field.echoMode(), QLineEdit::Password);
    EXPECT_TRUE(field.hasFrame());
    EXPECT_FALSE(field.isReadOnly());
}

TEST(QXVerticalCenterSecureTextField, CallsItsBlockOncePerFocus) {
    QXVerticalCenterSecureTextField field;
    xFieldFocus(&field, true); // no block: focuses normally
    xFieldFocus(&field, false);
    int calls = 0;
    field.setFirstResponderCallBack([&calls] { ++calls; });
    xFieldFocus(&field, true);
    xFieldFocus(&field, false);
    xFieldFocus(&field, true);
    EXPECT_EQ(calls, 2);
    QXTextFieldProtocol &protocol = field;
    EXPECT_TRUE(static_cast<bool>(protocol.firstResponderCallBack()));
}

} // namespace
