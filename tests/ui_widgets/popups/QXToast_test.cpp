#include "ui/popups/QXToast.h"

#include "platform/clock.h"
#include "ui/controls/QXXHTMLLabel.h"
#include "ui/views/QXView.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTextDocument>

namespace QXToastTest {

const QString toastLongText = QStringLiteral(
    "The order was accepted by the exchange and will be shown in the order list as soon as the first "
    "fill arrives; until then it stays pending.");

TEST(QXToast, MarkupTestNeedsBothAClosingTagOpenerAndAnAngleBracket) {
    const struct {
        QString text;
        bool html;
    } cases[] = {
        {QStringLiteral("Saved <b>3</b> rows"), true},
        {QStringLiteral("line<br>break"), false},   // angle brackets without "</"
        {QStringLiteral("a </ b"), false},          // "</" without ">"
        {QStringLiteral("> first, then </"), true}, // anywhere, in any order
        {QStringLiteral("Copied"), false},
        {QString(), false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(QXToast::isHTMLText(c.text), c.html) << c.text.toStdString();
        QPointer<QXToast> toast = QXToast::toastWithLabelString(c.text);
        ASSERT_TRUE(toast);
        EXPECT_EQ(toast->isHTML(), c.html) << c.text.toStdString();
        EXPECT_EQ(qobject_cast<QXXHTMLLabel *>(toast->contentView()) != nullptr, c.html);
        EXPECT_EQ(toast->text(), c.text);
        toast->close();
    }
}

TEST(QXToast, ContentIsInsetInACardAtMost440WideAndHTMLIsLaidOut300Wide) {
    QPointer<QXToast> plain = QXToast::toastWithLabelString(toastLongText);
    ASSERT_TRUE(plain);
    QWidget *content = plain->contentView();
    EXPECT_EQ(content->width(), QXToast::maxContentWidth);
    EXPECT_EQ(content->geometry().topLeft(), QPoint(20, 15));
    EXPECT_EQ(plain->card()->size(), content->size() + QSize(40, 30));
    EXPECT_GT(content->height(), QFontMetrics(content->font()).height()); // wrapped
    // Centred on the screen, ignoring the mouse and never taking the focus.
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((plain->geometry().center() - centre).manhattanLength(), 2);
    EXPECT_TRUE(plain->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(plain->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(plain->testAttribute(Qt::WA_ShowWithoutActivating));
    plain->close();

    QPointer<QXToast> shortToast = QXToast::toastWithLabelString(QStringLiteral("Copied"));
    EXPECT_LT(shortToast->contentView()->width(), 200);
    EXPECT_GT(shortToast->contentView()->width(), 0);
    shortToast->close();

    QPointer<QXToast> html = QXToast::toastWithHTMLString(QStringLiteral("<p>%1</p>").arg(toastLongText));
    auto *label = qobject_cast<QXXHTMLLabel *>(html->contentView());
    ASSERT_NE(label, nullptr);
    EXPECT_LE(label->width(), QXToast::htmlContentWidth);
    EXPECT_GT(label->width(), QXToast::htmlContentWidth - 40);
    EXPECT_EQ(label->textContainerWidth(), std::optional<qreal>(300));
    html->close();

    auto *wide = new QLabel(toastLongText); // one long line
    ASSERT_GT(wide->sizeHint().width(), 600);
    QPointer<QXToast> viewToast = QXToast::toastWithView(wide);
    EXPECT_EQ(viewToast->contentView(), wide);
    EXPECT_EQ(wide->width(), QXToast::maxContentWidth);
    EXPECT_EQ(viewToast->card()->size(), QSize(480, wide->sizeHint().height() + 30));
    viewToast->close();
}

TEST(QXToast, ClosesAfterItsDelayOnTheClock) {
    qx::ManualClock clock;
    qx::ScopedClock scope{clock};
    QPointer<QXToast> toast = QXToast::toastWithLabelString(QStringLiteral("Saved"));
    QPointer<QXToast> later = QXToast::toastWithLabelString(QStringLiteral("Saved"), 5);
    ASSERT_TRUE(toast && later);
    EXPECT_TRUE(toast->isVisible());
    clock.advanceMs(1999);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(toast && toast->isVisible());
    clock.advanceMs(1);
    EXPECT_TRUE(qx::test::waitUntil([&] { return toast.isNull(); }));
    EXPECT_TRUE(later && later->isVisible());
    clock.advanceMs(3000);
    EXPECT_TRUE(qx::test::waitUntil([&] { return later.isNull(); }));

    // No delay: gone on the next pass of the main queue.
    QPointer<QXToast> at_once = QXToast::toastWithView(new QLabel(QStringLiteral("x")), 0);
    EXPECT_TRUE(at_once && at_once->isVisible());
    EXPECT_TRUE(qx::test::waitUntil([&] { return at_once.isNull(); }));
}

} // namespace QXToastTest
