#include "ui/controls/QXLabel.h"

#include "core/utilities/QXAttributedText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

namespace {

void typedLabelClick(QWidget *widget, QPointF at = QPointF(2, 2)) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

struct QXLabelTypeCase {
    qint64 type;
    bool sends;
    bool underlinedInside;
    bool underlinedOutside;
    bool hand;
    bool tip;
};

TEST(QXLabel, BehaviourByType) {
    const QXLabelTypeCase cases[] = {
        {0, false, false, false, false, false},
        {1, true, true, false, true, true},
        {2, true, true, true, false, false},
        {3, true, false, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        QXLabel label(c.type);
        label.resize(80, 20);
        label.setStringValue(QStringLiteral("Apple"));
        int actions = 0;
        label.setAction(nullptr, [&](QXLabel *sender) {
            EXPECT_EQ(sender, &label);
            ++actions;
        });
        typedLabelClick(&label);
        EXPECT_EQ(actions, 0); // delivered on a later turn
        QApplication::processEvents();
        EXPECT_EQ(actions, c.sends ? 1 : 0);
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&label, &enter);
        EXPECT_EQ(label.isUnderlined(), c.underlinedInside);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&label, &leave);
        EXPECT_EQ(label.isUnderlined(), c.underlinedOutside);
        EXPECT_EQ(label.cursor().shape() == Qt::PointingHandCursor, c.hand);
        EXPECT_EQ(label.toolTip(), c.tip ? QStringLiteral("Apple") : QString());
        EXPECT_EQ(label.text(), QStringLiteral("Apple"));
    }
}

TEST(QXLabel, HoverUnderlineKeepsThePlainCharactersOfRichText) {
    QXLabel label(1);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    label.setTextFormat(Qt::RichText);
    label.setText(QStringLiteral("<i>Apple</i> &amp; Pear"));
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&label, &enter);
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.text(), QStringLiteral("Apple & Pear"));
    EXPECT_TRUE(label.isUnderlined());
}

TEST(QXLabel, TypeChangedLaterDoesNotAddClicksAndNoneIsEmpty) {
    QXLabel label;
    label.resize(80, 20);
    label.setType(3);
    int actions = 0;
    label.setAction(nullptr, [&](QXLabel *) { ++actions; });
    typedLabelClick(&label);
    QApplication::processEvents();
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    label.setStringValue(std::nullopt);
    EXPECT_TRUE(label.text().isEmpty());
}

TEST(QXHTMLLabel, MarkupAndNoMarkup) {
    QXHTMLLabel label;
    label.setHtmlString(std::nullopt);
    EXPECT_TRUE(label.text().isEmpty());
    label.appearanceChangedAction();
    EXPECT_TRUE(label.text().isEmpty());
    label.setHtmlString(QStringLiteral("<b>Bold</b> &lt;x&gt;"));
    EXPECT_EQ(label.textFormat(), Qt::RichText);
    EXPECT_TRUE(label.text().contains(QStringLiteral("&lt;x&gt;")));
    EXPECT_TRUE(label.text().contains(QStringLiteral("Bold")));
}

TEST(QXHTMLLabel, RichTextKeepsOnlyWebLinks) {
    QXAttributedText text(QStringLiteral("a"));
    QXTextAttributes web;
    web.link = QStringLiteral("https://example.com/?q=1&r=2");
    text.append(QStringLiteral("b"), web);
    QXTextAttributes script;
    script.link = QStringLiteral("javascript:alert(1)");
    text.append(QStringLiteral("<c>"), script);
    const QString html = qx_richTextFromAttributedText(text);
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"https://example.com/?q=1&amp;r=2\">b</a>")));
    EXPECT_FALSE(html.contains(QStringLiteral("javascript")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;c&gt;")));
}

TEST(QXSetLabel, ReadOnlyUntilEditAndTipFollowsText) {
    QXSetLabel label;
    EXPECT_TRUE(label.isReadOnly());
    EXPECT_EQ(label.font().pixelSize(), 9);
    label.setStringValue(QStringLiteral("Alerts"));
    EXPECT_EQ(label.toolTip(), QStringLiteral("Alerts"));
    label.beginEdit();
    EXPECT_FALSE(label.isReadOnly());
    label.endEidt();
    EXPECT_TRUE(label.isReadOnly());
    label.setStringValue(std::nullopt);
    EXPECT_TRUE(label.text().isEmpty());
    EXPECT_TRUE(label.toolTip().isEmpty());
}

TEST(QXInternalGroupItemLabel, AlwaysAHand) {
    QXInternalGroupItemLabel label;
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    label.setType(0);
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
}

} // namespace
