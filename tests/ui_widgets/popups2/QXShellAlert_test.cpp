#include "ui/popups/QXShellAlert.h"

#include "core/utilities/QXLanguageUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTextDocument>

namespace QXShellAlertTest {

// A left click (or double click) at the point, delivered as Qt delivers it (unaccepted presses go
// to the parents).
void popups2Click(QWidget *widget, QPoint at = QPoint(-1, -1), bool twice = false) {
    if (at == QPoint(-1, -1)) at = widget->rect().center();
    const QPointF global = widget->mapToGlobal(QPointF(at));
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (!twice) return;
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

TEST(QXShellAlert, OnlyWebLinksOpenFromAMessage) {
    const struct {
        const char *link;
        bool opens;
    } cases[] = {
        {"https://www.example.com/help", true},
        {"HTTP://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@example.com", false},
        {"quarn://trade?symbol=AAPL", false},
        {"https://", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QXTextualShellAlert::opensLink(QUrl(c.link)), c.opens) << c.link;

    QXTextualShellAlert alert;
    QList<QUrl> opened;
    alert.setLinkOpener([&](const QUrl &link) { opened.append(link); });
    alert.displayMessage(QStringLiteral("See <a href=\"file:///tmp/x.desktop\">this</a> or "
                                        "<a href=\"https://example.com\">that</a>"),
                         QStringLiteral("Notice"), true);
    alert.linkMessageLabel()->clickedOnLink(QUrl(QStringLiteral("file:///tmp/x.desktop")), 4);
    alert.linkMessageLabel()->clickedOnLink(QUrl(QStringLiteral("https://example.com")), 12);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.com"))}));
}

TEST(QXShellAlert, TheCardStacksItsViewsTwentyInsideAndTwentyApartCentredAcross) {
    EXPECT_EQ(QXShellAlertStack::height({}), 40);
    EXPECT_EQ(QXShellAlertStack::height({19, 60}), 20 + 19 + 20 + 60 + 20);
    EXPECT_EQ(QXShellAlertStack::frames({{60, 19}, {220, 60}, {400, 10}}),
              (QList<QRect>{{100, 20, 60, 19}, {20, 59, 220, 60}, {20, 139, 220, 10}}));
}

TEST(QXShellAlert, TheCardShowsTheTitleOrThePromptAndOneMessageLabelAtATime) {
    QWidget component;
    component.resize(600, 400);
    auto *alert = new QXTextualShellAlert(&component);
    alert->resize(component.size());
    component.show();

    alert->displayMessage(QStringLiteral("The page is <b>unavailable</b>."));
    EXPECT_EQ(alert->titleLabel()->text(), QXTextualShellAlert::defaultTitle());
    EXPECT_EQ(QXTextualShellAlert::defaultTitle(),
              localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.promptNameKey")));
    EXPECT_EQ(alert->messageLabel()->parentWidget(), alert->messageContainer());
    EXPECT_EQ(alert->linkMessageLabel()->parentWidget(), nullptr);

    // A one-line link message still takes 60 points; the plain label then leaves the card.
    alert->displayMessage(QStringLiteral("<a href=\"https://example.com\">Open</a>"), QStringLiteral("Login"),
                          true);
    EXPECT_EQ(alert->titleLabel()->text(), QStringLiteral("Login"));
    EXPECT_EQ(alert->linkMessageLabel()->parentWidget(), alert->messageContainer());
    EXPECT_EQ(alert->messageLabel()->parentWidget(), nullptr);
    EXPECT_EQ(alert->linkMessageLabel()->height(), QXTextualShellAlert::linkMessageMinimumHeight);
    EXPECT_EQ(alert->container()->height(), QXShellAlertStack::height({alert->titleLabel()->height(), 60}));
    EXPECT_EQ(
        alert->messageContainer()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);

    alert->displayMessage(QStringLiteral("Back to plain"), std::nullopt, false);
    EXPECT_EQ(alert->messageLabel()->parentWidget(), alert->messageContainer());
    EXPECT_EQ(alert->linkMessageLabel()->parentWidget(), nullptr);

    // The card: 260 wide, centred, the message 20 inside its edges.
    QXView *card = alert->container();
    EXPECT_EQ(card->width(), QXBaseShellAlert::cardWidth);
    EXPECT_LE(std::abs(card->geometry().center().x() - alert->rect().center().x()), 1);
    EXPECT_LE(std::abs(card->geometry().center().y() - alert->rect().center().y()), 1);
    EXPECT_EQ(alert->messageContainer()->geometry().left(), 20);
    EXPECT_EQ(alert->messageContainer()->geometry().right(), card->width() - 20 - 1);
}

// Records presses that get through to it.
class Underneath : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

TEST(QXShellAlert, PressesOnTheOverlayOrTheCardNeverReachTheComponentUnderneath) {
    Underneath component;
    component.resize(600, 400);
    auto *button = new QWidget(&component);
    button->setGeometry(0, 0, 600, 400);
    auto *alert = new QXTextualShellAlert(&component);
    alert->setGeometry(component.rect());
    alert->displayMessage(QStringLiteral("Covered"));
    component.show();
    popups2Click(alert, QPoint(10, 10));              // the dimmed overlay
    popups2Click(alert->container(), QPoint(30, 30)); // the card
    popups2Click(alert->titleLabel(), QPoint(1, 1));  // a label on it
    popups2Click(alert, QPoint(10, 10), true);
    EXPECT_EQ(component.presses, 0);
    popups2Click(button); // without the alert in the way a press arrives
    EXPECT_EQ(component.presses, 1);
}

} // namespace QXShellAlertTest
