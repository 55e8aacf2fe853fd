#include "terminal/app/shell/QXMainModulePageRegistry.h"

#include "core/utilities/QXLanguageUtil.h"
#include "ui/appearance/QXImages.h"
#include "ui/appearance/QXPalette.h"
#include "ui/appearance/QXThemedProperties.h"
#include "ui/views/QXEmptyDataView.h"
#include "ui/views/QXViewController.h"

#include <QLabel>

QXMainModulePageRegistry &QXMainModulePageRegistry::shared() {
    static QXMainModulePageRegistry registry;
    return registry;
}

void QXMainModulePageRegistry::registerPage(QXMainModuleName module, Factory factory) {
    if (!factory) {
        unregisterPage(module);
        return;
    }
    m_factories.insert(quint64(module), std::move(factory));
}

void QXMainModulePageRegistry::unregisterPage(QXMainModuleName module) {
    m_factories.remove(quint64(module));
}

bool QXMainModulePageRegistry::hasPage(QXMainModuleName module) const {
    return module != QXMainModuleNameStock && m_factories.contains(quint64(module));
}

QXViewController *QXMainModulePageRegistry::makePage(QXMainModuleName module, QObject *parent) const {
    if (hasPage(module)) {
        if (QXViewController *page = m_factories.value(quint64(module))(parent)) return page;
    }
    return emptyPage(pageName(module), parent);
}

QString QXMainModulePageRegistry::pageName(QXMainModuleName module) {
    switch (module) {
    case QXMainModuleNameStock:
        return localizedString(QStringLiteral("desktop_shell_modulePage_stock"), "个股");
    case QXMainModuleNameMarket:
        return localizedString(QStringLiteral("desktop_shell_modulePage_market"), "行情");
    case QXMainModuleNameNews:
        return localizedString(QStringLiteral("desktop_shell_modulePage_news"), "资讯");
    case QXMainModuleNameAsset:
        return localizedString(QStringLiteral("desktop_shell_modulePage_assets"), "资产");
    case QXMainModuleNameQuant:
        return localizedString(QStringLiteral("desktop_shell_modulePage_quant"), "量化");
    case QXMainModuleNameComponent:
        return localizedString(QStringLiteral("desktop_shell_modulePage_workspace"), "工作台");
    case QXMainModuleNameCommunity:
        return localizedString(QStringLiteral("desktop_shell_modulePage_community"), "社区");
    case QXMainModuleNameIPO:
        return localizedString(QStringLiteral("desktop_shell_modulePage_ipo"), "新股");
    case QXMainModuleNameNone:
        break;
    }
    return {};
}

QString QXMainModulePageRegistry::pageName(QXMainPageSlot slot) {
    switch (slot) {
    case QXMainPageSlot::watchlistSidebar:
        return localizedString(QStringLiteral("desktop_shell_modulePage_watchlist"), "自选与持仓");
    case QXMainPageSlot::quotePage:
        return localizedString(QStringLiteral("desktop_shell_modulePage_quote"), "个股行情");
    case QXMainPageSlot::quoteSidePanel:
        return localizedString(QStringLiteral("desktop_shell_modulePage_sidePanel"), "行情侧栏");
    }
    return {};
}

QString QXMainModulePageRegistry::unavailableText(const QString &pageName) {
    return localizedString(QStringLiteral("desktop_shell_modulePage_unavailable"),
                           QVariantMap{{QStringLiteral("name"), pageName}}, "{name}：暂未开放");
}

QWidget *QXMainModulePageRegistry::emptyPageView(const QString &pageName) {
    QXEmptyDataView *view =
        QXEmptyDataView::emptyViewWithImage(QXImages::notSupportNormalImage(), unavailableText(pageName));
    setApp_textColor(view->tipsLabel(), QXPalette::C103());
    view->setObjectName(QStringLiteral("QXMainModuleEmptyPage"));
    return view;
}

QXViewController *QXMainModulePageRegistry::emptyPage(const QString &pageName, QObject *parent) {
    auto *controller = new QXViewController(emptyPageView(pageName), parent);
    controller->setObjectName(pageName);
    return controller;
}
