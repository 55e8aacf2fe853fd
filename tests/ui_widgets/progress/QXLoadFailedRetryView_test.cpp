#include "ui/popups/QXLoadFailedRetryView.h"

#include "core/utilities/QXLanguageUtil.h"
#include "support/wait.h"
#include "ui/appearance/APPAppearanceManager.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

namespace QXLoadFailedRetryViewTest {

class QXLoadFailedRetryViewFixture : public testing::Test {
protected:
    APPAppearanceManager &engine = APPAppearanceManager::sharedManager();
    void theme(const QString &c101, const QString &c104) {
        engine.changeThemeWithSourcePath(
            QString(), {{QStringLiteral("colors"),
                         QVariantMap{{QStringLiteral("C1"), QVariantMap{{QStringLiteral("C101"), c101},
                                                                        {QStringLiteral("C104"), c104}}}}}});
    }
    void SetUp() override { QXLanguageUtil::resetAPPLanguageTypeForTesting(QXLanguageTypeSimplifiedChinese); }
    void TearDown() override { engine.changeThemeWithSourcePath(QString(), QVariantMap()); }

    // (text, colour) of each run of the label's text.
    static QList<QPair<QString, QColor>> runs(QXHTMLLinkLabel *label) {
        QList<QPair<QString, QColor>> out;
        for (QTextBlock block = label->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                out.append({it.fragment().text(), it.fragment().charFormat().foreground().color()});
        return out;
    }
    // The centre of the first character of the text's run whose text is `text`.
    static QPoint pointOf(QXHTMLLinkLabel *label, const QString &text) {
        const int at = label->document()->toPlainText().indexOf(text);
        QTextCursor cursor(label->document());
        cursor.setPosition(at + 1);
        return label->cursorRect(cursor).center() - QPoint(3, 0);
    }
    static void click(QWidget *widget, QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, {});
        QCoreApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, {}, {});
        QCoreApplication::sendEvent(widget, &release);
    }
};

TEST_F(QXLoadFailedRetryViewFixture, TextWidthIsTheViewLess48CappedAt480) {
    const struct {
        qreal view, text;
    } cases[] = {{100, 52}, {1000, 480}, {528, 480}, {527, 479}, {49, 1},
                 {48, 480}, {30, 480},   {0, 480},   {-5, 480}};
    for (const auto &c : cases)
        EXPECT_EQ(QXLoadFailedRetryView::textWidthForViewWidth(c.view), c.text) << c.view;
}

TEST_F(QXLoadFailedRetryViewFixture, StartsHiddenWithTheDefaultMessageInTwoColours) {
    theme(QStringLiteral("112233"), QStringLiteral("445566"));
    QXLoadFailedRetryView view;
    EXPECT_TRUE(view.isHidden());
    EXPECT_EQ(QXLoadFailedRetryView::defaultMessage(),
              QStringLiteral("加载失败，<a href=\"qx-retry\">点击重试</a>"));
    QXHTMLLinkLabel *label = view.messageLabel();
    EXPECT_EQ(label->document()->toPlainText(), QStringLiteral("加载失败，点击重试"));
    EXPECT_EQ(runs(label), (QList<QPair<QString, QColor>>{{QStringLiteral("加载失败，"), QColor(0x112233)},
                                                          {QStringLiteral("点击重试"), QColor(0x445566)}}));
    // A theme switch rebuilds the message in the new colours.
    theme(QStringLiteral("aabbcc"), QStringLiteral("ddeeff"));
    EXPECT_EQ(runs(label), (QList<QPair<QString, QColor>>{{QStringLiteral("加载失败，"), QColor(0xaabbcc)},
                                                          {QStringLiteral("点击重试"), QColor(0xddeeff)}}));
}

TEST_F(QXLoadFailedRetryViewFixture, AnyLinkHidesTheViewThenRetriesOnceAndOpensNothing) {
    QList<QUrl> opened;
    const auto previous = QXXHTMLLabel::setExternalOpener([&](const QUrl &url) { opened.append(url); });
    QXLoadFailedRetryView view;
    view.resize(400, 200);
    int retries = 0;
    view.setRetryBlock([&] {
        EXPECT_TRUE(view.isHidden()); // hidden first
        ++retries;
    });
    for (const QString &message : {QXLoadFailedRetryView::defaultMessage(),
                                   QStringLiteral("出错了 <a href=\"https://example.com/x\">再试</a>")}) {
        retries = 0;
        view.showMessage(message);
        ASSERT_TRUE(view.isVisible());
        QXHTMLLinkLabel *label = view.messageLabel();
        const QString linkText =
            message.contains(u"qx-retry") ? QStringLiteral("点击重试") : QStringLiteral("再试");
        const QPoint onLink = pointOf(label, linkText);
        ASSERT_TRUE(label->linkAt(onLink)) << linkText.toStdString();
        // Plain text and empty space do nothing.
        click(label->viewport(), pointOf(label, message.left(1)));
        click(&view, QPoint(2, 2));
        QCoreApplication::processEvents();
        EXPECT_EQ(retries, 0);
        click(label->viewport(), onLink);
        EXPECT_TRUE(view.isVisible()); // the retry waits for the next turn
        ASSERT_TRUE(qx::test::waitUntil([&] { return retries > 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(retries, 1);
    }
    EXPECT_TRUE(opened.isEmpty());
    QXXHTMLLabel::setExternalOpener(previous);
}

TEST_F(QXLoadFailedRetryViewFixture, RetryQueuedForADeletedViewDoesNothing) {
    int retries = 0;
    auto *view = new QXLoadFailedRetryView;
    view->setRetryBlock([&] { ++retries; });
    view->retry();
    delete view;
    QCoreApplication::processEvents();
    EXPECT_EQ(retries, 0);
}

TEST_F(QXLoadFailedRetryViewFixture, MessagesAndMeasuring) {
    QXLoadFailedRetryView view;
    view.resize(1000, 300);
    view.showMessage(QString());
    EXPECT_EQ(view.messageLabel()->document()->toPlainText(), QStringLiteral("数据请求失败"));
    EXPECT_EQ(view.lastMeasuredTextWidth(), 480);
    EXPECT_EQ(view.messageLabel()->width(), 480);
    EXPECT_EQ(view.messageLabel()->geometry().center().x(), view.rect().center().x());
    // Blank text leaves the shown text.
    view.showMessage(QStringLiteral("   "));
    EXPECT_EQ(view.messageLabel()->document()->toPlainText(), QStringLiteral("数据请求失败"));

    // Widths within half a point measure once; a message set in between is measured anyway.
    view.resize(100, 300);
    EXPECT_EQ(view.lastMeasuredTextWidth(), 52);
    view.updateMessageLayout(false);
    view.messageLabel()->setTextContainerWidth(10); // stands in for a stale measurement
    view.updateMessageLayout(false);                // same width: not measured again
    EXPECT_EQ(view.messageLabel()->textContainerWidth(), 10);
    view.showMessage(QStringLiteral("x"));
    EXPECT_EQ(view.messageLabel()->textContainerWidth(), 52);
    // A long message wraps within the text width.
    view.showMessage(QString(40, QChar(u'长')));
    EXPECT_EQ(view.messageLabel()->width(), 52);
    EXPECT_GT(view.messageLabel()->height(), 30);
}

TEST_F(QXLoadFailedRetryViewFixture, PointerOverALinkShowsTheHand) {
    QXLoadFailedRetryView view;
    view.resize(400, 200);
    view.showDefaultFailure();
    QXHTMLLinkLabel *label = view.messageLabel();
    const auto move = [&](QPoint at) {
        QMouseEvent event(QEvent::MouseMove, at, label->viewport()->mapToGlobal(at), Qt::NoButton, {}, {});
        QCoreApplication::sendEvent(label->viewport(), &event);
        return label->viewport()->cursor().shape();
    };
    EXPECT_EQ(move(pointOf(label, QStringLiteral("点击重试"))), Qt::PointingHandCursor);
    EXPECT_EQ(move(pointOf(label, QStringLiteral("加"))), Qt::ArrowCursor);
}

} // namespace QXLoadFailedRetryViewTest
