#include "ui/controls/QXXHTMLLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The link at a position of the document; empty when none.
QString htmlLabelAnchorAt(const QXXHTMLLabel &label, int position) {
    QTextCursor cursor(label.document());
    cursor.setPosition(position);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    return cursor.charFormat().anchorHref();
}

void htmlLabelClickAt(QXXHTMLLabel &label, int position) {
    QTextCursor cursor(label.document());
    cursor.setPosition(position);
    const QPointF at = QRectF(label.cursorRect(cursor)).center() + QPointF(2, 0);
    QWidget *target = label.viewport();
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

struct HTMLLabelOpenerGuard {
    HTMLLabelOpenerGuard() {
        previous = QXXHTMLLabel::setExternalOpener([this](const QUrl &url) { opened << url; });
    }
    ~HTMLLabelOpenerGuard() { QXXHTMLLabel::setExternalOpener(previous); }
    QXXHTMLLabel::ExternalOpener previous;
    QList<QUrl> opened;
};

} // namespace

TEST(QXXHTMLLabel, OnlyWebLinksOpenWithoutAnAction) {
    const std::pair<const char *, bool> cases[] = {
        {"http://example.test/a", true},
        {"HTTPS://example.test/terms?x=1", true},
        {"mailto:help@example.test", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.test", false},
        {"quarn://trade/buy", false},
        {"terms.html", false},
        {"", false},
    };
    HTMLLabelOpenerGuard guard;
    QXXHTMLLabel label;
    for (const auto &[address, opens] : cases) {
        SCOPED_TRACE(address);
        const QUrl url(QString::fromLatin1(address));
        EXPECT_EQ(QXXHTMLLabel::opensLinkByDefault(url), opens);
        guard.opened.clear();
        label.clickedOnLink(url, 0);
        EXPECT_EQ(guard.opened, opens ? QList<QUrl>{url} : QList<QUrl>{});
    }
}

TEST(QXXHTMLLabel, CustomizedStringTurnsOnlyLinkTagsIntoLinks) {
    struct Case {
        const char *name;
        QString input;
        QString shown;
        QList<std::pair<int, QString>> links; // position → address
    };
    const Case cases[] = {
        {"one link",
         QStringLiteral("Read the <a href=\"https://example.test/terms\">terms</a> first."),
         QStringLiteral("Read the terms first."),
         {{9, QStringLiteral("https://example.test/terms")},
          {13, QStringLiteral("https://example.test/terms")},
          {14, QString()},
          {8, QString()}}},
        {"several links, replaced from the last",
         QStringLiteral("<A HREF='https://a.test'>one</a> and <a  href=\"https://b.test/x\">two</A>!"),
         QStringLiteral("one and two!"),
         {{0, QStringLiteral("https://a.test")}, {8, QStringLiteral("https://b.test/x")}, {11, QString()}}},
        {"another attribute first stays literal",
         QStringLiteral("<a class=\"x\" href=\"https://a.test\">t</a>"),
         QStringLiteral("<a class=\"x\" href=\"https://a.test\">t</a>"),
         {{0, QString()}}},
        {"an unquoted address stays literal",
         QStringLiteral("<a href=https://a.test>t</a>"),
         QStringLiteral("<a href=https://a.test>t</a>"),
         {{0, QString()}}},
        {"other markup is text",
         QStringLiteral("<b>bold</b> <img src=\"https://a.test/i.png\"> &amp;"),
         QStringLiteral("<b>bold</b> <img src=\"https://a.test/i.png\"> &amp;"),
         {{0, QString()}}},
        {"a script address is no link",
         QStringLiteral("<a href=\"javascript:alert(1)\">x</a>"),
         QStringLiteral("x"),
         {{0, QString()}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QXXHTMLLabel label;
        label.setCustomizedHTMLString(c.input);
        EXPECT_EQ(label.toPlainText(), c.shown);
        for (const auto &[position, address] : c.links)
            EXPECT_EQ(htmlLabelAnchorAt(label, position), address) << position;
    }
}

TEST(QXXHTMLLabel, FontVariantCoversTheTextAndLeavesLinksUncoloured) {
    QXXHTMLLabel label;
    QFont font;
    font.setPixelSize(17);
    label.setCustomizedHTMLString(QStringLiteral("go <a href=\"https://a.test\">here</a>"), font);
    QTextCursor cursor(label.document());
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().font().pixelSize(), 17);
    cursor.setPosition(5);
    EXPECT_EQ(cursor.charFormat().font().pixelSize(), 17);
    EXPECT_EQ(cursor.charFormat().anchorHref(), QStringLiteral("https://a.test"));
    EXPECT_FALSE(cursor.charFormat().hasProperty(QTextFormat::ForegroundBrush));
}

TEST(QXXHTMLLabel, BlankTextKeepsThePreviousText) {
    QXXHTMLLabel label;
    label.setCustomizedHTMLString(QStringLiteral("kept"));
    for (const QString &blank : {QString(), QStringLiteral(""), QStringLiteral("  \t ")}) {
        label.setCustomizedHTMLString(blank);
        label.setHTMLString(blank);
        EXPECT_EQ(label.toPlainText(), QStringLiteral("kept"));
    }
    label.setHTMLString(QStringLiteral("<p>Hello <a href=\"https://a.test\">you</a></p>"));
    EXPECT_EQ(label.toPlainText(), QStringLiteral("Hello you"));
    EXPECT_EQ(htmlLabelAnchorAt(label, 7), QStringLiteral("https://a.test"));
}

TEST(QXXHTMLLabel, ClickOnALinkGoesToTheActionWithItsIndex) {
    HTMLLabelOpenerGuard guard;
    QXXHTMLLabel label;
    label.setCustomizedHTMLString(
        QStringLiteral("Accept the <a href=\"https://a.test/terms\">terms</a> now"));
    label.resize(label.sizeHint());
    label.show();

    // Without an action the web link opens.
    htmlLabelClickAt(label, 12);
    EXPECT_EQ(guard.opened, QList<QUrl>{QUrl(QStringLiteral("https://a.test/terms"))});

    QList<std::pair<QUrl, quint64>> clicks;
    label.setLinkClickAction([&](const QUrl &link, quint64 index) { clicks.append({link, index}); });
    htmlLabelClickAt(label, 12);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0].first, QUrl(QStringLiteral("https://a.test/terms")));
    EXPECT_GE(clicks[0].second, 11u);
    EXPECT_LE(clicks[0].second, 16u);
    EXPECT_EQ(guard.opened.size(), 1);

    // Outside the link nothing happens.
    htmlLabelClickAt(label, 2);
    EXPECT_EQ(clicks.size(), 1);
}

TEST(QXXHTMLLabel, SizesItselfToItsText) {
    QXXHTMLLabel label;
    EXPECT_EQ(label.intrinsicContentSize(), QSize(0, 0));
    EXPECT_EQ(label.sizeHint(), QSize(20, 20));

    label.setCustomizedHTMLString(QStringLiteral("a long line of words that is going to wrap somewhere"));
    const QSize oneLine = label.intrinsicContentSize();
    EXPECT_GT(oneLine.width(), 100);
    label.setTextContainerWidth(80);
    const QSize wrapped = label.intrinsicContentSize();
    EXPECT_LE(wrapped.width(), 80);
    EXPECT_GT(wrapped.height(), oneLine.height() * 2);
}
