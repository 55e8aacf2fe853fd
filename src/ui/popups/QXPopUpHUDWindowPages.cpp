#include "ui/popups/QXPopUpHUDWindowPages.h"

#include "core/utilities/QXLanguageUtil.h"
#include "platform/log.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

namespace QXPopUpHUDWindowPages {
namespace {

struct HUDPageEntry {
    Factory factory;
    Reloader reloader;
};

QHash<QString, HUDPageEntry> &hudPageRegistry() {
    static QHash<QString, HUDPageEntry> registry;
    return registry;
}

const char *const kHUDStandInProperty = "qxHUDStandInPage";

PageKeyOpener &hudPageKeyOpener() {
    static PageKeyOpener opener;
    return opener;
}

} // namespace

void registerPage(const QString &name, Factory factory, Reloader reloader) {
    if (!factory) {
        hudPageRegistry().remove(name);
        return;
    }
    hudPageRegistry().insert(name, {std::move(factory), std::move(reloader)});
}

QWidget *makePage(const QString &name, const qx::ValueMap &params) {
    const auto found = hudPageRegistry().constFind(name);
    if (found != hudPageRegistry().constEnd()) {
        if (QWidget *page = found->factory(params)) return page;
    }
    // Nothing is behind this page yet: say so rather than show a blank window.
    auto *page = new QWidget;
    page->setProperty(kHUDStandInProperty, true);
    page->setObjectName(QStringLiteral("qxHUDPage_") + name);
    auto *layout = new QVBoxLayout(page);
    auto *label = new QLabel(name, page);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return page;
}

void reloadPage(const QString &name, QWidget *page, const qx::ValueMap &params) {
    if (!page || isStandInPage(page)) return;
    const auto found = hudPageRegistry().constFind(name);
    if (found != hudPageRegistry().constEnd() && found->reloader) found->reloader(page, params);
}

bool isStandInPage(const QWidget *page) {
    return page && page->property(kHUDStandInProperty).toBool();
}

void setPageKeyOpener(PageKeyOpener opener) {
    hudPageKeyOpener() = std::move(opener);
}

void openPageKey(const QString &pageKey) {
    if (hudPageKeyOpener())
        hudPageKeyOpener()(pageKey);
    else
        qx::log::warning("No page opener: page %1 not opened", pageKey);
}

} // namespace QXPopUpHUDWindowPages
