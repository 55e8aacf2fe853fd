// Starts the real terminal under a virtual X display against the sandbox and looks at it.
#include "support/sandbox_fixture.h"
#include "support/wait.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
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

// Pixels within `tolerance` (per channel) of `colour`: the theme's colours as painted.
int pixelsNear(const QImage &image, const QRect &area, QRgb colour, int tolerance = 6) {
    int count = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) <= tolerance &&
                std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
                std::abs(qBlue(p) - qBlue(colour)) <= tolerance)
                ++count;
        }
    return count;
}

// The colours of a theme file's palette code ("C001" → colors/C0/C001).
QRgb themeColour(const QString &theme, const QString &code) {
    QFile file(QStringLiteral("%1/resources/themes/appearance_%2.json")
                   .arg(qEnvironmentVariable("QX_SOURCE_DIR"), theme));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QString text = QJsonDocument::fromJson(file.readAll())
                             .object()
                             .value(QStringLiteral("colors"))
                             .toObject()
                             .value(code.left(2))
                             .toObject()
                             .value(code)
                             .toString();
    return QColor(QStringLiteral("#") + text.left(6)).rgb();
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
        // Kept on failure, and always with QX_KEEP_SMOKE_SHOTS set (to look at them).
        if (HasFailure() || qEnvironmentVariableIsSet("QX_KEEP_SMOKE_SHOTS")) {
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

    // Starts the terminal against the sandbox on the display, with `userDefaults` (an XML
    // property list) as its stored user defaults when given, and waits until its window is
    // mapped and painted.
    Shot launchAndShoot(const QString &display, const QByteArray &userDefaults = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), shots.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), shots.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), shots.filePath(QStringLiteral("data")));
        if (!userDefaults.isEmpty()) {
            const QString folder = shots.filePath(QStringLiteral("config/Quarnhold/QuarnTrade"));
            QDir().mkpath(folder);
            QFile file(folder + QStringLiteral("/UserDefaults.plist"));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(userDefaults) == userDefaults.size());
        }
        terminal.setProcessEnvironment(env);
        terminal.setProgram(QStringLiteral(QX_TERMINAL_EXE));
        terminal.setArguments({QStringLiteral("--hosts"), sandbox().info().hostsFile,
                               QStringLiteral("--settings"), sandbox().info().settingsFile});
        terminal.setStandardErrorFile(shots.filePath(QStringLiteral("terminal.err.log")));
        qx::test::endWithParent(terminal);
        terminal.start();
        if (!terminal.waitForStarted(10000)) {
            ADD_FAILURE() << "terminal did not start";
            return {};
        }

        const bool shown =
            waitUntil(
                [&] {
                    output += terminal.readAllStandardOutput();
                    return output.contains("window shown") || terminal.state() == QProcess::NotRunning;
                },
                std::chrono::seconds(20)) &&
            output.contains("window shown");
        if (!shown) {
            ADD_FAILURE() << "terminal output: " << output.toStdString();
            return {};
        }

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
        if (!painted) ADD_FAILURE() << "screen stayed blank (painted share " << shot.paintedShare << ")";
        return shot;
    }

    // The main window in a theme, on a 1280 x 800 screen with no window manager: it fills the
    // screen; a 2-high separator along the top and a 2-wide gap right of the tab bar (the bar
    // `tabWidth` wide) show the main view's background C015; the bar itself is painted in
    // another colour.
    void expectThemedMainWindow(const Shot &shot, const QString &theme, int tabWidth) {
        const QRgb c015 = themeColour(theme, QStringLiteral("C015"));
        // The dark theme's C015 is black like the root window, so measure the frame on what
        // is painted at the left (the bar) and the bottom right (the status bar).
        EXPECT_EQ(shot.painted.left(), 0) << qPrintable(theme);
        EXPECT_NEAR(shot.painted.right(), 1279, 1) << qPrintable(theme);
        EXPECT_NEAR(shot.painted.bottom(), 799, 1) << qPrintable(theme);
        EXPECT_LE(shot.painted.top(), 2) << qPrintable(theme);
        const QRect separator(tabWidth + 2, 0, 1280 - tabWidth - 2, 2);
        EXPECT_GT(pixelsNear(shot.image, separator, c015), separator.width() * 2 * 9 / 10)
            << qPrintable(theme) << ": top separator in C015";
        const QRect gap(tabWidth, 0, 2, 800);
        EXPECT_GT(pixelsNear(shot.image, gap, c015), 2 * 800 * 9 / 10)
            << qPrintable(theme) << ": gap right of the tab bar in C015";
        const QRect barEdge(tabWidth - 1, 0, 1, 800);
        EXPECT_LT(pixelsNear(shot.image, barEdge, c015), 800 / 10)
            << qPrintable(theme) << ": the tab bar column is " << tabWidth << " wide";
    }

    // The tab bar's Chinese labels are drawn as glyphs: the label rows of the first three
    // items (60 high each, the label in the lower half) carry text, and no two look the same,
    // as the missing-glyph boxes of a font without Chinese would.
    void expectChineseGlyphs(const Shot &shot, const QString &theme, int tabWidth) {
        const QRgb background = shot.image.pixel(1, 2);
        QList<QList<bool>> masks;
        for (int item = 0; item < 3; ++item) {
            QList<bool> mask;
            int ink = 0;
            for (int y = item * 60 + 32; y < item * 60 + 58; ++y)
                for (int x = 0; x < tabWidth; ++x) {
                    const QRgb p = shot.image.pixel(x, y);
                    const bool text = std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                                          std::abs(qBlue(p) - qBlue(background)) >
                                      90;
                    mask.append(text);
                    ink += text;
                }
            EXPECT_GT(ink, 30) << qPrintable(theme) << ": label of item " << item << " has no text";
            masks.append(mask);
        }
        EXPECT_NE(masks[0], masks[1]) << qPrintable(theme) << ": labels look alike (missing glyphs?)";
        EXPECT_NE(masks[1], masks[2]) << qPrintable(theme) << ": labels look alike (missing glyphs?)";
    }

    // No image the frame asked for was missing (a miss logs this line and paints the caution icon).
    void expectNoMissingImage() {
        QString logs = QString::fromUtf8(output);
        QDirIterator files(shots.filePath(QStringLiteral("cache")), {QStringLiteral("*.log")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly)) logs += QString::fromUtf8(file.readAll());
        }
        QFile err(shots.filePath(QStringLiteral("terminal.err.log")));
        if (err.open(QIODevice::ReadOnly)) logs += QString::fromUtf8(err.readAll());
        EXPECT_FALSE(logs.contains(QStringLiteral("图片加载失败"))) << "an image was missing";
    }

    QProcess xvfb;
    QProcess terminal;
    QByteArray output;
    QTemporaryDir shots;
};

TEST_F(TerminalSmokeTest, MainWindowAppearsInTheDarkThemeByDefault) {
    const QString display = startDisplay();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb is missing or did not start";
    const Shot shot = launchAndShoot(display);
    ASSERT_FALSE(shot.image.isNull());
    EXPECT_TRUE(output.contains("53 services")) << output.toStdString();
    // English (the display's language): the bar is 70 wide.
    expectThemedMainWindow(shot, QStringLiteral("dark"), 70);
    expectNoMissingImage();
}

TEST_F(TerminalSmokeTest, StoredLightThemeAndChineseColourAndNarrowTheFrame) {
    const QString display = startDisplay();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb is missing or did not start";
    const Shot shot = launchAndShoot(display, R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>com.iquarn.userDefaults.appThemeKey</key>
	<string>light</string>
	<key>AppleLanguages</key>
	<array>
		<string>zh-Hans</string>
	</array>
</dict>
</plist>
)");
    ASSERT_FALSE(shot.image.isNull());
    expectThemedMainWindow(shot, QStringLiteral("light"), 50);
    expectNoMissingImage();
    expectChineseGlyphs(shot, QStringLiteral("light"), 50);
}

} // namespace
