#include "ui/controls/QXCommonTextField.h"
#include "ui/controls/QXTextFieldWithExtensionString.h"
#include "ui/controls/QXTradeTool.h"

#include "core/persistence/QXPreferencesChanges.h"
#include "core/utilities/QXNumberFormat.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace {

using State = QXCommonTextFieldState;

void commonFieldFocus(QWidget *field, bool in) {
    QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(field, &event);
}

void commonFieldHover(QWidget *field, bool in) {
    if (in) {
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(field, &event);
    } else {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(field, &event);
    }
}

void commonFieldDoubleClick(QWidget *field) {
    const QPointF at(4, 4);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &press);
    QApplication::sendEvent(field, &release);
    QApplication::sendEvent(field, &twice);
    QApplication::sendEvent(field, &release);
}

// Types into the focused field as the user does (validator and edit signals included).
void commonFieldType(QWidget *field, const QString &text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

struct CommonFieldStateSpy : QObject, QXCommonTextFieldProtocol {
    QList<qint64> states;
    void textField(QXCommonTextField *, qint64 state) override { states.append(state); }
};

QColor commonFieldColor(const APPColor &color) {
    return color.correctParam();
}

// A window that holds focus, so the field's own focus checks see what a user's field sees.
struct CommonFieldWindow {
    QWidget window;
    // The first child takes the window's focus, so the fields get it only when asked.
    CommonFieldWindow() {
        window.resize(300, 60);
        new QLineEdit(&window);
    }
    // Shows the window with the fields made so far and waits until it is active.
    void activate() {
        window.show();
        window.activateWindow();
        EXPECT_TRUE(qx::test::waitUntil([this] { return window.isActiveWindow(); }));
    }
};

TEST(QXCommonTextFieldCell, TextRectStartsAtTheLeftStripFromTheCellOrigin) {
    struct Case {
        const char *name;
        QRectF frame;
        double left, right, lineHeight;
        QRectF expected;
    };
    const Case cases[] = {
        {"insets 5 and 5", {0, 0, 100, 30}, 5, 5, 16, {5, 7, 90, 16}},
        {"frame moved right", {12, 0, 100, 30}, 5, 0, 16, {5, 7, 95, 16}}, // not 12 + 5
        {"prefix strip", {0, 2, 100, 20}, 25, 0, 16, {25, 4, 75, 16}},
        {"line taller than the cell", {0, 0, 100, 10}, 0, 0, 16, {0, -3, 100, 16}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QXCommonTextFieldCell::textRect(c.frame, c.left, c.right, c.lineHeight), c.expected);
    }
}

TEST(QXCommonTextField, BorderFollowsTheStateTheDelegateHearsEveryStep) {
    CommonFieldWindow host;
    auto *field = new QXCommonTextField(&host.window);
    CommonFieldStateSpy spy;
    field->setCommonTextDelegate(&spy);
    EXPECT_EQ(field->qxLayer().borderWidth, 1);
    EXPECT_EQ(field->qxLayer().cornerRadius, 2);
    EXPECT_EQ(field->shownBorderColor(), commonFieldColor(QXPalette::C013()));

    commonFieldFocus(field, true);
    EXPECT_EQ(spy.states, (QList<qint64>{1, 2})); // highlighted, then editing at once
    EXPECT_EQ(field->shownBorderColor(), commonFieldColor(QXPalette::C032()));
    commonFieldFocus(field, false);
    EXPECT_EQ(field->state(), State::normal);
    EXPECT_EQ(field->shownBorderColor(), commonFieldColor(QXPalette::C013()));

    // The pointer: highlighted over an editable field, resting again once it leaves.
    spy.states.clear();
    commonFieldHover(field, true);
    commonFieldHover(field, false);
    EXPECT_EQ(spy.states, (QList<qint64>{1, 0}));

    // Own colours: the resting one shows at once, the highlighted one only when highlighted.
    field->setNormalColor(QColor(Qt::gray));
    EXPECT_EQ(field->shownBorderColor(), QColor(Qt::gray));
    field->setHighLightColor(QColor(Qt::red));
    EXPECT_EQ(field->shownBorderColor(), QColor(Qt::gray));
    commonFieldHover(field, true);
    EXPECT_EQ(field->shownBorderColor(), QColor(Qt::red));
    commonFieldHover(field, false);
}

TEST(QXCommonTextField, ReadOnlyFieldHasNoBorderAndNoStateRecolours) {
    QXCommonTextField field;
    field.setEditable(false);
    EXPECT_EQ(field.qxLayer().borderWidth, 0);
    const QColor before = field.shownBorderColor();
    field.setNormalColor(QColor(Qt::gray));
    commonFieldFocus(&field, true);
    EXPECT_EQ(field.shownBorderColor(), before);
    commonFieldFocus(&field, false);
    field.setEditable(true);
    EXPECT_EQ(field.qxLayer().borderWidth, 1);

    QXCommonTextField *label = QXCommonTextField::initWithLabelWithString(QStringLiteral("Name"));
    EXPECT_EQ(label->text(), QStringLiteral("Name"));
    EXPECT_FALSE(label->isEditable());
    EXPECT_EQ(label->qxLayer().borderWidth, 0);
    delete label;
    QXCommonTextField *plain = QXCommonTextField::initWithString(QStringLiteral("ignored"));
    EXPECT_TRUE(plain->text().isEmpty());
    delete plain;
}

TEST(QXCommonTextField, DoubleClickEditsAReadOnlyFieldForOneEdit) {
    CommonFieldWindow host;
    auto *field = new QXCommonTextField(&host.window);
    field->setGeometry(0, 0, 200, 30);
    field->setText(QStringLiteral("Group A"));
    field->setEditable(false);
    host.activate();

    commonFieldDoubleClick(field); // not allowed yet
    EXPECT_FALSE(field->isEditable());

    field->setCanEditWhenClick(true);
    commonFieldDoubleClick(field);
    EXPECT_TRUE(field->isEditable());
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->cursorPosition(), field->text().size());
    EXPECT_FALSE(field->hasSelectedText());

    field->clearFocus();
    EXPECT_FALSE(field->isEditable());
    EXPECT_EQ(field->state(), State::normal);
}

TEST(QXCommonTextField, ThemeSwitchPutsC101BackAndPlaceholderIsC120) {
    QXCommonTextField field;
    setApp_textColor(&field, QColor(Qt::magenta));
    EXPECT_EQ(field.palette().color(QPalette::Text), QColor(Qt::magenta));
    QXPreferencesChanges::post(QXPreferencesChanges::theme());
    EXPECT_EQ(field.palette().color(QPalette::Text), commonFieldColor(QXPalette::C101()));

    field.setPlaceholderString(QStringLiteral("Search"));
    EXPECT_EQ(field.palette().color(QPalette::PlaceholderText), commonFieldColor(QXPalette::C120()));
}

TEST(QXCommonTextField, StripsReserveInsetsAndAccessoryWidths) {
    QXCommonTextField field;
    field.resize(100, 30);
    field.setEdgesInsets({0, 5, 0, 5});
    EXPECT_EQ(field.textRect().left(), 5);
    EXPECT_EQ(field.textRect().width(), 90);

    auto *prefix = new QWidget;
    prefix->resize(20, 16);
    field.setPrefixView(prefix);
    EXPECT_EQ(field.textLeftOffset(), 25);
    EXPECT_EQ(prefix->parentWidget(), &field);
    EXPECT_EQ(prefix->geometry(), QRect(5, 7, 20, 16));
    auto *suffix = new QWidget;
    suffix->resize(30, 40); // no taller than the field
    field.setSuffixView(suffix);
    EXPECT_EQ(field.textRightOffset(), 35);
    EXPECT_EQ(suffix->geometry(), QRect(65, 0, 30, 30));

    QPointer<QWidget> old(prefix);
    field.setPrefixView(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(field.textLeftOffset(), 5);
}

TEST(QXCommonTextField, DisableCursorShowsOverAReadOnlyFieldAndGoesAgain) {
    QXCommonTextField field;
    field.setEditable(false);
    field.setDisableCursor(QCursor(Qt::ForbiddenCursor));
    commonFieldHover(&field, true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    field.setEditable(true); // made editable meanwhile: what was put up still comes down, once
    commonFieldHover(&field, false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    commonFieldHover(&field, false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    auto *gone = new QXCommonTextField;
    gone->setEditable(false);
    gone->setDisableCursor(QCursor(Qt::ForbiddenCursor));
    commonFieldHover(gone, true);
    delete gone;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// ---- extension string ----------------------------------------------------------------------------

TEST(QXTradeTool, TrimLeadingZerosKeepsFractionsAndASingleZero) {
    const std::pair<const char *, const char *> cases[] = {
        {"0012", "12"}, {"0.5", "0.5"}, {"00.5", "0.5"}, {"0", "0"},         {"", ""},
        {"00", "0"},    {"0'5", "0'5"}, {"120", "120"},  {"000'25", "0'25"},
    };
    for (const auto &[in, out] : cases) {
        SCOPED_TRACE(in);
        EXPECT_EQ(QXTradeTool::trimLeadingZeros(QString::fromLatin1(in)), QString::fromLatin1(out));
    }
}

TEST(QXTextFieldWithExtensionString, ReplacingTextTakesTheFirstCharactersAttributes) {
    QXAttributedText old(QStringLiteral("ab"));
    QXTextAttributes red;
    red.foregroundColor = QXColorRef::fixed(0xFFFF0000);
    old.addAttributes(red, 0, 1);
    const QXAttributedText replaced = qx_replacingText(QStringLiteral("xyz"), old);
    EXPECT_EQ(replaced.text(), QStringLiteral("xyz"));
    EXPECT_EQ(replaced.attributesAt(2), red);
    EXPECT_EQ(old.text(), QStringLiteral("ab")); // the argument stays as it was
    EXPECT_TRUE(qx_replacingText(QStringLiteral("q"), QXAttributedText()).attributesAt(0).isEmpty());
}

TEST(QXTextFieldWithExtensionString, SuffixRestsWithTextAndLeavesForEditing) {
    CommonFieldWindow host;
    auto *field = new QXTextFieldWithExtensionString(QXAttributedText(QStringLiteral(" USD")),
                                                     QXTradeInputType::amount, std::nullopt, &host.window);
    host.activate();
    field->setText(QXAttributedText(QStringLiteral("1200")));
    EXPECT_EQ(field->text(), QStringLiteral("1200 USD"));
    EXPECT_EQ(field->attributedStringValue().text(), QStringLiteral("1200"));

    field->setFocus();
    EXPECT_EQ(field->text(), QStringLiteral("1200"));
    field->clearFocus();
    EXPECT_EQ(field->text(), QStringLiteral("1200 USD"));

    field->setText(QXAttributedText(QString()));
    EXPECT_EQ(field->text(), QString()); // never the bare suffix
}

TEST(QXTextFieldWithExtensionString, LeadingZerosGoForKnownInputTypesOnly) {
    CommonFieldWindow host;
    struct Case {
        QXTradeInputType type;
        const char *typed;
        const char *shown;
    };
    const Case cases[] = {
        {QXTradeInputType::amount, "0012", "12"},  {QXTradeInputType::amount, "0.5", "0.5"},
        {QXTradeInputType::amount, "00.5", "0.5"}, {QXTradeInputType::amount, "0", "0"},
        {QXTradeInputType::percent, "007", "7"},   {QXTradeInputType::unknown, "0012", "0012"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        auto *field = new QXTextFieldWithExtensionString(std::nullopt, c.type, std::nullopt, &host.window);
        commonFieldType(field, QString::fromLatin1(c.typed));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
        delete field;
    }
}

TEST(QXTextFieldWithExtensionString, PriceTakesNineIntegerAndTwoFractionDigits) {
    CommonFieldWindow host;
    auto *field =
        new QXTextFieldWithExtensionString(std::nullopt, QXTradeInputType::price, std::nullopt, &host.window);
    host.activate();
    field->setFocus();
    commonFieldType(field, QStringLiteral("12.345"));
    EXPECT_EQ(field->text(), QStringLiteral("12.34"));
    field->clear();
    commonFieldType(field, QStringLiteral("1234567890"));
    EXPECT_EQ(field->text(), QStringLiteral("123456789"));
}

TEST(QXTextFieldWithExtensionString, GroupedPriceStaysEditable) {
    const bool grouping = QXNumberFormat::isGroupingEnabled();
    QXNumberFormat::setGroupingEnabled(true);
    CommonFieldWindow host;
    auto *field =
        new QXTextFieldWithExtensionString(QXAttributedText(QStringLiteral(" HKD")), QXTradeInputType::price,
                                           QXNumberFormatter::formateWithDecimals(2), &host.window);
    host.activate();
    field->setText(QXAttributedText(QStringLiteral("1234.5")));
    EXPECT_EQ(field->text(), QStringLiteral("1,234.50 HKD"));

    // Editing begins on the bare number, so the input pattern lets the next digit in.
    field->setFocus();
    EXPECT_EQ(field->text(), QStringLiteral("1234.50"));
    field->setCursorPosition(4);
    commonFieldType(field, QStringLiteral("6"));
    EXPECT_EQ(field->text(), QStringLiteral("12346.50"));
    field->clearFocus();
    EXPECT_EQ(field->text(), QStringLiteral("12,346.50 HKD"));
    QXNumberFormat::setGroupingEnabled(grouping);
}

} // namespace
