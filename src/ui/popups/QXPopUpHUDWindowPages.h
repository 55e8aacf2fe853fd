// The pages the manager's standalone windows show, by name. A feature registers its page when
// it is installed; until then a window shows an empty page that says which page it stands for.
#pragma once

#include "platform/value.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace QXPopUpHUDWindowPages {

inline const QString kSettings = QStringLiteral("settings");
inline const QString kService = QStringLiteral("service");
inline const QString kAssistant = QStringLiteral("assistant");
inline const QString kStockNote = QStringLiteral("stockNote");
inline const QString kReleaseNotes = QStringLiteral("releaseNotes");
inline const QString kIndexEditor = QStringLiteral("indexEditor");
inline const QString kQuoteLevel = QStringLiteral("quoteLevel"); // "market", "secType", "initializeData"
inline const QString kShortDisclosure = QStringLiteral("standardAccountShortTheDisclosure");
inline const QString kWeb = QStringLiteral("web");
inline const QString kRate = QStringLiteral("rate"); // parameters {"score": n}

// Makes the page with its opening parameters ("url" for web pages).
using Factory = std::function<QWidget *(const qx::ValueMap &params)>;
// Asks a shown page to take new parameters (reload its fragment, a new question).
using Reloader = std::function<void(QWidget *page, const qx::ValueMap &params)>;

// Main thread. An empty factory removes the page.
void registerPage(const QString &name, Factory factory, Reloader reloader = {});
// The registered page, else the empty stand-in named for it.
QWidget *makePage(const QString &name, const qx::ValueMap &params);
// Hands the parameters to a shown page; nothing for a stand-in or without a reloader.
void reloadPage(const QString &name, QWidget *page, const qx::ValueMap &params);
// True for the empty stand-in.
bool isStandInPage(const QWidget *page);

// Opens the page behind a page key outside the program (the web pages' sign-in redirect
// installs it). Without an opener the key is only logged as not opened.
using PageKeyOpener = std::function<void(const QString &pageKey)>;
void setPageKeyOpener(PageKeyOpener opener);
void openPageKey(const QString &pageKey);

} // namespace QXPopUpHUDWindowPages
