#include "terminal/app/shell/QXStockBottomPages.h"

#include "core/utilities/QXLanguageUtil.h"
#include "terminal/app/shell/QXMainModulePageRegistry.h"
#include "ui/views/QXViewController.h"

QXStockBottomPages &QXStockBottomPages::shared() {
    static QXStockBottomPages pages;
    return pages;
}

void QXStockBottomPages::registerPage(QXStockBottomPage page, Factory factory) {
    if (factory)
        m_factories.insert(int(page), std::move(factory));
    else
        m_factories.remove(int(page));
}

bool QXStockBottomPages::hasPage(QXStockBottomPage page) const {
    return m_factories.contains(int(page));
}

QXViewController *QXStockBottomPages::makePage(QXStockBottomPage page, QObject *parent) const {
    const auto found = m_factories.constFind(int(page));
    if (found != m_factories.constEnd())
        if (QXViewController *made = (*found)(parent)) return made;
    if (page == QXStockBottomPage::accountNotice) return nullptr;
    return QXMainModulePageRegistry::emptyPage(pageName(page), parent);
}

QString QXStockBottomPages::pageName(QXStockBottomPage page) {
    switch (page) {
    case QXStockBottomPage::positions:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.stockGroupPostionName"),
                               "持仓");
    case QXStockBottomPage::orders:
        return localizedString(QStringLiteral("desktop_mac_common_com.iquarn.localized.main.orderNameKey"),
                               "订单");
    case QXStockBottomPage::assets:
        return localizedString(QStringLiteral("desktop_shell_bottom_assets"), "资产");
    case QXStockBottomPage::accountNotice:
        break;
    }
    return {};
}
