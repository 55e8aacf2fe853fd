#include "data/accounts/QXAccountUserInfo.h"

#include "core/utilities/QXCodePredicates.h"

#include <mutex>

namespace {
std::mutex g_userMutex;
std::shared_ptr<QXAccountUserInfo> g_user;

std::optional<qint64> idOf(const QVariant &value) {
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}
} // namespace

std::shared_ptr<QXAccountUserInfo> QXAccountUserInfo::current() {
    std::lock_guard lock(g_userMutex);
    return g_user;
}

void QXAccountUserInfo::setCurrent(std::shared_ptr<QXAccountUserInfo> info) {
    std::lock_guard lock(g_userMutex);
    g_user = std::move(info);
}

std::optional<QString> QXAccountUserInfo::currentAccountDisplayTitle() const {
    if (!isInstitutionLogin()) return std::nullopt;
    const std::shared_ptr<QXAccountInstitution> work = institution();
    const std::optional<QXInstitutionWrapModel> wrapped = work ? work->wrapModel() : std::nullopt;
    if (!wrapped) return std::nullopt;
    return wrapped->globalTitle;
}

std::optional<QString> QXAccountUserRecord::currentAccountDisplayTitle() const {
    if (institutionLogin) return QXAccountUserInfo::currentAccountDisplayTitle();
    return displayTitle;
}

std::optional<QXInstitutionWrapModel> QXInstitutionRecord::wrapModelFromUnderlyingId(const QString &underlyingId,
                                                                                    bool isGroup) const {
    if (underlyingId.isEmpty()) return std::nullopt;
    for (const QXInstitutionWrapModel &model : wrapModels)
        if (model.isGroup == isGroup && model.accountId == underlyingId) return model;
    return std::nullopt;
}

bool QXAccountUserRecord::currentSelectAccountDeposit() const {
    return QXCodePredicates::isVirtualAccountType(tradeAccount) || deposit;
}

bool QXAccountUserRecord::isDepositeOfAccount(const QString &accountType, const QString &id,
                                              const std::optional<qint64> &customer) const {
    return accountType == tradeAccount && id == accountId && (!customer || customer == customerId) && deposit;
}

void QXAccountUserRecord::updateUserAccountStatusInfo(
    const qx::Value &status, std::function<void(const std::optional<qx::Error> &)> done) {
    QVariantMap map = status.toMap();
    if (map.value(QStringLiteral("currentAccount")).typeId() == QMetaType::QVariantMap)
        map = map.value(QStringLiteral("currentAccount")).toMap();
    const QString type = map.value(QStringLiteral("accountType")).toString();
    if (type.trimmed().isEmpty()) {
        if (done)
            done(qx::Error{QStringLiteral("QXAccountUserInfo"),
                           -1,
                           QStringLiteral("account status without a current account"),
                           {}});
        return;
    }
    tradeAccount = type;
    accountId = map.value(QStringLiteral("accountId")).toString();
    customerId = idOf(map.value(QStringLiteral("customerId")));
    if (map.contains(QStringLiteral("status")))
        deposit = map.value(QStringLiteral("status")).toString() == QLatin1String("FUNDED");
    if (done) done(std::nullopt);
}

qx::Signal<qx::Value> QXInstitutionRecord::swithcAccountWithModel(const QXInstitutionWrapModel &model) {
    return qx::Signal<qx::Value>::create([this, model](const qx::Observer<qx::Value> &o) {
        if (!model.accountId || model.accountId->trimmed().isEmpty()) {
            o.sendError(qx::Error{QStringLiteral("QXInstitution"), -1,
                                  QStringLiteral("the institution account has no id"), {}});
            return;
        }
        currentAccountId = *model.accountId;
        group = model.isGroup;
        wrap = model;
        o.sendNext(qx::Value(currentAccountId));
        o.sendCompleted();
    });
}
