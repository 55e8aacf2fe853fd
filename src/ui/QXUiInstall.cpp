#include "ui/QXUiInstall.h"

#include "core/persistence/QXPreference.h"
#include "core/utilities/QXAttributedTextHTML.h"
#include "core/utilities/QXObjectHelper.h"
#include "core/utilities/QXRestartApplication.h"
#include "core/utilities/QXTools.h"
#include "net/http/QXHTTPProviders.h"
#include "platform/dispatch.h"
#include "ui/appearance/APPAppearanceManager.h"
#include "ui/appearance/QXAppearanceManager.h"
#include "ui/appearance/QXImages.h"
#include "ui/utilities/QXSoundPlayer.h"
#include "ui/views/QXFocusFrame.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// A font by full name ("DejaVu Sans Bold Oblique") or by family, from the installed fonts.
std::optional<QXFontDescriptor> installedFont(const QString &name, double pointSize) {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty()) return std::nullopt;
    for (const QString &family : QFontDatabase::families()) {
        QString style;
        if (family.compare(wanted, Qt::CaseInsensitive) == 0) {
            style.clear();
        } else if (wanted.size() > family.size() && wanted.startsWith(family, Qt::CaseInsensitive) &&
                   wanted.at(family.size()) == QLatin1Char(' ')) {
            style = wanted.mid(family.size() + 1);
            if (!QFontDatabase::styles(family).contains(style, Qt::CaseInsensitive)) continue;
        } else {
            continue;
        }
        QXFontDescriptor font;
        font.family = family;
        font.pointSize = pointSize;
        font.italic = style.contains(QLatin1String("Italic"), Qt::CaseInsensitive) ||
                      style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive);
        if (style.contains(QLatin1String("Bold"), Qt::CaseInsensitive))
            font.weight = QXFontDescriptor::Weight::bold;
        return font;
    }
    return std::nullopt;
}

} // namespace

void installUiHooks() {
    // Key views show the themed focus frame of the base views.
    installFocusView();

    QXHTTPProviders::mainScreenSize().set([] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().size() : QSize();
    });

    // A restart hides the windows before the new instance starts.
    QXRestartApplication::hideApplicationHook().set([] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible()) window->hide();
    });
    // The trade sounds, on the main thread whoever asks.
    QXTools::soundHook().set([](const QString &name, bool play) {
        qx::dispatch::runOnMain([name, play] {
            if (play)
                QXSoundPlayer::shared().play(name);
            else
                QXSoundPlayer::shared().stop(name);
        });
    });
    // Windows are found by the identifier kept with them.
    QXTools::raiseWindowHook().set([](const QString &identifier) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || QXObjectHelper::objectIdentifier(window) != identifier) continue;
            window->raise();
            window->activateWindow();
            return true;
        }
        return false;
    });
    // Markup names fonts; the font database says which are installed.
    QXInstalledFontHook().set(installedFont);
    // The preference "skin" is the theme manager's current theme. Whoever installs the
    // preferences' other environment entries later keeps these two (addThemeHooks).
    QXPreference::Environment preferences;
    QXAppearanceManager::addThemeHooks(preferences.currentThemeID, preferences.switchTheme);
    QXPreference::setEnvironment(std::move(preferences));
}

void initializeAppearance() {
    // The theme's named images come from our icon set from the first window on.
    QXImages::installInto(APPAppearanceManager::sharedManager());
    QXAppearanceManager::sharedManager().initializeTheme();
}
