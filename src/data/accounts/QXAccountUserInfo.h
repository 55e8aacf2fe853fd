// What the account data works read of the signed-in user: the current trade account, its
// opening and funding state, its segments, the institution login, and the account status
// update a switch ends with.
//
// The sign-in core owns the real record; it registers it here at sign-in. Until one is
// registered nobody is signed in: no account, nothing opened, nothing polled.
#pragma once

#include "platform/error.h"
#include "platform/signal.h"
#include "platform/value.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The account or group an institution user switches to.
struct QXInstitutionWrapModel {
    // None: the model names no account, and a switch to it changes nothing.
    std::optional<QString> accountId;
    bool isGroup = false;
    qint64 wrapType = 0;
    // 2: a contra-nature account.
    qint64 accountNatureType = 0;
    // The account's or group's display title (empty when unknown).
    QString globalTitle = {};
};

// The institution side of an institution login: the account or group it acts on now, and the
// switch to another one. The account-switching pages own the real one.
class QXAccountInstitution {
public:
    virtual ~QXAccountInstitution() = default;
    virtual QString accountId() const = 0;
    virtual bool isGroup() const = 0;
    virtual std::optional<QXInstitutionWrapModel> wrapModel() const = 0;
    // The institution's account (or, with `isGroup`, group) of that id; none when it has none.
    virtual std::optional<QXInstitutionWrapModel> wrapModelFromUnderlyingId(const QString &underlyingId,
                                                                          bool isGroup) const {
        Q_UNUSED(underlyingId)
        Q_UNUSED(isGroup)
        return std::nullopt;
    }
    virtual qint64 masterAccountCategoryType() const = 0;
    // The institution's master account, which sees the orders of its allocation groups (empty
    // when unknown).
    virtual QString masterAccountId() const { return {}; }
    // The login is the master of its account group.
    virtual bool isMOMaster() const = 0;
    // Switches to the model's account or group; the account is in place when the signal
    // delivers, and the signal completes or fails.
    virtual qx::Signal<qx::Value> swithcAccountWithModel(const QXInstitutionWrapModel &model) = 0;
    // Completes once the user core has caught up with a switch (none: nothing to wait for).
    virtual std::optional<qx::Signal<qx::Value>> switchInstAccountFinishSignal() = 0;
};

// A plain institution: a switch takes the model's account and group at once.
class QXInstitutionRecord : public QXAccountInstitution {
public:
    QString currentAccountId;
    bool group = false;
    std::optional<QXInstitutionWrapModel> wrap;
    // The accounts and groups the institution knows, for wrapModelFromUnderlyingId.
    QList<QXInstitutionWrapModel> wrapModels;
    qint64 masterCategory = 0;
    QString masterAccount;
    bool moMaster = false;
    std::optional<qx::Signal<qx::Value>> finishSignal;

    QString accountId() const override { return currentAccountId; }
    bool isGroup() const override { return group; }
    std::optional<QXInstitutionWrapModel> wrapModel() const override { return wrap; }
    std::optional<QXInstitutionWrapModel> wrapModelFromUnderlyingId(const QString &underlyingId,
                                                                  bool isGroup) const override;
    qint64 masterAccountCategoryType() const override { return masterCategory; }
    QString masterAccountId() const override { return masterAccount; }
    bool isMOMaster() const override { return moMaster; }
    qx::Signal<qx::Value> swithcAccountWithModel(const QXInstitutionWrapModel &model) override;
    std::optional<qx::Signal<qx::Value>> switchInstAccountFinishSignal() override { return finishSignal; }
};

class QXAccountUserInfo {
public:
    virtual ~QXAccountUserInfo() = default;

    virtual bool isInstitutionLogin() const = 0;
    // 0: no trading account is opened.
    virtual qint64 accountOpenType() const = 0;
    // The selected account is virtual or funded.
    virtual bool currentSelectAccountDeposit() const = 0;
    virtual QString userCurrentTradeAccount() const = 0;
    virtual QString accountID() const = 0;
    virtual std::optional<qint64> userCurrentTradeAccountCustomId() const = 0;
    virtual bool isContraNatureAccount() const = 0;
    // Segment numbers (1, 2, 4, 8) the user's account has.
    virtual QList<qint64> segmentTypes() const = 0;
    // Whether the user's account of that type and ids is funded (false for an unknown one).
    virtual bool isDepositeOfAccount(const QString &accountType, const QString &accountID,
                                     const std::optional<qint64> &customerID) const = 0;
    // Applies an account status answer; `done` runs once with the error, or none when the new
    // current account is in place.
    virtual void updateUserAccountStatusInfo(const qx::Value &status,
                                             std::function<void(const std::optional<qx::Error> &)> done) = 0;
    // The institution of an institution login (none otherwise).
    virtual std::shared_ptr<QXAccountInstitution> institution() const { return nullptr; }
    // The current account's display title: for an institution login the wrapped account's
    // global title; none when there is none.
    virtual std::optional<QString> currentAccountDisplayTitle() const;

    // The registered record (none before sign-in).
    static std::shared_ptr<QXAccountUserInfo> current();
    static void setCurrent(std::shared_ptr<QXAccountUserInfo> info);
};

// A plain record of the same values; the status update reads "accountType", "accountId" and
// "customerId" of the answer's current account ("currentAccount", or the answer itself).
class QXAccountUserRecord : public QXAccountUserInfo {
public:
    bool institutionLogin = false;
    qint64 openType = 0;
    bool deposit = false;
    QString tradeAccount;
    QString accountId;
    std::optional<qint64> customerId;
    bool contraNature = false;
    QList<qint64> segments{1, 2, 4, 8};
    std::shared_ptr<QXAccountInstitution> institutionWork;
    // The display title of the current account of a login that is no institution's.
    std::optional<QString> displayTitle;

    bool isInstitutionLogin() const override { return institutionLogin; }
    qint64 accountOpenType() const override { return openType; }
    bool currentSelectAccountDeposit() const override;
    QString userCurrentTradeAccount() const override { return tradeAccount; }
    QString accountID() const override { return accountId; }
    std::optional<qint64> userCurrentTradeAccountCustomId() const override { return customerId; }
    bool isContraNatureAccount() const override { return contraNature; }
    QList<qint64> segmentTypes() const override { return segments; }
    bool isDepositeOfAccount(const QString &accountType, const QString &accountID,
                             const std::optional<qint64> &customerID) const override;
    void updateUserAccountStatusInfo(const qx::Value &status,
                                     std::function<void(const std::optional<qx::Error> &)> done) override;
    std::shared_ptr<QXAccountInstitution> institution() const override { return institutionWork; }
    std::optional<QString> currentAccountDisplayTitle() const override;
};
