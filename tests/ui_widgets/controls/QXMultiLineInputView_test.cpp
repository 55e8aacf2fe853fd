#include "ui/controls/QXMultiLineInputView.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/controls/QXXLabel.h"
#include "ui/views/QXView.h"
#include "ui/views/QXViewExtensions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTextCursor>

namespace {

using MultiLineKind = QXMultiLineTextChange::Kind;
constexpr QXMultiLineTextFilterOptions kMultiLineNonBMP{QXMultiLineTextFilterOptions::nonBMPCharacters};

const QString kMultiLineThumbsUp = QStringLiteral("\U0001F44D\U0001F3FD"); // 👍🏽
const QString kMultiLineFamily =
    QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");      // 👨‍👩‍👧
const QString kMultiLineGrinning = QStringLiteral("\U0001F600");       // 😀
const QString kMultiLineAccentedE = QStringLiteral("e\u0301");         // é, two scalars
const QString kMultiLineFlag = QStringLiteral("\U0001F1E8\U0001F1F3"); // a flag

void multiLineTestKey(QWidget *editor, int key, const QString &text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
}

void multiLineTestCaretToEnd(QXMultiLineInputView &view) {
    QTextCursor cursor = view.contentTextView()->textCursor();
    cursor.movePosition(QTextCursor::End);
    view.contentTextView()->setTextCursor(cursor);
}

struct MultiLineEmissions {
    explicit MultiLineEmissions(const QXMultiLineInputView &view) {
        disposable =
            view.changedRespondSubject().signal().subscribe([this](const QString &text) { texts << text; });
    }
    ~MultiLineEmissions() { disposable.dispose(); }
    QStringList texts;
    qx::Disposable disposable;
};

} // namespace

TEST(QXMultiLineInputRules, CountsGraphemeClusters) {
    const std::pair<QString, int> cases[] = {
        {QString(), 0},
        {QStringLiteral("abc"), 3},
        {kMultiLineAccentedE, 1},
        {kMultiLineThumbsUp, 1},
        {kMultiLineFamily, 1},
        {kMultiLineFlag, 1},
        {QStringLiteral("a") + kMultiLineGrinning + QStringLiteral("b"), 3},
        {QStringLiteral("a\nb"), 3},
    };
    for (const auto &[text, count] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(QXMultiLineInputRules::characterCount(text), count);
    }
}

TEST(QXMultiLineInputRules, NonBMPFilterRemovesWholeClustersOnly) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("ab") + kMultiLineGrinning + QStringLiteral("c"), QStringLiteral("abc")},
        {kMultiLineThumbsUp + QStringLiteral("x"), QStringLiteral("x")}, // modifier goes with the emoji
        {QStringLiteral("1") + kMultiLineFamily + QStringLiteral("2"), QStringLiteral("12")},
        {kMultiLineFlag, QString()},
        {kMultiLineAccentedE + QStringLiteral("!"),
         kMultiLineAccentedE + QStringLiteral("!")},                                  // combining marks stay
        {QStringLiteral("\u2764\uFE0F\u4E2D"), QStringLiteral("\u2764\uFE0F\u4E2D")}, // all in the BMP
        {QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"), QStringLiteral("ab")}, // a lone surrogate
    };
    for (const auto &[text, kept] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(QXMultiLineInputRules::filteredText(text, kMultiLineNonBMP), kept);
        EXPECT_EQ(QXMultiLineInputRules::filteredText(text, {}), text);
    }
}

TEST(QXMultiLineInputRules, ChangeDecisions) {
    const QString hello = QStringLiteral("hello");
    struct Case {
        const char *name;
        qsizetype location, length;
        std::optional<QString> replacement;
        QXMultiLineTextFilterOptions options;
        MultiLineKind kind;
        bool clearsUndo;
        QString text;
        int caret;
    };
    const QString withEmoji = QStringLiteral("a") + kMultiLineGrinning + QStringLiteral("b");
    const Case cases[] = {
        {"location past the end",
         6,
         0,
         QStringLiteral("x"),
         kMultiLineNonBMP,
         MultiLineKind::refuse,
         true,
         {},
         0},
        {"end past the end", 3, 3, QStringLiteral("x"), {}, MultiLineKind::refuse, true, {}, 0},
        {"no options", 5, 0, withEmoji, {}, MultiLineKind::accept, false, {}, 0},
        {"no replacement", 0, 2, std::nullopt, kMultiLineNonBMP, MultiLineKind::accept, false, {}, 0},
        {"deletion", 0, 2, QString(), kMultiLineNonBMP, MultiLineKind::accept, false, {}, 0},
        {"nothing to drop", 5, 0, kMultiLineAccentedE, kMultiLineNonBMP, MultiLineKind::accept, false, {}, 0},
        {"paste in the middle over a selection", 2, 1, withEmoji, kMultiLineNonBMP, MultiLineKind::replace,
         false, QStringLiteral("heablo"), 4},
        {"only emoji at the end", 5, 0, kMultiLineThumbsUp, kMultiLineNonBMP, MultiLineKind::replace, false,
         hello, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QXMultiLineTextChange change =
            QXMultiLineInputRules::shouldChangeText(hello, c.location, c.length, c.replacement, c.options);
        EXPECT_EQ(change.kind, c.kind);
        EXPECT_EQ(change.clearsUndo, c.clearsUndo);
        if (c.kind == MultiLineKind::replace) {
            EXPECT_EQ(change.text, c.text);
            EXPECT_EQ(change.caret, c.caret);
        }
    }
}

TEST(QXMultiLineInputRules, LayoutOfTheBox) {
    const QSizeF count(40, 16), placeholder(80, 16);
    auto frames = QXMultiLineInputRules::layout(QSizeF(300, 100), count, QSizeF(200, 16), placeholder);
    EXPECT_EQ(frames.count, QRectF(250, 79.5, 40, 16));
    EXPECT_EQ(frames.scroll, QRectF(5, 4.5, 290, 70.5));
    EXPECT_EQ(frames.tip, QRectF(10, 79.5, 200, 16));
    EXPECT_EQ(frames.placeholder, QRectF(5, 4.5, 80, 16));
    // A long warning ends 4 before the counter.
    frames = QXMultiLineInputRules::layout(QSizeF(300, 100), count, QSizeF(400, 16), placeholder);
    EXPECT_EQ(frames.tip.right(), 246);
}

TEST(QXMultiLineInputBorder, EventsDecideTheColour) {
    using Step = std::function<void(QXMultiLineInputBorder &)>;
    const Step move = [](QXMultiLineInputBorder &b) { b.mouseMoved(); };
    const Step exitFocused = [](QXMultiLineInputBorder &b) { b.mouseExited(true); };
    const Step exitUnfocused = [](QXMultiLineInputBorder &b) { b.mouseExited(false); };
    const Step select = [](QXMultiLineInputBorder &b) { b.selectionChanged(true); };
    const Step selectUnfocused = [](QXMultiLineInputBorder &b) { b.selectionChanged(false); };
    const Step end = [](QXMultiLineInputBorder &b) { b.editingEnded(); };
    struct Case {
        const char *name;
        bool disabled;
        std::vector<Step> steps;
        const char *code;
    };
    const Case cases[] = {
        {"at rest", false, {}, "C014"},
        {"hovered", false, {move}, "C002"},
        {"hovered then left", false, {move, exitUnfocused}, "C014"},
        {"left while focused", false, {move, exitFocused}, "C002"},
        {"focused", false, {select}, "C002"},
        {"selection without focus", false, {selectUnfocused}, "C014"},
        {"editing ended under the pointer", false, {move, select, end}, "C014"},
        {"disabled, hovered and focused", true, {move, select}, "C014"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QXMultiLineInputBorder border;
        border.setDisableHighlighted(c.disabled);
        for (const Step &step : c.steps)
            step(border);
        EXPECT_EQ(border.colorCode(), QString::fromLatin1(c.code));
    }
}

TEST(QXMultiLineInputView, TypingPastTheLimitWarnsAndDeletingBackClearsIt) {
    QXMultiLineInputView view;
    view.resize(300, 100);
    EXPECT_EQ(view.textCountLabel()->text(), QStringLiteral("0/100"));
    view.setText(QString(100, u'a'));
    multiLineTestCaretToEnd(view);
    MultiLineEmissions emitted(view);

    multiLineTestKey(view.contentTextView(), Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(view.textCountLabel()->text(), QStringLiteral("101/100"));
    EXPECT_FALSE(view.overLimitTipLabel()->isHidden());
    const QString warning = localizedString(QStringLiteral("desktop_comm_common_rationale_hint_save"),
                                            "提交后仅保留前 100 个字符");
    EXPECT_EQ(view.errorText(), warning);
    EXPECT_EQ(view.overLimitTipLabel()->toolTip(), warning);
    const QString shown = view.overLimitTipLabel()->text();
    EXPECT_TRUE(shown == warning || (shown.endsWith(QChar(0x2026)) && warning.startsWith(shown.chopped(1))));
    EXPECT_NE(warning, QStringLiteral("desktop_comm_common_rationale_hint_save")); // the tables have it

    multiLineTestKey(view.contentTextView(), Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_EQ(view.textCountLabel()->text(), QStringLiteral("100/100"));
    EXPECT_TRUE(view.overLimitTipLabel()->isHidden());
    EXPECT_FALSE(view.errorText().has_value());
    EXPECT_EQ(emitted.texts, (QStringList{QString(100, u'a') + u'b', QString(100, u'a')}));
}

TEST(QXMultiLineInputView, EveryInsertionRouteDropsNonBMPCharacters) {
    const QString pasted = QStringLiteral("ab") + kMultiLineGrinning + QStringLiteral("c");
    struct Route {
        const char *name;
        std::function<void(QXMultiLineInputView &)> insert;
    };
    const Route routes[] = {
        {"paste",
         [&](QXMultiLineInputView &view) {
             QApplication::clipboard()->setText(pasted);
             view.contentTextView()->paste();
         }},
        {"typed", [&](QXMultiLineInputView &view) { multiLineTestKey(view.contentTextView(), 0, pasted); }},
        {"input method",
         [&](QXMultiLineInputView &view) {
             QInputMethodEvent commit;
             commit.setCommitString(pasted);
             QApplication::sendEvent(view.contentTextView(), &commit);
         }},
    };
    for (const Route &route : routes) {
        SCOPED_TRACE(route.name);
        QXMultiLineInputView view;
        view.setFilterOptions(kMultiLineNonBMP);
        view.setText(QStringLiteral("xy"));
        QTextCursor cursor = view.contentTextView()->textCursor();
        cursor.setPosition(1);
        view.contentTextView()->setTextCursor(cursor);
        MultiLineEmissions emitted(view);

        route.insert(view);
        EXPECT_EQ(view.text(), QStringLiteral("xabcy"));
        EXPECT_EQ(view.contentTextView()->textCursor().position(), 4);
        EXPECT_FALSE(view.contentTextView()->textCursor().hasSelection());
        EXPECT_EQ(emitted.texts, QStringList{QStringLiteral("xabcy")});
        EXPECT_EQ(view.textCountLabel()->text(), QStringLiteral("5/100"));
    }
}

TEST(QXMultiLineInputView, CleanPasteAndUnfilteredViewsInsertAsGiven) {
    QXMultiLineInputView filtered;
    filtered.setFilterOptions(kMultiLineNonBMP);
    MultiLineEmissions emitted(filtered);
    QApplication::clipboard()->setText(kMultiLineAccentedE + QStringLiteral("z"));
    filtered.contentTextView()->paste();
    EXPECT_EQ(filtered.text(), kMultiLineAccentedE + QStringLiteral("z"));
    EXPECT_EQ(filtered.textCount(), 2);
    EXPECT_EQ(emitted.texts.size(), 1);

    QXMultiLineInputView plain;
    QApplication::clipboard()->setText(kMultiLineThumbsUp);
    plain.contentTextView()->paste();
    EXPECT_EQ(plain.text(), kMultiLineThumbsUp);
    EXPECT_EQ(plain.textCountLabel()->text(), QStringLiteral("1/100"));
}

TEST(QXMultiLineInputView, TextSetByCodeCountsButNeitherPublishesNorTouchesThePlaceholder) {
    QXMultiLineInputView view;
    view.setPlaceholder(QStringLiteral("hint"));
    ASSERT_FALSE(view.placeholderLabel()->isHidden());
    MultiLineEmissions emitted(view);
    view.setText(QString(120, u'x'));
    EXPECT_EQ(view.textCountLabel()->text(), QStringLiteral("120/100"));
    EXPECT_FALSE(view.overLimitTipLabel()->isHidden());
    EXPECT_FALSE(view.placeholderLabel()->isHidden());
    EXPECT_TRUE(emitted.texts.isEmpty());
    EXPECT_FALSE(view.contentTextView()->document()->isUndoAvailable());

    // A new limit rewrites the counter at once; the warning follows the next edit.
    view.setText(QString(5, u'x'));
    view.setTextLimit(3);
    EXPECT_EQ(view.textCountLabel()->text(), QStringLiteral("5/3"));
    EXPECT_TRUE(view.overLimitTipLabel()->isHidden());
    multiLineTestKey(view.contentTextView(), Qt::Key_Y, QStringLiteral("y"));
    EXPECT_FALSE(view.overLimitTipLabel()->isHidden());
}

TEST(QXMultiLineInputView, OwnWarningTextAndReadOnlyColour) {
    QXMultiLineInputView view;
    view.setErrorTextProvider(
        [](int count, int limit) { return QStringLiteral("%1 > %2").arg(count).arg(limit); });
    view.setTextLimit(2);
    multiLineTestKey(view.contentTextView(), Qt::Key_A, QStringLiteral("abc"));
    EXPECT_EQ(view.errorText(), QStringLiteral("3 > 2"));

    view.setEditable(false);
    EXPECT_FALSE(view.isEditable());
    EXPECT_EQ(app_textColor(view.contentTextView()), QXPalette::C103().correctParam());
}

TEST(QXMultiLineInputView, HoverAndFocusColourTheBorder) {
    for (bool disabled : {false, true}) {
        SCOPED_TRACE(disabled);
        QWidget window;
        auto *view = new QXMultiLineInputView(&window);
        view->setDisableHighlighted(disabled);
        window.show();
        QApplication::setActiveWindow(&window);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(view, &enter);
        const QColor highlighted =
            disabled ? QXPalette::C014().correctParam() : QXPalette::C002().correctParam();
        EXPECT_EQ(app_borderColor(view->container()), highlighted);
        view->contentTextView()->setFocus();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(view, &leave);
        EXPECT_EQ(app_borderColor(view->container()), highlighted); // still editing
        view->contentTextView()->clearFocus();
        EXPECT_EQ(app_borderColor(view->container()), QXPalette::C014().correctParam());
    }
}

TEST(QXMultiLineInputView, ObservableBindingShowsChangesAndReceivesEdits) {
    auto observable = std::make_shared<QXMultiLineInputView::Observable>(QStringLiteral("start"));
    QXMultiLineInputView view;
    MultiLineEmissions emitted(view);
    view.bind(observable);
    EXPECT_EQ(view.text(), QStringLiteral("start"));
    EXPECT_EQ(view.textCount(), 5);

    multiLineTestCaretToEnd(view);
    multiLineTestKey(view.contentTextView(), Qt::Key_S, QStringLiteral("s"));
    EXPECT_EQ(observable->wrappedValue(), QStringLiteral("starts"));

    // The same text changes nothing (the caret stays); another one replaces it silently.
    const int caret = view.contentTextView()->textCursor().position();
    observable->setWrappedValue(QStringLiteral("starts"));
    EXPECT_EQ(view.contentTextView()->textCursor().position(), caret);
    observable->setWrappedValue(QStringLiteral("other"));
    EXPECT_EQ(view.text(), QStringLiteral("other"));
    EXPECT_EQ(view.textCount(), 5);
    EXPECT_EQ(emitted.texts, QStringList{QStringLiteral("starts")});

    // A replaced binding is no longer followed.
    view.bind(nullptr);
    observable->setWrappedValue(QStringLiteral("gone"));
    EXPECT_EQ(view.text(), QStringLiteral("other"));
}

TEST(QXMultiLineInputView, FieldBindingWritesWhileTheObjectLives) {
    struct Note {
        std::optional<QString> rationale;
    };
    auto note = std::make_shared<Note>(Note{QStringLiteral("why")});
    QXMultiLineInputView view;
    view.setPlaceholder(QStringLiteral("hint"));
    view.bind(note, &Note::rationale);
    EXPECT_EQ(view.text(), QStringLiteral("why"));
    EXPECT_TRUE(view.placeholderLabel()->isHidden());

    multiLineTestCaretToEnd(view);
    multiLineTestKey(view.contentTextView(), Qt::Key_Question, QStringLiteral("?"));
    EXPECT_EQ(note->rationale, QStringLiteral("why?"));

    note.reset();
    multiLineTestKey(view.contentTextView(), Qt::Key_Exclam, QStringLiteral("!"));
    EXPECT_EQ(view.text(), QStringLiteral("why?!"));
}

TEST(QXMultiLineInputView, PressAnywhereInTheBoxFocusesTheEditor) {
    QWidget window;
    auto *view = new QXMultiLineInputView(&window);
    view->resize(300, 100);
    view->setPlaceholder(QStringLiteral("hint"));
    window.show();
    QApplication::setActiveWindow(&window);
    // Beside the counter, on the box itself.
    const QPointF at(150, 92);
    ASSERT_EQ(view->childAt(at.toPoint()), view->container());
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view->container(), &press);
    EXPECT_EQ(window.focusWidget(), view->contentTextView());
    EXPECT_TRUE(view->placeholderLabel()->isHidden());
    EXPECT_EQ(view->borderColorCode(), QStringLiteral("C002"));
}

TEST(QXMultiLineInputView, WatchesTheEnclosingScrollViewForMouseExit) {
    QScrollArea area;
    auto *document = new QWidget;
    auto *view = new QXMultiLineInputView(document); // made with its parent: no parent change
    area.setWidget(document);
    area.show();
    EXPECT_TRUE(qx_isMonitoringScrollViewForMouseExit(view));
}
