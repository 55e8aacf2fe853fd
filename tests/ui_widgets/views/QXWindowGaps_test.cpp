#include "ui/views/QXAlerts.h"
#include "ui/views/QXCollectionHelpers.h"
#include "ui/views/QXColorPanelBridge.h"
#include "ui/views/QXScreenCapture.h"
#include "ui/views/QXView.h"
#include "ui/views/QXViewController.h"
#include "ui/views/QXWindow.h"

#include "core/utilities/QXLanguageUtil.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace QXWindowGapsTest {

// ---- alerts ------------------------------------------------------------------------------

TEST(QXAlerts, TitleAndMessageGoWhereTheyBelong) {
    struct Case {
        QString title, message, text, informative;
    } cases[] = {
        {{}, QStringLiteral("Order rejected"), {}, QStringLiteral("Order rejected")},
        {QStringLiteral("Error"), QStringLiteral("Try again"), QStringLiteral("Error"), QStringLiteral("Try again")},
        {QStringLiteral("Error"), {}, QStringLiteral("Error"), {}},
    };
    for (const Case &c : cases) {
        std::unique_ptr<QMessageBox> alert(c.title.isEmpty() ? qx_alertWithMessage(c.message)
                                                             : qx_alertWithTitle(c.title, c.message));
        EXPECT_EQ(alert->text(), c.text) << c.title.toStdString();
        EXPECT_EQ(alert->informativeText(), c.informative) << c.title.toStdString();
        ASSERT_EQ(alert->buttons().size(), 1);
        EXPECT_EQ(alert->buttons().first()->text(), localizedString(QStringLiteral("desktop_comm_common_ok")));
        EXPECT_NE(alert->buttons().first()->text(), QStringLiteral("desktop_comm_common_ok"));
    }
}

// Accepts the modal alert on the next turn of the loop.
void acceptAlertSoon(bool &sawModal) {
    QTimer::singleShot(0, [&sawModal] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        sawModal = box && box->isVisible() && qx_isInModalSession();
        if (box) box->defaultButton()->click();
    });
}

TEST(QXAlerts, RunModalEndsWhenAcceptedAndDeletesTheAlert) {
    QPointer<QMessageBox> alert = qx_alertWithMessage(QStringLiteral("Done"));
    bool sawModal = false;
    acceptAlertSoon(sawModal);
    qx_runAlertModal(alert);
    EXPECT_TRUE(sawModal);
    EXPECT_FALSE(qx_isInModalSession());
    EXPECT_TRUE(alert.isNull());
    qx_runAlertModal(nullptr); // ignored
}

TEST(QXAlerts, AskedFromAnotherThreadRunsLaterOnTheMainThread) {
    bool sawModal = false;
    QMessageBox *shown = nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box;
            sawModal = box->thread() == QThread::currentThread() && qx_isInModalSession() &&
                       box->informativeText() == QStringLiteral("From a worker");
            box->defaultButton()->click();
            poll.stop();
        }
    });
    std::unique_ptr<QThread> worker(
        QThread::create([] { qx_showAlert(QStringLiteral("Notice"), QStringLiteral("From a worker")); }));
    worker->start();
    worker->wait();
    // Nothing is shown before the main loop gets its turn.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    poll.start(5);
    ASSERT_TRUE(qx::test::waitUntil([&] { return shown != nullptr; }));
    EXPECT_TRUE(sawModal);
}

// ---- desktop state -----------------------------------------------------------------------

TEST(QXDesktopState, DarkThemeNames) {
    struct Case {
        const char *name;
        bool dark;
    } cases[] = {
        {"Adwaita:dark", true}, {"Yaru-dark", true}, {"Adwaita-Dark", true}, {"Adwaita", false},
        {"", false}, {"darkness", false}, {"Adwaita:light", false},
    };
    for (const Case &c : cases) EXPECT_EQ(qx_isDarkThemeName(QString::fromLatin1(c.name)), c.dark) << c.name;
}

TEST(QXDesktopState, FullScreenFollowsOurVisibleWindows) {
    EXPECT_FALSE(qx_isInFullScreenMode());
    QWidget window;
    window.showFullScreen();
    ASSERT_TRUE(qx::test::waitUntil([&] { return window.isVisible(); }));
    EXPECT_TRUE(qx_isInFullScreenMode());
    window.hide();
    EXPECT_FALSE(qx_isInFullScreenMode());
}

// ---- screens and capture -----------------------------------------------------------------

TEST(QXScreenCapture, CaptureRectAddsTwiceTheBorderBelow) {
    EXPECT_EQ(qx_screenCaptureRect(QRect(10, 20, 100, 50), 0), QRect(10, 20, 100, 50));
    EXPECT_EQ(qx_screenCaptureRect(QRect(10, 20, 100, 50), 1.5), QRect(10, 20, 100, 53));
    EXPECT_EQ(qx_screenCaptureRect(QRect(10, 20, 100, 50), -2), QRect(10, 20, 100, 50));
}

TEST(QXScreenCapture, MainScreenAndViewsWithoutWindow) {
    QScreen *screen = qx_mainScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(qx_mainScreenWidth(), screen->geometry().width());
    EXPECT_EQ(qx_mainScreenHeight(), screen->geometry().height());
    EXPECT_GT(qx_mainScreenScale(), 0);
    EXPECT_TRUE(qx_screenCachedImage(nullptr).isNull());
}

// ---- collection helpers ------------------------------------------------------------------

class HeaderView : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

TEST(QXCollectionHelpers, SupplementaryViewReusesOnlyTheRequestedType) {
    EXPECT_EQ(qx_supplementaryKindName(QXSupplementaryKind::header), QStringLiteral("header"));
    EXPECT_EQ(qx_supplementaryKindName(QXSupplementaryKind::footer), QStringLiteral("footer"));

    HeaderView reusable;
    EXPECT_EQ(qx_makeHeader<HeaderView>(&reusable, QStringLiteral("section")), &reusable);

    QWidget other;
    std::unique_ptr<HeaderView> fresh(qx_makeFooter<HeaderView>(&other, QStringLiteral("footerId")));
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(static_cast<QWidget *>(fresh.get()), &other);
    EXPECT_EQ(fresh->objectName(), QStringLiteral("footerId"));

    int made = 0;
    std::unique_ptr<HeaderView> created(qx_makeHeader<HeaderView>(nullptr, QStringLiteral("h"), [&] {
        ++made;
        return new HeaderView(QStringLiteral("made"));
    }));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(created->text(), QStringLiteral("made"));
    EXPECT_EQ(created->objectName(), QStringLiteral("h"));
}

TEST(QXCollectionHelpers, KeptScrollOffset) {
    struct Case {
        QPoint saved;
        QSize content, viewport;
        QPoint kept;
    } cases[] = {
        {{0, 120}, {100, 500}, {100, 200}, {0, 120}},  // still fits
        {{0, 300}, {100, 500}, {100, 200}, {0, 300}},  // exactly at the limit
        {{0, 301}, {100, 500}, {100, 200}, {0, 0}},    // content got shorter
        {{0, 10}, {100, 100}, {100, 200}, {0, 0}},     // content shorter than the viewport
        {{30, 10}, {120, 500}, {100, 200}, {0, 0}},    // x no longer fits: both reset
        {{0, 0}, {0, 0}, {100, 200}, {0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qx_keptScrollOffset(c.saved, c.content, c.viewport), c.kept)
            << c.saved.x() << "," << c.saved.y() << " in " << c.content.height();
}

TEST(QXCollectionHelpers, ReloadKeepsOrResetsTheListsScrollPosition) {
    QListWidget list;
    list.resize(200, 100);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    auto fill = [&](int rows) {
        list.clear();
        for (int i = 0; i < rows; ++i) list.addItem(QStringLiteral("row %1").arg(i));
    };
    fill(100);
    list.show();
    list.doItemsLayout();
    list.verticalScrollBar()->setValue(60);
    ASSERT_EQ(list.verticalScrollBar()->value(), 60);

    qx_reloadDataKeepingScrollPosition(&list, [&] { fill(100); });
    EXPECT_EQ(list.verticalScrollBar()->value(), 60);

    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    qx_reloadDataKeepingScrollPosition(&list, [&] { fill(10); });
    EXPECT_EQ(list.verticalScrollBar()->value(), 0);

    qx_reloadDataKeepingScrollPosition(nullptr, [] {});
}

// ---- colour panel bridge -----------------------------------------------------------------

class ColorReceiver : public QObject {
    Q_OBJECT
public:
    QList<QColor> heard;
public slots:
    void colorPicked(const QColor &color) { heard.push_back(color); }
};

TEST(QXColorPanelBridge, RoutesColoursToTheLatestLiveTarget) {
    auto first = std::make_unique<ColorReceiver>();
    ColorReceiver second;
    QColorDialog *panel = qx_colorPanelWithTarget(first.get(), "colorPicked");
    ASSERT_EQ(panel, QXViewController::sharedColorPanel());
    EXPECT_EQ(QXColorPanelBridge::shared()->weakTarget(), first.get());
    panel->setCurrentColor(QColor(255, 0, 0));
    ASSERT_EQ(first->heard.size(), 1);
    EXPECT_EQ(first->heard.first(), QColor(255, 0, 0));

    // A second receiver replaces the first.
    qx_colorPanelWithTarget(&second, "colorPicked");
    panel->setCurrentColor(QColor(0, 255, 0));
    EXPECT_EQ(first->heard.size(), 1);
    EXPECT_EQ(second.heard, QList<QColor>{QColor(0, 255, 0)});

    // A receiver without the action, or one that is gone, hears nothing and nothing fails.
    qx_colorPanelWithTarget(&second, "noSuchMethod");
    panel->setCurrentColor(QColor(0, 0, 255));
    EXPECT_EQ(second.heard.size(), 1);
    qx_colorPanelWithTarget(first.get(), "colorPicked");
    first.reset();
    EXPECT_EQ(QXColorPanelBridge::shared()->weakTarget(), nullptr);
    panel->setCurrentColor(QColor(1, 2, 3));
}

TEST(QXColorPanelBridge, AControllerThatOpensThePanelLaterTakesItOver) {
    ColorReceiver receiver;
    QXViewController controller;
    QList<QColor> controllerHeard;
    qx_colorPanelWithTarget(&receiver, "colorPicked");
    QColorDialog *panel = controller.pickColorWithResult([&](const QColor &c) { controllerHeard.push_back(c); });
    panel->setCurrentColor(QColor(10, 20, 30));
    EXPECT_TRUE(receiver.heard.isEmpty());
    EXPECT_EQ(controllerHeard, QList<QColor>{QColor(10, 20, 30)});

    // And the bridge takes it back from the controller.
    qx_colorPanelWithTarget(&receiver, "colorPicked");
    EXPECT_EQ(QXViewController::colorPanelTarget(), nullptr);
    panel->setCurrentColor(QColor(40, 50, 60));
    EXPECT_EQ(receiver.heard, QList<QColor>{QColor(40, 50, 60)});
    EXPECT_EQ(controllerHeard.size(), 1);
    panel->hide();
}

} // namespace QXWindowGapsTest

#include "QXWindowGaps_test.moc"
