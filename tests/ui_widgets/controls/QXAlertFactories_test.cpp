#include "ui/views/QXAlerts.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>

#include <memory>

namespace QXAlertFactoriesTest {

// Server messages carry markup and placeholders now and then: the alert shows them as they stand.
TEST(QXAlertFactories, TextsAreShownAsTheyStand) {
    const QString texts[] = {
        QStringLiteral("Limit %1 exceeded by %@ (%d%%)"),
        QStringLiteral("<b>Order</b> <a href=\"file:///etc/passwd\">rejected</a>"),
        QStringLiteral("{name} & <i>"),
    };
    for (const QString &text : texts) {
        std::unique_ptr<QMessageBox> titled(qx_alertWithTitle(text, text));
        std::unique_ptr<QMessageBox> message(qx_alertWithMessage(text));
        EXPECT_EQ(titled->text(), text);
        EXPECT_EQ(titled->informativeText(), text);
        EXPECT_EQ(message->informativeText(), text);
        EXPECT_TRUE(message->text().isEmpty());
        for (QMessageBox *alert : {titled.get(), message.get()}) {
            auto *label = alert->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << text.toStdString();
            EXPECT_EQ(alert->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->textFormat(),
                      Qt::PlainText);
        }
    }
}

// No title and no message: the alert of a plain initialisation, with an empty informative text
// for an empty message.
TEST(QXAlertFactories, AbsentOrEmptyTextsLeaveTheDefaults) {
    std::unique_ptr<QMessageBox> none(qx_alertWithTitle(QString(), QString()));
    std::unique_ptr<QMessageBox> empty(qx_alertWithMessage(QStringLiteral("")));
    for (QMessageBox *alert : {none.get(), empty.get()}) {
        EXPECT_TRUE(alert->text().isEmpty());
        EXPECT_TRUE(alert->informativeText().isEmpty());
        EXPECT_EQ(alert->buttons().size(), 1);
        EXPECT_FALSE(alert->isVisible());
    }
}

} // namespace QXAlertFactoriesTest
