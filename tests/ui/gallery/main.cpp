// Draws the contact sheet: every registered entry in each of its states, in each theme, as
// <out>/<dark|light>/<entry>_<state>.png plus <out>/<dark|light>/contact_sheet.png, then reads
// every file back and checks it (written, not blank, no caution image). Each widget made in the
// first theme is then switched to the others and compared with one made there. Exit status 0
// when all is fine.
//
//     qx-gallery --out <folder> [--theme default|light] [--only <entry>]
#include "gallery.h"

#include "core/QXCoreInstall.h"
#include "data/QXDataInstall.h"
#include "diagnostics/QXDiagnosticsInstall.h"
#include "net/QXNetInstall.h"
#include "ui/QXUiInstall.h"
#include "ui/appearance/QXAppearanceManager.h"
#include "ui/appearance/QXPalette.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct GalleryTile {
    QString caption;
    QImage image;
};

QString galleryFolderName(const QString &themeID) {
    return themeID == QXAppearanceManager::defaultThemeID() ? QStringLiteral("dark") : themeID;
}

// The tiles side by side in rows no wider than `maxWidth`, each under its caption.
QImage galleryComposeSheet(const QList<GalleryTile> &tiles, const QColor &background, const QColor &text) {
    constexpr int kMaxWidth = 1600, kGap = 16, kCaption = 16;
    struct Placed {
        QPoint at;
        const GalleryTile *tile;
    };
    QList<Placed> placed;
    int x = kGap, y = kGap, rowHeight = 0, width = 0;
    for (const GalleryTile &tile : tiles) {
        const QSize size = tile.image.size() / tile.image.devicePixelRatio();
        if (x > kGap && x + size.width() > kMaxWidth) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        placed.append({QPoint(x, y), &tile});
        x += std::max(size.width(), 160) + kGap;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, size.height() + kCaption);
    }
    QImage sheet(QSize(std::max(width, 1), y + rowHeight + kGap), QImage::Format_RGB32);
    sheet.fill(background);
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(text);
    for (const Placed &p : placed) {
        painter.drawText(QRect(p.at, QSize(400, kCaption)), Qt::AlignLeft | Qt::AlignVCenter,
                         p.tile->caption);
        painter.drawImage(p.at + QPoint(0, kCaption), p.tile->image);
    }
    return sheet;
}

} // namespace

int main(int argc, char **argv) {
    // Offscreen on one fixed screen, whatever the caller's display.
    QTemporaryDir configDir;
    const QString configPath = configDir.filePath(QStringLiteral("offscreen.json"));
    QFile config(configPath);
    if (config.open(QIODevice::WriteOnly)) {
        config.write(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false,
  "screens": [{"name": "QXGalleryScreen", "x": 0, "y": 0, "width": 1920, "height": 1200,
               "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.close();
    }
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(configPath));
    // Nothing the sheet does may reach the user's own settings.
    QStandardPaths::setTestModeEnabled(true);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QuarnTrade-Gallery"));
    QApplication::setStyle(QStringLiteral("Fusion"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws every view and control in each state and theme."));
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder for the PNG files."),
                                       QStringLiteral("folder"));
    const QCommandLineOption themeOption(
        QStringLiteral("theme"), QStringLiteral("Only this theme id (repeatable)."), QStringLiteral("id"));
    const QCommandLineOption onlyOption(
        QStringLiteral("only"), QStringLiteral("Only this entry (repeatable)."), QStringLiteral("entry"));
    parser.addOptions({outOption, themeOption, onlyOption});
    parser.process(app);
    const QString out = parser.value(outOption);
    if (out.isEmpty()) {
        std::fprintf(stderr, "qx-gallery: --out <folder> is required\n");
        return 2;
    }

    installCoreHooks();
    installNetHooks();
    installDataHooks();
    installDiagnosticsHooks();
    installUiHooks();

    // The application's theme manager on the shared engine, with the choice kept in memory
    // only: the sheet neither stores a theme nor reports one.
    QXAppearanceManager::Environment environment;
    environment.storedThemeID = [] { return QXAppearanceManager::defaultThemeID(); };
    environment.storeThemeID = [](const QString &) {};
    environment.trackSkin = [](const QString &) {};
    QXAppearanceManager themes(environment);
    themes.loadAllThemes();

    QStringList themeIDs = parser.values(themeOption);
    if (themeIDs.isEmpty())
        for (const QXThemeModel &model : themes.themeList())
            themeIDs.append(model.themeId);
    const QStringList only = parser.values(onlyOption);
    for (const QString &name : only) {
        bool known = false;
        for (const qx::gallery::Entry &entry : qx::gallery::Registry::shared().entries())
            known = known || entry.name == name;
        if (!known) {
            std::fprintf(stderr, "qx-gallery: no entry named \"%s\"\n", qPrintable(name));
            return 2;
        }
    }

    int written = 0;
    QStringList problems;
    const auto check = [&](const QString &path, const QList<QImage> &used) {
        const QString problem = qx::gallery::problemWithImage(QImage(path), used);
        if (!problem.isEmpty()) problems.append(path + QStringLiteral(": ") + problem);
    };

    // The widgets made in the first theme, kept to be switched to the others.
    struct GalleryKept {
        QString key;
        std::unique_ptr<QWidget> widget;
    };
    std::vector<GalleryKept> kept;
    const auto grabShown = [](QWidget &widget) {
        QCoreApplication::processEvents();
        return widget.grab().toImage();
    };

    for (int themeIndex = 0; themeIndex < themeIDs.size(); ++themeIndex) {
        const QString &themeID = themeIDs[themeIndex];
        if (!themes.switchThemeWithThemeID(themeID)) {
            std::fprintf(stderr, "qx-gallery: no theme \"%s\"\n", qPrintable(themeID));
            return 2;
        }
        QDir folder(QDir(out).filePath(galleryFolderName(themeID)));
        if (!folder.mkpath(QStringLiteral("."))) {
            std::fprintf(stderr, "qx-gallery: cannot make %s\n", qPrintable(folder.path()));
            return 2;
        }
        // A file left from an earlier run must not pass for one written now.
        for (const QString &old : folder.entryList({QStringLiteral("*.png")}, QDir::Files))
            folder.remove(old);

        QList<GalleryTile> tiles;
        for (const qx::gallery::Entry &entry : qx::gallery::Registry::shared().entries()) {
            if (!only.isEmpty() && !only.contains(entry.name)) continue;
            for (const QString &state : entry.states) {
                const QString key = entry.name + u'_' + state;
                qx::gallery::Context context{themeID, state, {}, {}, true};
                std::unique_ptr<QWidget> widget = entry.factory(context);
                const QString path = folder.filePath(key + QStringLiteral(".png"));
                if (!widget) {
                    problems.append(path + QStringLiteral(": the factory made no widget"));
                    continue;
                }
                widget->setAttribute(Qt::WA_DontShowOnScreen);
                if (!widget->testAttribute(Qt::WA_Resized)) widget->adjustSize();
                widget->show();
                const QImage image = grabShown(*widget);
                if (!image.save(path)) {
                    problems.append(path + QStringLiteral(": could not be saved"));
                    continue;
                }
                ++written;
                check(path, context.images);
                for (const QString &problem : context.problems)
                    problems.append(path + QStringLiteral(": ") + problem);
                tiles.append({entry.name + QStringLiteral(" · ") + state, image});

                if (!context.followsThemeSwitch) continue;
                if (themeIndex == 0) {
                    kept.push_back({key, std::move(widget)});
                    continue;
                }
                // The same widget made in the first theme, now switched to this one.
                const auto made = std::find_if(kept.begin(), kept.end(),
                                               [&](const GalleryKept &k) { return k.key == key; });
                if (made == kept.end()) continue;
                const QImage switched = grabShown(*made->widget);
                const double share = qx::gallery::differingShare(switched, image);
                if (share > 0.005) {
                    const QString switchedPath = folder.filePath(key + QStringLiteral(".switched.png"));
                    switched.save(switchedPath);
                    problems.append(
                        QStringLiteral("%1: after a switch from %2 differs from one made in %3 (%4% of "
                                       "pixels; see %5)")
                            .arg(key, themeIDs.first(), themeID)
                            .arg(share * 100, 0, 'f', 1)
                            .arg(switchedPath));
                }
            }
        }
        const QString sheetPath = folder.filePath(QStringLiteral("contact_sheet.png"));
        const QImage sheet =
            galleryComposeSheet(tiles, QXPalette::C001().correctParam(), QXPalette::C101().correctParam());
        if (sheet.save(sheetPath)) {
            ++written;
            check(sheetPath, {});
        } else {
            problems.append(sheetPath + QStringLiteral(": could not be saved"));
        }
    }
    kept.clear();

    for (const QString &problem : problems)
        std::fprintf(stderr, "FAIL %s\n", qPrintable(problem));
    std::fprintf(stdout, "qx-gallery: %d images written under %s, %lld with problems\n", written,
                 qPrintable(QDir(out).absolutePath()), qint64(problems.size()));
    return problems.isEmpty() ? 0 : 1;
}
