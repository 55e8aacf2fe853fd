#include "terminal/trade/preset/QXAccountMenuView.h"

#include <QHBoxLayout>

namespace {

std::optional<qint64> accountMenuNumber(const QVariantMap &entry, const QString &key) {
    const QVariant value = entry.value(key);
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return value.toLongLong();
    default:
        return std::nullopt;
    }
}

std::optional<QString> accountMenuText(const QVariantMap &entry, const QString &key) {
    const QVariant value = entry.value(key);
    if (value.metaType().id() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

} // namespace

QXAccountMenuView::QXAccountMenuView(QWidget *parent)
    : QWidget(parent)
    , m_button(new QPushButton(this)) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
}

QVariantMap QXAccountMenuView::entryForAccount(const QString &type, qint64 accountId,
                                               std::optional<qint64> customerId, const QString &name) const {
    QVariantMap entry{{accountTypeKey, type}, {accountIdKey, accountId}, {accountNameKey, name}};
    if (customerId) entry.insert(customerIdKey, *customerId);
    return entry;
}

QVariantMap QXAccountMenuView::entryForVirtualAccount(qint64 accountId, const QString &name) const {
    return entryForAccount(QStringLiteral("virtual"), accountId, std::nullopt, name);
}

void QXAccountMenuView::itemAction(const QVariant &representedObject) {
    if (representedObject.metaType().id() != QMetaType::QVariantMap) return;
    const QVariantMap entry = representedObject.toMap();
    const auto name = accountMenuText(entry, accountNameKey);
    const auto id = accountMenuNumber(entry, accountIdKey);
    const auto type = accountMenuText(entry, accountTypeKey);
    const auto customerId = accountMenuNumber(entry, customerIdKey);
    if (!id || !type) return;

    selectedAccountType = type;
    selectedAccountID = id;
    selectedAccountName = name;
    selecteddAccountCustomerID = customerId;
    m_button->setText(name.value_or(QString()));
    if (accountChangeBlock) accountChangeBlock(*type, *id, customerId);
}
