#include "ui/views/QXTabViewAdditions.h"

#include "ui/views/QXSplitAndTabHelpers.h"
#include "ui/views/QXViewController.h"

#include <QStackedWidget>
#include <QTabWidget>

namespace {

std::optional<QString> tabAdditionsIdentifierOf(const QWidget *page) {
    if (!page) return std::nullopt;
    const QVariant id = page->property("qx_identifier");
    if (id.metaType().id() != QMetaType::QString) return std::nullopt;
    return id.toString();
}

} // namespace

std::optional<qint64> qx_selectedIndex(const QTabWidget *tabs) {
    if (!tabs || tabs->currentIndex() < 0) return std::nullopt;
    return tabs->currentIndex();
}

std::optional<qint64> qx_selectedIndex(const QStackedWidget *pages) {
    if (!pages || pages->currentIndex() < 0) return std::nullopt;
    return pages->currentIndex();
}

std::optional<QString> qx_selectedIdentifier(const QTabWidget *tabs) {
    return tabs ? tabAdditionsIdentifierOf(tabs->currentWidget()) : std::nullopt;
}

std::optional<QString> qx_selectedIdentifier(const QStackedWidget *pages) {
    return pages ? tabAdditionsIdentifierOf(pages->currentWidget()) : std::nullopt;
}

QWidget *addTabViewItem(QTabWidget *tabs, QXViewController *controller, const QString &identifier) {
    if (!tabs || !controller) return nullptr;
    QWidget *page = itemWithViewController(controller, identifier);
    if (page) tabs->addTab(page, QString());
    return page;
}

QWidget *addTabViewItem(QStackedWidget *pages, QXViewController *controller, const QString &identifier) {
    if (!pages || !controller) return nullptr;
    QWidget *page = itemWithViewController(controller, identifier);
    if (page) pages->addWidget(page);
    return page;
}
