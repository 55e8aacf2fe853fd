// What a tab view shows, by position or by identifier, and adding a controller's page under an
// identifier in one call. A page's identifier is the one kept with it (qx_identifier); only a
// text identifier counts as one.
#pragma once

#include <QString>

#include <optional>

class QStackedWidget;
class QTabWidget;
class QWidget;
class QXViewController;

// None without a selected page.
std::optional<qint64> qx_selectedIndex(const QTabWidget *tabs);
std::optional<qint64> qx_selectedIndex(const QStackedWidget *pages);
// None without a selected page, or when its identifier is missing or not a text.
std::optional<QString> qx_selectedIdentifier(const QTabWidget *tabs);
std::optional<QString> qx_selectedIdentifier(const QStackedWidget *pages);
// The controller's view as the last page, with the identifier; null without a tab view or
// controller.
QWidget *addTabViewItem(QTabWidget *tabs, QXViewController *controller, const QString &identifier);
QWidget *addTabViewItem(QStackedWidget *pages, QXViewController *controller, const QString &identifier);
