// Starts the real terminal under a virtual X display against the sandbox and looks at it.
#include "support/sandbox_fixture.h"
#include "support/wait.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using qx::test::SandboxTest;
using qx::test::waitUntil;

namespace {

struct Shot {
    QImage image;
    QRect painted; // bounding box of everything that is not the black root window
    double paintedShare = 0;
};

Shot analyse(const QImage &image) {
    Shot shot{image.convertToFormat(QImage::Format_RGB32), {}, 0};
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    qint64 painted = 0;
    for (int y = 0; y < shot.image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(shot.image.constScanLine(y));
        for (int x = 0; x < shot.image.width(); ++x) {
            if ((row[x] & 0xffffff) == 0) continue;
            ++painted;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right >= 0) shot.painted = QRect(QPoint(left, top), QPoint(right, bottom));
    shot.paintedShare = double(painted) / double(shot.image.width() * shot.image.height());
    return shot;
}

// Pixels clearly darker than the window background: text and lines.
int inkIn(const QImage &image, const QRect &area) {
    int ink = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100 && (image.pixel(x, y) & 0xffffff) != 0) ++ink;
    return ink;
}

class TerminalSmokeTest : public SandboxTest {
protected:
    void TearDown() override {
        for (QProcess *p : {&terminal, &xvfb}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(5000)) p->kill();
            p->waitForFinished(2000);
        }
        if (HasFailure()) {
            shots.setAutoRemove(false);
            std::fprintf(stderr, "screenshots and terminal output kept in %s\n", qPrintable(shots.path()));
        }
        SandboxTest::TearDown();
    }

    QString startDisplay() {
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (exe.isEmpty()) return {};
        xvfb.setProgram(exe);
        // -displayfd makes the server pick a free display and print its number when ready.
        xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp")});
        xvfb.setStandardErrorFile(shots.filePath(QStringLiteral("xvfb.log")));
        qx::test::endWithParent(xvfb);
        xvfb.start();
        QByteArray out;
        waitUntil(
            [&] {
                out += xvfb.readAllStandardOutput();
                return out.contains('\n') || xvfb.state() == QProcess::NotRunning;
            },
            std::chrono::seconds(15));
        const QByteArray number = out.trimmed();
        return number.isEmpty() ? QString() : QStringLiteral(":") + QString::fromLatin1(number);
    }

    QProcess xvfb;
    QProcess terminal;
    QTemporaryDir shots;
};

TEST_F(TerminalSmokeTest, MainWindowAppearsAndIsPainted) {
    const QString display = startDisplay();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb is missing or did not start";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), shots.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), shots.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), shots.filePath(QStringLiteral("data")));
    terminal.setProcessEnvironment(env);
    terminal.setProgram(QStringLiteral(QX_TERMINAL_EXE));
    terminal.setArguments({QStringLiteral("--hosts"), sandbox().info().hostsFile, QStringLiteral("--settings"),
                           sandbox().info().settingsFile});
    terminal.setStandardErrorFile(shots.filePath(QStringLiteral("terminal.err.log")));
    qx::test::endWithParent(terminal);
    terminal.start();
    ASSERT_TRUE(terminal.waitForStarted(10000));

    QByteArray output;
    ASSERT_TRUE(waitUntil(
        [&] {
            output += terminal.readAllStandardOutput();
            return output.contains("window shown") || terminal.state() == QProcess::NotRunning;
        },
        std::chrono::seconds(20)) && output.contains("window shown"))
        << "terminal output: " << output.toStdString();
    EXPECT_TRUE(output.contains("53 services")) << output.toStdString();

    QProcessEnvironment shotEnv = QProcessEnvironment::systemEnvironment();
    shotEnv.insert(QStringLiteral("DISPLAY"), display);
    const QString path = shots.filePath(QStringLiteral("terminal.png"));
    Shot shot;
    // The window is mapped and painted asynchronously: look until it covers most of the screen.
    const bool painted = waitUntil(
        [&] {
            QProcess grab;
            grab.setProcessEnvironment(shotEnv);
            grab.start(QStringLiteral(QX_SCREENSHOT_EXE), {path});
            if (!grab.waitForFinished(10000) || grab.exitCode() != 0) return false;
            shot = analyse(QImage(path));
            return shot.paintedShare > 0.5;
        },
        std::chrono::seconds(30));
    ASSERT_TRUE(painted) << "screen stayed blank (painted share " << shot.paintedShare << ")";

    // The window is 1200×760 with no window manager to decorate it.
    EXPECT_NEAR(shot.painted.width(), 1200, 40);
    EXPECT_NEAR(shot.painted.height(), 760, 40);
    // The title in the middle and the status line at the bottom are drawn.
    const QRect win = shot.painted;
    EXPECT_GT(inkIn(shot.image, QRect(win.left() + win.width() / 4, win.top() + win.height() / 3,
                                      win.width() / 2, win.height() / 3)),
              200);
    EXPECT_GT(inkIn(shot.image, QRect(win.left(), win.bottom() - 24, win.width() / 2, 24)), 20);
}

} // namespace
