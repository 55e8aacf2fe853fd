#include "terminal/settings/preferences/QXContentTradeInfoViewController.h"

#include "data/accounts/QXAccountUserInfo.h"

const QString &QXContentTradeInfoViewController::costMethodIdentifier() {
    static const QString identifier = QStringLiteral("com.iquarn.contentTradeInfo.costMethod.identifier");
    return identifier;
}

const QString &QXContentTradeInfoViewController::mostQuantitiesIdentifier() {
    static const QString identifier = QStringLiteral("com.iquarn.contentTradeInfo.mostQuantities.identifier");
    return identifier;
}

const QString &QXContentTradeInfoViewController::mostUsedPricesIdentifier() {
    static const QString identifier = QStringLiteral("com.iquarn.contentTradeInfo.mostUsedPrices.identifier");
    return identifier;
}

const QString &QXContentTradeInfoViewController::identifier(QXTabType tab) {
    switch (tab) {
    case QXTabType::costAlgorithm:
        return costMethodIdentifier();
    case QXTabType::mostUsedQuantity:
        return mostQuantitiesIdentifier();
    case QXTabType::mostUsedPrices:
        break;
    }
    return mostUsedPricesIdentifier();
}

const QList<QXContentTradeInfoViewController::QXTabType> &
QXContentTradeInfoViewController::defaultTabs(qint64 accountOpenType) {
    static const QList<QXTabType> withoutAccount{QXTabType::mostUsedQuantity, QXTabType::mostUsedPrices};
    static const QList<QXTabType> withAccount{QXTabType::costAlgorithm, QXTabType::mostUsedQuantity,
                                              QXTabType::mostUsedPrices};
    return accountOpenType == 0 ? withoutAccount : withAccount;
}

QXContentTradeInfoViewController::QXContentTradeInfoViewController() {
    const auto user = QXAccountUserInfo::current();
    m_tabs = defaultTabs(user ? user->accountOpenType() : 0);
}

qsizetype QXContentTradeInfoViewController::indexOfTab(const QString &tabIdentifier) const {
    for (qsizetype i = 0; i < m_tabs.size(); ++i)
        if (identifier(m_tabs.at(i)) == tabIdentifier) return i;
    return -1;
}
