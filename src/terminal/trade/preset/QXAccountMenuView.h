// The account picker of a preset button's trade settings: each menu entry carries a dictionary
// of the account under the picker's four keys; choosing an entry reads the account back.
#pragma once

#include <QPushButton>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QXAccountMenuView : public QWidget {
    Q_OBJECT
public:
    explicit QXAccountMenuView(QWidget *parent = nullptr);

    const QString accountTypeKey = QStringLiteral("accountType");
    const QString accountIdKey = QStringLiteral("accountId");
    const QString customerIdKey = QStringLiteral("customerId");
    const QString accountNameKey = QStringLiteral("accountName");

    std::optional<QString> selectedAccountType;
    std::optional<qint64> selectedAccountID;
    std::optional<QString> selectedAccountName;
    std::optional<qint64> selecteddAccountCustomerID;
    std::function<void(const QString &type, qint64 accountId, std::optional<qint64> customerId)>
        accountChangeBlock;

    // An entry's dictionary: a broker account (customer id given) or a virtual one ("virtual",
    // no customer id).
    QVariantMap entryForAccount(const QString &type, qint64 accountId, std::optional<qint64> customerId,
                                const QString &name) const;
    QVariantMap entryForVirtualAccount(qint64 accountId, const QString &name) const;

    // A chosen entry's represented object. Without an id or a type nothing changes.
    void itemAction(const QVariant &representedObject);

    QPushButton *button() const { return m_button; }

private:
    QPushButton *m_button = nullptr;
};
