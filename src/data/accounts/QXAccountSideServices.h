// The back-end calls of the account work's smaller lists, behind one interface so they can be
// tested on fakes: the currencies a margin loan can be repaid in, contra assets, today's trade
// summaries and the option exercise lists. Completions run on the main thread.
//
// The default implementation sends them through the omnibus trade engine.
#pragma once

#include "data/accounts/QXAccountServices.h"

class QXAccountSideServices {
public:
    using Completion = QXAccountServices::Completion;
    virtual ~QXAccountSideServices() = default;

    // The repayable currencies of a segment: [{"currency", "balance"}, ...].
    virtual void fetchRepayCurrencies(const QString &segment, const QString &accountId, Completion completion) = 0;
    // The contra assets of a cash account; `trSummary` asks for the trust-receipt summary.
    virtual void fetchContraAssets(const QString &currency, const QString &accountId, bool trSummary,
                                   Completion completion) = 0;
    // Today's summaries of the contracts ({"symbol", "market", "secType"} each): a list.
    virtual void fetchTradeSummaries(const qx::ValueList &contracts, const QString &accountId, bool isGroup,
                                     Completion completion) = 0;
    // listType "position" (exerciseType "exercise" or "lapse") or "order": the list's items.
    virtual void fetchOptionExerciseList(const QString &listType, const QString &exerciseType,
                                         const QString &accountId, Completion completion) = 0;

    static std::shared_ptr<QXAccountSideServices> shared();
    static void setShared(std::shared_ptr<QXAccountSideServices> services);
};

class QXAccountSideEngineServices : public QXAccountSideServices {
public:
    void fetchRepayCurrencies(const QString &segment, const QString &accountId, Completion completion) override;
    void fetchContraAssets(const QString &currency, const QString &accountId, bool trSummary,
                           Completion completion) override;
    void fetchTradeSummaries(const qx::ValueList &contracts, const QString &accountId, bool isGroup,
                             Completion completion) override;
    void fetchOptionExerciseList(const QString &listType, const QString &exerciseType, const QString &accountId,
                                 Completion completion) override;
};
